/*
 * A recursive descent parser for JSON and the lookups on its result. ParseJson runs Document,
 * which reads one Value and insists that only white space follows; Value calls itself for nested
 * items and members. All the methods advance one shared position, and any of them can give up
 * through Fail, which reports that position.
 */
#include "JsonValue.h"

#include <stdexcept>

namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    JsonValue Document() {
        JsonValue value = Value();
        SkipSpace();
        if (pos_ != text_.size()) Fail("text after the value");
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(pos_));
    }
    void SkipSpace() {
        while (pos_ < text_.size() &&
               std::string_view(" \t\r\n").find(text_[pos_]) != std::string_view::npos)
            ++pos_;
    }
    // Skips white space but leaves the character itself unread. It fails at the end of the text,
    // so callers can use the result without a check of their own.
    char Peek() {
        SkipSpace();
        if (pos_ == text_.size()) Fail("unexpected end");
        return text_[pos_];
    }
    void Expect(char c) {
        if (Peek() != c) Fail(std::string("expected '") + c + "'");
        ++pos_;
    }
    // The next character, after white space, when it is c.
    bool Take(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    // Unlike the overload for one character, this skips no white space, so the two halves of a
    // surrogate pair must touch.
    bool Take(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    JsonValue Value() {
        JsonValue value;
        const char c = Peek();
        if (c == '{') {
            value.kind = JsonValue::Object;
            ++pos_;
            // The empty object is handled first because the loop demands a key. For the same
            // reason a comma before the closing brace fails.
            if (!Take('}')) {
                do {
                    std::string key = StringBody();
                    Expect(':');
                    // Repeated keys are all kept, in order; a lookup by key finds the first.
                    value.members.emplace_back(std::move(key), Value());
                } while (Take(','));
                Expect('}');
            }
        } else if (c == '[') {
            value.kind = JsonValue::Array;
            ++pos_;
            if (!Take(']')) {
                do
                    value.items.push_back(Value());
                while (Take(','));
                Expect(']');
            }
        } else if (c == '"') {
            value.kind = JsonValue::String;
            value.text = StringBody();
        } else if (Take("null")) {
        } else {
            // Whatever starts none of the other forms is tried as a number, so a stray word ends
            // as "bad value".
            value.kind = JsonValue::Number;
            size_t used = 0;
            try {
                // std::stod needs a string of its own, and the limit avoids copying the rest of
                // the document for each number. For "12, 5" it reports 2 characters used, which
                // leaves the comma for the caller.
                value.number = std::stod(std::string(text_.substr(pos_, 40)), &used);
            } catch (const std::exception&) {
                Fail("bad value");
            }
            pos_ += used;
        }
        return value;
    }

    std::string StringBody() {
        Expect('"');
        std::string out;
        for (;;) {
            if (pos_ >= text_.size()) Fail("unterminated string");
            // Read directly and not through Peek, which would drop the spaces inside the string.
            const char c = text_[pos_++];
            if (c == '"') return out;
            // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from
            // counting as control characters.
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) Fail("unterminated escape");
            const char e = text_[pos_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u':
                AppendUtf8(out, CodePoint());
                break;
            default:
                Fail("bad escape");
            }
        }
    }

    unsigned Hex4() {
        if (pos_ + 4 > text_.size()) Fail("short \\u escape");
        const unsigned value = std::stoul(std::string(text_.substr(pos_, 4)), nullptr, 16);
        pos_ += 4;
        return value;
    }
    // Joins a surrogate pair into one code point: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
    // 0x1F600. A high half followed by an escape that is not a low half is an error; a half
    // standing alone is returned as it is.
    unsigned CodePoint() {
        const unsigned first = Hex4();
        if (first >= 0xD800 && first < 0xDC00 && Take("\\u")) {
            const unsigned second = Hex4();
            if (second >= 0xDC00 && second < 0xE000)
                return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
            Fail("broken surrogate pair");
        }
        return first;
    }
    // The first byte tells the length and each later one carries six bits: 0xE9 becomes C3 A9, and
    // 0x1F600 becomes F0 9F 98 80.
    static void AppendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Only a view, so the text must outlive the parser; the strings in the result are copies.
    std::string_view text_;
    size_t pos_ = 0;
};

} // namespace

// A value that is not an object has no members, so it throws here as well.
const JsonValue& JsonValue::operator[](const std::string& key) const {
    for (const auto& [name, value] : members)
        if (name == key) return value;
    throw std::out_of_range("no member \"" + key + "\"");
}

const JsonValue& JsonValue::operator[](size_t index) const {
    if (index >= items.size()) throw std::out_of_range("no item " + std::to_string(index));
    return items[index];
}

// For members that may be absent, where the lookup by key would throw.
bool JsonValue::Has(const std::string& key) const {
    for (const auto& member : members)
        if (member.first == key) return true;
    return false;
}

JsonValue ParseJson(std::string_view text) {
    return Parser(text).Document();
}

#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A parsed JSON document, for checking what the tools print. Strings hold
// UTF-8; a \u escape of a lone surrogate becomes its three-byte form.
struct JsonValue {
    enum Kind { Null, Number, String, Array, Object };

    Kind kind = Null;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members; // in document order

    // Raise std::out_of_range when missing, so a failed lookup names itself.
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](size_t index) const;
    bool Has(const std::string& key) const;
};

// Raises std::runtime_error for anything that is not one JSON value.
JsonValue ParseJson(std::string_view text);

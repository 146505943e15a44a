// Prints a game file as JSON on standard output: zav_json FILE [GAME_FOLDER].
//
// The file's header tells its kind: a database file (Talmor.zdb), a map tree
// (Talmor.zmt), a map file (Map0001.qor, ...) or a save file (Save01.zsd, ...).
// The file is read by the program's own reader, so the output shows what the
// player sees: tables missing from a database print their defaults, unknown
// chunks are not shown. A map is printed as its file holds it, without the
// graphics it names.
//
// A save is loaded as the player loads it, within its game: the database, map
// tree, maps and pictures of the folder it lies in, or of GAME_FOLDER when the
// save is kept elsewhere. The game state is printed after that load, one
// member for each chunk the file stores, under the singleton's name: a part
// that the game's edits since the save made stale prints as the player then
// has it, reset.
//
// Every record prints the fields its Describe table states, under the names
// stated there and in that order, whatever the record is:
// - integers, booleans and one-byte fixed fields as numbers, doubles as
//   numbers (not finite: the strings "nan", "inf", "-inf");
// - strings as JSON strings, converted from Shift-JIS to UTF-8; a byte that
//   does not convert is written as \udcXX, XX its value: a lone surrogate no
//   text holds, so the bytes can be told apart and recovered;
// - blocks and larger fixed fields as arrays of their bytes;
// - lists as arrays of objects, each beginning with its "Id";
// - nested records as objects;
// - a name that occurs more than once in one record (the vocabulary's shop
//   and inn sets) carries '#' and its chunk id at every occurrence.
// Records with state outside their table add it after their fields: scripts
// their unpacked lines as "Script", move routes their unpacked commands as
// "Commands" with the operands each command takes.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "DataBaseObj.h"
#include "Files.h"
#include "GameContext.h"
#include "OrvaneDraw.h"
#include "RuntimeData.h"
#include "SaveData.h"
#include "ZD_Event.h"
#include "ZD_Map.h"
#include "ZD_MapTree.h"

namespace fs = std::filesystem;

namespace {

// Writes JSON with two-space indents; compact containers stay on one line.
class TJsonWriter {
public:
    explicit TJsonWriter(std::ostream& out) : out_(out) {}

    void BeginObject(bool compact = false) { Open('{', compact); }
    void EndObject() { Close('}'); }
    void BeginArray(bool compact = false) { Open('[', compact); }
    void EndArray() { Close(']'); }
    void Key(const std::string& name) {
        BeginValue();
        WriteQuoted(name);
        out_ << ": ";
        afterKey_ = true;
    }
    void Int(int64_t value) {
        BeginValue();
        out_ << value;
    }
    void Double(double value) {
        BeginValue();
        if (std::isnan(value))
            out_ << "\"nan\"";
        else if (std::isinf(value))
            out_ << (value > 0 ? "\"inf\"" : "\"-inf\"");
        else {
            char text[32];
            std::snprintf(text, sizeof text, "%.17g", value);
            out_ << text;
        }
    }
    // Shift-JIS bytes.
    void String(const std::string& text) {
        BeginValue();
        WriteQuoted(text);
    }
    void Bytes(const uint8_t* data, size_t size) {
        BeginArray(true);
        for (size_t i = 0; i < size; ++i)
            Int(data[i]);
        EndArray();
    }
    void Finish() { out_ << '\n'; }

private:
    struct Level {
        bool compact;
        int count = 0;
    };

    // The comma and line break in front of a value or key.
    void BeginValue() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (levels_.empty()) return;
        Level& level = levels_.back();
        if (level.count++ > 0) out_ << (level.compact ? ", " : ",");
        if (!level.compact) NewLine();
    }
    void Open(char bracket, bool compact) {
        BeginValue();
        out_ << bracket;
        levels_.push_back({compact});
    }
    void Close(char bracket) {
        const Level level = levels_.back();
        levels_.pop_back();
        if (!level.compact && level.count > 0) NewLine();
        out_ << bracket;
    }
    void NewLine() { out_ << '\n' << std::string(2 * levels_.size(), ' '); }

    static bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || c >= 0xE0; }

    // UTF-8 with quotes, backslashes and control characters escaped.
    static void AppendEscaped(std::string& out, std::string_view utf8) {
        for (const char ch : utf8) {
            const auto c = static_cast<unsigned char>(ch);
            if (c == '"' || c == '\\')
                out += {'\\', ch};
            else if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else if (c == '\t')
                out += "\\t";
            else if (c < 0x20)
                out += Escape("\\u%04x", c);
            else
                out += ch;
        }
    }
    static std::string Escape(const char* format, unsigned value) {
        char text[8];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }

    // Shift-JIS text as a JSON string; one character at a time once the
    // whole text does not convert.
    void WriteQuoted(const std::string& text) {
        std::string out = "\"";
        std::string utf8;
        if (platform::TryCp932ToUtf8(text, utf8))
            AppendEscaped(out, utf8);
        else {
            for (size_t i = 0; i < text.size();) {
                const auto c = static_cast<unsigned char>(text[i]);
                const size_t length = IsLeadByte(c) && i + 1 < text.size() ? 2 : 1;
                if (platform::TryCp932ToUtf8(text.substr(i, length), utf8)) {
                    AppendEscaped(out, utf8);
                    i += length;
                } else {
                    // Only this byte is lost: the next one may begin a character.
                    out += Escape("\\udc%02x", c);
                    ++i;
                }
            }
        }
        out_ << out << '"';
    }

    std::ostream& out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

// A record's Describe table: every field with its chunk id, in table order.
class TFieldTable : public TCatalogFields {
public:
    struct Entry {
        int32_t ChunkId;
        TCatalogVarData Var;
    };

    explicit TFieldTable(TCatalogBaseItem& record) : TCatalogFields(kEveryChunk, false) {
        record.Describe(*this);
    }

    std::vector<Entry> Entries;

protected:
    void Field(int32_t chunkId, const TCatalogVarData& var) override {
        Entries.push_back({chunkId, var});
    }
};

void PrintRecord(TJsonWriter& json, TCatalogBaseItem& record);

void PrintList(TJsonWriter& json, const TCatalog& list) {
    json.BeginArray();
    for (int32_t i = 0; i < list.Count(); ++i)
        PrintRecord(json, *list.ItemAt(i));
    json.EndArray();
}

void PrintValue(TJsonWriter& json, const TCatalogVarData& var) {
    switch (var.Kind) {
    case fkInteger:
        return json.Int(*static_cast<const int32_t*>(var.Data));
    case fkBoolean:
        return json.Int(*static_cast<const uint8_t*>(var.Data));
    case fkDouble:
        return json.Double(*static_cast<const double*>(var.Data));
    case fkFixed: {
        const auto* bytes = static_cast<const uint8_t*>(var.Data);
        if (var.Size == 1) return json.Int(bytes[0]);
        return json.Bytes(bytes, var.Size);
    }
    case fkBlock: {
        // All the block holds, as read from its chunk.
        const auto& block = *static_cast<const TBytes*>(var.Data);
        return json.Bytes(block.data(), block.size());
    }
    case fkString:
        return json.String(*static_cast<const std::string*>(var.Data));
    case fkList:
        return PrintList(json, *static_cast<const TCatalog*>(var.Data));
    case fkRecord:
        return PrintRecord(json, *static_cast<TCatalogBaseItem*>(var.Data));
    case fkNone:
        return;
    }
}

void PrintScript(TJsonWriter& json, const TZavEventScriptList& script) {
    json.BeginArray();
    for (int32_t i = 0; i < script.Count(); ++i) {
        const TZavEventScriptLine& line = script.Line(i);
        json.BeginObject(true);
        json.Key("Code");
        json.Int(line.Code);
        json.Key("Indent");
        json.Int(line.Indent);
        json.Key("Text");
        json.String(line.Text);
        json.Key("Params");
        json.BeginArray(true);
        for (int32_t param : line.Params())
            json.Int(param);
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
}

void PrintRoute(TJsonWriter& json, const TZavMoveRoute& route) {
    json.BeginArray();
    for (const TZavMoveRouteItem& command : route.Commands()) {
        json.BeginObject(true);
        json.Key("Code");
        json.Int(command.Code);
        switch (command.Code) {
        case TZavMoveRouteItem::kSwitchOn:
        case TZavMoveRouteItem::kSwitchOff:
            json.Key("SwitchId");
            json.Int(command.SwitchId);
            break;
        case TZavMoveRouteItem::kChangeGraphic:
            json.Key("GraphicName");
            json.String(command.GraphicName);
            json.Key("GraphicIndex");
            json.Int(command.GraphicIndex);
            break;
        case TZavMoveRouteItem::kPlaySound:
            json.Key("SoundName");
            json.String(command.SoundName);
            json.Key("Volume");
            json.Int(command.Volume);
            json.Key("Tempo");
            json.Int(command.Tempo);
            json.Key("Balance");
            json.Int(command.Balance);
            break;
        }
        json.EndObject();
    }
    json.EndArray();
}

// The record's fields and what it holds beside them, inside an open object.
void PrintFields(TJsonWriter& json, TCatalogBaseItem& record) {
    const TFieldTable table(record);
    std::map<std::string_view, int> uses;
    for (const auto& entry : table.Entries)
        ++uses[entry.Var.Name];
    for (const auto& entry : table.Entries) {
        std::string key = entry.Var.Name;
        if (uses[key] > 1) key += "#" + std::to_string(entry.ChunkId);
        json.Key(key);
        PrintValue(json, entry.Var);
    }
    if (const auto* page = dynamic_cast<const TZavBaseEventPageItem*>(&record)) {
        json.Key("Script");
        PrintScript(json, page->Script());
    }
    if (const auto* route = dynamic_cast<const TZavMoveRoute*>(&record)) {
        json.Key("Commands");
        PrintRoute(json, *route);
    }
}

void PrintRecord(TJsonWriter& json, TCatalogBaseItem& record) {
    json.BeginObject();
    if (const auto* item = dynamic_cast<const TCatalogItem*>(&record)) {
        json.Key("Id");
        json.Int(item->Id);
    }
    PrintFields(json, record);
    json.EndObject();
}

void PrintDataBase(TJsonWriter& json, const std::string& path) {
    TZavDataBase db;
    db.LoadFromFile(path);
    json.BeginObject();
    json.Key("Header");
    json.String(TZavDataBase::kHeader);
    for (const TDataBaseTable& table : db.Tables()) {
        json.Key(table.Name);
        if (table.List)
            PrintList(json, *table.List);
        else
            PrintRecord(json, *table.Record);
    }
    json.EndObject();
}

void PrintMapTree(TJsonWriter& json, const std::string& path) {
    TZavMapTree tree;
    tree.LoadFromFile(path);
    json.BeginObject();
    json.Key("Header");
    json.String(TZavMapTree::kHeader);
    json.Key("Nodes");
    PrintList(json, tree);
    json.Key("DisplayOrder");
    json.BeginArray(true);
    for (int32_t id : tree.DisplayOrder)
        json.Int(id);
    json.EndArray();
    json.Key("StoredValue");
    json.Int(tree.StoredValue);
    json.Key("StartPosition");
    PrintRecord(json, tree.StartPosition);
    json.EndObject();
}

// The map's id is its file's name, not part of what the file holds.
void PrintMap(TJsonWriter& json, const std::string& path) {
    TZavMap map(0);
    map.TZavBaseMapUnit::LoadFromFile(path);
    json.BeginObject();
    json.Key("Header");
    json.String(TZavMap::kHeader);
    PrintFields(json, map);
    json.EndObject();
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Exception("Cannot open file \"" + path + "\"");
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The game folder given, or the save's own folder, with a trailing '/'.
std::string GameFolderOf(const std::string& savePath, const std::string& given) {
    std::string folder = given.empty() ? fs::absolute(savePath).parent_path().string() : given;
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

void PrintSave(TJsonWriter& json, const std::string& path, const std::string& gameFolder) {
    GameFolder = GameFolderOf(path, gameFolder);
    // Every object of a game, as the player makes them before a load.
    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
    TZavGameContext context(TZavgGameObjects::Files::Read);
    const std::string bytes = FileBytes(path);
    TByteReader reader(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ZavgSaveData->ResetAll();
    ZavgSaveData->ReadSave(reader);
    json.BeginObject();
    json.Key("Header");
    json.String(TZavgSaveData::kHeader);
    for (const TZavgSaveChunk& chunk : ZavgSaveData->Chunks()) {
        json.Key(chunk.Name);
        if (chunk.List)
            PrintList(json, *chunk.List);
        else
            PrintRecord(json, *chunk.Record);
    }
    json.EndObject();
}

// The kinds of file, told apart by the CompactString they begin with. Only a
// save takes a game folder.
struct TFileKind {
    const char* Header;
    void (*Print)(TJsonWriter& json, const std::string& path, const std::string& gameFolder);
};
const TFileKind kFileKinds[] = {
    {TZavDataBase::kHeader, [](TJsonWriter& json, const std::string& path, const std::string&) {
         PrintDataBase(json, path);
     }},
    {TZavMapTree::kHeader, [](TJsonWriter& json, const std::string& path, const std::string&) {
         PrintMapTree(json, path);
     }},
    {TZavMap::kHeader, [](TJsonWriter& json, const std::string& path, const std::string&) {
         PrintMap(json, path);
     }},
    {TZavgSaveData::kHeader, PrintSave},
};

std::string HeaderOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Exception("Cannot open file \"" + path + "\"");
    // Every known header is short: its length fits the first byte.
    const int length = file.get();
    std::string header(length > 0 && length < 0x80 ? length : 0, '\0');
    file.read(header.data(), static_cast<std::streamsize>(header.size()));
    return file ? header : std::string();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: zav_json FILE [GAME_FOLDER]\n";
        return 2;
    }
    try {
        const std::string path = argv[1];
        const std::string gameFolder = argc == 3 ? argv[2] : "";
        const std::string header = HeaderOf(path);
        for (const TFileKind& kind : kFileKinds) {
            if (header != kind.Header) continue;
            TJsonWriter json(std::cout);
            kind.Print(json, path, gameFolder);
            json.Finish();
            return std::cout ? 0 : 1;
        }
        std::cerr << "zav_json: " << path << " is no file this tool knows\n";
    } catch (const std::exception& e) {
        std::cerr << "zav_json: " << e.what() << "\n";
    }
    return 1;
}

// zav_json run on the sample game's database, map tree and first map, and on
// files made here.

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>

#include "DataBaseObj.h"
#include "Bytes.h"
#include "JsonValue.h"
#include "TestSupport.h"
#include "ZD_Map.h"
#include "ZD_MapTree.h"
#include "ZD_Switch.h"

using testing_support::TempDir;

namespace {

// exitCode keeps -1 until a run has ended normally, so a default ToolRun does not look like a
// success.
struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

// Runs a built tool through the shell, with its two output streams sent to files in folder and
// read back as strings. Each call overwrites out.txt and err.txt, so a result has to be taken from
// the returned ToolRun and not from the files. The argument goes between single quotes as it is: a
// quote inside it ends the word, which PrintsASaveAsItsGameLoadsIt uses to pass two arguments.
ToolRun RunTool(const std::string& tool, const std::string& argument, const TempDir& folder) {
    const auto out = folder / "out.txt", err = folder / "err.txt";
    const std::string command = "'" + testing_support::BuildPath(tool).string() + "' '" + argument +
                                "' >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    ToolRun run;
    // std::system returns a wait status and not the exit code itself; an exit with 1 is usually
    // stored as 256. A run that did not end normally becomes -1, which matches neither of the
    // codes the tests expect.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = testing_support::ReadFileBytes(out);
    run.err = testing_support::ReadFileBytes(err);
    return run;
}

// The sample game, built once for the whole suite, and its database printed.
class SampleDatabase : public ::testing::Test {
protected:
    // A failed ASSERT returns from this function at once and leaves json_ null. The tests would
    // still start, so SetUp checks the pointer before each of them.
    static void SetUpTestSuite() {
        folder_ = new TempDir();
        const std::string game = (folder_->Path() / "game").string();
        ASSERT_EQ(RunTool("build_sample_game", game, *folder_).exitCode, 0);
        const ToolRun run = RunTool("zav_json", game + "/Talmor.zdb", *folder_);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        json_ = new JsonValue(ParseJson(run.out));
    }
    // Deleting a null pointer does nothing, so this also works after a set-up that stopped early.
    static void TearDownTestSuite() {
        delete json_;
        delete folder_;
    }
    void SetUp() override { ASSERT_NE(json_, nullptr) << "the sample database was not printed"; }
    const JsonValue& Json() const { return *json_; }

    static TempDir* folder_;
    static JsonValue* json_;
};
TempDir* SampleDatabase::folder_ = nullptr;
JsonValue* SampleDatabase::json_ = nullptr;

// The Describe table of a record, as the comparison below walks it.
class Fields : public TCatalogFields {
public:
    // When the constructor body runs, entries already exists and a virtual call reaches the Field
    // below, so Describe can fill the list right here.
    explicit Fields(TCatalogBaseItem& record) : TCatalogFields(kEveryChunk, false) {
        record.Describe(*this);
    }
    // Chunk ids with their descriptions, in the order Field was called. The values are read later
    // through each description's Data pointer, so the record has to outlive the walk over this
    // list.
    std::vector<std::pair<int32_t, TCatalogVarData>> entries;

protected:
    void Field(int32_t chunkId, const TCatalogVarData& var) override {
        entries.emplace_back(chunkId, var);
    }
};

// Every described field of the record is in the object under its name, with
// a value of its kind, down through nested records and lists.
void ExpectEveryField(const JsonValue& object, TCatalogBaseItem& record, const std::string& at) {
    // An ASSERT leaves just the current call. A failure in a nested record ends the walk of that
    // record, and the caller goes on with its next field.
    ASSERT_EQ(object.kind, JsonValue::Object) << at;
    const Fields fields(record);
    // Names can repeat within a record, so they are counted before the walk. A shared name is
    // looked up with its chunk id, the first use included: Greeting with id 41 becomes
    // Greeting#41, while Victory, used once, stays as it is.
    std::map<std::string, int> uses;
    for (const auto& [id, var] : fields.entries)
        ++uses[var.Name];
    for (const auto& [id, var] : fields.entries) {
        const std::string key =
            uses[var.Name] > 1 ? var.Name + ("#" + std::to_string(id)) : std::string(var.Name);
        const std::string where = at + "." + key;
        // Has comes before the lookup, so a missing field is reported with its full path, such as
        // Nodes.Music.FileName.
        ASSERT_TRUE(object.Has(key)) << where;
        const JsonValue& value = object[key];
        switch (var.Kind) {
        case fkString:
            EXPECT_EQ(value.kind, JsonValue::String) << where;
            break;
        case fkFixed:
            // A fixed field of Size 1 is expected as a bare number and a larger one as an array,
            // so the kind depends on the size.
            EXPECT_EQ(value.kind, var.Size == 1 ? JsonValue::Number : JsonValue::Array) << where;
            break;
        case fkBlock:
            // A block is expected with one array item for each byte, whatever width its values
            // have: 300 cells of 16 bits make 600 items.
            EXPECT_EQ(value.items.size(), static_cast<const TBytes*>(var.Data)->size()) << where;
            break;
        case fkList: {
            const auto& list = *static_cast<const TCatalog*>(var.Data);
            // The lengths have to agree before the loop, since it indexes the printed array by the
            // positions of the real list.
            ASSERT_EQ(value.items.size(), static_cast<size_t>(list.Count())) << where;
            for (int32_t i = 0; i < list.Count(); ++i) {
                // Id is compared here because the walk below covers the described fields. The
                // index i is a position and may differ from the Id.
                EXPECT_EQ(value[i]["Id"].number, list.ItemAt(i)->Id) << where;
                ExpectEveryField(value[i], *list.ItemAt(i), where + "[" + std::to_string(i) + "]");
            }
            break;
        }
        case fkRecord:
            ExpectEveryField(value, *static_cast<TCatalogBaseItem*>(var.Data), where);
            break;
        default:
            // The kinds not named above are expected as single numbers.
            EXPECT_EQ(value.kind, JsonValue::Number) << where;
        }
    }
}

} // namespace

// The same file is loaded a second time in this process, and the loaded tables decide which fields
// have to be printed. A field added to a Describe table is therefore expected in the output
// without a change here.
TEST_F(SampleDatabase, PrintsEveryFieldOfEveryTable) {
    TZavDataBase db;
    db.LoadFromFile((folder_->Path() / "game/Talmor.zdb").string());
    EXPECT_EQ(Json()["Header"].text, "ZavDataBase");
    for (const TDataBaseTable& table : db.Tables()) {
        const JsonValue& printed = Json()[table.Name];
        // A table is either one record or a list of them. The single record is handled first and
        // the loop moves on, so List is read just for the other kind.
        if (table.Record) {
            ExpectEveryField(printed, *table.Record, table.Name);
            continue;
        }
        ASSERT_EQ(printed.items.size(), static_cast<size_t>(table.List->Count())) << table.Name;
        // An empty list would pass the loop below without checking anything. Two entries are
        // required, except in the table with chunk id 20, where one is enough.
        EXPECT_GE(table.List->Count(), table.ChunkId == 20 ? 1 : 2) << table.Name;
        for (int32_t i = 0; i < table.List->Count(); ++i)
            ExpectEveryField(printed[i], *table.List->ItemAt(i), table.Name);
    }
}

TEST_F(SampleDatabase, ShowsTheValuesTheFileHolds) {
    // Positions in the printed arrays count from 0 and Ids from 1, so [0] holds the record with Id
    // 1.
    const JsonValue& alex = Json()["DbPlayer"][0];
    EXPECT_EQ(alex["Id"].number, 1);
    EXPECT_EQ(alex["Name"].text, "Alex");
    // A curve takes 100 bytes, so the 600 items are six curves.
    EXPECT_EQ(alex["Curves"].items.size(), 600u); // fifty 16-bit values a curve, as bytes
    EXPECT_EQ(alex["Learning"][0]["SkillId"].number, 1);
    EXPECT_EQ(Json()["DbItem"][0]["ItemType"].number, 1);
    EXPECT_EQ(Json()["DbSwitch"][2]["Name"].text, "\u30bf\u30a4\u30e0"); // from Shift-JIS
    // The three shop sets reuse their names: each carries its chunk id.
    EXPECT_EQ(Json()["DbVocabulary"]["Greeting#41"].text, "Welcome to the armoury.");
    EXPECT_EQ(Json()["DbVocabulary"]["Greeting#54"].text, "Potions and remedies.");
    EXPECT_EQ(Json()["DbVocabulary"]["OfferPrefix#85"].text, "Rest here for ");
    EXPECT_EQ(Json()["DbVocabulary"]["Victory"].text, "Victory!");
    const JsonValue& system = Json()["DbSystem"];
    EXPECT_EQ(system["BattleTestBackdrop"].text, "Grassland");
    EXPECT_EQ(system["PartyMembers"].items.size(), 4u);
    // The brackets belong to the key: this asks for a member called Equipment[0], not for the
    // first item of an array.
    EXPECT_EQ(system["BattleTestParty"][0]["Equipment[0]"].number, 1);
    EXPECT_EQ(system["TitleMusic"]["FileName"].text, "Title");
    // Scripts add their unpacked lines.
    const JsonValue& greeting = Json()["DbCommonEvent"][0]["Script"];
    // The length is asserted first, since the next lines index into the array.
    ASSERT_EQ(greeting.items.size(), 4u);
    EXPECT_EQ(greeting[1]["Code"].number, 10110);
    EXPECT_EQ(greeting[1]["Text"].text, "Welcome to Sample Quest!");
    EXPECT_EQ(Json()["DbCommonEvent"][1]["Script"][0]["Params"][0].number, 20);
    EXPECT_EQ(Json()["DbMonGroup"][0]["Pages"][0]["Trigger"]["TurnStart"].number, 1);
}

TEST(ZavJson, EscapesTextAndShowsBytesThatDoNotConvert) {
    TempDir folder;
    {
        // The block confines db to making the file; what the tool prints below comes from the file
        // alone.
        TZavDataBase db;
        TZavDataBase::ResetTable(*DbSwitch, 3);
        DbSwitch->ById(1).Name = "say \"hi\"\\\n\t\x01";
        // The literal is split because A is a hex digit and would otherwise extend the escape
        // \\xA0. The last byte, 0x81, opens a pair whose second byte is missing.
        DbSwitch->ById(2).Name = "\x82\xA0"
                                 "A\x81"; // a kana, a letter, a lead byte at the end
        // Split for the same reason, as B is a hex digit too; the full stop after \\xA0 ends that
        // escape by itself.
        DbSwitch->ById(3).Name = "\x85\x40"
                                 "B\xA0."; // an unmapped pair and an unmapped byte
        TByteWriter image;
        db.SaveToStream(image);
        folder.Write("Talmor.zdb", std::string(image.Bytes().begin(), image.Bytes().end()));
    }
    const ToolRun run = RunTool("zav_json", (folder / "Talmor.zdb").string(), folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(R"("Name": "say \"hi\"\\\n\t\u0001")"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"Name\": \"\u3042A\\udc81\""), std::string::npos) << run.out;
    // Each byte of the unmapped pair counts alone: 0x40 is '@'.
    EXPECT_NE(run.out.find(R"("Name": "\udc85@B\udca0.")"), std::string::npos) << run.out;
    // The parser has to accept the output too, lone surrogates included.
    EXPECT_NO_THROW(ParseJson(run.out));
}

TEST(ZavJson, FilesItCannotReadEndWithAMessageAndStatusOne) {
    TempDir folder;
    // The first byte is the length of the header text after it: 0x0B is 11 for ZavDataBase and
    // 0x0A is 10 for ZavMapTree. The files named short have a valid header and then end too early.
    folder.Write("short.zdb", "\x0BZavDataBase\x0B\x05\x01");
    folder.Write("other.bin", "\x0BZavSomeData");
    // A save is read within its game, and this folder holds none.
    folder.Write("Save01.zsd", "\x0BZavSaveData");
    folder.Write("short.zmt", "\x0AZavMapTree\x01\x01");
    folder.Write("short.qor", "\x0AZavMapUnit\x02\x05");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"absent.zdb", "Cannot open file"},          {"short.zdb", "Stream read error"},
        {"short.zmt", "Stream read error"},          {"short.qor", "Stream read error"},
        {"other.bin", "is no file this tool knows"}, {"Save01.zsd", "Cannot open file"},
    };
    for (const auto& [name, message] : cases) {
        const ToolRun run = RunTool("zav_json", (folder / name).string(), folder);
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        // Standard output has to stay empty, so a file that fails half-way must not leave part of
        // its JSON there.
        EXPECT_EQ(run.out, "") << name;
    }
}

namespace {

// The sample game's map tree and first map, printed.
class SampleMaps : public ::testing::Test {
protected:
    // The game is built anew in a folder of this suite's own. Each ASSERT can stop the set-up
    // between the two pointers, leaving tree_ set and map_ null, which is why SetUp tests both.
    static void SetUpTestSuite() {
        folder_ = new TempDir();
        const std::string game = (folder_->Path() / "game").string();
        ASSERT_EQ(RunTool("build_sample_game", game, *folder_).exitCode, 0);
        const ToolRun tree = RunTool("zav_json", game + "/Talmor.zmt", *folder_);
        ASSERT_EQ(tree.exitCode, 0) << tree.err;
        tree_ = new JsonValue(ParseJson(tree.out));
        const ToolRun map = RunTool("zav_json", game + "/Map0001.qor", *folder_);
        ASSERT_EQ(map.exitCode, 0) << map.err;
        map_ = new JsonValue(ParseJson(map.out));
    }
    static void TearDownTestSuite() {
        delete tree_;
        delete map_;
        delete folder_;
    }
    void SetUp() override { ASSERT_TRUE(tree_ && map_) << "the sample maps were not printed"; }
    // Gives a path inside the built game, and so needs folder_ to be set.
    static std::string Game(const std::string& name) {
        return (folder_->Path() / "game" / name).string();
    }

    static TempDir* folder_;
    static JsonValue *tree_, *map_;
};
TempDir* SampleMaps::folder_ = nullptr;
JsonValue* SampleMaps::tree_ = nullptr;
JsonValue* SampleMaps::map_ = nullptr;

} // namespace

TEST_F(SampleMaps, PrintEveryFieldOfTheTreeAndTheMap) {
    TZavMapTree tree;
    tree.LoadFromFile(Game("Talmor.zmt"));
    EXPECT_EQ((*tree_)["Header"].text, "ZavMapTree");
    const JsonValue& nodes = (*tree_)["Nodes"];
    ASSERT_EQ(nodes.items.size(), static_cast<size_t>(tree.Count()));
    // The loop compares by position, so the nodes also have to be printed in the order in which
    // the tree holds them.
    for (int32_t i = 0; i < tree.Count(); ++i) {
        EXPECT_EQ(nodes[i]["Id"].number, tree.ItemAt(i)->Id);
        ExpectEveryField(nodes[i], *tree.ItemAt(i), "Nodes");
    }
    ExpectEveryField((*tree_)["StartPosition"], tree.StartPosition, "StartPosition");

    TZavMap map(0);
    // The qualified name picks the base class's LoadFromFile, whatever TZavMap itself declares
    // under that name.
    map.TZavBaseMapUnit::LoadFromFile(Game("Map0001.qor"));
    EXPECT_EQ((*map_)["Header"].text, "ZavMapUnit");
    // The map is printed as a single record and, unlike the entries of a list, carries no Id.
    EXPECT_FALSE(map_->Has("Id"));
    ExpectEveryField(*map_, map, "Map0001");
}

TEST_F(SampleMaps, ShowTheValuesTheFilesHold) {
    const JsonValue& nodes = (*tree_)["Nodes"];
    EXPECT_EQ(nodes[1]["Name"].text, "Village");
    EXPECT_EQ(nodes[1]["Music"]["FileName"].text, "Village");
    EXPECT_EQ(nodes[4]["NodeType"].number, 2);
    EXPECT_EQ(nodes[4]["Encounters"][1]["TroopId"].number, 2);
    EXPECT_EQ(nodes[4]["AreaRect"].items.size(), 16u); // four 32-bit values, as bytes
    // Each value takes four bytes, so item 8 is the first byte of the third value.
    EXPECT_EQ(nodes[4]["AreaRect"][8].number, 13);
    std::vector<double> order;
    for (const JsonValue& id : (*tree_)["DisplayOrder"].items)
        order.push_back(id.number);
    // Ids 3 and 2 stand out of numeric order, so a tool that sorted the ids would fail here.
    EXPECT_EQ(order, (std::vector<double>{0, 1, 3, 2, 4}));
    EXPECT_EQ((*tree_)["StartPosition"]["PartyMapId"].number, 1);

    const JsonValue& map = *map_;
    // With the 300 cells counted below, a width of 20 means 15 rows.
    EXPECT_EQ(map["Width"].number, 20);
    EXPECT_EQ(map["LowerLayer"].items.size(), 600u); // 300 16-bit cells, as bytes
    EXPECT_EQ(map["Events"][0]["Name"].text, "Guide");
    EXPECT_EQ(map["Events"][0]["Pages"][0]["Script"][0]["Code"].number, 10110);
    // Move routes add their unpacked commands.
    const JsonValue& route = map["Events"][1]["Pages"][0]["MoveRoute"]["Commands"];
    ASSERT_EQ(route.items.size(), 6u);
    EXPECT_EQ(route[2]["Code"].number, 23);
    // This command has no operands, so Code is its one member.
    EXPECT_EQ(route[2].members.size(), 1u);
}

TEST(ZavJson, RouteCommandsShowTheOperandsTheyTake) {
    TempDir folder;
    TZavMap map(0);
    map.Reset();
    // The appended event is used as it comes and already has a page with Id 1; pages are looked up
    // by Id here, not by position.
    TZavMoveRoute& route = map.Events.Append().Pages.ById(1).MoveRoute;
    TZavMoveRouteItem command;
    command.Code = TZavMoveRouteItem::kSwitchOff;
    command.SwitchId = 12;
    route.Add(command);
    // Clearing the command drops the operands of the one before; otherwise SwitchId would still be
    // 12 in the next command.
    command = {};
    command.Code = TZavMoveRouteItem::kChangeGraphic;
    command.GraphicName = "Heroes";
    command.GraphicIndex = 3;
    route.Add(command);
    command = {};
    command.Code = TZavMoveRouteItem::kPlaySound;
    command.SoundName = "Step";
    command.Volume = 90;
    command.Tempo = 110;
    command.Balance = 40;
    route.Add(command);
    map.SaveToFile((folder / "Map0001.qor").string());
    const ToolRun run = RunTool("zav_json", (folder / "Map0001.qor").string(), folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The closing brace is part of the text searched for, so an extra operand after the expected
    // ones breaks the match. The order of the members counts as well.
    EXPECT_NE(run.out.find(R"({"Code": 33, "SwitchId": 12})"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"({"Code": 34, "GraphicName": "Heroes", "GraphicIndex": 3})"),
              std::string::npos);
    EXPECT_NE(
        run.out.find(
            R"({"Code": 35, "SoundName": "Step", "Volume": 90, "Tempo": 110, "Balance": 40})"),
        std::string::npos);
    // The map was reset and then saved once, and the count printed is 1.
    EXPECT_EQ(ParseJson(run.out)["SaveCount"].number, 1);
}

TEST(ZavJson, PrintsASaveAsItsGameLoadsIt) {
    using namespace testing_support;
    TempDir folder;
    const std::string game = (folder.Path() / "game").string();
    ASSERT_EQ(RunTool("build_sample_game", game, folder).exitCode, 0);
    // A chunk is its id, the length of its body and the body. Taking the length from the body
    // keeps the two in step when a test value changes.
    const auto chunk = [](int32_t id, const Bytes& body) {
        return CompactInt(id) + CompactInt(static_cast<int32_t>(body.size())) + body;
    };
    // Just three chunks are written: 100 comes back below as SaveHeader, 101 as System and 104 as
    // Party. 40000.25 has an exact binary form, so it can be compared for equality after the trip
    // through text.
    const Bytes save = CompactString("ZavSaveData") +
                       chunk(100, ChunkList().Double(1, 40000.25).String(11, "Alex").Int(12, 3)) +
                       chunk(101, ChunkList().Int(31, 3).Raw(32, Hex("00 01 00"))) +
                       chunk(104, ChunkList().Int(11, 1).Int(12, 4).Int(13, 6));
    const std::string bytes(save.begin(), save.end());
    folder.Write("game/Save03.zsd", bytes);
    // A save kept apart from its game names the game folder.
    folder.Write("elsewhere/Save03.zsd", bytes);

    // The save lies in the game folder here, so its path alone is enough for the tool to find the
    // database.
    const ToolRun beside = RunTool("zav_json", game + "/Save03.zsd", folder);
    ASSERT_EQ(beside.exitCode, 0) << beside.err;
    // Two arguments through the one the runner quotes.
    const ToolRun apart =
        RunTool("zav_json", (folder / "elsewhere/Save03.zsd").string() + "' '" + game, folder);
    ASSERT_EQ(apart.exitCode, 0) << apart.err;
    // Equal output shows that the result depends on the game named and not on where the save lies.
    EXPECT_EQ(apart.out, beside.out);

    const JsonValue json = ParseJson(beside.out);
    EXPECT_EQ(json["Header"].text, "ZavSaveData");
    std::vector<std::string> names;
    for (const auto& member : json.members) names.push_back(member.first);
    // The header and fifteen parts are expected although the file holds three chunks. Comparing
    // whole vectors checks the order too and leaves no room for an extra member.
    EXPECT_EQ(names, (std::vector<std::string>{"Header", "SaveHeader", "System", "Screen", "Picture",
                                               "Party", "Boat", "Ship", "Airship", "Player",
                                               "PartyInfo", "Teleport", "Map", "Panorama",
                                               "Scripter", "CommonEvent"}));
    EXPECT_EQ(json["SaveHeader"]["SaveTime"].number, 40000.25);
    EXPECT_EQ(json["SaveHeader"]["LeaderName"].text, "Alex");
    EXPECT_EQ(json["SaveHeader"]["LeaderLevel"].number, 3);
    EXPECT_EQ(json["System"]["SwitchArray"].items.size(), 3u);
    // The bytes written were 00 01 00, so the second switch is the one that is on.
    EXPECT_EQ(json["System"]["SwitchArray"][1].number, 1);
    EXPECT_EQ(json["Party"]["MapId"].number, 1);
    EXPECT_EQ(json["Party"]["X"].number, 4);
    EXPECT_EQ(json["Party"]["Y"].number, 6);
    // What the file lacks prints as a loaded game has it: reset, the boat at
    // its start position on the plains.
    EXPECT_EQ(json["Boat"]["MapId"].number, 2);
    // Every hero of the game's database.
    EXPECT_EQ(json["Player"].items.size(), 3u);
}

/*
 * Tests a move route, whose commands are packed into one byte block stored beside its length and
 * two flags. Commands enter through Add, SetPacked or Load, and leave through Commands, PackedData
 * or a save. Loaded bytes are kept and written back until the commands change, after which the
 * block is packed afresh. The small builders at the top make commands with just the operands their
 * kind needs, so that expected routes read as lists.
 */
#include "ZD_MoveRoute.h"

#include <gtest/gtest.h>
#include <optional>

#include "Bytes.h"
#include "Records.h"

using namespace testing_support;

namespace {

// Reduces a route to its command codes, for tests where the operands do not matter.
std::vector<int32_t> Codes(const TZavMoveRoute& route) {
    std::vector<int32_t> codes;
    for (const auto& command : route.Commands())
        codes.push_back(command.Code);
    return codes;
}

TZavMoveRouteItem Command(int32_t code) {
    TZavMoveRouteItem item;
    item.Code = code;
    return item;
}

// Code 32 is 0x20 in the packed block and is followed by one operand, the switch id.
TZavMoveRouteItem SwitchOn(int32_t switchId) {
    auto item = Command(32);
    item.SwitchId = switchId;
    return item;
}

TZavMoveRouteItem ChangeGraphic(std::string name, int32_t index) {
    auto item = Command(34);
    item.GraphicName = std::move(name);
    item.GraphicIndex = index;
    return item;
}

// Packs as code 0x23, the name's length, its bytes, then volume, tempo and balance. For "Bell",
// 80, 100, 50 the last three bytes are 50 64 32.
TZavMoveRouteItem PlaySound(std::string name, int32_t volume, int32_t tempo, int32_t balance) {
    auto item = Command(35);
    item.SoundName = std::move(name);
    item.Volume = volume;
    item.Tempo = tempo;
    item.Balance = balance;
    return item;
}

// Every command kind: no operands, a switch, a graphic, a sound, and a code
// past the known ones, which has no operands either.
const char* const kPackedRoute = "00"
                                 " 20 05"
                                 " 22 04 48 65 72 6F 03"
                                 " 23 04 42 65 6C 6C 50 64 32"
                                 " 32";

// Must list the same commands in the same order as kPackedRoute, since the tests use one as the
// expected result of the other.
std::vector<TZavMoveRouteItem> RouteCommands() {
    return {Command(0), SwitchOn(5), ChangeGraphic("Hero", 3), PlaySound("Bell", 80, 100, 50),
            Command(50)};
}

} // namespace

TEST(MoveRoute, ARouteWithoutChunksRepeatsIsNotSkippableAndHasNoCommands) {
    TZavMoveRoute route;
    // The route is changed first so that the checks show Load resetting it, rather than a new
    // route that happens to hold the defaults.
    route.Skippable = 1;
    route.Add(Command(0));
    Load(route, Hex("00"));
    EXPECT_EQ(route.Repeat, 1);
    EXPECT_EQ(route.Skippable, 0);
    EXPECT_EQ(route.Count(), 0);
    EXPECT_EQ(route.PackedLength(), 0);
    // The block is always written, the flags only when they differ.
    EXPECT_BYTES(Saved(route), ChunkList().Raw(12, {}));
}

TEST(MoveRoute, CommandsPackWithTheirOperandsAndReadBack) {
    TZavMoveRoute route;
    for (auto& command : RouteCommands())
        route.Add(command);
    // Both flags are moved off their defaults so that chunks 21 and 22 appear in the saved bytes.
    route.Repeat = 0;
    route.Skippable = 1;
    EXPECT_BYTES(route.PackedData(), kPackedRoute);
    // The length 20 is the sum of the five packed commands: 1 + 2 + 7 + 9 + 1 bytes.
    const Bytes expected =
        ChunkList().Int(11, 20).Raw(12, Hex(kPackedRoute)).Byte(21, 0).Byte(22, 1);
    EXPECT_BYTES(Saved(route), expected);

    TZavMoveRoute back;
    Load(back, expected);
    EXPECT_EQ(back.Commands(), RouteCommands());
    EXPECT_EQ(back.Repeat, 0);
    EXPECT_EQ(back.Skippable, 1);
    EXPECT_BYTES(Saved(back), expected);
}

TEST(MoveRoute, StoredBytesSaveBackUnchangedUntilTheCommandsChange) {
    // Groups with nothing in them before the value read as the value.
    const Bytes stored = ChunkList().Int(11, 5).Raw(12, Hex("80 00 20 80 05"));
    TZavMoveRoute route;
    Load(route, stored);
    EXPECT_EQ(route.Commands(), (std::vector{Command(0), SwitchOn(5)}));
    EXPECT_BYTES(Saved(route), stored);

    // Any added command discards the stored form. The whole route is packed again in its shortest
    // form, so 80 00 becomes 00, 80 05 becomes 05, and the length falls to 4 even with a command
    // more.
    route.Add(Command(12));
    EXPECT_BYTES(Saved(route), ChunkList().Int(11, 4).Raw(12, Hex("00 20 05 0C")));
}

// One load and its outcome: the two optional chunks going in, then the codes unpacked and the
// bytes saved afterwards.
struct TLengthCase {
    const char* name;
    std::optional<int32_t> length; // chunk 11; none: no such chunk
    std::optional<Bytes> block;    // chunk 12
    std::vector<int32_t> codes;
    Bytes saved;
};

class MoveRouteLength : public testing::TestWithParam<TLengthCase> {};

// Only the bytes that both the length and the block cover are commands; the
// length is kept as stored, and the block is written up to the length.
TEST_P(MoveRouteLength, UnpacksOnlyWhatBothChunksCover) {
    const auto& param = GetParam();
    ChunkList stored;
    // An empty optional leaves the chunk out altogether, which is not the same input as a chunk
    // holding zero or no bytes.
    if (param.length) stored.Int(11, *param.length);
    if (param.block) stored.Raw(12, *param.block);
    TZavMoveRoute route;
    Load(route, stored);
    EXPECT_EQ(Codes(route), param.codes);
    EXPECT_BYTES(Saved(route), param.saved);
}

// A length of 9 over three bytes is kept as 9 and the block is not padded. A negative or absent
// length covers nothing, so the saved block is empty. The lambda turns each name into part of the
// test's name, so names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveRouteLength,
    testing::Values(
        TLengthCase{"LengthBeyondTheBlock",
                    9,
                    Hex("00 20 05"),
                    {0, 32},
                    ChunkList().Int(11, 9).Raw(12, Hex("00 20 05"))},
        TLengthCase{"LengthShortOfTheBlock",
                    1,
                    Hex("00 20 05"),
                    {0},
                    ChunkList().Int(11, 1).Raw(12, Hex("00"))},
        TLengthCase{"NegativeLength", -1, Hex("00 20 05"), {}, ChunkList().Int(11, -1).Raw(12, {})},
        TLengthCase{"NoLength", std::nullopt, Hex("00 20 05"), {}, ChunkList().Raw(12, {})},
        TLengthCase{"NoBlock", 3, std::nullopt, {}, ChunkList().Int(11, 3).Raw(12, {})}),
    [](const auto& info) { return info.param.name; });

TEST(MoveRoute, APackedRouteThatEndsInsideACommandRaises) {
    // Each block stops at a different place: a name of 4 bytes with two present, a name of 127
    // with none, a switch command without its id, and a sound with volume and tempo but no
    // balance.
    for (const char* packed : {"22 04 48 65", "23 7F", "20", "23 00 01 02"}) {
        TZavMoveRoute route;
        const Bytes block = Hex(packed);
        EXPECT_THROW(
            Load(route, ChunkList().Int(11, static_cast<int32_t>(block.size())).Raw(12, block)),
            EReadError)
            << packed;
    }
    // A length that cuts a command short counts as the end of the route.
    TZavMoveRoute route;
    // Two bytes cover 00 20, which leaves the switch id 05 outside the route.
    EXPECT_THROW(Load(route, ChunkList().Int(11, 2).Raw(12, Hex("00 20 05"))), EReadError);

    // A failed SetPacked leaves the route empty. Neither the command added here nor the leading
    // 00, which unpacks before the failure, survives.
    route.Add(Command(0));
    EXPECT_THROW(route.SetPacked(Hex("00 22 04 48")), EReadError);
    EXPECT_EQ(route.Count(), 0);
}

TEST(MoveRoute, MisSizedAndUnknownChunksArePassedOver) {
    TZavMoveRoute route;
    // The block comes before its length here and is still unpacked, so the result must not depend
    // on the order of the two chunks.
    Load(route, ChunkList()
                    .Raw(99, Hex("01 02 03"))
                    .Raw(21, Hex("00 00"))
                    .Raw(22, {})
                    .Raw(12, Hex("0C"))
                    .Int(11, 1));
    EXPECT_EQ(route.Repeat, 1);
    EXPECT_EQ(route.Skippable, 0);
    EXPECT_EQ(Codes(route), (std::vector<int32_t>{12}));
}

TEST(MoveRoute, SetPackedReplacesTheCommandsAndKeepsTheFlags) {
    TZavMoveRoute route;
    route.Add(SwitchOn(2));
    route.Repeat = 0;
    // Code 0x21, which is 33, takes a switch id just as 32 does, so the four bytes make three
    // commands and the 03 belongs to the last.
    route.SetPacked(Hex("0C 0D 21 03"));
    EXPECT_EQ(Codes(route), (std::vector<int32_t>{12, 13, 33}));
    EXPECT_EQ(route.Command(2).SwitchId, 3);
    EXPECT_EQ(route.PackedLength(), 4);
    EXPECT_EQ(route.Repeat, 0);
    // Command counts from 0, so with three commands index 3 is already outside. It raises instead
    // of returning a default.
    EXPECT_THROW(route.Command(3), Exception);
    EXPECT_THROW(route.Command(-1), Exception);

    route.SetPacked({});
    EXPECT_EQ(route.Count(), 0);
}

TEST(MoveRoute, SameCommandsComparesCodesOnly) {
    // Builds a route on the heap. The temporaries made in the checks live until the end of their
    // full expression, so dereferencing them there is valid.
    auto routeOf = [](std::vector<TZavMoveRouteItem> commands) {
        auto route = std::make_unique<TZavMoveRoute>();
        for (auto& command : commands)
            route->Add(command);
        return route;
    };
    auto route = routeOf({Command(0), SwitchOn(5)});
    EXPECT_TRUE(route->SameCommands(*routeOf({Command(0), SwitchOn(6)})));
    EXPECT_FALSE(route->SameCommands(*routeOf({Command(0), Command(33)})));
    // A route that is merely the beginning of the other does not match, whichever of the two is
    // shorter.
    EXPECT_FALSE(route->SameCommands(*routeOf({Command(0)})));
    EXPECT_FALSE(route->SameCommands(*routeOf({Command(0), SwitchOn(5), Command(0)})));
    EXPECT_TRUE(routeOf({})->SameCommands(*routeOf({})));
}

TEST(MoveRoute, AssignCopiesCommandsAndFlags) {
    TZavMoveRoute source;
    for (auto& command : RouteCommands())
        source.Add(command);
    source.Skippable = 1;
    TZavMoveRoute copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Commands(), RouteCommands());
    EXPECT_EQ(copy.Skippable, 1);
    // Comparing the saved bytes also covers the operands and the Repeat flag, which is not checked
    // on its own.
    EXPECT_BYTES(Saved(copy), Saved(source));
}

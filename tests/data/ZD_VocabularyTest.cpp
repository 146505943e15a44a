/*
 * Checks that each vocabulary text is read from and written to its own chunk. Three tables pair
 * chunk numbers with fields; EveryText expands them, once per shop and inn kind, into one list
 * sorted by chunk. That list drives the parameterised test and, through AllTexts, builds the bytes
 * a save should give. Unlike fields that are left out at their default, a text is written even
 * when empty, so the expected bytes name all the texts each time. Loading clears old texts before
 * it reads.
 */
#include "ZD_Vocabulary.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

#include "Bytes.h"

using namespace testing_support;

namespace {

// Every text of the vocabulary with its chunk id, stated here apart from the
// record's own table.
template <class TSet> struct TextOf {
    int32_t chunk; // for a shop or inn text: its place in the set, from 1
    const char* name;
    std::string TSet::*field;
};

// Chunk numbers have gaps here, such as 38 to 91 and 94. The shop and inn texts fill part of the
// first gap; a number that belongs to no text is passed over on load.
const TextOf<TZavVocabulary> kMessagesAndTerms[] = {
    {1, "EnemyAppears", &TZavVocabulary::EnemyAppears},
    {2, "FirstStrike", &TZavVocabulary::FirstStrike},
    {3, "EscapeSuccess", &TZavVocabulary::EscapeSuccess},
    {4, "EscapeFailure", &TZavVocabulary::EscapeFailure},
    {5, "Victory", &TZavVocabulary::Victory},
    {6, "Defeat", &TZavVocabulary::Defeat},
    {7, "ExpGained", &TZavVocabulary::ExpGained},
    {8, "GoldFoundPrefix", &TZavVocabulary::GoldFoundPrefix},
    {9, "GoldFoundSuffix", &TZavVocabulary::GoldFoundSuffix},
    {10, "ItemFound", &TZavVocabulary::ItemFound},
    {11, "NormalAttack", &TZavVocabulary::NormalAttack},
    {12, "HeroCritical", &TZavVocabulary::HeroCritical},
    {13, "EnemyCritical", &TZavVocabulary::EnemyCritical},
    {14, "Defending", &TZavVocabulary::Defending},
    {15, "Observing", &TZavVocabulary::Observing},
    {16, "ChargingUp", &TZavVocabulary::ChargingUp},
    {17, "SelfDestruct", &TZavVocabulary::SelfDestruct},
    {18, "EnemyEscapes", &TZavVocabulary::EnemyEscapes},
    {19, "EnemyTransforms", &TZavVocabulary::EnemyTransforms},
    {20, "EnemyDamaged", &TZavVocabulary::EnemyDamaged},
    {21, "EnemyUndamaged", &TZavVocabulary::EnemyUndamaged},
    {22, "HeroDamaged", &TZavVocabulary::HeroDamaged},
    {23, "HeroUndamaged", &TZavVocabulary::HeroUndamaged},
    {24, "SkillFailureA", &TZavVocabulary::SkillFailureA},
    {25, "SkillFailureB", &TZavVocabulary::SkillFailureB},
    {26, "SkillFailureC", &TZavVocabulary::SkillFailureC},
    {27, "SkillFailureD", &TZavVocabulary::SkillFailureD},
    {28, "ItemUsed", &TZavVocabulary::ItemUsed},
    {29, "Recovery", &TZavVocabulary::Recovery},
    {30, "ParameterRaised", &TZavVocabulary::ParameterRaised},
    {31, "ParameterLowered", &TZavVocabulary::ParameterLowered},
    {32, "AbsorbedFromEnemy", &TZavVocabulary::AbsorbedFromEnemy},
    {33, "AbsorbedFromHero", &TZavVocabulary::AbsorbedFromHero},
    {34, "ResistanceRaised", &TZavVocabulary::ResistanceRaised},
    {35, "ResistanceLowered", &TZavVocabulary::ResistanceLowered},
    {36, "LevelUp", &TZavVocabulary::LevelUp},
    {37, "SkillLearned", &TZavVocabulary::SkillLearned},
    {92, "ItemPossessed", &TZavVocabulary::ItemPossessed},
    {93, "ItemEquipped", &TZavVocabulary::ItemEquipped},
    {95, "Currency", &TZavVocabulary::Currency},
    {101, "CmdFight", &TZavVocabulary::CmdFight},
    {102, "CmdAuto", &TZavVocabulary::CmdAuto},
    {103, "CmdEscape", &TZavVocabulary::CmdEscape},
    {104, "CmdAttack", &TZavVocabulary::CmdAttack},
    {105, "CmdDefend", &TZavVocabulary::CmdDefend},
    {106, "CmdItem", &TZavVocabulary::CmdItem},
    {107, "CmdSkill", &TZavVocabulary::CmdSkill},
    {108, "CmdEquipment", &TZavVocabulary::CmdEquipment},
    {110, "CmdSave", &TZavVocabulary::CmdSave},
    {112, "CmdEndGame", &TZavVocabulary::CmdEndGame},
    {114, "CmdNewGame", &TZavVocabulary::CmdNewGame},
    {115, "CmdContinue", &TZavVocabulary::CmdContinue},
    {117, "CmdShutdown", &TZavVocabulary::CmdShutdown},
    {123, "TermLevel", &TZavVocabulary::TermLevel},
    {124, "TermHP", &TZavVocabulary::TermHP},
    {125, "TermSP", &TZavVocabulary::TermSP},
    {126, "TermNormal", &TZavVocabulary::TermNormal},
    {127, "ShortExp", &TZavVocabulary::ShortExp},
    {128, "ShortLevel", &TZavVocabulary::ShortLevel},
    {129, "ShortHP", &TZavVocabulary::ShortHP},
    {130, "ShortSP", &TZavVocabulary::ShortSP},
    {131, "TermSPCost", &TZavVocabulary::TermSPCost},
    {132, "TermAttack", &TZavVocabulary::TermAttack},
    {133, "TermDefense", &TZavVocabulary::TermDefense},
    {134, "TermSpirit", &TZavVocabulary::TermSpirit},
    {135, "TermAgility", &TZavVocabulary::TermAgility},
    {136, "TermWeapon", &TZavVocabulary::TermWeapon},
    {137, "TermShield", &TZavVocabulary::TermShield},
    {138, "TermArmor", &TZavVocabulary::TermArmor},
    {139, "TermHelmet", &TZavVocabulary::TermHelmet},
    {140, "TermAccessory", &TZavVocabulary::TermAccessory},
    {146, "SavePrompt", &TZavVocabulary::SavePrompt},
    {147, "LoadPrompt", &TZavVocabulary::LoadPrompt},
    {148, "TermFile", &TZavVocabulary::TermFile},
    {151, "EndGamePrompt", &TZavVocabulary::EndGamePrompt},
    {152, "TermYes", &TZavVocabulary::TermYes},
    {153, "TermNo", &TZavVocabulary::TermNo},
};

// These places are relative. The chunk is the kind's base plus the place minus 1, so CmdBuy, place
// 3, is chunk 43, 56 or 69 for shop kinds 0, 1 and 2.
const TextOf<TZavVocabularyShop> kShopTexts[] = {
    {1, "Greeting", &TZavVocabularyShop::Greeting},
    {2, "GreetingAgain", &TZavVocabularyShop::GreetingAgain},
    {3, "CmdBuy", &TZavVocabularyShop::CmdBuy},
    {4, "CmdSell", &TZavVocabularyShop::CmdSell},
    {5, "CmdLeave", &TZavVocabularyShop::CmdLeave},
    {6, "BuyWhich", &TZavVocabularyShop::BuyWhich},
    {7, "BuyHowMany", &TZavVocabularyShop::BuyHowMany},
    {8, "BuyDone", &TZavVocabularyShop::BuyDone},
    {9, "SellWhich", &TZavVocabularyShop::SellWhich},
    {10, "SellHowMany", &TZavVocabularyShop::SellHowMany},
    {11, "SellDone", &TZavVocabularyShop::SellDone},
};

// Same reckoning as for the shops: OfferLine, place 3, is chunk 82 for inn kind 0 and 87 for kind
// 1.
const TextOf<TZavVocabularyInn> kInnTexts[] = {
    {1, "OfferPrefix", &TZavVocabularyInn::OfferPrefix},
    {2, "OfferSuffix", &TZavVocabularyInn::OfferSuffix},
    {3, "OfferLine", &TZavVocabularyInn::OfferLine},
    {4, "CmdStay", &TZavVocabularyInn::CmdStay},
    {5, "CmdCancel", &TZavVocabularyInn::CmdCancel},
};

// Shop kinds 0, 1, 2 and inn kinds 0, 1 start at these chunks.
constexpr int32_t kShopBases[] = {41, 54, 67};
// The two inn blocks touch: kind 0 takes chunks 80 to 84 and kind 1 starts at 85. A sixth inn text
// would make them overlap.
constexpr int32_t kInnBases[] = {80, 85};

// One text after expansion, with its final chunk number, whatever table it came from.
struct Text {
    int32_t chunk;
    std::string name;
    // Finds the text inside a given vocabulary. A function is used because a shop or inn text is
    // reached through its set, which a plain member pointer into the vocabulary cannot express.
    std::function<std::string&(TZavVocabulary&)> field;
};

// GoogleTest finds this by its name and argument type and uses it to show a parameter readably
// instead of as raw bytes.
void PrintTo(const Text& text, std::ostream* out) {
    *out << text.name << " (chunk " << text.chunk << ")";
}

// Builds the list anew on each call. The functions copy the member pointer and the kind, since
// they outlive the loops that create them.
std::vector<Text> EveryText() {
    std::vector<Text> texts;
    for (const auto& text : kMessagesAndTerms)
        texts.push_back(
            {text.chunk, text.name,
             [field = text.field](TZavVocabulary& v) -> std::string& { return v.*field; }});
    // The kind goes into the name as well, because the three shops share the same text names:
    // Shop0Greeting, Shop1Greeting and so on.
    for (int32_t kind = 0; kind < 3; ++kind)
        for (const auto& text : kShopTexts)
            texts.push_back({kShopBases[kind] + text.chunk - 1,
                             "Shop" + std::to_string(kind) + text.name,
                             [kind, field = text.field](TZavVocabulary& v) -> std::string& {
                                 // Shop returns a pointer, which is null for a kind out of range.
                                 // The loop stays within 0 to 2, so it can be followed without a
                                 // check.
                                 return v.Shop(kind)->*field;
                             }});
    for (int32_t kind = 0; kind < 2; ++kind)
        for (const auto& text : kInnTexts)
            texts.push_back({kInnBases[kind] + text.chunk - 1,
                             "Inn" + std::to_string(kind) + text.name,
                             [kind, field = text.field](TZavVocabulary& v) -> std::string& {
                                 return v.Inn(kind)->*field;
                             }});
    // The tables are appended one after another, which puts shop chunk 41 behind term 153. Sorting
    // restores the order in which a save writes them, and the search for duplicates relies on it
    // too.
    std::sort(texts.begin(), texts.end(),
              [](const Text& a, const Text& b) { return a.chunk < b.chunk; });
    return texts;
}

Bytes Saved(TZavVocabulary& vocabulary) {
    TByteWriter writer;
    vocabulary.SaveToStream(writer);
    return writer.Bytes();
}

// Also checks that the load used up all the bytes, so a reader that stopped early fails in
// whichever test called it.
void Load(TZavVocabulary& vocabulary, const Bytes& bytes) {
    TByteReader reader(bytes);
    vocabulary.LoadFromStream(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
}

// Every text in chunk order, each as given by `text` (empty by default).
Bytes AllTexts(const std::function<std::string(const Text&)>& text = [](const Text&) {
    return std::string();
}) {
    // Adds a chunk for each text even when the string is empty, as a save does.
    ChunkList chunks;
    for (const Text& each : EveryText())
        chunks.String(each.chunk, text(each));
    return chunks;
}

// The total is 77 messages and terms, 3 times 11 shop texts and 2 times 5 inn texts. The search
// compares neighbours only, which is enough because equal chunks stand side by side after sorting.
TEST(Vocabulary, HoldsOneHundredAndTwentyTextsUnderDistinctChunks) {
    const auto texts = EveryText();
    EXPECT_EQ(texts.size(), 120u);
    EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end(),
                                 [](const Text& a, const Text& b) { return a.chunk == b.chunk; }),
              texts.end());
}

TEST(Vocabulary, AnEmptyVocabularyWritesEveryTextAsItsIdAndAnEmptyBody) {
    TZavVocabulary vocabulary;
    const Bytes stored = Saved(vocabulary);
    EXPECT_BYTES(stored, AllTexts());
    // The start is also compared with literal bytes, independent of ChunkList: id 1 with length 0,
    // then id 2 with length 0.
    EXPECT_EQ(Hex("01 00 02 00"), Bytes(stored.begin(), stored.begin() + 4));
}

class VocabularyText : public ::testing::TestWithParam<Text> {};

// Only one chunk is loaded, and the whole save is compared. A text that landed in the wrong field,
// or in two fields, would show up as a difference under another chunk.
TEST_P(VocabularyText, IsReadFromAndWrittenToItsOwnChunk) {
    const Text& text = GetParam();
    TZavVocabulary vocabulary;
    Load(vocabulary, ChunkList().String(text.chunk, "\x82\xA0!")); // Shift-JIS bytes stay bytes
    EXPECT_EQ(text.field(vocabulary), "\x82\xA0!");
    EXPECT_BYTES(Saved(vocabulary), AllTexts([&](const Text& each) {
                     return std::string(each.chunk == text.chunk ? "\x82\xA0!" : "");
                 }));
}

INSTANTIATE_TEST_SUITE_P(Vocabulary, VocabularyText, ::testing::ValuesIn(EveryText()),
                         [](const ::testing::TestParamInfo<Text>& info) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits or underscores, so the text names in the tables have to keep
                             // to that.
                             return info.param.name;
                         });

// Valid kinds are 0 to 2 for shops and 0 to 1 for inns, and different shop kinds have separate
// sets. Callers get a null pointer for other kinds and have to check for it.
TEST(Vocabulary, ShopAndInnKindsOutsideTheirRangeGiveNothing) {
    TZavVocabulary vocabulary;
    EXPECT_NE(vocabulary.Shop(2), nullptr);
    EXPECT_NE(vocabulary.Shop(0), vocabulary.Shop(1));
    EXPECT_EQ(vocabulary.Shop(3), nullptr);
    EXPECT_EQ(vocabulary.Shop(-1), nullptr);
    EXPECT_NE(vocabulary.Inn(1), nullptr);
    EXPECT_EQ(vocabulary.Inn(2), nullptr);
    EXPECT_EQ(vocabulary.Inn(-1), nullptr);
}

TEST(Vocabulary, LoadingStartsEmptyAndPassesOverUnknownChunks) {
    TZavVocabulary vocabulary;
    // These two are set before the load and have no chunk in it, so they have to come back empty,
    // in the nested shop set as well as in the record itself.
    vocabulary.Currency = "G";
    vocabulary.Shop(1)->CmdBuy = "Buy";
    Load(vocabulary,
         ChunkList().String(38, "gap").Raw(94, Hex("01 02")).String(5, "Won").Int(1000, 3));
    // Chunk 5 lies between unknown ones, so reading it correctly shows that they were skipped by
    // their lengths.
    EXPECT_EQ(vocabulary.Victory, "Won");
    EXPECT_EQ(vocabulary.Currency, "");
    EXPECT_EQ(vocabulary.Shop(1)->CmdBuy, "");
    EXPECT_BYTES(Saved(vocabulary), AllTexts([](const Text& each) {
                     return std::string(each.chunk == 5 ? "Won" : "");
                 }));
}

// 5F is chunk 95, the currency. It announces four bytes, but only two follow.
TEST(Vocabulary, AChunkLongerThanTheDataRaisesTheStreamReadError) {
    TZavVocabulary vocabulary;
    const Bytes truncated = Hex("5F 04 47 00");
    TByteReader reader(truncated);
    EXPECT_THROW(vocabulary.LoadFromStream(reader), EReadError);
}

} // namespace

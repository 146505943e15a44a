#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Catalog.h"
#include "ZD_MoveRoute.h"

// One command line of an event script.
class TZavEventScriptLine {
public:
    int32_t ParamCount() const { return static_cast<int32_t>(params_.size()); }
    // Keeps the parameters that remain; new ones are 0. A negative count is 0.
    void SetParamCount(int32_t count);
    // 0 outside 0..ParamCount - 1.
    int32_t Param(int32_t index) const;
    // Ignored outside 0..ParamCount - 1.
    void SetParam(int32_t index, int32_t value);
    std::span<const int32_t> Params() const { return params_; }

    // One line of a packed script: code, indent, text, parameter count and the
    // parameters. A count larger than the bytes that remain raises EReadError.
    void ReadFrom(TByteReader& stream);
    void WriteTo(TByteWriter& stream) const;

    bool operator==(const TZavEventScriptLine&) const = default;

    int32_t Code = 0;
    int32_t Indent = 0;
    std::string Text; // Shift-JIS bytes

private:
    std::vector<int32_t> params_;
};

// The lines of one script, in order; the interpreter walks them by index.
class TZavEventScriptList {
public:
    int32_t Count() const { return static_cast<int32_t>(lines_.size()); }
    // Raise the list index error outside 0..Count - 1.
    TZavEventScriptLine& Line(int32_t index);
    const TZavEventScriptLine& Line(int32_t index) const;
    void Add(TZavEventScriptLine line) { lines_.push_back(std::move(line)); }
    void Clear() { lines_.clear(); }
    // Every line up to the end of the stream. A line cut short raises
    // EReadError and leaves the list empty.
    void Unpack(TByteReader& stream);
    void Pack(TByteWriter& stream) const;
    // Raises EReadError exactly where Unpack would, without making the lines.
    static void CheckPacked(TByteReader& stream);
    void Assign(const TZavEventScriptList& source) { lines_ = source.lines_; }

    bool operator==(const TZavEventScriptList&) const = default;

private:
    std::vector<TZavEventScriptLine> lines_;
};

// Whatever owns a script: map event pages, common events, troop pages. The
// script is stored packed under two chunk ids that each derived record states
// through DescribeScript. The packed bytes are kept as they were read, and the
// unpacked lines are what the game reads; SetScript replaces both. Loading
// only checks the packed form: most scripts are never run in a session, so
// their lines are made when the script is first read.
class TZavBaseEventPageItem : public TCatalogItem {
public:
    explicit TZavBaseEventPageItem(int32_t id) : TCatalogItem(id) {}
    // The described fields, then a script of one end line (code 0).
    void Reset() override;
    // The chunks, then the lines unpacked from them. A script that ends inside
    // a line raises EReadError.
    void LoadFromStream(TByteReader& stream) override;

    const TZavEventScriptList& Script() const;
    // Takes these lines as the script and packs them.
    void SetScript(TZavEventScriptList script);

    // The stored form, kept as stored even where the length and the block
    // disagree.
    int32_t ScriptLength() const { return scriptLength_; }
    const TBytes& ScriptData() const { return scriptData_; }

protected:
    // The length as an integer chunk (left out when 0) and the packed block as
    // the next chunk id.
    void DescribeScript(TCatalogFields& fields, int32_t lengthChunk);

private:
    // The bytes that both the length and the block cover.
    TByteReader PackedScript() const;

    int32_t scriptLength_ = 0;
    TBytes scriptData_;
    // Made from the packed bytes, which were checked when they were read.
    mutable TZavEventScriptList script_;
    mutable bool unpacked_ = false;
};

// The start condition of a map event page: every test whose flag is set must hold.
class TZavEventCondition : public TCatalogBaseItem {
public:
    enum : uint8_t {
        kSwitchA = 0x01,
        kSwitchB = 0x02,
        kVariable = 0x04, // the variable is at least the value
        kItem = 0x08,     // carried or equipped
        kHero = 0x10,     // in the party
        kTimer = 0x20,    // the party timer's seconds at most the limit
    };

    TZavEventCondition() { Reset(); }
    void Describe(TCatalogFields& fields) override;

    uint8_t Flags;
    int32_t SwitchA;
    int32_t SwitchB;
    int32_t VariableId;
    int32_t VariableValue;
    int32_t ItemId;
    int32_t HeroId; // left out of the stored form only when 0, which reads back as 1
    int32_t TimerLimit;
};

// One page of a map event: when it applies, how the event looks and moves,
// what starts it, and its script.
class TZavEventPageItem : public TZavBaseEventPageItem {
public:
    explicit TZavEventPageItem(int32_t id) : TZavBaseEventPageItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;

    TZavEventCondition Condition;
    std::string CharSetName; // empty: the event shows the upper tile 10000 + CharSetIndex
    int32_t CharSetIndex;
    uint8_t Facing; // 0 up, 1 right, 2 down, 3 left
    int32_t Pattern;
    uint8_t Transparent;
    uint8_t MoveType; // 6: MoveRoute
    int32_t MoveFrequency;
    uint8_t Trigger;  // 0 action key, 1 party touch, 2 event touch, 3 auto-start, 4 parallel
    uint8_t Priority; // 0 below the party, 1 on its level, 2 above
    uint8_t ForbidOverlap;
    uint8_t AnimationType;
    int32_t MoveSpeed;
    TZavMoveRoute MoveRoute;
};

class TZavEventPage : public TCatalogOf<TZavEventPageItem> {
public:
    // Raise "Invalid Event Page" when there is no such page.
    TZavEventPageItem& ById(int32_t id) const;
    TZavEventPageItem& ByIndex(int32_t index) const;
};

// An event placed on a map: its name, starting cell and pages.
class TZavEventItem : public TCatalogItem {
public:
    explicit TZavEventItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;
    // The described fields, then one default page with id 1.
    void Reset() override;

    int32_t X;
    int32_t Y;
    TZavEventPage Pages;
};

// The events of one map.
class TZavEvent : public TCatalogOf<TZavEventItem> {
public:
    // Raise "Invalid Event!" when there is no such event.
    TZavEventItem& ById(int32_t id) const;
    TZavEventItem& ByIndex(int32_t index) const;
};

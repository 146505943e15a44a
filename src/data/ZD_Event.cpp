/*
 * Holds event scripts as packed bytes and turns them into lines only on demand, next to the chunk
 * layout of the pages, conditions and events around them. Loading a page walks the packed bytes
 * once to check them; the first Script() call then unpacks them, and later calls return the same
 * lines. SetScript goes the other way and replaces lines, bytes and length together, so that what
 * DescribeScript hands to the catalog fields matches what Script() returns. These members and the
 * unpacked flag have to change in step.
 */
#include "ZD_Event.h"

#include <algorithm>

namespace {

[[noreturn]] void ListIndexError(int32_t index) {
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace

void TZavEventScriptLine::SetParamCount(int32_t count) {
    // Parameters that remain keep their values, new ones are 0, and a negative count empties the
    // list.
    params_.resize(static_cast<size_t>(std::max(count, 0)));
}

int32_t TZavEventScriptLine::Param(int32_t index) const {
    return index >= 0 && index < ParamCount() ? params_[index] : 0;
}

void TZavEventScriptLine::SetParam(int32_t index, int32_t value) {
    // An index outside the list is ignored and does not extend it, so SetParamCount has to make
    // room first.
    if (index >= 0 && index < ParamCount()) params_[index] = value;
}

void TZavEventScriptLine::ReadFrom(TByteReader& stream) {
    Code = ReadCompactInt(stream);
    Indent = ReadCompactInt(stream);
    Text = ReadCompactString(stream);
    // Each parameter takes at least one byte, so the count is checked against
    // the bytes left before the parameters are made.
    params_.resize(ReadCompactCount(stream));
    for (auto& param : params_)
        param = ReadCompactInt(stream);
}

void TZavEventScriptLine::WriteTo(TByteWriter& stream) const {
    WriteCompactInt(stream, Code);
    WriteCompactInt(stream, Indent);
    WriteCompactString(stream, Text);
    WriteCompactInt(stream, ParamCount());
    for (int32_t param : params_)
        WriteCompactInt(stream, param);
}

TZavEventScriptLine& TZavEventScriptList::Line(int32_t index) {
    if (index < 0 || index >= Count()) ListIndexError(index);
    return lines_[index];
}

const TZavEventScriptLine& TZavEventScriptList::Line(int32_t index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
    return lines_[index];
}

void TZavEventScriptList::Unpack(TByteReader& stream) {
    lines_.clear();
    // Lines collect in a local list, so a read that raises halfway leaves the script empty instead
    // of cut short.
    std::vector<TZavEventScriptLine> lines;
    // No line count is stored. Lines run until the reader is used up, so it must cover the script
    // and nothing more.
    while (stream.Remaining() > 0)
        lines.emplace_back().ReadFrom(stream);
    lines_ = std::move(lines);
}

// Walks the bytes without building lines, texts or parameter lists, so a load can check a script
// it does not yet unpack. Its order of fields must stay that of ReadFrom, or good scripts would be
// refused and bad ones let through.
void TZavEventScriptList::CheckPacked(TByteReader& stream) {
    // The reads of TZavEventScriptLine::ReadFrom, each checked the same way.
    while (stream.Remaining() > 0) {
        ReadCompactInt(stream);
        ReadCompactInt(stream);
        stream.Skip(static_cast<uint32_t>(ReadCompactInt(stream)));
        for (uint32_t params = ReadCompactCount(stream); params > 0; --params)
            ReadCompactInt(stream);
    }
}

void TZavEventScriptList::Pack(TByteWriter& stream) const {
    for (const auto& line : lines_)
        line.WriteTo(stream);
}

void TZavBaseEventPageItem::Reset() {
    TCatalogItem::Reset();
    // The end line alone: code, indent, text length and parameter count all 0.
    scriptData_.assign(4, 0);
    scriptLength_ = static_cast<int32_t>(scriptData_.size());
    script_.Clear();
    unpacked_ = false;
}

void TZavBaseEventPageItem::LoadFromStream(TByteReader& stream) {
    TCatalogItem::LoadFromStream(stream);
    // A script that fails its check reads as no line at all.
    script_.Clear();
    // Set before the check because the check may raise. With the flag clear, Script() would then
    // try to unpack the bad bytes on every call.
    unpacked_ = true;
    TByteReader packed = PackedScript();
    TZavEventScriptList::CheckPacked(packed);
    // Reached only when the check passed; the first Script() call does the unpacking.
    unpacked_ = false;
}

// Unpacking happens inside a const method, so even a first read changes the page. The result
// refers to the page's own list, which a later SetScript, load or reset alters.
const TZavEventScriptList& TZavBaseEventPageItem::Script() const {
    if (!unpacked_) {
        TByteReader packed = PackedScript();
        script_.Unpack(packed);
        unpacked_ = true;
    }
    return script_;
}

void TZavBaseEventPageItem::SetScript(TZavEventScriptList script) {
    script_ = std::move(script);
    unpacked_ = true;
    TByteWriter packed;
    // Packs from the member, since the parameter has been moved from.
    script_.Pack(packed);
    scriptData_ = packed.Bytes();
    scriptLength_ = static_cast<int32_t>(scriptData_.size());
}

void TZavBaseEventPageItem::DescribeScript(TCatalogFields& fields, int32_t lengthChunk) {
    // The length takes the given chunk id and the bytes the next one, such as 51 and 52 for an
    // event page, so the id after lengthChunk must stay free.
    fields.Int(lengthChunk, "ScriptLength", scriptLength_, 0);
    fields.Block(lengthChunk + 1, "ScriptData", scriptData_, scriptLength_);
}

TByteReader TZavBaseEventPageItem::PackedScript() const {
    // The length chunk and the block are stored apart: only bytes that both
    // cover are the script.
    const auto length =
        std::clamp<int64_t>(scriptLength_, 0, static_cast<int64_t>(scriptData_.size()));
    // With a length of 10 and 6 stored bytes the reader covers 6, and with a negative length none.
    // It points into scriptData_, so it must be done with before those bytes change.
    return TByteReader{std::span<const uint8_t>(scriptData_).first(static_cast<size_t>(length))};
}

void TZavEventCondition::Describe(TCatalogFields& fields) {
    fields.Fixed(1, "Flags", Flags);
    fields.Int(2, "SwitchA", SwitchA, 1);
    fields.Int(3, "SwitchB", SwitchB, 1);
    fields.Int(4, "VariableId", VariableId, 1);
    fields.Int(5, "VariableValue", VariableValue, 0);
    fields.Int(6, "ItemId", ItemId, 1);
    fields.Int(7, "HeroId", HeroId, 1, LeftOutWhen{0});
    fields.Int(8, "TimerLimit", TimerLimit, 0);
}

void TZavEventPageItem::Describe(TCatalogFields& fields) {
    fields.Record(2, "Condition", Condition);
    fields.String(21, "CharSetName", CharSetName, SkippedWhenEmpty);
    fields.Int(22, "CharSetIndex", CharSetIndex, 0);
    fields.Fixed(23, "Facing", Facing, uint8_t{2});
    fields.Int(24, "Pattern", Pattern, 1);
    fields.Fixed(25, "Transparent", Transparent);
    fields.Fixed(31, "MoveType", MoveType);
    fields.Int(32, "MoveFrequency", MoveFrequency, 3);
    fields.Fixed(33, "Trigger", Trigger);
    fields.Fixed(34, "Priority", Priority);
    fields.Fixed(35, "ForbidOverlap", ForbidOverlap);
    fields.Fixed(36, "AnimationType", AnimationType);
    fields.Int(37, "MoveSpeed", MoveSpeed, 3);
    fields.Record(41, "MoveRoute", MoveRoute);
    DescribeScript(fields, 51);
}

TZavEventPageItem& TZavEventPage::ById(int32_t id) const {
    if (auto* page = FindById(id)) return *page;
    throw Exception("Invalid Event Page");
}

// The index is a position in the list, not an id; the two part ways once ids have gaps.
TZavEventPageItem& TZavEventPage::ByIndex(int32_t index) const {
    if (auto* page = ItemAt(index)) return *page;
    throw Exception("Invalid Event Page");
}

void TZavEventItem::Describe(TCatalogFields& fields) {
    fields.String(1, "Name", Name, SkippedWhenEmpty);
    fields.Int(2, "X", X, 0);
    fields.Int(3, "Y", Y, 0);
    fields.List(5, "Pages", Pages);
}

void TZavEventItem::Reset() {
    TCatalogItem::Reset();
    // Runs after the base reset, so a reset event has a page with id 1.
    Pages.GetOrCreate(1);
}

TZavEventItem& TZavEvent::ById(int32_t id) const {
    if (auto* event = FindById(id)) return *event;
    throw Exception("Invalid Event!");
}

TZavEventItem& TZavEvent::ByIndex(int32_t index) const {
    if (auto* event = ItemAt(index)) return *event;
    throw Exception("Invalid Event!");
}

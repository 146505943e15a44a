#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "StreamUtils.h"

class TCatalog;
class TCatalogBaseItem;

// How a field is stored as a chunk body.
enum FieldKind : uint8_t {
    fkInteger, // int32_t, a CompactInt
    fkFixed,   // bytes inside the record, as they lie in memory (little-endian)
    fkBlock,   // TBytes, a heap block
    fkString,  // std::string, raw bytes
    fkList,    // TCatalog, its CatalogList
    fkRecord,  // TCatalogBaseItem, its ChunkList
    fkBoolean, // uint8_t, one byte
    fkDouble,  // double, 8 bytes
    fkNone,    // the record has no field with this id
};

// One field as Describe states it: what reading, writing and Reset need to know.
struct TCatalogVarData {
    FieldKind Kind = fkNone;
    const char* Name = "";    // the field's name in the code (what the JSON printer shows)
    void* Data = nullptr;     // the field, of the type its kind names
    uint32_t Size = 0;        // bytes written for fkFixed and fkBlock, 1 fkBoolean, 8 fkDouble
    int32_t IntDefault = 0;   // an fkInteger equal to it is left out
    uint8_t BoolDefault = 0;  // an fkBoolean equal to it is left out; also its reset value
    double DoubleDefault = 0; // an fkDouble equal to it is left out; also its reset value
    bool SkipIfEmpty = false; // an empty fkString is left out
    int32_t IntReset = 0;
    std::string_view StringReset = {};
    const void* FixedReset = nullptr; // Size bytes; null: Reset leaves the block to the record
    bool LeftOut = false;             // an fkFixed the record leaves out of its stored form
};

// The write default of an integer whose reset value differs from it.
struct LeftOutWhen {
    int32_t Value;
};
// Integers that are always written have the largest 32-bit integer as their
// write default; that one value is still left out, as in the stored files.
inline constexpr LeftOutWhen AlwaysWritten{2147483647};

enum EmptyString : bool { WrittenWhenEmpty, SkippedWhenEmpty };

// Whether a fixed block is left out of the stored form this time (a table
// still at its defaults).
struct LeftOutIf {
    bool Holds;
};

// What a record's Describe states its fields to: every stored field once, in
// ascending chunk id order, with its kind, the value Reset gives it and the
// value that is left out of the stored form.
//
//   void TThingItem::Describe(TCatalogFields& fields) {
//       fields.String(1, "Name", Name, SkippedWhenEmpty);
//       fields.Fixed(3, "ThingType", ThingType);          // one byte, always written, reset 0
//       fields.Int(5, "Price", Price, 0);                  // reset 0, left out when 0
//       fields.Int(7, "HeroId", HeroId, 1, LeftOutWhen{0}); // reset 1, left out when 0
//       fields.Bool(21, "Usable", Usable, 1);
//       fields.Int(61, "HeroCount", HeroCount, 0);
//       fields.Block(62, "HeroTable", HeroTable, HeroCount);
//       fields.Record(70, "Sound", Sound);
//       fields.List(71, "Entries", Entries);
//   }
//
// Each field also gives its name in the code, which the JSON printer shows.
//
// The one table serves loading (each chunk finds its field by id), saving (ids
// 1 to 999, in table order) and Reset.
class TCatalogFields {
public:
    // Reset gives `defaultValue`; equal to it, the field is left out.
    void Int(int32_t chunkId, const char* name, int32_t& field, int32_t defaultValue) {
        Int(chunkId, name, field, defaultValue, LeftOutWhen{defaultValue});
    }
    void Int(int32_t chunkId, const char* name, int32_t& field, int32_t resetValue,
             LeftOutWhen writeDefault) {
        if (!Wants(chunkId) || TakesReset(field, resetValue)) return;
        Field(chunkId, {.Kind = fkInteger,
                        .Name = name,
                        .Data = &field,
                        .IntDefault = writeDefault.Value,
                        .IntReset = resetValue});
    }
    void Bool(int32_t chunkId, const char* name, uint8_t& field, uint8_t defaultValue) {
        if (!Wants(chunkId) || TakesReset(field, defaultValue)) return;
        Field(chunkId, {.Kind = fkBoolean,
                        .Name = name,
                        .Data = &field,
                        .Size = 1,
                        .BoolDefault = defaultValue});
    }
    void Double(int32_t chunkId, const char* name, double& field, double defaultValue) {
        if (!Wants(chunkId) || TakesReset(field, defaultValue)) return;
        Field(chunkId, {.Kind = fkDouble,
                        .Name = name,
                        .Data = &field,
                        .Size = 8,
                        .DoubleDefault = defaultValue});
    }
    void String(int32_t chunkId, const char* name, std::string& field, EmptyString empty,
                std::string_view resetValue = {}) {
        if (!Wants(chunkId) || TakesReset(field, resetValue)) return;
        Field(chunkId, {.Kind = fkString,
                        .Name = name,
                        .Data = &field,
                        .SkipIfEmpty = empty == SkippedWhenEmpty,
                        .StringReset = resetValue});
    }

    // Always written, as its bytes lie in memory; read only from a chunk of
    // exactly sizeof(T) bytes.
    template <class T>
    void Fixed(int32_t chunkId, const char* name, T& field, const T& resetValue = T{}) {
        static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>,
                      "a fixed block holds plain bytes");
        if (!Wants(chunkId) || TakesReset(field, resetValue)) return;
        Field(chunkId, {.Kind = fkFixed,
                        .Name = name,
                        .Data = &field,
                        .Size = sizeof(T),
                        .FixedReset = &resetValue});
    }
    // The same, but not written while `leftOut` holds; reading and Reset are unchanged.
    template <class T>
    void Fixed(int32_t chunkId, const char* name, T& field, const T& resetValue,
               LeftOutIf leftOut) {
        static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>,
                      "a fixed block holds plain bytes");
        if (!Wants(chunkId) || TakesReset(field, resetValue)) return;
        Field(chunkId, {.Kind = fkFixed,
                        .Name = name,
                        .Data = &field,
                        .Size = sizeof(T),
                        .FixedReset = &resetValue,
                        .LeftOut = leftOut.Holds});
    }

    // A fixed block whose place and size the record gives only when its chunk
    // is read or written: `bytes(reading)` returns a std::span<std::byte>, and
    // while reading the record may size it first from fields read before (a
    // map's layers take the map's width and height). Reset leaves it to the record.
    // A callable taking `(reading, chunkBytes)` also learns the length of the
    // chunk being read (0 otherwise), so that a size taken from the data can be
    // checked against the bytes that are there before anything is allocated.
    template <class Bytes> void FixedSpan(int32_t chunkId, const char* name, Bytes&& bytes) {
        if (!Wants(chunkId)) return;
        std::span<std::byte> span;
        if constexpr (std::is_invocable_v<Bytes&, bool, uint64_t>)
            span = bytes(reading_, chunkBytes_);
        else
            span = bytes(reading_);
        Field(chunkId, {.Kind = fkFixed,
                        .Name = name,
                        .Data = span.data(),
                        .Size = static_cast<uint32_t>(span.size())});
    }

    // A heap block: reading takes exactly the chunk's bytes; writing takes
    // `size` bytes (usually from a count field), never more than the block
    // holds, whatever a stored count said.
    void Block(int32_t chunkId, const char* name, TBytes& block, int64_t size) {
        if (Wants(chunkId))
            Field(chunkId, {.Kind = fkBlock,
                            .Name = name,
                            .Data = &block,
                            .Size = static_cast<uint32_t>(
                                std::clamp<int64_t>(size, 0, static_cast<int64_t>(block.size())))});
    }
    void List(int32_t chunkId, const char* name, TCatalog& list) {
        if (Wants(chunkId)) Field(chunkId, {.Kind = fkList, .Name = name, .Data = &list});
    }
    void Record(int32_t chunkId, const char* name, TCatalogBaseItem& record) {
        if (Wants(chunkId)) Field(chunkId, {.Kind = fkRecord, .Name = name, .Data = &record});
    }

    virtual ~TCatalogFields() = default;

protected:
    // kEveryChunk: each field is handed on; otherwise only the one with that id
    // (none for kNoChunk, as no field has a negative id).
    static constexpr int32_t kEveryChunk = 0;
    static constexpr int32_t kNoChunk = -1;
    TCatalogFields(int32_t onlyChunk, bool reading, uint64_t chunkBytes = 0)
        : onlyChunk_(onlyChunk), chunkBytes_(chunkBytes), reading_(reading) {}
    // The resetter: plain fields take their reset values right here, without a
    // call through Field each, since every record made is reset field by field.
    struct Resetting {};
    explicit TCatalogFields(Resetting) : TCatalogFields(kEveryChunk, false) { resetting_ = true; }
    virtual void Field(int32_t chunkId, const TCatalogVarData& var) = 0;
    // Called before a field whose id lies past the one wanted: a loader that
    // walks a record's chunks along its table moves on to the next chunk here.
    virtual void PassChunksBefore(int32_t chunkId) {}

    int32_t onlyChunk_;
    uint64_t chunkBytes_;

private:
    bool Wants(int32_t chunkId) {
        // Saving relies on the table's order, and a repeated id would be ambiguous.
        ASSERT_TRUE_OR_FAIL(chunkId > lastChunk_);
        lastChunk_ = chunkId;
        if (onlyChunk_ == kEveryChunk) return true;
        // No chunk left to find (a loader past a record's last chunk): no call.
        if (onlyChunk_ == kNoChunk) return false;
        if (chunkId > onlyChunk_) PassChunksBefore(chunkId);
        return chunkId == onlyChunk_;
    }

    // While resetting, gives the field its reset value and says so.
    template <class T, class V> bool TakesReset(T& field, const V& value) {
        if (!resetting_) return false;
        if constexpr (std::is_array_v<T>)
            std::memcpy(&field, &value, sizeof(T));
        else
            field = value;
        return true;
    }

    bool reading_;
    bool resetting_ = false;
    int32_t lastChunk_ = 0;
};

// The base of every stored record: a ChunkList read and written from the table
// that the record's Describe gives.
class TCatalogBaseItem {
public:
    TCatalogBaseItem() = default;
    TCatalogBaseItem(const TCatalogBaseItem&) = delete;
    TCatalogBaseItem& operator=(const TCatalogBaseItem&) = delete;
    virtual ~TCatalogBaseItem() = default;

    virtual void Describe(TCatalogFields& fields) = 0;
    // Gives every described field its reset value. A record whose constructor
    // ends with Reset() starts from its defaults; one with state outside its
    // table overrides Reset and calls this first.
    virtual void Reset();
    // A deep copy through the stored form: fields that Describe does not cover
    // keep their reset values.
    virtual void Assign(TCatalogBaseItem& source);
    // Reset, then the chunks up to chunk id 0. Unknown ids and fixed, boolean or
    // double chunks of another size are passed over by their length.
    virtual void LoadFromStream(TByteReader& stream);
    virtual void SaveToStream(TByteWriter& stream);
    // LoadFromStream for a record whose constructor has just reset it: the
    // same, without resetting it a second time.
    void LoadFromStreamAfterReset(TByteReader& stream);
};

// A numbered record of a TCatalog.
class TCatalogItem : public TCatalogBaseItem {
public:
    explicit TCatalogItem(int32_t id) : Id(id) {}
    virtual void SetId(int32_t id) { Id = id; }

    int32_t Id;
    // Most item classes describe and reset it as chunk 1.
    std::string Name;
};

// Makes an item of a list's item class with the given id (the item's
// constructor ends with Reset()). An item class whose constructor does nothing
// after that says so with
//
//     static constexpr bool kConstructedAtReset = true;
//
// and its lists then load a new item without resetting it again.
using TCatalogItemFactory = std::unique_ptr<TCatalogItem> (*)(int32_t id);
template <class TItem> std::unique_ptr<TCatalogItem> CreateCatalogItem(int32_t id) {
    return std::make_unique<TItem>(id);
}

// An owning list of numbered records, kept in ascending id order. Ids change
// only through the list's own operations, which keep that order.
class TCatalog {
public:
    explicit TCatalog(TCatalogItemFactory itemClass, bool constructedAtReset = false)
        : itemClass_(itemClass), constructedAtReset_(constructedAtReset) {}
    TCatalog(const TCatalog&) = delete;
    TCatalog& operator=(const TCatalog&) = delete;
    virtual ~TCatalog() = default;

    void Clear() { items_.clear(); }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // Null at or past the end; a negative index is a caller's error and raises.
    TCatalogItem* ItemAt(int32_t index) const;
    TCatalogItem* FindById(int32_t id) const;
    // Created with the item class and inserted in id order when missing.
    TCatalogItem& GetOrCreate(int32_t id);
    // A new item with the last id + 1 (1 in an empty list), at the end.
    TCatalogItem& Append();
    // Removes the item and renumbers those behind it, so dense ids stay dense.
    void DeleteById(int32_t id);
    // Removes the item; the others keep their ids.
    void RemoveById(int32_t id);

    // Clears, then copies every source item into an item of this list's class
    // with the same id, through the stored form.
    virtual void Assign(TCatalog& source);
    // A CatalogList: a CompactInt count, then each item's id and ChunkList.
    // Items are kept in id order whatever the stored order; a repeated id
    // reloads the same item; a failure leaves the list empty.
    virtual void LoadFromStream(TByteReader& stream);
    virtual void SaveToStream(TByteWriter& stream);

private:
    // Erases the item with this id; where the items behind it start (the end without one).
    std::vector<std::unique_ptr<TCatalogItem>>::iterator RemoveItem(int32_t id);

    // Loads an item made just now.
    void LoadNew(TCatalogItem& item, TByteReader& stream) const;

    TCatalogItemFactory itemClass_;
    bool constructedAtReset_;
    std::vector<std::unique_ptr<TCatalogItem>> items_;
};

// A TCatalog of one item class, with typed access.
template <class TItem> class TCatalogOf : public TCatalog {
public:
    TCatalogOf() : TCatalog(&CreateCatalogItem<TItem>, ConstructedAtReset()) {}

    TItem* ItemAt(int32_t index) const { return static_cast<TItem*>(TCatalog::ItemAt(index)); }
    TItem* FindById(int32_t id) const { return static_cast<TItem*>(TCatalog::FindById(id)); }
    TItem& GetOrCreate(int32_t id) { return static_cast<TItem&>(TCatalog::GetOrCreate(id)); }
    TItem& Append() { return static_cast<TItem&>(TCatalog::Append()); }

private:
    static constexpr bool ConstructedAtReset() {
        if constexpr (requires { TItem::kConstructedAtReset; }) return TItem::kConstructedAtReset;
        return false;
    }
};

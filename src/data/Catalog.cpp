#include "Catalog.h"

#include <bit>
#include <cstring>
#include <map>

// Fixed blocks and doubles are stored as they lie in memory, which the files
// define as little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

// The writer emits chunk ids 1 to 999 only; higher ids are read but never written.
constexpr int32_t kLastWrittenChunk = 999;

// Hands every field its reset value: integers, booleans, doubles, strings and
// fixed fields take theirs inside TCatalogFields; the rest come here.
class TFieldResetter : public TCatalogFields {
public:
    TFieldResetter() : TCatalogFields(Resetting{}) {}

protected:
    void Field(int32_t, const TCatalogVarData& var) override {
        switch (var.Kind) {
        case fkFixed:
            // Only a FixedSpan comes here, and Reset leaves it to the record.
            break;
        case fkBlock:
            *static_cast<TBytes*>(var.Data) = TBytes();
            break;
        case fkList:
            static_cast<TCatalog*>(var.Data)->Clear();
            break;
        case fkRecord:
            static_cast<TCatalogBaseItem*>(var.Data)->Reset();
            break;
        case fkInteger:
        case fkString:
        case fkBoolean:
        case fkDouble:
        case fkNone:
            break;
        }
    }
};

// Reads a chunk's body into its field. The body is a section of its own:
// nothing inside it can read past its end.
void ReadField(const TCatalogVarData& var, TByteReader& body) {
    switch (var.Kind) {
    case fkInteger:
        *static_cast<int32_t*>(var.Data) = ReadCompactInt(body);
        break;
    case fkFixed:
    case fkBoolean:
    case fkDouble:
        // A chunk of another size is passed over: the field keeps its reset value.
        if (body.Remaining() == var.Size) body.ReadBuffer(var.Data, var.Size);
        break;
    case fkBlock:
        *static_cast<TBytes*>(var.Data) = body.ReadBytes(body.Remaining());
        break;
    case fkString:
        *static_cast<std::string*>(var.Data) = body.ReadString(body.Remaining());
        break;
    case fkList:
        body.EnterNested();
        static_cast<TCatalog*>(var.Data)->LoadFromStream(body);
        break;
    case fkRecord:
        body.EnterNested();
        static_cast<TCatalogBaseItem*>(var.Data)->LoadFromStream(body);
        break;
    case fkNone:
        break;
    }
}

// Reads one chunk into the field with the chunk's id.
class TChunkLoader : public TCatalogFields {
public:
    TChunkLoader(int32_t chunkId, TByteReader body)
        : TCatalogFields(chunkId, true, body.Remaining()), body_(body) {}

protected:
    void Field(int32_t, const TCatalogVarData& var) override { ReadField(var, body_); }

private:
    TByteReader body_;
};

// Reads a record's chunks in one walk along its table while their ids rise, as
// stored records have them, instead of one walk a chunk. The walk stops at the
// first chunk whose id does not rise; that chunk and those after it are left
// to TChunkLoader, so that every chunk still lands in stored order.
class TRecordLoader : public TCatalogFields {
public:
    explicit TRecordLoader(TByteReader& stream) : TCatalogFields(kNoChunk, true), stream_(stream) {
        Next();
    }

    // The chunk the walk stopped at, unless the record ended inside it.
    bool Rest(int32_t& chunkId, TByteReader& body) const {
        if (ended_) return false;
        chunkId = nextId_;
        body = body_;
        return true;
    }

protected:
    void PassChunksBefore(int32_t chunkId) override {
        // A rising id below the field's has no field at all: passed over.
        while (onlyChunk_ != kNoChunk && onlyChunk_ < chunkId)
            Next();
    }
    void Field(int32_t, const TCatalogVarData& var) override {
        ReadField(var, body_);
        Next();
    }

private:
    void Next() {
        nextId_ = ReadCompactInt(stream_);
        if (nextId_ == 0) {
            ended_ = true;
            onlyChunk_ = kNoChunk;
            return;
        }
        body_ = ReadCompactSection(stream_);
        const bool rising = nextId_ > lastId_;
        lastId_ = nextId_;
        onlyChunk_ = rising ? nextId_ : kNoChunk;
        chunkBytes_ = body_.Remaining();
    }

    TByteReader& stream_;
    TByteReader body_{std::span<const uint8_t>()};
    int32_t nextId_ = 0;
    int32_t lastId_ = 0;
    bool ended_ = false;
};

// Writes each field that differs from its write default as id, length and body.
class TChunkSaver : public TCatalogFields {
public:
    explicit TChunkSaver(TByteWriter& stream) : TCatalogFields(kEveryChunk, false), out_(stream) {}

protected:
    void Field(int32_t chunkId, const TCatalogVarData& var) override {
        if (chunkId > kLastWrittenChunk) return;
        switch (var.Kind) {
        case fkInteger: {
            const int32_t value = *static_cast<const int32_t*>(var.Data);
            if (value == var.IntDefault) return;
            WriteCompactInt(out_, chunkId);
            WriteCompactInt(out_, value, true);
            return;
        }
        case fkBoolean:
            if (*static_cast<const uint8_t*>(var.Data) == var.BoolDefault) return;
            return WriteBody(chunkId, var.Data, var.Size);
        case fkDouble:
            if (*static_cast<const double*>(var.Data) == var.DoubleDefault) return;
            return WriteBody(chunkId, var.Data, var.Size);
        case fkFixed:
            if (var.LeftOut) return;
            return WriteBody(chunkId, var.Data, var.Size);
        case fkBlock:
            return WriteBody(chunkId, static_cast<const TBytes*>(var.Data)->data(), var.Size);
        case fkString: {
            const auto& text = *static_cast<const std::string*>(var.Data);
            if (text.empty() && var.SkipIfEmpty) return;
            return WriteBody(chunkId, text.data(), text.size());
        }
        case fkList: {
            TByteWriter scratch;
            static_cast<TCatalog*>(var.Data)->SaveToStream(scratch);
            return WriteBody(chunkId, scratch.Bytes().data(), scratch.Bytes().size());
        }
        case fkRecord: {
            TByteWriter scratch;
            static_cast<TCatalogBaseItem*>(var.Data)->SaveToStream(scratch);
            return WriteBody(chunkId, scratch.Bytes().data(), scratch.Bytes().size());
        }
        case fkNone:
            return;
        }
    }

private:
    void WriteBody(int32_t chunkId, const void* data, uint64_t size) {
        WriteCompactInt(out_, chunkId);
        WriteCompactInt(out_, static_cast<int32_t>(size));
        out_.WriteBuffer(data, size);
    }

    TByteWriter& out_;
};

// The record LoadFromStreamAfterReset is loading, until its load has begun.
thread_local const TCatalogBaseItem* g_constructedAtReset = nullptr;

} // namespace

void TCatalogBaseItem::Reset() {
    TFieldResetter resetter;
    Describe(resetter);
}

void TCatalogBaseItem::Assign(TCatalogBaseItem& source) {
    // The source is stored before anything here changes, so assigning a record
    // to itself keeps it.
    TByteWriter stored;
    source.SaveToStream(stored);
    Reset();
    TByteReader reader(stored.Bytes());
    LoadFromStream(reader);
}

void TCatalogBaseItem::LoadFromStream(TByteReader& stream) {
    if (g_constructedAtReset == this)
        g_constructedAtReset = nullptr;
    else
        Reset();
    TRecordLoader walk(stream);
    Describe(walk);
    int32_t chunkId;
    TByteReader body{std::span<const uint8_t>()};
    if (!walk.Rest(chunkId, body)) return;
    for (;;) {
        TChunkLoader loader(chunkId, body);
        Describe(loader);
        chunkId = ReadCompactInt(stream);
        if (chunkId == 0) return;
        body = ReadCompactSection(stream);
    }
}

void TCatalogBaseItem::LoadFromStreamAfterReset(TByteReader& stream) {
    // Also when the record's own LoadFromStream does not reach this one's.
    struct Forget {
        ~Forget() { g_constructedAtReset = nullptr; }
    } forget;
    g_constructedAtReset = this;
    LoadFromStream(stream);
}

void TCatalogBaseItem::SaveToStream(TByteWriter& stream) {
    TChunkSaver saver(stream);
    Describe(saver);
    WriteCompactInt(stream, 0);
}

TCatalogItem* TCatalog::ItemAt(int32_t index) const {
    if (index < 0) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return index < Count() ? items_[index].get() : nullptr;
}

TCatalogItem* TCatalog::FindById(int32_t id) const {
    if (!items_.empty() && items_.back()->Id < id) return nullptr;
    // Dense ids put every item at position id - 1.
    if (id >= 1 && id <= Count() && items_[id - 1]->Id == id) return items_[id - 1].get();
    for (const auto& item : items_)
        if (item->Id == id) return item.get();
    return nullptr;
}

TCatalogItem& TCatalog::GetOrCreate(int32_t id) {
    if (!items_.empty() && items_.back()->Id >= id) {
        // Ends at the last item at the latest, whose id is at least `id`.
        for (auto place = items_.begin();; ++place) {
            if ((*place)->Id == id) return **place;
            if ((*place)->Id > id) return **items_.insert(place, itemClass_(id));
        }
    }
    items_.push_back(itemClass_(id));
    return *items_.back();
}

TCatalogItem& TCatalog::Append() {
    // Wraps like the 32-bit arithmetic of the stored ids.
    const int32_t id =
        items_.empty() ? 1 : static_cast<int32_t>(static_cast<uint32_t>(items_.back()->Id) + 1);
    items_.push_back(itemClass_(id));
    return *items_.back();
}

void TCatalog::DeleteById(int32_t id) {
    const auto next = RemoveItem(id);
    for (auto it = next; it != items_.end(); ++it)
        (*it)->SetId(static_cast<int32_t>(static_cast<uint32_t>((*it)->Id) - 1));
}

void TCatalog::RemoveById(int32_t id) {
    RemoveItem(id);
}

std::vector<std::unique_ptr<TCatalogItem>>::iterator TCatalog::RemoveItem(int32_t id) {
    auto found = std::find_if(items_.begin(), items_.end(),
                              [id](const auto& item) { return item->Id == id; });
    return found == items_.end() ? items_.end() : items_.erase(found);
}

void TCatalog::Assign(TCatalog& source) {
    if (&source == this) return;
    Clear();
    for (const auto& item : source.items_)
        GetOrCreate(item->Id).Assign(*item);
}

void TCatalog::LoadFromStream(TByteReader& stream) {
    Clear();
    // Gathered apart from the list, so that a failure leaves the list empty.
    // Stored ids normally rise, and the items then simply follow each other;
    // from the first id that does not, they are gathered by id, so that items
    // stored in falling order do not cost a shift each and a repeated id
    // reloads its item.
    const uint32_t count = ReadCompactCount(stream);
    std::vector<std::unique_ptr<TCatalogItem>> rising;
    rising.reserve(count);
    std::map<int32_t, std::unique_ptr<TCatalogItem>> byId;
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t id = ReadCompactInt(stream);
        if (byId.empty() && (rising.empty() || rising.back()->Id < id)) {
            rising.push_back(itemClass_(id));
            LoadNew(*rising.back(), stream);
            continue;
        }
        for (auto& item : rising)
            byId.emplace(item->Id, std::move(item));
        rising.clear();
        auto& item = byId[id];
        if (item) {
            item->LoadFromStream(stream);
        } else {
            item = itemClass_(id);
            LoadNew(*item, stream);
        }
    }
    for (auto& entry : byId)
        rising.push_back(std::move(entry.second));
    items_ = std::move(rising);
}

void TCatalog::LoadNew(TCatalogItem& item, TByteReader& stream) const {
    if (constructedAtReset_)
        item.LoadFromStreamAfterReset(stream);
    else
        item.LoadFromStream(stream);
}

void TCatalog::SaveToStream(TByteWriter& stream) {
    WriteCompactInt(stream, Count());
    for (const auto& item : items_) {
        WriteCompactInt(stream, item->Id);
        item->SaveToStream(stream);
    }
}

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

// Hands every field its reset value.
class TFieldResetter : public TCatalogFields {
public:
    TFieldResetter() : TCatalogFields(kEveryChunk, false) {}

protected:
    void Field(int32_t, const TCatalogVarData& var) override {
        switch (var.Kind) {
        case fkInteger:
            *static_cast<int32_t*>(var.Data) = var.IntReset;
            break;
        case fkFixed:
            if (var.FixedReset) std::memcpy(var.Data, var.FixedReset, var.Size);
            break;
        case fkBlock:
            *static_cast<TBytes*>(var.Data) = TBytes();
            break;
        case fkString:
            *static_cast<std::string*>(var.Data) = var.StringReset;
            break;
        case fkList:
            static_cast<TCatalog*>(var.Data)->Clear();
            break;
        case fkRecord:
            static_cast<TCatalogBaseItem*>(var.Data)->Reset();
            break;
        case fkBoolean:
            *static_cast<uint8_t*>(var.Data) = var.BoolDefault;
            break;
        case fkDouble:
            *static_cast<double*>(var.Data) = var.DoubleDefault;
            break;
        case fkNone:
            break;
        }
    }
};

// Reads one chunk's body into the field with the chunk's id. The body is a
// section of its own: nothing inside it can read past its end.
class TChunkLoader : public TCatalogFields {
public:
    TChunkLoader(int32_t chunkId, TByteReader body)
        : TCatalogFields(chunkId, true, body.Remaining()), body_(body) {}

protected:
    void Field(int32_t, const TCatalogVarData& var) override {
        switch (var.Kind) {
        case fkInteger:
            *static_cast<int32_t*>(var.Data) = ReadCompactInt(body_);
            break;
        case fkFixed:
        case fkBoolean:
        case fkDouble:
            // A chunk of another size is passed over: the field keeps its reset value.
            if (body_.Remaining() == var.Size) body_.ReadBuffer(var.Data, var.Size);
            break;
        case fkBlock:
            *static_cast<TBytes*>(var.Data) = body_.ReadBytes(body_.Remaining());
            break;
        case fkString:
            *static_cast<std::string*>(var.Data) = body_.ReadString(body_.Remaining());
            break;
        case fkList:
            body_.EnterNested();
            static_cast<TCatalog*>(var.Data)->LoadFromStream(body_);
            break;
        case fkRecord:
            body_.EnterNested();
            static_cast<TCatalogBaseItem*>(var.Data)->LoadFromStream(body_);
            break;
        case fkNone:
            break;
        }
    }

private:
    TByteReader body_;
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
    Reset();
    for (;;) {
        const int32_t chunkId = ReadCompactInt(stream);
        if (chunkId == 0) return;
        TChunkLoader loader(chunkId, ReadCompactSection(stream));
        Describe(loader);
    }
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

void TCatalog::RemoveById(int32_t id) { RemoveItem(id); }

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
            rising.back()->LoadFromStream(stream);
            continue;
        }
        for (auto& item : rising)
            byId.emplace(item->Id, std::move(item));
        rising.clear();
        auto& item = byId[id];
        if (!item) item = itemClass_(id);
        item->LoadFromStream(stream);
    }
    for (auto& entry : byId)
        rising.push_back(std::move(entry.second));
    items_ = std::move(rising);
}

void TCatalog::SaveToStream(TByteWriter& stream) {
    WriteCompactInt(stream, Count());
    for (const auto& item : items_) {
        WriteCompactInt(stream, item->Id);
        item->SaveToStream(stream);
    }
}

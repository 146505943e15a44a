#pragma once

#include <gtest/gtest.h>
#include <span>

#include "Bytes.h"
#include "StreamUtils.h"

namespace testing_support {

// The stored form of a record or list.
template <class TRecord> Bytes Saved(TRecord& record) {
    TByteWriter writer;
    record.SaveToStream(writer);
    return writer.Bytes();
}

// Reads a record or list from these bytes, which it must use up.
template <class TRecord> void Load(TRecord& record, const Bytes& bytes) {
    TByteReader reader(bytes);
    record.LoadFromStream(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
}

} // namespace testing_support

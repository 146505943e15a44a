#pragma once

// The fixture of the tests of records that trim their tables against the
// database: it makes the database with as many conditions, attributes and
// heroes as a test asks for.

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>

#include "DataBaseObj.h"
#include "ZD_Attrib.h"
#include "ZD_Player.h"
#include "ZD_Status.h"

namespace testing_support {

class DataBaseCounts : public ::testing::Test {
protected:
    void Database(int32_t conditions, int32_t attributes, int32_t heroes = 1) {
        database_.emplace();
        TZavDataBase::ResetTable(*DbStatus, conditions);
        TZavDataBase::ResetTable(*DbAttrib, attributes);
        TZavDataBase::ResetTable(*DbPlayer, heroes);
    }

private:
    std::optional<TZavDataBase> database_;
};

} // namespace testing_support

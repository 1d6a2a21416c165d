// The shared conventions every caller of the database relies on: ID limits and "none" results.
#include <gtest/gtest.h>

#include "core/analysis_codes.h"
#include "core/entity_types.h"
#include "core/record_address.h"

TEST(RecordAddress, NoneConventions)
{
    struct Case {
        int32_t id;
        bool none;
    };
    const Case cases[] = {
        {ID_NONE_UP, true}, {ID_NONE_DOWN, true},       {-1, true}, {ID_MAX + 1, true}, {ID_MIN, false},
        {ID_MAX, false},    {SET_SCRATCH_FIRST, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Id_IsNone(c.id), c.none) << c.id;
}

TEST(EntityTypes, RegisteredRange)
{
    EXPECT_TRUE(Dbt_IsValid(DBT_CONTACT_SEGMENT));
    EXPECT_TRUE(DBT_CONTACT_SEGMENT <= DBT_LAST_REGISTERED);
    EXPECT_FALSE(Dbt_IsValid(DBT_TABLE_SIZE));
    EXPECT_FALSE(Dbt_IsValid(-1));
}

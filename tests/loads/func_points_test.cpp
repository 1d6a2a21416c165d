// Ordered insertion of function points and working-list points, and the function type strings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/function_record.h"
#include "loads/functions/func_points.h"
#include "platform/cfb/cfb.h"

namespace {

// The tests insert points in mixed x order and compare the stored IDs and values, for function
// points kept under a function's ID and for the working list kept under set 1. Each fixture test
// gets a new model in its own temporary folder, because insertion renumbers records in the
// database. The type string test needs no model and runs without the fixture.
class FuncPointsTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Db_RegisterAllRecordSizes();
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/tarko_func_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Create((dir + "/model.mod").c_str(), &s));
    }
    void TearDown() override
    {
        // The model is reset before its folder is deleted.
        ModelDirect_Reset();
        Cfb_Reset();
        if (std::system(("rm -rf '" + dir + "'").c_str()) != 0) ADD_FAILURE();
    }
    // (ID, x, y) of every stored point of the list, in ID order.
    static std::vector<std::tuple<int32_t, double, double>> Points(int32_t type, int32_t set)
    {
        std::vector<std::tuple<int32_t, double, double>> out;
        for (int32_t id = Db_NextId(0, type, 3, set, 1, 1); id <= 99999999; id = Db_NextId(0, type, 1, set, id, 1)) {
            PointListRecord r{};
            int32_t at = id;
            // One record type serves as buffer for both lists. A function point fills only the
            // leading 16 bytes, which are x and y, and a working-list point takes 48.
            Db_ReadBytes(type, at, &r, type == DBT_FUNCTION_POINT ? 16 : 48, set);
            out.emplace_back(id, r.x, r.y);
        }
        return out;
    }
    using Pts = std::vector<std::tuple<int32_t, double, double>>;
};

TEST_F(FuncPointsTest, InsertionKeepsXOrderAndEqualXInInsertionOrder)
{
    int32_t id = 0;
    ASSERT_TRUE(Func_InsertPoint(4, 1, 10, &id));
    EXPECT_EQ(id, 1);
    ASSERT_TRUE(Func_InsertPoint(4, 2, 20, &id));
    ASSERT_TRUE(Func_InsertPoint(4, 3, 30, &id));
    // The new point takes ID 3 and pushes x = 3 up to ID 4.
    ASSERT_TRUE(Func_InsertPoint(4, 2, 21, &id));  // after the existing x = 2
    EXPECT_EQ(id, 3);
    EXPECT_EQ(Points(DBT_FUNCTION_POINT, 4), (Pts{{1, 1, 10}, {2, 2, 20}, {3, 2, 21}, {4, 3, 30}}));
    ASSERT_TRUE(Func_InsertPoint(4, -5, 0, &id));  // below all: everything moves up
    EXPECT_EQ(id, 1);
    EXPECT_EQ(Points(DBT_FUNCTION_POINT, 4), (Pts{{1, -5, 0}, {2, 1, 10}, {3, 2, 20}, {4, 2, 21}, {5, 3, 30}}));
    EXPECT_TRUE(Points(DBT_FUNCTION_POINT, 5).empty());  // other functions untouched
    // 0 is refused as a function ID.
    EXPECT_FALSE(Func_InsertPoint(0, 1, 1, &id));
}

TEST_F(FuncPointsTest, GapsLeaveNoStalePoints)
{
    // Points as a reader might leave them, with a gap at 3 and 4.
    for (auto [pid, x] : {std::pair{1, 1.0}, {2, 2.0}, {5, 5.0}}) {
        FunctionPointRecord r{x, x * 10};
        int32_t at = pid;
        ASSERT_TRUE(Db_Write(at, &r, 7));
    }
    int32_t id = 0;
    // The new point takes ID 2, and the points at 2 and 5 move to 3 and 6. Nothing may remain at
    // ID 5, or x = 5 would appear twice.
    ASSERT_TRUE(Func_InsertPoint(7, 1.5, 15, &id));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(Points(DBT_FUNCTION_POINT, 7), (Pts{{1, 1, 10}, {2, 1.5, 15}, {3, 2, 20}, {6, 5, 50}}));
}

TEST_F(FuncPointsTest, WorkListAppendsBeyondTheLastAndInsertsOtherwise)
{
    int32_t id = 0;
    ASSERT_TRUE(Func_InsertWorkPoint(1, 1, &id));
    ASSERT_TRUE(Func_InsertWorkPoint(3, 3, &id));
    EXPECT_EQ(id, 2);
    ASSERT_TRUE(Func_InsertWorkPoint(3, 4, &id));  // equal to the last: after it
    EXPECT_EQ(id, 3);
    // x = 2 falls between 1 and 3, so both points at x = 3 move up one ID and keep their order.
    ASSERT_TRUE(Func_InsertWorkPoint(2, 2, &id));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(Points(DBT_POINT_LIST, 1), (Pts{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 3, 4}}));
}

TEST(FuncTypes, NamesAndAxisLabels)
{
    int32_t name = 0, x = 0, y = 0;
    ASSERT_TRUE(Func_TypeStrings(FUNC_VS_TIME, &name, &x, &y));
    EXPECT_EQ(name, 21354);
    EXPECT_EQ(x, 20433);
    EXPECT_EQ(y, 20974);
    ASSERT_TRUE(Func_TypeStrings(FUNC_FUNCTION_VS_CRIT_DAMP, &name, &x, &y));
    EXPECT_EQ(name, 22536);
    EXPECT_EQ(x, 21356);
    EXPECT_EQ(y, 21624);
    // A number that stands for no type returns false, whether too large or negative.
    EXPECT_FALSE(Func_TypeStrings(17, &name, &x, &y));
    EXPECT_FALSE(Func_TypeStrings(-1, &name, &x, &y));
}

}  // namespace

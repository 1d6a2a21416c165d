// Function tables for deck writers: merged abscissae of several functions and interpolation with
// linear extension, including the tables that would divide by zero.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/function_record.h"
#include "loads/functions/func_tables.h"
#include "platform/cfb/cfb.h"

namespace {

class FuncTablesTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        IdList_Reset();
        Db_RegisterAllRecordSizes();
        char tmpl[] = "/tmp/tarko_ftab_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Create((dir + "/model.mod").c_str(), &s));
    }
    void TearDown() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        if (std::system(("rm -rf '" + dir + "'").c_str()) != 0) ADD_FAILURE();
    }
    static void Function(int32_t id, std::vector<std::pair<double, double>> pts)
    {
        FunctionRecord f;
        memset(&f, 0, sizeof f);
        int32_t at = id;
        ASSERT_TRUE(Db_Write(at, &f, 1));
        int32_t n = 1;
        for (auto [x, y] : pts) {
            FunctionPointRecord p{x, y};
            at = n++;
            ASSERT_TRUE(Db_Write(at, &p, id));
        }
    }
    // Keys of the surviving sort entries in entry order.
    static std::vector<std::pair<float, float>> Table(int32_t set)
    {
        std::vector<std::pair<float, float>> out;
        int32_t e = -1;
        for (;;) {
            float x = 0, y = 0;
            IdList_NextSortEntryKeys(DBT_ID_SORT, set, &e, &x, &y, true);
            if (e < 1 || e > 99999999) break;
            out.emplace_back(x, y);
        }
        return out;
    }
};

TEST_F(FuncTablesTest, MergedAbscissaeDropNearDuplicates)
{
    Function(1, {{0, 1}, {100, 2}, {200, 3}});
    Function(2, {{0, 5}, {150, 6}, {200.0000001, 7}});
    Function(3, {{50, 9}});  // not in the list
    IdList_Add(DBT_ID_BITS, 20, 1);
    IdList_Add(DBT_ID_BITS, 20, 2);
    Func_CollectAbscissae(DBT_ID_BITS, DBT_ID_SORT, 20, 30, 1e-8);
    const auto t = Table(30);
    ASSERT_EQ(t.size(), 4u);
    const float xs[4] = {0, 100, 150, 200};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(t[k].first, xs[k]) << k;
    EXPECT_EQ(t[1].second, 2.0f);
    EXPECT_EQ(t[2].second, 6.0f);
    EXPECT_TRUE(IdList_Contains(DBT_ID_BITS, 20, 1));  // the function list is left alone

    // A coarse tolerance merges abscissae within 1 % of each other; a fresh run replaces the table.
    Function(4, {{1000, 1}, {1005, 2}, {1020, 3}, {-3, 0}});
    IdList_Add(DBT_ID_BITS, 21, 4);
    Func_CollectAbscissae(DBT_ID_BITS, DBT_ID_SORT, 21, 30, 0.01);
    const auto c = Table(30);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].first, -3.0f);
    EXPECT_EQ(c[1].first, 1000.0f);
    EXPECT_EQ(c[2].first, 1020.0f);

    Func_CollectAbscissae(DBT_ID_BITS, DBT_ID_SORT, 22, 30, 1e-8);  // empty list: empty table
    EXPECT_TRUE(Table(30).empty());
}

TEST_F(FuncTablesTest, InterpolationInsideAndBeyondTheTable)
{
    Function(1, {{0, 1}, {100, 2}, {200, 4}});
    struct Case {
        float x;
        double value;
        int32_t f;
        double want;
    } cases[] = {
        {250, 2, 1, 10}, {-50, 2, 1, 1}, {50, 2, 1, 3}, {100, 1, 1, 2},
        {150, 1, 1, 3},  {200, 1, 1, 4}, {0, 3, 1, 3},  {123.5f, 7, 0, 7},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Func_Interpolate(c.x, c.value, c.f), c.want) << c.x << " f" << c.f;
}

TEST_F(FuncTablesTest, TablesWithoutASlopeGiveTheirDefinedValue)
{
    Function(2, {{5, 3}});                    // one point
    Function(3, {{0, 1}, {0, 3}, {10, 5}});   // the first two share x
    Function(4, {{0, 1}, {10, 2}, {10, 6}});  // the last two share x
    Function(5, {});                          // no points
    struct Case {
        float x;
        int32_t f;
        double want;
    } cases[] = {
        {0, 2, 6},   {100, 2, 6}, {-100, 2, 6},  // value 2 times the only y
        {-5, 3, 2},  {0, 3, 6},   {5, 3, 8},     // below: the first point's y
        {20, 4, 12}, {5, 4, 3},                  // beyond: the last point's y
        {7, 5, 2},                               // nothing to scale by
    };
    for (const Case& c : cases) {
        const double got = Func_Interpolate(c.x, 2, c.f);
        EXPECT_TRUE(std::isfinite(got)) << c.x << " f" << c.f;
        EXPECT_DOUBLE_EQ(got, c.want) << c.x << " f" << c.f;
    }
}

}  // namespace

// A solid edge handed back by the engine as a B-spline becomes a program curve only when it fits
// the B-spline record (110 control points, 121 knots) and the engine's arrays hold what their
// counts say; the stand-in engine library hands back curves of any size.
#include <gtest/gtest.h>

#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "geometry/curve_eval.h"
#include "solids/binding/engine_binding.h"
#include "solids/solid_cmd_helpers.h"
#include "solids/binding/engine_table.h"
#include "tests/support/scratch_model.h"

class EdgeCurveGuard : public ScratchModelTest {
protected:
    void SetUp() override
    {
        OpenScratchModel("edgeguard", 200);
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        Kernel_SetLibraryFolder((std::string(TARKO_FAKE_ENGINES) + "/full").c_str());
        ASSERT_TRUE(Kernel_Load(0));
        Kernel_Select(0);
    }
    void TearDown() override
    {
        Kernel_EndEngines();
        Kernel_SetLibraryFolder("");
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        CloseScratchModel();
    }
};

TEST_F(EdgeCurveGuard, OnlyCurvesThatFitTheRecordAreStored)
{
    const struct {
        int32_t edge;  // points * 100 + degree (degree 0: degree 3 with a knot missing)
        bool stored;
    } CASES[] = {
        {11003, true},   // 110 points, 114 knots
        {10810, true},   // 108 points of degree 10: 119 knots
        {11103, false},  // 111 points
        {11011, false},  // 110 points of degree 11: 122 knots
        {11000, false},  // fewer knots than points + order
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.edge);
        const int32_t curves = Db_Header()->recordCount[DBT_CURVE];
        const int32_t points = Db_Header()->recordCount[DBT_POINT];
        const int32_t next = Db_Header()->nextFreeId[DBT_CURVE];
        EXPECT_EQ(Kernel_EdgeToCurve(0, c.edge), c.stored);
        if (!c.stored) {
            EXPECT_EQ(Db_Header()->recordCount[DBT_CURVE], curves);
            EXPECT_EQ(Db_Header()->recordCount[DBT_POINT], points);
            continue;
        }
        EXPECT_EQ(Db_Header()->recordCount[DBT_CURVE], curves + 1);
        CurveRecord r;
        static BsplineRecord b;
        ASSERT_TRUE(Curve_ReadById(next, &r, &b));
        EXPECT_EQ(r.kind, CURVE_BSPLINE);
        EXPECT_EQ(b.count, c.edge / 100);
        EXPECT_EQ(b.order, c.edge % 100 + 1);
        EXPECT_EQ(b.knot[b.count + b.order - 1], 1.0);
    }
}

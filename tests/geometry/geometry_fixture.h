// Common ground of the geometry tests: a scratch model with the B-spline work arrays allocated,
// the deletion service installed, no solid engine, and helpers that store points and curves as
// the stores do, plus a check of every point and curve counter against Update Database's recount.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "editing/delete/del_delete.h"
#include "editing/update/update_database.h"
#include "geometry/curve_eval.h"
#include "geometry/spline_math.h"
#include "solids/binding/engine_table.h"
#include "tests/support/scratch_model.h"

using Vec3 = std::array<double, 3>;

// Each test runs against a freshly opened scratch model. SetUp clears the process-wide entity,
// update and engine state before opening it; TearDown clears that state again before closing it.
// The helpers take new IDs from the open model's header, so they work only between the two. They
// store points first and then the curve that refers to them, which gives the counter checks real
// references to count.
class GeometryTest : public ScratchModelTest {
protected:
    void SetUp() override
    {
        Ent_Reset();
        Model_ResetUpdate();
        Kernel_ResetEngines();
        OpenScratchModel("geom", 200);
        // A fatal failure here leaves SetUp at once, so the deletion hook is not installed and the
        // test body is skipped, but TearDown still runs.
        ASSERT_TRUE(Spline_AllocWorkArrays());
        Del_InstallStoreHook();
    }
    void TearDown() override
    {
        Spline_FreeWorkArrays();
        Kernel_ResetEngines();
        Ent_Reset();
        Model_ResetUpdate();
        CloseScratchModel();
    }

public:
    // Stores a new point on each call, even at a position already in use, and returns its ID. The
    // free ID is read before the store because it is the ID stored under. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    static int32_t Pt(double x, double y, double z = 0)
    {
        PointRecord p;
        Ent_InitPoint(&p, x, y, z);
        const int32_t id = Db_Header()->nextFreeId[DBT_POINT];
        EXPECT_TRUE(Ent_StorePoint(id, &p, false, false));
        return id;
    }
    // The order of pts decides which of the curve's point slots each position fills. At most five
    // positions fit; slots without one keep ID 0.
    static int32_t Curve(int32_t kind, std::initializer_list<Vec3> pts)
    {
        int32_t ids[5] = {0, 0, 0, 0, 0}, k = 0;
        for (const Vec3& p : pts) ids[k++] = Pt(p[0], p[1], p[2]);
        CurveRecord c;
        Ent_InitCurve(&c, kind, ids[0], ids[1], ids[2], ids[3], ids[4]);
        const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
        EXPECT_TRUE(Ent_StoreCurve(id, &c, nullptr, false));
        return id;
    }
    // A stored B-spline through control points with clamped uniform knots from 0 to 1.
    static int32_t BSpline(const std::vector<Vec3>& ctrl, int32_t order, const std::vector<float>& weights = {})
    {
        static BsplineRecord b;
        // The static record survives between calls, so it is cleared first; otherwise a short
        // curve would carry knots and weights of a longer one before it.
        std::memset(&b, 0, sizeof b);
        b.order = order;
        b.count = static_cast<int32_t>(ctrl.size());
        for (int32_t i = 0; i < b.count; i++) {
            b.point[i] = Pt(ctrl[i][0], ctrl[i][1], ctrl[i][2]);
            b.weight[i] = weights.empty() ? 0.0f : weights[i];
        }
        b.rational = weights.empty() ? 0 : 1;
        // Reads order and count, so both must be set by now. The knots run from 0 to 1, matching
        // the domain set below.
        Spline_UniformKnots(true, &b);
        b.domainStart = 0;
        b.domainEnd = 1;
        CurveRecord c;
        // The control point IDs travel in b, so the curve's own five slots are passed as 0 and the
        // kind is changed to spline before the store.
        Ent_InitCurve(&c, CURVE_LINE, 0, 0, 0, 0, 0);
        c.kind = CURVE_BSPLINE;
        const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
        EXPECT_TRUE(Ent_StoreCurve(id, &c, &b, false));
        return id;
    }
    // A failed ASSERT returns from this helper only; the calling test goes on.
    static void Read(int32_t id, CurveRecord* c, BsplineRecord* b) { ASSERT_TRUE(Curve_ReadById(id, c, b)); }
    // The spline record lies under the same ID as its curve. An edit made in memory must be
    // written back before a recount, which sees only the stored model.
    static void WriteBack(int32_t id, const BsplineRecord* b)
    {
        ASSERT_TRUE(Db_WriteBytes(DBT_ENGINE_CURVE, id, const_cast<BsplineRecord*>(b), 0));
    }
    static int32_t PointCount()
    {
        int32_t n = 0;
        for (int32_t id = Db_NextId(0, DBT_POINT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id <= ID_MAX;
             id = Db_NextId(0, DBT_POINT, DB_SEEK_NEXT, SET_MAIN, id, 1))
            n++;
        return n;
    }
    // Takes the first 16 bytes of each point and curve record as four integers. The type is part
    // of the key because point 1 and curve 1 can both exist.
    static std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> Counters()
    {
        std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> out;
        for (int32_t type : {DBT_POINT, DBT_CURVE})
            for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id <= ID_MAX;
                 id = Db_NextId(0, type, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
                int32_t c[4] = {0};
                Db_ReadBytes(type, id, c, 16);
                out[{type, id}] = std::vector<int32_t>(c, c + 4);
            }
        return out;
    }
    // The counters as kept agree with Update Database's recount of the model.
    static void ExpectCountersRecount()
    {
        // The snapshot must come before the update, which rewrites the counters in place.
        // Comparing whole maps also catches a record that appears or vanishes.
        const auto before = Counters();
        Model_UpdateDatabase(false);
        EXPECT_EQ(before, Counters());
    }
    static double Dist(const double* a, const double* b)
    {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    }
};

// Common ground of the surface, boundary and volume tests: the geometry fixture plus makers of
// stored surfaces, boundaries and volumes, and the counters of surfaces kept next to Update
// Database's recount.
#pragma once
#include <cstring>

#include "core/records/surface_record.h"
#include "geometry/surf_definition.h"
#include "geometry/surf_store.h"
#include "geometry/topology.h"
#include "geometry/vol_definition.h"
#include "tests/geometry/geometry_fixture.h"

class SurfaceTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        uint8_t* h = reinterpret_cast<uint8_t*>(Db_Header());
        const uint8_t divisions[4] = {3, 4, 16, 16};
        std::memcpy(h + SURF_HEADER_DIVISIONS, divisions, 4);
    }

public:
    static int32_t Line(Vec3 a, Vec3 b) { return Curve(CURVE_LINE, {a, b}); }
    // A stored surface of the kind over curves in slots 0 to 5 (0 empty) with reversed flags.
    static int32_t Surface(int32_t kind, std::vector<int32_t> curves, std::vector<uint8_t> rev = {})
    {
        int32_t c[6] = {0, 0, 0, 0, 0, 0};
        uint8_t r[6] = {0, 0, 0, 0, 0, 0};
        for (size_t i = 0; i < curves.size(); i++) c[i] = curves[i];
        for (size_t i = 0; i < rev.size(); i++) r[i] = rev[i];
        SurfaceRecord s;
        Surf_InitFromCurves(&s, kind, c, r);
        const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
        EXPECT_TRUE(Surf_Store(id, &s, 0, false));
        return id;
    }
    // Four lines around the quad a, b, c, d as a stored surface of the kind.
    static int32_t Quad(int32_t kind, Vec3 a, Vec3 b, Vec3 c, Vec3 d)
    {
        return Surface(kind, {Line(a, b), Line(b, c), Line(c, d), Line(d, a)});
    }
    static SurfaceRecord ReadSurface(int32_t id)
    {
        SurfaceRecord s{};
        EXPECT_TRUE(Db_Read(id, &s));
        return s;
    }
    static std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> AllCounters()
    {
        std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> out = Counters();
        for (int32_t id = Db_NextId(0, DBT_SURFACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id <= ID_MAX;
             id = Db_NextId(0, DBT_SURFACE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
            int32_t c[4] = {0};
            Db_ReadBytes(DBT_SURFACE, id, c, 16);
            out[{DBT_SURFACE, id}] = std::vector<int32_t>(c, c + 4);
        }
        return out;
    }
    static void ExpectAllCountersRecount()
    {
        const auto before = AllCounters();
        Model_UpdateDatabase(false);
        EXPECT_EQ(before, AllCounters());
    }
    static void Eval(int32_t surfaceId, double u, double v, double out[3])
    {
        ASSERT_TRUE(Surf_EvalPoint(surfaceId, true, u, v, out));
    }
};

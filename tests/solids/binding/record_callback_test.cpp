// The record callback as the engines drive it: IDs it assigns, records it stores and deletes, the
// batch of curves, chunked edge polylines, and the loading and saving of bodies without an engine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"
#include "tests/support/scratch_model.h"

// No engine library takes part in these tests: they call the callback directly, in the role of the
// engine, and then read the stored records back from the scratch model.
class RecordCallback : public ScratchModelTest {
protected:
    void SetUp() override
    {
        OpenScratchModel("records", 200);
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        Kernel_Select(0);
    }
    // The last test leaves solids 1 and 2 marked unavailable, and forgetting such marks keeps them
    // from a later test that reuses those IDs.
    void TearDown() override
    {
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        Kernel_ForgetUnavailable();
        CloseScratchModel();
    }
    // The id argument works both ways: SOLID_NEW_ID asks for a number and receives it, another
    // value names the record to use, and a query writes its answer there. The cast only lets the
    // tests pass constant payloads to a callback that takes a plain void pointer.
    static bool Call(int32_t op, int32_t kind, int32_t handle, int32_t set, int32_t* id, const void* data)
    {
        return Kernel_RecordCallback(op, kind, handle, set, id, const_cast<void*>(data));
    }
};

TEST_F(RecordCallback, NewIdsFollowTheirKind)
{
    SolidFacetPayload facet{{1, 2, 3}, {1, 1, 1, 0}};
    for (int32_t id = 1; id <= 40; ++id) ASSERT_TRUE(Put(SOLID_KIND_FACET, 30, id, &facet));
    // No solid exists yet, so an ID found by looking at solids alone would be 1. Expecting 17
    // shows that the shared counter decides.
    Db_Header()->nextFreeId[DBT_SOLID_VOLUME] = 17;  // a volume may have taken IDs before
    const struct {
        int32_t kind, set;
        int32_t expected;
    } cases[] = {
        {SOLID_KIND_FACET, 30, 41},  // after facets 1 to 40
        {SOLID_KIND_FACET, 31, 1},   // in an empty set
        {SOLID_KIND_SOLID, 1, 17},   // solids share the solid/volume ID space
    };
    for (const auto& c : cases) {
        // The call overwrites the variable with the assigned ID, so each case has to set the
        // request anew.
        int32_t id = SOLID_NEW_ID;
        EXPECT_TRUE(Call(SOLID_OP_STORE, c.kind, 5, c.set, &id, c.kind == SOLID_KIND_FACET ? &facet : nullptr));
        EXPECT_EQ(id, c.expected) << "kind " << c.kind << " set " << c.set;
    }
    // Deleting needs a real ID. The request for a new one is refused, and the variable must come
    // back unchanged.
    int32_t none = SOLID_NEW_ID;
    EXPECT_FALSE(Call(SOLID_OP_DELETE, SOLID_KIND_POINT, 0, 1, &none, nullptr));
    EXPECT_EQ(none, SOLID_NEW_ID);
}

TEST_F(RecordCallback, ASolidGetsItsEntryHandleEngineAndAShortTitle)
{
    Kernel_Select(1);
    int32_t id = 9;
    const char* title = "a title far longer than twenty-five characters";
    ASSERT_TRUE(Call(SOLID_OP_STORE, SOLID_KIND_SOLID, 77, 1, &id, title));
    SolidRecord r;
    ASSERT_TRUE(Get(DBT_SOLID, 1, 9, &r));
    EXPECT_EQ(r.bodyHandle, 77);
    EXPECT_EQ(r.engineIndex, 1);
    // The first 25 characters are "a title far longer than t". The stored title must also end
    // there, since the left side is read up to its terminator.
    EXPECT_EQ(std::string(r.title), std::string(title, 25));
    // The solid and its entry share set and ID; the owner type in the entry tells that a solid
    // holds number 9.
    SolidVolumeEntry v;
    ASSERT_TRUE(Get(DBT_SOLID_VOLUME, 1, 9, &v));
    EXPECT_EQ(v.ownerType, DBT_SOLID);
    // Deleting it by its entry kind removes record and entry.
    ASSERT_TRUE(Call(SOLID_OP_DELETE, SOLID_KIND_SOLID, 0, 1, &id, nullptr));
    EXPECT_FALSE(Db_RecordExists(DBT_SOLID, 1, 9));
    EXPECT_FALSE(Db_RecordExists(DBT_SOLID_VOLUME, 1, 9));
}

TEST_F(RecordCallback, ABatchStoresItsCurvesAgainCountingEachPointOnce)
{
    // The points must exist before the curve that names them. Their vertex handles become 860 and
    // 861, so a mix-up with the point IDs would show.
    for (int32_t p : {60, 61}) {
        const SolidPointPayload at{{1.0 * p, 0, 0}};
        int32_t id = p;
        ASSERT_TRUE(Call(SOLID_OP_STORE, SOLID_KIND_POINT, 800 + p, 1, &id, &at));
    }
    int32_t batch = 0;
    // Opening a batch goes through the query operation, with a kind of its own.
    ASSERT_TRUE(Call(SOLID_OP_QUERY, SOLID_KIND_BATCH_OPEN, 0, 1, &batch, nullptr));
    int32_t curve = 50;
    const SolidCurvePayload ends{{60, 61}};
    ASSERT_TRUE(Call(SOLID_OP_STORE, SOLID_KIND_CURVE, 700, 1, &curve, &ends));
    // The test isn't told the number of the batch list, so it takes the first list present in the
    // model.
    const int32_t list = Db_NextSet(0, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    EXPECT_TRUE(IdList_Contains(DBT_ID_BITS, list, 50)) << "the curve joins the batch";
    int32_t close = 0;
    // While a batch is open, a curve query closes it: the curves in the list are stored again and
    // the list is removed.
    ASSERT_TRUE(Call(SOLID_OP_QUERY, SOLID_KIND_CURVE, 0, 1, &close, nullptr));
    for (int32_t p : {60, 61}) {
        PointRecord r;
        ASSERT_TRUE(Get(DBT_POINT, 1, p, &r));
        // Curve 50 is stored twice, once by the call above and once at the close. If the second
        // pass added its reference on top of the first, the count would be 2.
        EXPECT_EQ(r.refCount[1], 1) << "point " << p;
        EXPECT_EQ(r.vertexHandle, 800 + p);
        EXPECT_EQ(r.pointKind, POINT_SOLID_VERTEX);
    }
    CurveRecord c;
    ASSERT_TRUE(Get(DBT_CURVE, 1, 50, &c));
    EXPECT_EQ(c.kind, CURVE_SOLID_EDGE);
    EXPECT_EQ(c.edgeHandle, 700);
    EXPECT_TRUE(Id_IsNone(Db_NextSet(0, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1))) << "the batch list stays";
    // Without a batch, a query of a face gives its handle.
    SurfaceRecord s;
    Ent_InitRecord(DBT_SURFACE, &s);
    s.faceHandle = 321;
    ASSERT_TRUE(Put(DBT_SURFACE, 1, 4, &s));
    int32_t handle = 0;
    // For this query the arguments change roles: the surface ID 4 goes in where a store passes the
    // handle, and the face handle 321 comes back through the id pointer. Surface 5 doesn't exist,
    // so the next such query fails.
    EXPECT_TRUE(Call(SOLID_OP_QUERY, SOLID_KIND_SURFACE, 4, 1, &handle, nullptr));
    EXPECT_EQ(handle, 321);
    EXPECT_FALSE(Call(SOLID_OP_QUERY, SOLID_KIND_SURFACE, 5, 1, &handle, nullptr));
}

TEST_F(RecordCallback, PolylinesAreCutIntoChunksOf27)
{
    // All cases write to the same edge, from longest to shortest, so each one must also remove the
    // surplus of the one before: after 60 points, storing 27 has to delete chunks 2 and 3.
    const struct {
        int32_t points;
        std::vector<int32_t> chunks;
    } cases[] = {{60, {27, 27, 6}}, {27, {27}}, {1, {1}}};
    for (const auto& c : cases) {
        std::vector<double> xyz;
        // Point i is (i, 2i, 3), so a coordinate tells which point of the whole polyline landed in
        // a chunk.
        for (int32_t i = 0; i < c.points; ++i) xyz.insert(xyz.end(), {1.0 * i, 2.0 * i, 3.0});
        ASSERT_TRUE(Kernel_StorePolyline(8, xyz.data(), c.points));
        int32_t first = 0;
        for (size_t k = 0; k < c.chunks.size(); ++k) {
            EdgePolylineRecord r;
            // The chunk number, counted from 1, serves as the set and the edge number 8 as the ID.
            ASSERT_TRUE(Get(DBT_EDGE_POLYLINE, static_cast<int32_t>(k + 1), 8, &r)) << c.points << " chunk " << k + 1;
            EXPECT_EQ(r.count, c.chunks[k]);
            EXPECT_EQ(r.last, k + 1 == c.chunks.size() ? 1 : 0);
            EXPECT_EQ(r.point[0][0], 1.0 * first);
            // For the third chunk of 60 points, first is 54 and count is 6, so its last point is
            // number 59 and its y is 118.
            EXPECT_EQ(r.point[r.count - 1][1], 2.0 * (first + r.count - 1));
            first += r.count;
        }
        EXPECT_FALSE(Db_RecordExists(DBT_EDGE_POLYLINE, static_cast<int32_t>(c.chunks.size() + 1), 8))
            << "a longer earlier polyline leaves chunks behind";
    }
}

TEST_F(RecordCallback, BodiesWithoutAnEngineKeepEveryRecordAndStartFromZeroHandles)
{
    // The folder holds no library, so the load below must fail.
    Kernel_SetLibraryFolder((dir + "/no_engines").c_str());
    PointRecord p;
    Ent_InitRecord(DBT_POINT, &p);
    p.pointKind = POINT_SOLID_VERTEX;
    // The four handles, 11 to 14, start nonzero so that the zeros expected later can only come
    // from the failed load.
    p.vertexHandle = 11;
    ASSERT_TRUE(Put(DBT_POINT, 1, 1, &p));
    CurveRecord c;
    Ent_InitCurve(&c, CURVE_SOLID_EDGE, 1, 0, 0, 0, 0);
    c.edgeHandle = 12;
    ASSERT_TRUE(Put(DBT_CURVE, 1, 1, &c));
    SurfaceRecord s;
    Ent_InitRecord(DBT_SURFACE, &s);
    s.kind = SURF_SOLID_FACE;
    s.faceHandle = 13;
    ASSERT_TRUE(Put(DBT_SURFACE, 1, 1, &s));
    SolidRecord r;
    Ent_InitRecord(DBT_SOLID, &r);
    r.bodyHandle = 14;
    ASSERT_TRUE(Put(DBT_SOLID, 1, 1, &r));
    // A second solid gives the load two bodies to fail on, which makes the single message counted
    // below meaningful.
    ASSERT_TRUE(Put(DBT_SOLID, 1, 2, &r));

    EXPECT_FALSE(Kernel_LoadAllBodies());
    // The local copies still hold the old handles, so every record is read again before it is
    // checked.
    ASSERT_TRUE(Get(DBT_POINT, 1, 1, &p));
    ASSERT_TRUE(Get(DBT_CURVE, 1, 1, &c));
    ASSERT_TRUE(Get(DBT_SURFACE, 1, 1, &s));
    EXPECT_EQ(p.vertexHandle, 0);
    EXPECT_EQ(c.edgeHandle, 0);
    EXPECT_EQ(s.faceHandle, 0);
    for (int32_t id : {1, 2}) {
        ASSERT_TRUE(Get(DBT_SOLID, 1, id, &r));
        EXPECT_EQ(r.bodyHandle, 0);
        EXPECT_TRUE(Kernel_SolidUnavailable(id));
    }
    // Both solids fail for the same reason, yet the user is to be told once, not once per body.
    int32_t told = 0;
    for (int32_t n = 1; n <= Msg_LineCount(); ++n)
        told += Line(n).find("Unable to Load Solids Module") != std::string::npos;
    EXPECT_EQ(told, 1);
    // Saving a body that is not loaded does nothing, with or without flags.
    for (bool write : {false, true}) EXPECT_FALSE(Kernel_SaveBody(1, write, false));
    // Unloading succeeds with no engine present, and the solid and its face must still be in the
    // model afterwards.
    EXPECT_TRUE(Kernel_UnloadAll(true, false, false));
    EXPECT_TRUE(Db_RecordExists(DBT_SOLID, 1, 1));
    EXPECT_TRUE(Db_RecordExists(DBT_SURFACE, 1, 1));
}

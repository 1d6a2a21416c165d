// Body copies through the first solid engine: moved, turned, mirrored and scaled copies land where
// the closed forms put them, keep their source's mesh property, and a body's own scale factor
// divides what the engine is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "editing/copy/copy_generate.h"
#include "editing/copy/copy_solids.h"
#include "editing/copy/copy_workers.h"
#include "editing/modify/mod_move.h"
#include "editing/modify/cmd/mod_move_cmd.h"
#include "editing/copy/move_runs.h"
#include "engines/common/solid_engine.h"
#include "views/workplane.h"
#include "solids/cmd/cmd_repair.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "solids/solid_cmd.h"
#include "solids/binding/engine_table.h"
#include "solids/binding/solid_move.h"
#include "tests/support/scratch_model.h"

namespace {
// The build folder, from which SetUp has the engine library loaded.
const std::string BIN = TARKO_BINARY_DIR;
// The one id list the tests share. IdList_Add adds to what is there, so a test that uses it for a
// second selection has to delete the set first.
constexpr int32_t LIST = 5;

// These signatures must match the engine's entries exactly. EngineFn casts to them, so the
// compiler cannot notice a difference.
typedef bool (*MassFn)(int32_t, double*, double*, double*, double*);
typedef bool (*BoxFn)(int32_t, double*);

// Looks the entry up in engine 0 by its ordinal and casts it unchecked. Callers must pass an
// ordinal the engine provides, together with its matching function type.
template <class F> F EngineFn(int32_t ordinal) { return reinterpret_cast<F>(Kernel_EngineEntry(0, ordinal)); }

// Runs each test on a fresh scratch model with the engine loaded. Box and Volume ask the engine
// for the body's real geometry, so a test sees whether the body itself moved and not merely its
// database record.
class CopySolids : public ScratchModelTest {
protected:
    void SetUp() override
    {
        OpenScratchModel("copysolids", 200);
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        Kernel_SetLibraryFolder(BIN.c_str());
        Kernel_SetGeometrySwitch(true);
        Kernel_Select(0);
        // The library folder and the engine selection have to be set before this call, which
        // brings the engine up. Without an engine no test can go on, so a failure is fatal.
        ASSERT_TRUE(Kernel_Ensure(false));
        Workplane_Reset();
        const double quality = 1.0;
        // The header field is reached by its byte offset. memcpy writes the double there without
        // relying on alignment or on a typed pointer into the header.
        std::memcpy(reinterpret_cast<uint8_t*>(Db_Header()) + MODEL_HEADER_FACET_QUALITY, &quality, sizeof quality);
        Db_DeleteSet(DBT_ID_BITS, LIST);
    }
    void TearDown() override
    {
        // The engine is unloaded while the model is still open. The load and engine state is then
        // reset, because it is global and would reach the next test.
        Kernel_UnloadAll(false, true, true);
        Kernel_SetLibraryFolder("");
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        CloseScratchModel();
    }
    static std::vector<int32_t> SolidIds()
    {
        std::vector<int32_t> ids;
        for (int32_t id : Db_Ids(DBT_SOLID)) ids.push_back(id);
        return ids;
    }
    // A function that returns a value cannot use ASSERT, so a failed read is recorded and the
    // zeroed record is returned, with a body handle of 0.
    static SolidRecord Solid(int32_t id)
    {
        SolidRecord r{};
        int32_t key = id;
        EXPECT_TRUE(Db_Read(key, &r)) << id;
        return r;
    }
    // The extents come as the three minima followed by the three maxima, in x, y, z order. They
    // stay 0 if the engine call fails.
    static std::vector<double> Box(int32_t id)
    {
        std::vector<double> b(6, 0.0);
        EXPECT_TRUE(EngineFn<BoxFn>(SOLID_ORD_BODY_BOX)(Solid(id).bodyHandle, b.data()));
        return b;
    }
    static double Volume(int32_t id)
    {
        // The entry fills the centre, the inertia and the periphery as well, so each needs its
        // buffer although only the volume is returned.
        double amount = 0, c[3], inertia[9], periphery = 0;
        EXPECT_TRUE(EngineFn<MassFn>(SOLID_ORD_MASS_PROP)(Solid(id).bodyHandle, &amount, c, inertia, &periphery));
        return amount;
    }
    // A 2 x 4 x 1 block from the origin.
    static int32_t Block()
    {
        PrimitiveOptions o;
        // The defaults fill the options first; the assignments below then replace the few that
        // matter here.
        Kernel_PrimitiveDefaults(&o);
        o.kind = PRIM_BLOCK_CORNER;
        o.operation = SOLID_OP_NEW;
        o.size[0] = 2, o.size[1] = 4, o.size[2] = 1;
        EXPECT_TRUE(Kernel_MakePrimitives(&o));
        // The id of the new solid comes back in the options that were passed in.
        return o.activeSolid;
    }
    // Finds the new solid by comparing with a list taken just before the operation, so it does not
    // depend on how ids are given out. It also fails if more than one solid was added, and returns
    // 0 if there was none.
    static int32_t OnlyNewSolid(const std::vector<int32_t>& before)
    {
        std::vector<int32_t> now = SolidIds();
        EXPECT_EQ(now.size(), before.size() + 1);
        for (int32_t id : now)
            if (std::find(before.begin(), before.end(), id) == before.end()) return id;
        return 0;
    }
    static void ExpectBox(int32_t id, std::vector<double> expected)
    {
        const std::vector<double> b = Box(id);
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(b[k], expected[k], 1e-6) << "extent " << k;
    }
};

}  // namespace

TEST_F(CopySolids, CopiesLandWhereTheTransformPutsThem)
{
    const int32_t source = Block();
    ASSERT_NE(source, 0);
    // The list keeps naming the source alone through the whole test. If an operation added its
    // copy, the next one would make two solids and OnlyNewSolid would fail.
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, LIST, source));
    // z and xNormal are deliberately not of unit length; the distances and planes below must come
    // out as if they were.
    const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 2}, xNormal[3] = {3, 0, 0};

    // Copy: factor 2 x length 5 along X.
    std::vector<int32_t> before = SolidIds();
    // The factor multiplies the distance and does not repeat the copy: one body appears, its x
    // range moved from 0..2 to 10..12.
    ASSERT_TRUE(Copy_CopyBodies(LIST, false, origin, x, 5.0, 2));
    int32_t copy = OnlyNewSolid(before);
    EXPECT_STREQ(Solid(copy).title, "Copied Body");
    ExpectBox(copy, {10, 0, 0, 12, 4, 1});
    EXPECT_NEAR(Volume(copy), 8.0, 1e-9);

    // Rotate: 90 degrees about Z (an unnormalised axis) through (0, 0, 0), then -5 along the axis.
    before = SolidIds();
    ASSERT_TRUE(Copy_RotateBodies(LIST, false, origin, z, 90.0, -5.0, 1));
    copy = OnlyNewSolid(before);
    EXPECT_STREQ(Solid(copy).title, "Rotated Body");
    // A quarter turn takes (x, y) to (-y, x), so y 0..4 becomes x -4..0 and x 0..2 becomes y 0..2.
    // The shift of -5 takes z 0..1 to -5..-4; multiplied by the axis length of 2 it would have
    // been -10.
    ExpectBox(copy, {-4, 0, -5, 0, 2, -4});

    // Reflect across the plane x = 1.
    before = SolidIds();
    const double plane[3] = {1, 0, 0};
    ASSERT_TRUE(Copy_ReflectBodies(LIST, false, plane, xNormal));
    copy = OnlyNewSolid(before);
    EXPECT_STREQ(Solid(copy).title, "Reflected Body");
    // Mirroring takes x to 2 - x, which maps 0..2 onto itself, so the copy fills the same box as
    // the source. The title and the separate id tell them apart.
    ExpectBox(copy, {0, 0, 0, 2, 4, 1});
    EXPECT_NEAR(Volume(copy), 8.0, 1e-9);

    // Scale as a copy by 3 about (10, 0, 0).
    before = SolidIds();
    const double centre[3] = {10, 0, 0};
    ASSERT_TRUE(Copy_ScaleSolids(LIST, true, false, centre, 3.0, 7.0, 7.0));  // Y, Z factors unused
    copy = OnlyNewSolid(before);
    EXPECT_STREQ(Solid(copy).title, "Scaled Body");
    // Each x becomes 10 + 3 (x - 10), so 0 goes to -20 and 2 to -14. y and z start at the centre's
    // 0 and simply grow threefold. The factors of 7 would show up here if they were applied.
    ExpectBox(copy, {-20, 0, 0, -14, 12, 3});
    EXPECT_NEAR(Volume(copy), 8.0 * 27.0, 1e-6);
    // The source never moved.
    ExpectBox(source, {0, 0, 0, 2, 4, 1});
}

TEST_F(CopySolids, CopiedSolidTakesTheMeshPropertyOfItsSource)
{
    const int32_t source = Block();
    ASSERT_NE(source, 0);
    // Reads the solid through another record type under the same id, the one that holds the mesh
    // property. The value is written before the copy is made, since the copy takes it over at that
    // time.
    SolidVolumeEntry e{};
    int32_t key = source;
    ASSERT_TRUE(Db_Read(key, &e));
    e.meshProperty = 7;
    ASSERT_TRUE(Db_Write(key, &e));
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, LIST, source));
    const std::vector<int32_t> before = SolidIds();
    const double p[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    ASSERT_TRUE(Copy_ReflectBodies(LIST, false, p, n));
    const int32_t copy = OnlyNewSolid(before);
    SolidVolumeEntry c{};
    key = copy;
    ASSERT_TRUE(Db_Read(key, &c));
    EXPECT_EQ(c.meshProperty, 7);
    // Reflected in the plane z = 0, the height 0..1 becomes -1..0.
    ExpectBox(copy, {0, 0, -1, 2, 4, 0});
}

TEST_F(CopySolids, InPlaceScaleMovesBodyAndVertexPoints)
{
    const int32_t source = Block();
    ASSERT_NE(source, 0);
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, LIST, source));
    const std::vector<int32_t> before = SolidIds();
    const double centre[3] = {0, 0, 0};
    // With the first flag false the body itself is scaled, so no solid is added. The single factor
    // of 2 applies to all axes; the factors of 1 have no effect, as y reaches 8 and z reaches 2.
    ASSERT_TRUE(Copy_ScaleSolids(LIST, false, false, centre, 2.0, 1.0, 1.0));
    EXPECT_EQ(SolidIds().size(), before.size());
    ExpectBox(source, {0, 0, 0, 4, 8, 2});
    // Every solid vertex point now lies on a corner of the doubled block.
    int32_t vertices = 0;
    // The solid's vertices are also stored as points and have to follow the body. Exact comparison
    // works because doubling 0, 1, 2 and 4 about the origin involves no rounding.
    for (int32_t id : Db_Ids(DBT_POINT)) {
        PointRecord p{};
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &p));
        EXPECT_TRUE(p.x == 0 || p.x == 4) << p.x;
        EXPECT_TRUE(p.y == 0 || p.y == 8) << p.y;
        EXPECT_TRUE(p.z == 0 || p.z == 2) << p.z;
        vertices++;
    }
    // Shows that the loop really saw the eight corners; with no points at all the checks above
    // would pass unnoticed.
    EXPECT_EQ(vertices, 8);
}

TEST_F(CopySolids, NothingMadeIsAFailure)
{
    // A list naming no solid, and a zero rotation axis.
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, LIST, 999));
    const double o[3] = {0, 0, 0}, zero[3] = {0, 0, 0}, x[3] = {1, 0, 0};
    EXPECT_FALSE(Copy_CopyBodies(LIST, false, o, x, 1.0, 1));
    const int32_t source = Block();
    // The list now holds a real solid next to 999. The two failures below therefore come from the
    // zero vectors and not from a list without solids.
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, LIST, source));
    const std::vector<int32_t> before = SolidIds();
    EXPECT_FALSE(Copy_RotateBodies(LIST, false, o, zero, 90.0, 0.0, 1));
    EXPECT_FALSE(Copy_ReflectBodies(LIST, false, o, zero));
    EXPECT_EQ(SolidIds().size(), before.size());
}

TEST_F(CopySolids, MovedAndTurnedSolidsCarryTheirPoints)
{
    const int32_t source = Block();
    ASSERT_NE(source, 0);
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, LIST, source));
    const std::vector<int32_t> before = SolidIds();
    // The direction has length 2, yet the body moves by 3 and not by 6, so z ends at 3..4.
    ASSERT_TRUE(Kernel_TranslateSolid(LIST, 0, 0, 2, 3.0));  // the direction is normalised
    const double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    ASSERT_TRUE(Kernel_RotateSolid(LIST, origin, z, 90.0));
    // Comparing the ids themselves, not just their number, also rules out a solid that was
    // replaced by a new one.
    EXPECT_EQ(SolidIds(), before);
    ExpectBox(source, {-4, 0, 3, 0, 2, 4});
    int32_t vertices = 0;
    for (int32_t id : Db_Ids(DBT_POINT)) {
        PointRecord p{};
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &p));
        // A rotation by 90 degrees leaves tiny remainders where 0 is expected, so these
        // comparisons need a tolerance.
        EXPECT_TRUE(std::fabs(p.x) < 1e-9 || std::fabs(p.x + 4) < 1e-9) << p.x;
        EXPECT_TRUE(std::fabs(p.y) < 1e-9 || std::fabs(p.y - 2) < 1e-9) << p.y;
        EXPECT_TRUE(std::fabs(p.z - 3) < 1e-9 || std::fabs(p.z - 4) < 1e-9) << p.z;
        vertices++;
    }
    EXPECT_EQ(vertices, 8);
    // A zero direction cannot be normalised, so the move is refused even though a distance is
    // given.
    EXPECT_FALSE(Kernel_TranslateSolid(LIST, 0, 0, 0, 1.0));
}

namespace {

// The first curve or surface record of the kind whose engine entity belongs to the solid.
int32_t OwnedEntity(int32_t type, int32_t solid)
{
    const SolidEngine* e = Kernel_Current();
    for (int32_t id : Db_Ids(type)) {
        int32_t key = id, handle = 0;
        // The type decides which record layout is read; a type other than DBT_CURVE is read as a
        // surface.
        if (type == DBT_CURVE) {
            CurveRecord c{};
            // The handle belongs to an engine entity only for this kind, so the other curves are
            // passed over.
            if (!Db_Read(key, &c) || c.kind != CURVE_SOLID_EDGE) continue;
            handle = c.edgeHandle;
        } else {
            SurfaceRecord s{};
            if (!Db_Read(key, &s) || s.kind != SURF_SOLID_FACE) continue;
            handle = s.faceHandle;
        }
        // The engine's answer is compared with the solid's id in the database, not with its body
        // handle.
        if (handle != 0 && e->getBodyUsing(handle) == solid) return id;
    }
    // The callers treat 0 as not found and assert a positive id before using it.
    return 0;
}

}  // namespace

// Moving edges and faces of bodies: an edge or face of a solid body and an edge of a sheet body are
// dropped with a line each and nothing moves; a face of a sheet body moves its whole body.
TEST_F(CopySolids, EdgesAndFacesMoveTheirSheetBodiesOrAreDropped)
{
    const int32_t block = Block();
    const int32_t exploded = Block();
    // Taken when both blocks exist, so the ids found after the explosion are just the new sheets.
    std::vector<int32_t> before = SolidIds();
    ASSERT_TRUE(Kernel_ExplodeSolid(exploded));
    std::vector<int32_t> sheets;
    for (int32_t id : SolidIds())
        if (std::find(before.begin(), before.end(), id) == before.end()) sheets.push_back(id);
    // One sheet for each of the six faces of the block.
    ASSERT_EQ(sheets.size(), 6u);
    std::vector<std::vector<double>> boxes;
    // The positions before the first move, against which the sheets are compared after each
    // attempt.
    for (int32_t id : sheets) boxes.push_back(Box(id));

    const double x[3] = {1, 0, 0};
    const struct {
        int32_t type, solid;
        const char* line;  // the line printed, %ld the entity and the solid
    } dropped[] = {{DBT_CURVE, block, "Curve %ld from Solid %ld cannot be moved."},
                   {DBT_SURFACE, block, "Surface %ld from Solid %ld cannot be moved."},
                   {DBT_CURVE, sheets[0], "Curve %ld from Surface %ld cannot be moved."}};
    // Each round empties the list and puts one entity in it. The move reports success although it
    // drops the entity, so the printed line and the unchanged boxes are what show the outcome.
    for (const auto& d : dropped) {
        const int32_t id = OwnedEntity(d.type, d.solid);
        ASSERT_GT(id, 0) << d.line;
        Db_DeleteSet(DBT_ID_BITS, LIST);
        IdList_Add(DBT_ID_BITS, LIST, id);
        EXPECT_TRUE(Mod_MoveListBy(DBT_ID_BITS, LIST, d.type, x, 5));
        char want[128];
        // The row's text serves as the format. Its two %ld need arguments of type long, hence the
        // casts from int32_t.
        std::snprintf(want, sizeof want, d.line, static_cast<long>(id), static_cast<long>(d.solid));
        EXPECT_EQ(LastLine(), want);
        ExpectBox(block, {0, 0, 0, 2, 4, 1});
        for (size_t k = 0; k < sheets.size(); ++k) ExpectBox(sheets[k], boxes[k]);
    }

    const int32_t face = OwnedEntity(DBT_SURFACE, sheets[2]);
    ASSERT_GT(face, 0);
    Db_DeleteSet(DBT_ID_BITS, LIST);
    IdList_Add(DBT_ID_BITS, LIST, face);
    EXPECT_TRUE(Mod_MoveListBy(DBT_ID_BITS, LIST, DBT_SURFACE, x, 5));
    for (size_t k = 0; k < sheets.size(); ++k) {
        std::vector<double> expected = boxes[k];
        // Entries 0 and 3 are the lowest and highest x. Only the sheet that owns the listed face
        // shifts by 5; the other five must keep their boxes.
        if (k == 2) expected[0] += 5, expected[3] += 5;
        ExpectBox(sheets[k], expected);
    }
    ExpectBox(block, {0, 0, 0, 2, 4, 1});
    Db_DeleteSet(DBT_ID_BITS, LIST);
}

// Copies of a body's face and edge: the face travels as a one-face sheet copied in the engine and
// the edge as a program curve copied with its points; the temporary sheet and curve made for the
// run are gone afterwards. A radial copy of a face copies nothing and says why.
TEST_F(CopySolids, FacesAndEdgesOfBodiesCopiedAsSheetsAndCurves)
{
    const int32_t block = Block();
    auto count = [](int32_t type) { return Db_CountRecords(type); };
    // Starts at the origin and goes along X by 10; the remaining values are 0.
    const CopyTransform along{{0, 0, 0}, {1, 0, 0}, 10, 0, 0, 0};

    const int32_t face = OwnedEntity(DBT_SURFACE, block);
    ASSERT_GT(face, 0);
    std::vector<int32_t> before = SolidIds();
    Db_DeleteSet(DBT_ID_BITS, LIST);
    IdList_Add(DBT_ID_BITS, LIST, face);
    ASSERT_TRUE(Copy_GenerateList(COPY_COPY, DBT_SURFACE, DBT_ID_BITS, LIST, along));
    // A temporary sheet left behind would be a second new solid, and this call would then fail.
    const int32_t sheet = OnlyNewSolid(before);
    ASSERT_GT(sheet, 0);
    const std::vector<double> b = Box(sheet);
    const double size[3] = {2, 4, 1};
    int flat = 0;
    for (int k = 0; k < 3; ++k) {
        // The test does not depend on which of the six faces was found. The copy must lie within
        // the block moved to x 10..12, and each extent is either 0 or the full size. The face at x
        // = 2, for example, gives x 12..12, y 0..4 and z 0..1.
        const double lo = k == 0 ? 10 : 0, extent = b[k + 3] - b[k];
        EXPECT_GE(b[k], lo - 1e-6) << k;
        EXPECT_LE(b[k + 3], lo + size[k] + 1e-6) << k;
        if (std::fabs(extent) < 1e-6) ++flat;
        else EXPECT_NEAR(extent, size[k], 1e-6) << k;
    }
    EXPECT_EQ(flat, 1) << "one face of the block, moved by 10 along X";
    for (int32_t id : SolidIds()) EXPECT_STRNE(Solid(id).title, "Temporary") << id;

    const int32_t edge = OwnedEntity(DBT_CURVE, block);
    ASSERT_GT(edge, 0);
    // Counted after the face copy, so whatever that added is already included and the differences
    // below belong to the edge alone.
    const int32_t curves = count(DBT_CURVE), points = count(DBT_POINT);
    Db_DeleteSet(DBT_ID_BITS, LIST);
    IdList_Add(DBT_ID_BITS, LIST, edge);
    ASSERT_TRUE(Copy_GenerateList(COPY_COPY, DBT_CURVE, DBT_ID_BITS, LIST, along));
    EXPECT_EQ(count(DBT_CURVE), curves + 1) << "the copy stays, the converted edge goes";
    EXPECT_EQ(count(DBT_POINT), points + 2);
    int32_t last = 0;
    // Takes the last curve of the walk for the copy, which relies on the newest id coming last.
    for (int32_t id : Db_Ids(DBT_CURVE)) last = id;
    CurveRecord copy{};
    ASSERT_TRUE(Db_Read(last, &copy));
    EXPECT_EQ(copy.kind, CURVE_LINE);
    // An edge of the block lies within x 0..2, so both ends of its copy lie within 10..12
    // whichever edge was found.
    for (int32_t p : {copy.point[0], copy.point[1]}) {
        PointRecord r{};
        ASSERT_TRUE(Db_Read(p, &r)) << p;
        EXPECT_GE(r.x, 10 - 1e-6) << p;
        EXPECT_LE(r.x, 12 + 1e-6) << p;
    }

    // Taken again because the face copy above added a sheet, which has to be in the list for the
    // comparison at the end.
    before = SolidIds();
    Db_DeleteSet(DBT_ID_BITS, LIST);
    IdList_Add(DBT_ID_BITS, LIST, face);
    const CopyTransform radial{{0, 0, 0}, {1, 0, 0}, 3, 0, 0, 0};
    EXPECT_FALSE(Copy_GenerateList(COPY_RADIAL, DBT_SURFACE, DBT_ID_BITS, LIST, radial));
    EXPECT_EQ(LastLine(), "Advanced Geometry Surfaces cannot be copied radially.");
    EXPECT_EQ(SolidIds(), before);
    Db_DeleteSet(DBT_ID_BITS, LIST);
}

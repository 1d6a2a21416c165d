// Primitives, Booleans, cuts, transforms, sweeps and the clash test of both engine libraries:
// volumes and centres against closed forms at two scale factors, every result through the kit's
// validity check, and the record traffic of the program-ID bracket (kept IDs, deleted records).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "engines/common/solid_engine.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"
#include "platform/lib/library.h"
#include "tests/engines/engine_session.h"

namespace {

typedef bool (*EnginePrimsPrimitiveFn)(int32_t, const double*, const double*, const double*, const double*, int32_t*);
typedef bool (*EnginePrimsBooleanFn)(int32_t, int32_t, int32_t);
typedef bool (*CutPlaneFn)(int32_t, const double*, const double*, const double*, double);
typedef bool (*CutFaceFn)(int32_t, int32_t);
typedef bool (*TranslateFn)(int32_t, const double*);
typedef bool (*RotateFn)(int32_t, const double*, const double*, double);
typedef bool (*ReflectFn)(int32_t, const double*, double*);
typedef bool (*EnginePrimsScaleFn)(int32_t, const double*, double);
typedef bool (*EnginePrimsMassFn)(int32_t, double*, double*, double*, double*);
typedef bool (*EnginePrimsBoxFn)(int32_t, double*);
typedef bool (*EnginePrimsCircleFn)(const double*, double*, const double*, int32_t*);
typedef bool (*EnginePrimsLineFn)(const double*, int32_t*);
typedef bool (*ArcFn)(const double*, const double*, double, const double*, const double*, double*, double*, int32_t*);
typedef bool (*SweepFn)(int32_t, int32_t, uint8_t);
typedef bool (*PairFn)(int32_t, int32_t);
typedef bool (*RevolveFn)(const double*, const double*, double, int32_t);
typedef bool (*FaceToSheetFn)(int32_t, int32_t*);
typedef bool (*ExtrudeFn)(const double*, int32_t);
typedef bool (*FaceSplitFn)(int32_t, const double*, double, int32_t, int32_t);
typedef bool (*BodyFn)(int32_t);

const double ENGINE_PRIMS_PI = std::acos(-1.0);

// What the engine reported through the record callback.
struct EnginePrimsRecords {
    int32_t next = 0;
    std::map<int32_t, int32_t> solids;           // body handle -> solid ID
    std::map<int32_t, std::string> titles;       // solid ID -> title
    std::map<int32_t, int32_t> faceIds;          // face handle -> surface ID (last store)
    std::set<int32_t> liveSolids, liveSurfaces;  // IDs stored and not deleted
    std::vector<int32_t> deletedSolids, deletedSurfaces;
};
EnginePrimsRecords g_engine_prims_rec;

bool EnginePrimsRecord(int32_t op, int32_t kind, int32_t handle, int32_t, int32_t* id, void* data)
{
    if (op == SOLID_OP_STORE) {
        if (*id == SOLID_NEW_ID) *id = ++g_engine_prims_rec.next;
        if (kind == SOLID_KIND_SOLID) {
            g_engine_prims_rec.solids[handle] = *id;
            g_engine_prims_rec.liveSolids.insert(*id);
            if (data != nullptr) g_engine_prims_rec.titles[*id] = static_cast<const char*>(data);
        }
        if (kind == SOLID_KIND_SURFACE) {
            g_engine_prims_rec.faceIds[handle] = *id;
            g_engine_prims_rec.liveSurfaces.insert(*id);
        }
    } else if (op == SOLID_OP_DELETE) {
        if (kind == SOLID_KIND_SOLID)
            g_engine_prims_rec.deletedSolids.push_back(*id), g_engine_prims_rec.liveSolids.erase(*id);
        if (kind == SOLID_KIND_SURFACE)
            g_engine_prims_rec.deletedSurfaces.push_back(*id), g_engine_prims_rec.liveSurfaces.erase(*id);
    }
    return true;
}
std::vector<int32_t> g_engine_prims_messages;
void EnginePrimsMessage(int32_t, int32_t number, ...) { g_engine_prims_messages.push_back(number); }

const double EnginePrimsX[3] = {1, 0, 0}, EnginePrimsY[3] = {0, 1, 0}, EnginePrimsO[3] = {0, 0, 0};

class EnginePrims : public EngineSessionTest {
protected:
    void SetUp() override
    {
        g_engine_prims_rec = EnginePrimsRecords{};
        StartSession(EnginePrimsRecord, EnginePrimsMessage, 50.0);
    }

    int32_t Open(int32_t body, const std::string& name) { return OpenPart(body, name); }
    // A square sheet of side 2 half in the plane through p with normal n, in the engine.
    int32_t Sheet(const double p[3], const double n[3], double half, const std::string& name)
    {
        int32_t sheet = 0;
        EXPECT_EQ(Occ_MakeCutSheet(p, n, nullptr, half, false, &sheet), OCC_OK);
        return Open(sheet, name);
    }
    double Area(int32_t body)
    {
        double amount = -1, c[3], inertia[9], periphery = -1;
        EXPECT_TRUE(Get<EnginePrimsMassFn>(SOLID_ORD_MASS_PROP)(body, &amount, c, inertia, &periphery));
        return periphery;
    }
    // The face of the body whose box lies in the plane coordinate[axis] = value.
    int32_t FaceAt(int32_t body, int axis, double value)
    {
        for (int32_t f : Faces(body)) {
            double box[6];
            if (Get<EnginePrimsBoxFn>(SOLID_ORD_BODY_BOX)(f, box) && std::fabs(box[axis] - value) < 1e-6 &&
                std::fabs(box[axis + 3] - value) < 1e-6)
                return f;
        }
        return 0;
    }
    std::vector<int32_t> Faces(int32_t body)
    {
        g_engine_prims_rec.faceIds.clear();
        EXPECT_TRUE(Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(body, nullptr, 0));
        std::vector<int32_t> out;
        for (const auto& [face, id] : g_engine_prims_rec.faceIds) out.push_back(face);
        return out;
    }

    // A primitive in model units, reported to the program (0 when refused).
    int32_t Make(int32_t kind, double d0, double d1, double d2, const double origin[3] = EnginePrimsO,
                 const double xd[3] = EnginePrimsX, const double yd[3] = EnginePrimsY)
    {
        const double d[3] = {d0, d1, d2};
        int32_t body = 0;
        if (!Get<EnginePrimsPrimitiveFn>(SOLID_ORD_MAKE_PRIMITIVE)(kind, d, origin, xd, yd, &body)) return 0;
        EXPECT_TRUE(Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(body, nullptr, 0));
        return body;
    }
    double Volume(int32_t body, double cog[3] = nullptr)
    {
        double amount = -1, c[3], inertia[9], periphery = 0;
        EXPECT_TRUE(Get<EnginePrimsMassFn>(SOLID_ORD_MASS_PROP)(body, &amount, c, inertia, &periphery));
        if (cog != nullptr)
            for (int i = 0; i < 3; ++i) cog[i] = c[i];
        return amount;
    }
    bool Valid(int32_t body) { return Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(body); }
    bool Solid(int32_t body) { return Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SOLID)(body); }
    // Surface IDs of the body's faces as the engine reports them now.
    std::set<int32_t> FaceIds(int32_t body)
    {
        g_engine_prims_rec.faceIds.clear();
        EXPECT_TRUE(Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(body, nullptr, 0));
        std::set<int32_t> ids;
        for (const auto& [face, id] : g_engine_prims_rec.faceIds) ids.insert(id);
        return ids;
    }
    // Bodies reported since the mark, by the solid records stored.
    std::vector<int32_t> BodiesSince(const std::map<int32_t, int32_t>& before)
    {
        std::vector<int32_t> out;
        for (const auto& [handle, id] : g_engine_prims_rec.solids)
            if (before.count(handle) == 0 && g_engine_prims_rec.liveSolids.count(id) != 0) out.push_back(handle);
        return out;
    }
};

void EnginePrimsExpectRel(double got, double want, double rel, const std::string& what)
{
    EXPECT_NEAR(got, want, rel * std::fmax(1.0, std::fabs(want))) << what;
}

// Block (both placements), cylinder, cone, frustum both ways and sphere: volume and centre in
// model units at two model scale factors; every body valid and marked with the model's factor.
TEST_P(EnginePrims, PrimitivesMatchClosedForms)
{
    struct Case {
        const char* what;
        int32_t kind;
        double d[3];
        double volume, centre[3];
    };
    const Case cases[] = {
        {"corner block", 1, {2, 3, 4}, 24, {1, 1.5, 2}},
        {"centred block", 0, {2, 3, 4}, 24, {0, 0, 2}},
        {"block downwards", 1, {-2, 3, -4}, 24, {1, 1.5, -2}},
        {"cylinder", 2, {3, 99, 10}, 90 * ENGINE_PRIMS_PI, {0, 0, 5}},
        {"cone", 3, {3, 0, 12}, 36 * ENGINE_PRIMS_PI, {0, 0, 3}},
        // Frustum r1 at the base, r2 at the top: V = pi h (r1^2 + r1 r2 + r2^2) / 3; centre height
        // h (r1^2 + 2 r1 r2 + 3 r2^2) / (4 (r1^2 + r1 r2 + r2^2)).
        {"frustum narrowing", 3, {2, 1, 3}, 7 * ENGINE_PRIMS_PI, {0, 0, 3.0 * 11 / 28}},
        {"frustum widening", 3, {1, 2, 3}, 7 * ENGINE_PRIMS_PI, {0, 0, 3.0 * 17 / 28}},
        {"sphere", 4, {3, 0, 0}, 36 * ENGINE_PRIMS_PI, {0, 0, 0}},
    };
    for (double g : {1.0, 2.5}) {
        SetModelScale(g);
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + " at scale " + std::to_string(g);
            const int32_t body = Make(c.kind, c.d[0], c.d[1], c.d[2]);
            ASSERT_NE(body, 0) << what;
            EXPECT_TRUE(Valid(body)) << what;
            EXPECT_DOUBLE_EQ(Get<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE)(body, 0), g) << what;
            double cog[3];
            EnginePrimsExpectRel(Volume(body, cog), c.volume, 1e-6, what + " volume");
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(cog[i], c.centre[i], 1e-6) << what << " centre " << i;
        }
    }
    // Placement: the frame's z is x cross y; the cylinder's axis runs along global x.
    SetModelScale(1.0);
    const double at[3] = {10, 0, 0}, xd[3] = {0, 1, 0}, yd[3] = {0, 0, 1};
    const int32_t cyl = Make(2, 1, 99, 5, at, xd, yd);
    double box[6];
    ASSERT_TRUE(Get<EnginePrimsBoxFn>(SOLID_ORD_BODY_BOX)(cyl, box));
    EXPECT_NEAR(box[0], 10, 1e-6);
    EXPECT_NEAR(box[3], 15, 1e-6);
    EXPECT_NEAR(box[4] - box[1], 2, 1e-6);
}

TEST_P(EnginePrims, BadPrimitivesGiveNoBody)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        int32_t kind;
        double d[3];
        double xd[3], yd[3];
    };
    const Case cases[] = {
        {"zero width", 1, {0, 3, 4}, {1, 0, 0}, {0, 1, 0}},
        {"zero height", 2, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"zero radius", 4, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"cone without radii", 3, {0, 0, 3}, {1, 0, 0}, {0, 1, 0}},
        {"not finite", 1, {nan, 3, 4}, {1, 0, 0}, {0, 1, 0}},
        {"infinite", 4, {inf, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"parallel directions", 1, {1, 1, 1}, {1, 0, 0}, {2, 0, 0}},
        {"zero direction", 1, {1, 1, 1}, {0, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        int32_t body = -7;
        EXPECT_FALSE(
            Get<EnginePrimsPrimitiveFn>(SOLID_ORD_MAKE_PRIMITIVE)(c.kind, c.d, EnginePrimsO, c.xd, c.yd, &body))
            << c.what;
        EXPECT_EQ(body, -7) << c.what;
    }
    // A kind outside 0 to 4: a centred block in the first engine, refused in the second.
    const double d[3] = {2, 2, 2};
    int32_t body = 0;
    EXPECT_EQ(
        Get<EnginePrimsPrimitiveFn>(SOLID_ORD_MAKE_PRIMITIVE)(9, d, EnginePrimsO, EnginePrimsX, EnginePrimsY, &body),
        !GetParam().second);
}

// Block 10 x 10 x 10 with a cylinder r 3 through it (height 20): inclusion-exclusion of unite and
// common, the subtraction's closed form, and the record traffic of each.
TEST_P(EnginePrims, BooleansKeepVolumesAndRecords)
{
    const double block = 1000, cylinder = 9 * ENGINE_PRIMS_PI * 20, inside = 9 * ENGINE_PRIMS_PI * 10;
    const double base[3] = {5, 5, -5};
    struct Case {
        int32_t op;
        double volume;  // of the target afterwards
    };
    const Case cases[] = {{1, block + cylinder - inside}, {2, block - inside}, {3, inside}, {4, block - inside}};
    for (const Case& c : cases) {
        const std::string what = "operation " + std::to_string(c.op);
        const int32_t target = Make(1, 10, 10, 10), tool = Make(2, 3, 0, 20, base);
        const int32_t targetId = g_engine_prims_rec.solids[target], toolId = g_engine_prims_rec.solids[tool];
        const std::set<int32_t> blockFaces = FaceIds(target), toolFaces = FaceIds(tool);
        const auto before = g_engine_prims_rec.solids;
        g_engine_prims_rec.deletedSolids.clear();
        g_engine_prims_rec.deletedSurfaces.clear();
        ASSERT_TRUE(Get<EnginePrimsBooleanFn>(SOLID_ORD_BOOLEAN)(target, tool, c.op)) << what;
        EXPECT_TRUE(Valid(target)) << what;
        EnginePrimsExpectRel(Volume(target), c.volume, 1e-6, what);
        // The target keeps its solid ID; the consumed tool's solid record is deleted.
        EXPECT_EQ(g_engine_prims_rec.solids[target], targetId) << what;
        EXPECT_EQ(g_engine_prims_rec.liveSolids.count(targetId), 1u) << what;
        EXPECT_EQ(g_engine_prims_rec.liveSolids.count(toolId), 0u) << what;
        // Faces that survive keep their IDs; vanished faces' records are gone.
        const std::set<int32_t> now = FaceIds(target);
        for (int32_t id : now) EXPECT_TRUE(blockFaces.count(id) || toolFaces.count(id) || id > toolId) << what;
        for (int32_t id : blockFaces)
            EXPECT_EQ(now.count(id) != 0, g_engine_prims_rec.liveSurfaces.count(id) != 0) << what;
        for (int32_t id : toolFaces)
            EXPECT_EQ(now.count(id) != 0, g_engine_prims_rec.liveSurfaces.count(id) != 0) << what;
        if (c.op == 2) {
            // All six block faces stay (top and bottom with a hole); the cylinder's caps go.
            for (int32_t id : blockFaces) EXPECT_EQ(now.count(id), 1u) << what;
            EXPECT_FALSE(g_engine_prims_rec.deletedSurfaces.empty()) << what;
        }
        if (c.op == 4) {
            // The embedded body fills the pocket, with new IDs and the target's scale.
            const std::vector<int32_t> made = BodiesSince(before);
            ASSERT_EQ(made.size(), 1u) << what;
            EXPECT_TRUE(Valid(made[0]));
            EnginePrimsExpectRel(Volume(made[0]), inside, 1e-6, "embedded body");
            EXPECT_GT(g_engine_prims_rec.solids[made[0]], toolId);
        }
    }
}

// A failed Boolean changes nothing: both bodies and all their records stay.
TEST_P(EnginePrims, FailedBooleanLeavesBothBodies)
{
    const int32_t target = Make(1, 2, 2, 2), tool = Make(0, 10, 10, 10, std::array<double, 3>{1, 1, -2}.data());
    const int32_t toolId = g_engine_prims_rec.solids[tool];
    g_engine_prims_rec.deletedSolids.clear();
    g_engine_prims_rec.deletedSurfaces.clear();
    g_engine_prims_messages.clear();
    EXPECT_FALSE(Get<EnginePrimsBooleanFn>(SOLID_ORD_BOOLEAN)(target, tool, 2));  // the tool takes everything
    // Only the second engine reports the refusal itself.
    EXPECT_EQ(g_engine_prims_messages, GetParam().second ? std::vector<int32_t>{11105} : std::vector<int32_t>{});
    EXPECT_TRUE(g_engine_prims_rec.deletedSolids.empty());
    EXPECT_TRUE(g_engine_prims_rec.deletedSurfaces.empty());
    EnginePrimsExpectRel(Volume(target), 8, 1e-9, "target");
    EnginePrimsExpectRel(Volume(tool), 1000, 1e-9, "tool");
    EXPECT_EQ(g_engine_prims_rec.liveSolids.count(toolId), 1u);
    // Bad handles and a body with itself.
    EXPECT_FALSE(Get<EnginePrimsBooleanFn>(SOLID_ORD_BOOLEAN)(target, 999999, 1));
    EXPECT_FALSE(Get<EnginePrimsBooleanFn>(SOLID_ORD_BOOLEAN)(target, target, 1));
}

// A tool of another scale factor is brought to the target's before the Boolean.
TEST_P(EnginePrims, ToolOfAnotherScaleIsMatched)
{
    const int32_t target = Make(1, 10, 10, 10);
    SetModelScale(2.0);
    const double base[3] = {10, 10, -10};  // model units: r 6, height 40 at scale 2
    const int32_t tool = Make(2, 6, 0, 40, base);
    ASSERT_TRUE(Get<EnginePrimsBooleanFn>(SOLID_ORD_BOOLEAN)(target, tool, 2));
    // In the target's units the tool is r 3 at (5, 5): 1000 - 90 pi.
    EnginePrimsExpectRel(Volume(target), 1000 - 90 * ENGINE_PRIMS_PI, 1e-6, "target");
}

// Plane cuts, local cuts and a cut along a face: the pieces' volumes sum to the body's, the body
// keeps its solid ID, and a plane that misses changes nothing.
TEST_P(EnginePrims, CutsSplitWithoutLoss)
{
    const double p[3] = {5, 5, 4}, n[3] = {0, 0, 1}, xd[3] = {1, 0, 0};
    for (int32_t ord : {SOLID_ORD_CUT_SOLID_WITH_PLANE, SOLID_ORD_CUT_SOLID_WITH_PLANE_LOCAL}) {
        const std::string what = "ordinal " + std::to_string(ord);
        const int32_t body = Make(1, 10, 10, 10);
        const int32_t id = g_engine_prims_rec.solids[body];
        const auto before = g_engine_prims_rec.solids;
        ASSERT_TRUE(Get<CutPlaneFn>(ord)(body, p, n, xd, 20)) << what;
        EXPECT_EQ(g_engine_prims_rec.solids[body], id);
        EnginePrimsExpectRel(Volume(body), 400, 1e-6, what + " kept side (behind the plane)");
        const std::vector<int32_t> made = BodiesSince(before);
        ASSERT_EQ(made.size(), 1u) << what;
        EnginePrimsExpectRel(Volume(made[0]), 600, 1e-6, what + " front side");
        EXPECT_TRUE(Valid(body) && Valid(made[0])) << what;
        // A plane beside the body: false, nothing changed.
        const double away[3] = {5, 5, 40};
        const auto mark = g_engine_prims_rec.solids;
        EXPECT_FALSE(Get<CutPlaneFn>(ord)(body, away, n, xd, 20)) << what;
        EXPECT_TRUE(BodiesSince(mark).empty()) << what;
        EnginePrimsExpectRel(Volume(body), 400, 1e-9, what + " after a miss");
    }
    // A boss r 2, 5 high on the block's top face: cutting along that face parts boss and block.
    const int32_t body = Make(1, 10, 10, 10);
    const double top[3] = {5, 5, 10};
    ASSERT_TRUE(Get<EnginePrimsBooleanFn>(SOLID_ORD_BOOLEAN)(body, Make(2, 2, 0, 5, top), 1));
    int32_t face = 0;
    for (const auto& [f, id] : g_engine_prims_rec.faceIds) {
        double box[6];
        if (Get<EnginePrimsBoxFn>(SOLID_ORD_BODY_BOX)(f, box) && std::fabs(box[2] - 10) < 1e-9 &&
            std::fabs(box[5] - 10) < 1e-9 && box[3] - box[0] > 9)
            face = f;
    }
    ASSERT_NE(face, 0);
    const auto before = g_engine_prims_rec.solids;
    ASSERT_TRUE(Get<CutFaceFn>(SOLID_ORD_CUT_SOLID_WITH_FACE)(body, face));
    EnginePrimsExpectRel(Volume(body), 1000, 1e-6, "block after the face cut");
    const std::vector<int32_t> made = BodiesSince(before);
    ASSERT_EQ(made.size(), 1u);
    EnginePrimsExpectRel(Volume(made[0]), 20 * ENGINE_PRIMS_PI, 1e-6, "boss");
    const std::string title = GetParam().second ? "" : "Sectioned Body";
    EXPECT_EQ(g_engine_prims_rec.titles[g_engine_prims_rec.solids[made[0]]], title);
    EXPECT_EQ(g_engine_prims_rec.titles[g_engine_prims_rec.solids[body]], title);
}

// Translate, rotate, reflect and scale against the expected centre and volume; degenerate axes,
// normals and factors are refused with the body unchanged.
TEST_P(EnginePrims, TransformsMoveAndScale)
{
    const int32_t body = Make(1, 2, 4, 6);  // centre (1, 2, 3), volume 48
    double cog[3];
    const double v[3] = {1, 2, 3};
    ASSERT_TRUE(Get<TranslateFn>(SOLID_ORD_TRANSLATE_BODY)(body, v));
    Volume(body, cog);
    EXPECT_NEAR(cog[0], 2, 1e-9);
    EXPECT_NEAR(cog[1], 4, 1e-9);
    EXPECT_NEAR(cog[2], 6, 1e-9);
    const double z[3] = {0, 0, 1};
    ASSERT_TRUE(Get<RotateFn>(SOLID_ORD_ROTATE_BODY)(body, EnginePrimsO, z, 90));  // (x, y) -> (-y, x)
    Volume(body, cog);
    EXPECT_NEAR(cog[0], -4, 1e-9);
    EXPECT_NEAR(cog[1], 2, 1e-9);
    double normal[3] = {0, 0, 2};
    const double plane[3] = {0, 0, 5};
    ASSERT_TRUE(Get<ReflectFn>(SOLID_ORD_REFLECT_BODY)(body, plane, normal));  // z -> 10 - z
    Volume(body, cog);
    EXPECT_NEAR(cog[2], 4, 1e-9);
    EXPECT_EQ(normal[2], GetParam().second ? 1.0 : 2.0);
    EXPECT_TRUE(Valid(body));
    ASSERT_TRUE(Get<EnginePrimsScaleFn>(SOLID_ORD_SCALE_BODY)(body, EnginePrimsO, 2));
    double after[3];
    EnginePrimsExpectRel(Volume(body, after), 48 * 8, 1e-9, "scaled volume");
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], 2 * cog[i], 1e-9);
    EXPECT_TRUE(Valid(body));

    double zero[3] = {0, 0, 0};
    EXPECT_FALSE(Get<RotateFn>(SOLID_ORD_ROTATE_BODY)(body, EnginePrimsO, zero, 90));
    EXPECT_FALSE(Get<ReflectFn>(SOLID_ORD_REFLECT_BODY)(body, EnginePrimsO, zero));
    EXPECT_FALSE(Get<EnginePrimsScaleFn>(SOLID_ORD_SCALE_BODY)(body, EnginePrimsO, 0));
    EXPECT_FALSE(
        Get<EnginePrimsScaleFn>(SOLID_ORD_SCALE_BODY)(body, EnginePrimsO, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(Get<TranslateFn>(SOLID_ORD_TRANSLATE_BODY)(999999, v));
    double still[3];
    EnginePrimsExpectRel(Volume(body, still), 48 * 8, 1e-9, "unchanged volume");
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(still[i], after[i], 1e-12);
}

// A circle r 1 swept along a line of length 5 is a cylinder; along a quarter arc of radius 10 a
// torus segment (pi r^2 R theta).
TEST_P(EnginePrims, SweepsMakeSolids)
{
    double normal[3] = {0, 0, 1};
    const double c[3] = {0, 0, 0}, rim[3] = {1, 0, 0};
    int32_t circle = 0, line = 0;
    ASSERT_TRUE(Get<EnginePrimsCircleFn>(SOLID_ORD_MAKE_B_CURVE_FROM_CIRCLE)(c, normal, rim, &circle));
    const double pts[6] = {0, 0, 0, 0, 0, 5};
    ASSERT_TRUE(Get<EnginePrimsLineFn>(SOLID_ORD_MAKE_B_CURVE_FROM_LINE)(pts, &line));
    const auto before = g_engine_prims_rec.solids;
    ASSERT_TRUE(Get<SweepFn>(SOLID_ORD_CREATE_SWEEP)(circle, line, 0));
    std::vector<int32_t> made = BodiesSince(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(Solid(made[0]) && Valid(made[0]));
    EnginePrimsExpectRel(Volume(made[0]), 5 * ENGINE_PRIMS_PI, 1e-4, "swept cylinder");
    EXPECT_EQ(g_engine_prims_rec.titles[g_engine_prims_rec.solids[made[0]]],
              GetParam().second ? "Swept Surface" : "Swept Body");

    // The arc about (10, 0, 0) in the xz plane from the circle's centre a quarter turn on.
    const double centre[3] = {10, 0, 0}, axis[3] = {0, 1, 0}, start[3] = {0, 0, 0}, end[3] = {10, 0, 10};
    double t0 = 0, t1 = 0;
    int32_t arc = 0, ring = 0;
    double n2[3] = {0, 0, 1};
    ASSERT_TRUE(Get<EnginePrimsCircleFn>(SOLID_ORD_MAKE_B_CURVE_FROM_CIRCLE)(c, n2, rim, &ring));
    ASSERT_TRUE(Get<ArcFn>(SOLID_ORD_MAKE_B_CURVE_FROM_ARC)(centre, axis, 10, start, end, &t0, &t1, &arc));
    const auto mark = g_engine_prims_rec.solids;
    ASSERT_TRUE(Get<SweepFn>(SOLID_ORD_CREATE_SWEEP)(ring, arc, 0));
    made = BodiesSince(mark);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(Valid(made[0]));
    EnginePrimsExpectRel(Volume(made[0]), ENGINE_PRIMS_PI * 10 * ENGINE_PRIMS_PI / 2, 1e-4, "torus segment");
}

// A sheet revolved a full turn about an axis in its plane is a ring of volume 2 pi x_c A; a
// sheet extruded is a prism (second engine).
TEST_P(EnginePrims, SheetsBecomeSolids)
{
    const double p[3] = {2.5, 0, 1.5}, n[3] = {0, 1, 0};
    const int32_t sheet = Sheet(p, n, 0.5, "square");  // x 2..3, z 1..2 in the xz plane
    const double axis[3] = {0, 0, 1};
    ASSERT_TRUE(Get<RevolveFn>(SOLID_ORD_REVOLVE_FACE_INTO_SOLID)(EnginePrimsO, axis, 2 * ENGINE_PRIMS_PI, sheet));
    EXPECT_TRUE(Solid(sheet) && Valid(sheet));
    EnginePrimsExpectRel(Volume(sheet), 2 * ENGINE_PRIMS_PI * 2.5 * 1, 1e-6, "ring");
    EXPECT_FALSE(Get<RevolveFn>(SOLID_ORD_REVOLVE_FACE_INTO_SOLID)(EnginePrimsO, axis, 2 * ENGINE_PRIMS_PI, 999999));
    if (!GetParam().second) {
        // A face of a body made into a sheet of its own, without program IDs; the body stays.
        const int32_t block = Make(1, 1, 1, 3, p);
        const int32_t face = FaceAt(block, 1, 0);
        ASSERT_NE(face, 0);
        int32_t copy = 0;
        ASSERT_TRUE(Get<FaceToSheetFn>(SOLID_ORD_CONVERT_FACE_TO_BODY)(face, &copy));
        EXPECT_TRUE(Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SHEET)(copy));
        EnginePrimsExpectRel(Area(copy), 3, 1e-9, "face sheet");
        EXPECT_TRUE(Valid(block));
        return;
    }
    // The second engine revolves planar faces only: a cylindrical sheet is refused, unchanged.
    int32_t cyl = 0, curved = 0;
    ASSERT_EQ(Occ_MakeCylinder(EnginePrimsO, axis, 1, 2, &cyl), OCC_OK);
    std::vector<int32_t> faces;
    ASSERT_EQ(Occ_Parts(cyl, OCC_CLASS_FACE, &faces), OCC_OK);
    for (int32_t f : faces)
        if (Occ_FaceSurfaceKind(f) == 2) ASSERT_EQ(Occ_FaceToSheet(f, false, &curved), OCC_OK);
    const int32_t tube = Open(curved, "tube");
    const double beside[3] = {5, 0, 0};
    EXPECT_FALSE(Get<RevolveFn>(SOLID_ORD_REVOLVE_FACE_INTO_SOLID)(beside, axis, ENGINE_PRIMS_PI, tube));
    EXPECT_TRUE(Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SHEET)(tube));
    const int32_t flat = Sheet(EnginePrimsO, axis, 2, "flat");  // 4 x 4 about the origin
    const double up[3] = {0, 0, 3};
    ASSERT_TRUE(Get<ExtrudeFn>(SOLID_ORD_EXTRUDE_FACE_INTO_SOLID)(up, flat));
    EXPECT_TRUE(Solid(flat) && Valid(flat));
    EnginePrimsExpectRel(Volume(flat), 48, 1e-9, "prism");
}

// Subtracting a sheet splits the target along it: the two sides, no material lost; the sheet is
// used up.
TEST_P(EnginePrims, SheetToolSplitsTarget)
{
    const int32_t body = Make(1, 10, 10, 10);
    const double p[3] = {5, 5, 3}, n[3] = {0, 0, 1};
    const int32_t sheet = Sheet(p, n, 10, "cutter");
    const int32_t sheetId = g_engine_prims_rec.solids[sheet];
    const auto before = g_engine_prims_rec.solids;
    ASSERT_TRUE(Get<EnginePrimsBooleanFn>(SOLID_ORD_BOOLEAN)(body, sheet, 2));
    const std::vector<int32_t> made = BodiesSince(before);
    ASSERT_EQ(made.size(), 1u);
    EnginePrimsExpectRel(Volume(body) + Volume(made[0]), 1000, 1e-6, "both sides");
    EXPECT_TRUE(Valid(body) && Valid(made[0]));
    EXPECT_EQ(g_engine_prims_rec.liveSolids.count(sheetId), 0u);
}

// Deleted bodies are refused by every entry that changes a body.
TEST_P(EnginePrims, DeletedBodiesAreRefused)
{
    const int32_t body = Make(1, 1, 1, 1), other = Make(1, 1, 1, 1);
    ASSERT_TRUE(Get<SolidDeleteEntityFn>(SOLID_ORD_DELETE_ENTITY)(body));
    const double v[3] = {1, 0, 0}, n[3] = {0, 0, 1};
    EXPECT_FALSE(Get<TranslateFn>(SOLID_ORD_TRANSLATE_BODY)(body, v));
    EXPECT_FALSE(Get<EnginePrimsScaleFn>(SOLID_ORD_SCALE_BODY)(body, EnginePrimsO, 2));
    EXPECT_FALSE(Get<EnginePrimsBooleanFn>(SOLID_ORD_BOOLEAN)(other, body, 1));
    EXPECT_FALSE(Get<EnginePrimsBooleanFn>(SOLID_ORD_BOOLEAN)(body, other, 1));
    EXPECT_FALSE(Get<CutPlaneFn>(SOLID_ORD_CUT_SOLID_WITH_PLANE)(body, EnginePrimsO, n, v, 5));
    EXPECT_FALSE(Get<PairFn>(SOLID_ORD_CHECK_BODY_BODY_INTERSECTION)(body, other));
    EnginePrimsExpectRel(Volume(other), 1, 1e-9, "other body");
}

// The first engine's own entries: a sheet trimmed to a solid, cleanup of a body whose faces lie
// on one surface.
TEST_P(EnginePrims, FirstEngineTrimsEmbedsAndCleans)
{
    if (GetParam().second) GTEST_SKIP() << "entries of the first engine";
    const int32_t block = Make(1, 10, 10, 10);
    const double p[3] = {5, 5, 4}, n[3] = {0, 0, 1};
    const int32_t sheet = Sheet(p, n, 10, "mid");  // 20 x 20, the block's 10 x 10 inside
    ASSERT_TRUE(Get<PairFn>(SOLID_ORD_SHEET_SOLID_INTERSECT)(sheet, block));
    EnginePrimsExpectRel(Area(sheet), 100, 1e-6, "trimmed sheet");
    EXPECT_EQ(g_engine_prims_rec.titles[g_engine_prims_rec.solids[sheet]], "Sheet/Solid Intersect");
    EnginePrimsExpectRel(Volume(block), 1000, 1e-9, "the solid is untouched");
    const double far[3] = {50, 50, 4};
    const int32_t outside = Sheet(far, n, 1, "outside");
    EXPECT_TRUE(Get<PairFn>(SOLID_ORD_SHEET_SOLID_INTERSECT)(outside, block));
    EnginePrimsExpectRel(Area(outside), 4, 1e-9, "a sheet outside stays");

    // Two blocks united side by side: cleanup merges the faces that lie on one plane.
    const double next[3] = {10, 0, 0};
    const int32_t a = Make(1, 10, 10, 10, next), b = Make(1, 10, 10, 10, std::array<double, 3>{20, 0, 0}.data());
    ASSERT_TRUE(Get<EnginePrimsBooleanFn>(SOLID_ORD_BOOLEAN)(a, b, 1));
    EXPECT_GT(Faces(a).size(), 6u);
    ASSERT_TRUE(Get<BodyFn>(SOLID_ORD_CLEANUP_BODY)(a));
    EXPECT_EQ(Faces(a).size(), 6u);
    EnginePrimsExpectRel(Volume(a), 2000, 1e-9, "cleaned body");
    EXPECT_TRUE(Valid(a));
}

// A face embedded into its body, in both engines alike: the block is parted along the face's
// region into the block below and the layer above, each of six faces.
TEST_P(EnginePrims, EmbeddedFaceSplitsTheBody)
{
    // The top face swept 2 down into the block (mode 1), or thickened 2 against its outward
    // normal (mode 2), and embedded: 800 + 200 either way.
    struct Embed {
        int32_t mode;
        double dist;
    };
    for (const Embed& c : {Embed{1, 2}, Embed{2, -2}}) {
        const std::string what = "mode " + std::to_string(c.mode);
        const int32_t body = Make(1, 10, 10, 10);
        const int32_t top = FaceAt(body, 2, 10);
        ASSERT_NE(top, 0) << what;
        const double down[3] = {0, 0, -1};
        const auto before = g_engine_prims_rec.solids;
        ASSERT_TRUE(Get<FaceSplitFn>(SOLID_ORD_FACE_SPLIT)(top, down, c.dist, 0, c.mode)) << what;
        EnginePrimsExpectRel(Volume(body), 800, 1e-6, what + " body after embedding");
        const std::vector<int32_t> made = BodiesSince(before);
        ASSERT_EQ(made.size(), 1u) << what;
        EnginePrimsExpectRel(Volume(made[0]), 200, 1e-6, what + " embedded layer");
        EXPECT_EQ(Faces(body).size(), 6u) << what;
    }

    // Mode 0 on a planar face sweeps it through the body; other modes are refused.
    const int32_t body = Make(1, 10, 10, 10);
    const double down[3] = {0, 0, -1};
    EXPECT_FALSE(Get<FaceSplitFn>(SOLID_ORD_FACE_SPLIT)(FaceAt(body, 2, 10), down, 2, 0, 3));
    EnginePrimsExpectRel(Volume(body), 1000, 1e-9, "a refused mode leaves the body");
}

// gmsh judges the subtraction's result: the body written as a part file, read back as the kit's
// boundary representation and meshed into tetrahedra whose volumes add up to 1000 - 90 pi.
TEST_P(EnginePrims, GmshMeshesTheSubtraction)
{
    if (std::system("gmsh --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "gmsh not found";
    const int32_t body = Make(1, 10, 10, 10);
    const double base[3] = {5, 5, -5};
    ASSERT_TRUE(Get<EnginePrimsBooleanFn>(SOLID_ORD_BOOLEAN)(body, Make(2, 3, 0, 20, base), 2));
    const std::string part = dir + "/holed.part";
    ASSERT_TRUE(Get<SolidCloseBodyFn>(SOLID_ORD_CLOSE_BODY)(part.c_str(), body, 0, 1, 0, nullptr));
    std::string data, brep;
    ASSERT_EQ(OccFile_ReadPart(part.c_str(), &data), OCC_FILE_OK);
    ASSERT_TRUE(Occ_ContainerToBrep(data.data(), data.size(), &brep));
    {
        std::ofstream f(dir + "/holed.brep");
        f << brep;
    }
    const std::string cmd = "cd " + dir + " && gmsh holed.brep -3 -clmax 1 -format msh2 -o holed.msh >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir + "/holed.msh");
    std::string line;
    while (std::getline(in, line) && line != "$Nodes") {}
    int32_t n = 0;
    in >> n;
    std::map<int32_t, std::array<double, 3>> nodes;
    for (int32_t i = 0; i < n; ++i) {
        int32_t tag;
        std::array<double, 3> p;
        in >> tag >> p[0] >> p[1] >> p[2];
        nodes[tag] = p;
    }
    while (std::getline(in, line) && line != "$Elements") {}
    int32_t m = 0, tets = 0;
    in >> m;
    double volume = 0;
    for (int32_t i = 0; i < m; ++i) {
        int32_t tag, type, ntags;
        in >> tag >> type >> ntags;
        for (int32_t k = 0; k < ntags; ++k) in >> tag;
        const int32_t count = type == 4 ? 4 : type == 2 ? 3 : type == 1 ? 2 : type == 15 ? 1 : 0;
        int32_t v[4] = {0, 0, 0, 0};
        for (int32_t k = 0; k < count; ++k) in >> v[k];
        if (type != 4) continue;
        ++tets;
        const auto &a = nodes[v[0]], &b = nodes[v[1]], &c = nodes[v[2]], &d = nodes[v[3]];
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]},
                     t[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
        volume += std::fabs(u[0] * (w[1] * t[2] - w[2] * t[1]) - u[1] * (w[0] * t[2] - w[2] * t[0]) +
                            u[2] * (w[0] * t[1] - w[1] * t[0])) /
                  6;
    }
    ASSERT_GT(tets, 100);
    // The hole's facets cut its circle's segments off: within a percent.
    EnginePrimsExpectRel(volume, 1000 - 90 * ENGINE_PRIMS_PI, 1e-2, "gmsh's tetrahedra");
}

TEST_P(EnginePrims, ClashMeansTouching)
{
    const int32_t a = Make(1, 1, 1, 1);
    const double touching[3] = {1, 0, 0}, apart[3] = {1.001, 0, 0}, overlapping[3] = {0.5, 0.5, 0.5};
    EXPECT_TRUE(Get<PairFn>(SOLID_ORD_CHECK_BODY_BODY_INTERSECTION)(a, Make(1, 1, 1, 1, touching)));
    EXPECT_FALSE(Get<PairFn>(SOLID_ORD_CHECK_BODY_BODY_INTERSECTION)(a, Make(1, 1, 1, 1, apart)));
    EXPECT_TRUE(Get<PairFn>(SOLID_ORD_CHECK_BODY_BODY_INTERSECTION)(a, Make(1, 1, 1, 1, overlapping)));
}

ENGINE_TEST_BOTH(EnginePrims);

}  // namespace

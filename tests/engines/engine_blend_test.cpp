// Fillets, chamfers, shells, offset faces, stitching and face removal of both engine libraries:
// volumes and areas against closed forms, every result through the kit's validity check, and the
// record traffic (kept IDs, deleted records, nothing at all after a refusal).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "engines/common/solid_engine.h"
#include "engines/common/solid_sheets.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"
#include "platform/lib/library.h"
#include "tests/engines/engine_session.h"

namespace {

typedef bool (*PrimitiveFn)(int32_t, const double*, const double*, const double*, const double*, int32_t*);
typedef bool (*BooleanFn)(int32_t, int32_t, int32_t);
typedef bool (*MassFn)(int32_t, double*, double*, double*, double*);
typedef bool (*BoxFn)(int32_t, double*);
typedef bool (*BlendFn)(const int32_t*, int32_t, double, uint8_t);
typedef bool (*HollowFn)(int32_t, const int32_t*, int32_t, double);
typedef bool (*OffsetFn)(int32_t, double, uint8_t, int32_t*);
typedef bool (*StitchTwoFn)(int32_t, int32_t, int32_t*, double);
typedef bool (*StitchFn)(const int32_t*, int32_t, uint8_t*, uint8_t*, int32_t*, double);
typedef bool (*DeleteFacesFn)(const int32_t*, int32_t);
typedef bool (*SheetFaceFn)(int32_t, uint8_t);
typedef bool (*LineFn)(const double*, int32_t*);
typedef bool (*CircleFn)(const double*, double*, const double*, int32_t*);
typedef bool (*PlanarFaceFn)(const TrimmedFaceData*, int32_t*, int32_t*, double);
typedef bool (*BestFitFn)(const TrimmedFaceData*, int32_t*, int32_t*, double, uint8_t, int32_t);
typedef bool (*ProjectFn)(int32_t, const int32_t*, const double*, double*);

const double PI = std::acos(-1.0);

struct Records {
    int32_t next = 0;
    int32_t calls = 0;                      // every callback call
    std::map<int32_t, int32_t> solids;      // body handle -> solid ID
    std::map<int32_t, std::string> titles;  // solid ID -> title
    std::map<int32_t, int32_t> faceIds;     // face handle -> surface ID (last store)
    std::map<int32_t, int32_t> edges;       // edge handle -> curve ID (last store)
    std::set<int32_t> liveSolids, liveSurfaces;
    std::vector<int32_t> deletedSolids, deletedSurfaces;
};
Records g_rec;

bool EngineBlendRecord(int32_t op, int32_t kind, int32_t handle, int32_t, int32_t* id, void* data)
{
    ++g_rec.calls;
    if (op == SOLID_OP_STORE) {
        if (*id == SOLID_NEW_ID) *id = ++g_rec.next;
        if (kind == SOLID_KIND_SOLID) {
            g_rec.solids[handle] = *id;
            g_rec.liveSolids.insert(*id);
            if (data != nullptr) g_rec.titles[*id] = static_cast<const char*>(data);
        }
        if (kind == SOLID_KIND_SURFACE) {
            g_rec.faceIds[handle] = *id;
            g_rec.liveSurfaces.insert(*id);
        }
        if (kind == SOLID_KIND_CURVE) g_rec.edges[handle] = *id;
    } else if (op == SOLID_OP_DELETE) {
        if (kind == SOLID_KIND_SOLID || kind == SOLID_KIND_SOLID_VOLUME)
            g_rec.deletedSolids.push_back(*id), g_rec.liveSolids.erase(*id);
        if (kind == SOLID_KIND_SURFACE) g_rec.deletedSurfaces.push_back(*id), g_rec.liveSurfaces.erase(*id);
    }
    return true;
}
std::vector<int32_t> g_messages;
void EngineBlendMessage(int32_t, int32_t number, ...) { g_messages.push_back(number); }

const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, O[3] = {0, 0, 0};

class EngineBlend : public EngineSessionTest {
protected:
    void SetUp() override
    {
        g_rec = Records{};
        g_messages.clear();
        StartSession(EngineBlendRecord, EngineBlendMessage, 50.0);
    }

    // A body of this program's own kernel session handed to the engine through a part file and
    // reported to the program.
    int32_t Open(int32_t body, const std::string& name)
    {
        const int32_t handle = OpenPart(body, name);
        EXPECT_TRUE(Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(handle, nullptr, 0));
        return handle;
    }
    int32_t Make(int32_t kind, double d0, double d1, double d2, const double origin[3] = O)
    {
        const double d[3] = {d0, d1, d2};
        int32_t body = 0;
        if (!Get<PrimitiveFn>(SOLID_ORD_MAKE_PRIMITIVE)(kind, d, origin, X, Y, &body)) return 0;
        EXPECT_TRUE(Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(body, nullptr, 0));
        return body;
    }
    double Volume(int32_t body)
    {
        double amount = -1, c[3], inertia[9], periphery = 0;
        EXPECT_TRUE(Get<MassFn>(SOLID_ORD_MASS_PROP)(body, &amount, c, inertia, &periphery));
        return amount;
    }
    double Area(int32_t body)
    {
        double amount = -1, c[3], inertia[9], periphery = -1;
        EXPECT_TRUE(Get<MassFn>(SOLID_ORD_MASS_PROP)(body, &amount, c, inertia, &periphery));
        return periphery;
    }
    bool Valid(int32_t body) { return Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(body); }
    // An entry the second engine does not build, called through the refusing stub's own type.
    bool StubRefuses(int32_t ord) const { return !reinterpret_cast<bool (*)()>(e[ord - 1])(); }
    bool Box(int32_t h, double box[6]) { return Get<BoxFn>(SOLID_ORD_BODY_BOX)(h, box); }
    // Faces (handle -> surface ID) and edges of the body as the engine reports them now.
    std::map<int32_t, int32_t> Faces(int32_t body)
    {
        g_rec.faceIds.clear();
        g_rec.edges.clear();
        EXPECT_TRUE(Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(body, nullptr, 0));
        return g_rec.faceIds;
    }
    std::set<int32_t> FaceIds(int32_t body)
    {
        std::set<int32_t> ids;
        for (const auto& [f, id] : Faces(body)) ids.insert(id);
        return ids;
    }
    // The face or edge whose box matches: lo and hi per axis (NAN: any).
    int32_t Part(const std::map<int32_t, int32_t>& parts, const double lo[3], const double hi[3])
    {
        for (const auto& [h, id] : parts) {
            double b[6];
            if (!Box(h, b)) continue;
            bool ok = true;
            for (int k = 0; k < 3; ++k) {
                if (!std::isnan(lo[k]) && std::fabs(b[k] - lo[k]) > 1e-6) ok = false;
                if (!std::isnan(hi[k]) && std::fabs(b[k + 3] - hi[k]) > 1e-6) ok = false;
            }
            if (ok) return h;
        }
        return 0;
    }
    // The block's vertical edge along x = 0, y = 0.
    int32_t CornerEdge(int32_t block)
    {
        Faces(block);
        const double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 10};
        return Part(g_rec.edges, lo, hi);
    }
    int32_t TopFace(int32_t block, double z)
    {
        const double lo[3] = {NAN, NAN, z}, hi[3] = {NAN, NAN, z};
        return Part(Faces(block), lo, hi);
    }
    // The body's stream as the engine writes it into a part file, without the file's header.
    std::string Stream(int32_t body, const std::string& name)
    {
        const std::string part = dir + "/" + name + ".part";
        EXPECT_TRUE(Get<SolidCloseBodyFn>(SOLID_ORD_CLOSE_BODY)(part.c_str(), body, 0, 0, 0, nullptr));
        std::ifstream in(part, std::ios::binary);
        const std::string all(std::istreambuf_iterator<char>(in), {});
        const size_t end = all.find("**END_OF_HEADER");
        EXPECT_NE(end, std::string::npos);
        return end == std::string::npos ? all : all.substr(end);
    }
};

void ExpectRel(double got, double want, double rel, const std::string& what)
{
    EXPECT_NEAR(got, want, rel * std::fmax(1.0, std::fabs(want))) << what;
}

// One vertical edge of a block 10 x 10 x 10 filleted with r 2 or chamfered by 2: the volume drops
// by the closed form; the block keeps its solid ID and its six faces' IDs, one new face appears.
TEST_P(EngineBlend, FilletAndChamferRemoveClosedForms)
{
    struct Case {
        uint8_t chamfer;
        double drop;
    };
    for (const Case& c : {Case{0, (1 - PI / 4) * 4 * 10}, Case{1, 2.0 * 2 / 2 * 10}}) {
        const std::string what = c.chamfer ? "chamfer" : "fillet";
        const int32_t block = Make(1, 10, 10, 10);
        const int32_t solidId = g_rec.solids[block];
        const std::set<int32_t> before = FaceIds(block);
        const int32_t edge = CornerEdge(block);
        ASSERT_NE(edge, 0) << what;
        ASSERT_TRUE(Get<BlendFn>(SOLID_ORD_BLEND_EDGES)(&edge, 1, 2.0, c.chamfer)) << what;
        EXPECT_TRUE(Valid(block)) << what;
        ExpectRel(Volume(block), 1000 - c.drop, 1e-6, what);
        EXPECT_EQ(g_rec.solids[block], solidId) << what;
        const std::set<int32_t> after = FaceIds(block);
        EXPECT_EQ(after.size(), 7u) << what;
        for (int32_t id : before) EXPECT_EQ(after.count(id), 1u) << what << " face " << id;
    }
}

// A concave edge filleted adds material: an L of two blocks 10 x 10 x 10 and 10 x 10 x 20 united,
// its inner vertical edge rounded with r 2 gains (1 - pi/4) r^2 times its length 10.
TEST_P(EngineBlend, ConcaveFilletAddsMaterial)
{
    const int32_t l = Make(1, 20, 10, 10);
    const double at[3] = {0, 10, 0};
    ASSERT_TRUE(Get<BooleanFn>(SOLID_ORD_BOOLEAN)(l, Make(1, 10, 10, 10, at), 1));
    ExpectRel(Volume(l), 3000, 1e-9, "L");
    Faces(l);
    const double lo[3] = {10, 10, 0}, hi[3] = {10, 10, 10};
    const int32_t inner = Part(g_rec.edges, lo, hi);
    ASSERT_NE(inner, 0);
    ASSERT_TRUE(Get<BlendFn>(SOLID_ORD_BLEND_EDGES)(&inner, 1, 2.0, 0));
    EXPECT_TRUE(Valid(l));
    ExpectRel(Volume(l), 3000 + (1 - PI / 4) * 4 * 10, 1e-6, "rounded L");
}

// Blends that cannot be made: false, the body's stream byte-equal and no record traffic at all.
TEST_P(EngineBlend, RefusedBlendLeavesBodyAndRecords)
{
    const int32_t block = Make(1, 10, 10, 10);
    const int32_t edge = CornerEdge(block);
    ASSERT_NE(edge, 0);
    const std::string stream = Stream(block, "before");
    struct Case {
        const char* what;
        double size;
        uint8_t chamfer;
    };
    const Case cases[] = {{"zero", 0.0, 0},
                          {"negative", -1.0, 0},
                          {"too large fillet", 20.0, 0},
                          {"too large chamfer", 20.0, 1},
                          {"not finite", NAN, 0}};
    for (const Case& c : cases) {
        g_rec.calls = 0;
        EXPECT_FALSE(Get<BlendFn>(SOLID_ORD_BLEND_EDGES)(&edge, 1, c.size, c.chamfer)) << c.what;
        EXPECT_EQ(g_rec.calls, 0) << c.what;
        EXPECT_EQ(Stream(block, "after"), stream) << c.what;
    }
    const int32_t notEdge = block;
    EXPECT_FALSE(Get<BlendFn>(SOLID_ORD_BLEND_EDGES)(&notEdge, 1, 1.0, 0));
    ExpectRel(Volume(block), 1000, 1e-9, "untouched block");
}

// Two edges of a square sheet meeting at a corner, filleted: the first engine rounds the corner
// in the sheet's face (the area drops by (1 - pi/4) r^2); a chamfer of them, and the second
// engine's fillet, go through the edge blend, which a sheet's boundary refuses.
TEST_P(EngineBlend, SheetCornerRounds)
{
    const double at[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    int32_t made = 0;
    ASSERT_EQ(Occ_MakeCutSheet(at, up, X, 1.0, false, &made), OCC_OK);
    const int32_t sheet = Open(made, "square");
    Faces(sheet);
    const double lx[3] = {-1, -1, 0}, hx[3] = {1, -1, 0}, ly[3] = {-1, -1, 0}, hy[3] = {-1, 1, 0};
    const int32_t corner[2] = {Part(g_rec.edges, lx, hx), Part(g_rec.edges, ly, hy)};
    ASSERT_NE(corner[0], 0);
    ASSERT_NE(corner[1], 0);
    const std::string stream = Stream(sheet, "square0");
    EXPECT_FALSE(Get<BlendFn>(SOLID_ORD_BLEND_EDGES)(corner, 2, 0.5, 1));
    EXPECT_EQ(Stream(sheet, "square1"), stream);
    const bool rounded = Get<BlendFn>(SOLID_ORD_BLEND_EDGES)(corner, 2, 0.5, 0);
    EXPECT_EQ(rounded, !GetParam().second);
    EXPECT_TRUE(Valid(sheet));
    ExpectRel(Area(sheet), rounded ? 4 - (1 - PI / 4) * 0.25 : 4, 1e-9, "sheet area");
}

// Shell of a block 10 x 10 x 10 with walls of 1: open at the top 1000 - 8 * 8 * 9, closed
// 1000 - 8 * 8 * 8; a wall of 0 or one that eats the body is refused with the body unchanged.
TEST_P(EngineBlend, ShellsHollowToClosedForms)
{
    for (bool open : {true, false}) {
        const std::string what = open ? "open at the top" : "closed";
        const int32_t block = Make(1, 10, 10, 10);
        const int32_t top = TopFace(block, 10);
        ASSERT_NE(top, 0);
        const int32_t solidId = g_rec.solids[block];
        ASSERT_TRUE(Get<HollowFn>(SOLID_ORD_HOLLOW_BODY)(block, &top, open ? 1 : 0, 1.0)) << what;
        EXPECT_TRUE(Valid(block)) << what;
        ExpectRel(Volume(block), open ? 424 : 488, 1e-6, what);
        EXPECT_EQ(g_rec.solids[block], solidId) << what;
        EXPECT_EQ(Faces(block).size(), open ? 11u : 12u) << what;
    }
    // A block made at model scale 2 (5 kernel units a side), shelled after the model's factor went
    // back to 1: the second engine divides the wall by the body's factor (walls of 0.5 kernel
    // units, 424 in model units), the first by the model's and marks the body with it (walls of 1
    // kernel unit, 5^3 - 3 * 3 * 4 at factor 1).
    header[4664 / 8] = 2.0;
    const int32_t scaled = Make(1, 10, 10, 10);
    header[4664 / 8] = 1.0;
    const int32_t lid = TopFace(scaled, 5);  // the box in kernel units
    ASSERT_NE(lid, 0);
    ASSERT_TRUE(Get<HollowFn>(SOLID_ORD_HOLLOW_BODY)(scaled, &lid, 1, 1.0));
    ExpectRel(Volume(scaled), GetParam().second ? 424 : 125 - 36, 1e-6, "shell at scale");
    for (double t : {0.0, 6.0}) {
        const int32_t block = Make(1, 10, 10, 10);
        const int32_t top = TopFace(block, 10);
        const std::string stream = Stream(block, "before");
        g_rec.calls = 0;
        g_messages.clear();
        EXPECT_FALSE(Get<HollowFn>(SOLID_ORD_HOLLOW_BODY)(block, &top, 1, t)) << t;
        EXPECT_EQ(g_rec.calls, 0) << t;
        EXPECT_EQ(Stream(block, "after"), stream) << t;
        // Only the second engine reports the refusal itself.
        EXPECT_EQ(g_messages, GetParam().second ? std::vector<int32_t>{11105} : std::vector<int32_t>{}) << t;
    }
}

// A cylinder's side face offset by +1 grows its radius by 1 (area check); kept by the caller, the
// sheet makes no records; a face that collapses is refused.
TEST_P(EngineBlend, OffsetFaceMovesAlongNormal)
{
    const int32_t cyl = Make(2, 3, 0, 10);
    int32_t side = 0;
    double sideArea = 0;
    for (const auto& [f, id] : Faces(cyl)) {
        double b[6];
        ASSERT_TRUE(Box(f, b));
        if (b[5] - b[2] > 9) side = f;
    }
    ASSERT_NE(side, 0);
    // The side face is one half of the split cylinder.
    int32_t copy = 0;
    ASSERT_TRUE(Get<OffsetFn>(SOLID_ORD_CREATE_OFFSET_FACE)(side, 0.0, 0, &copy));
    sideArea = Area(copy);
    ExpectRel(sideArea, 30 * PI, 1e-6, "half side at offset 0");
    g_rec.calls = 0;
    int32_t sheet = 0;
    ASSERT_TRUE(Get<OffsetFn>(SOLID_ORD_CREATE_OFFSET_FACE)(side, 1.0, 0, &sheet));
    EXPECT_EQ(g_rec.calls, 0);
    ASSERT_NE(sheet, 0);
    EXPECT_TRUE(Valid(sheet));
    ExpectRel(Area(sheet), 40 * PI, 1e-6, "half side at radius 4");
    // Reported: a new solid of the engine's title; the cylinder keeps its records.
    const auto before = g_rec.solids;
    ASSERT_TRUE(Get<OffsetFn>(SOLID_ORD_CREATE_OFFSET_FACE)(side, -1.0, 1, nullptr));
    int32_t made = 0;
    for (const auto& [h, id] : g_rec.solids)
        if (before.count(h) == 0) made = h;
    ASSERT_NE(made, 0);
    EXPECT_EQ(g_rec.titles[g_rec.solids[made]], GetParam().second ? "Offset Surface" : "Offset Surfaces");
    ExpectRel(Area(made), 20 * PI, 1e-6, "half side at radius 2");
    EXPECT_TRUE(g_rec.deletedSurfaces.empty());
    // A block of scale factor 10 (its top at 1 kernel unit): an offset of 2 model units moves the
    // top face's sheet by 0.2 kernel units.
    header[4664 / 8] = 10.0;
    const int32_t block = Make(1, 10, 10, 10);
    header[4664 / 8] = 1.0;
    const int32_t top = TopFace(block, 1);
    ASSERT_NE(top, 0);
    int32_t lifted = 0;
    ASSERT_TRUE(Get<OffsetFn>(SOLID_ORD_CREATE_OFFSET_FACE)(top, 2.0, 0, &lifted));
    double b[6];
    ASSERT_TRUE(Box(lifted, b));
    EXPECT_NEAR(b[2], 1.2, 1e-9);
    EXPECT_NEAR(b[5], 1.2, 1e-9);
    // Through the axis: nothing left of the face.
    g_messages.clear();
    EXPECT_FALSE(Get<OffsetFn>(SOLID_ORD_CREATE_OFFSET_FACE)(side, -3.0, 0, &sheet));
    EXPECT_EQ(g_messages, GetParam().second ? std::vector<int32_t>{11105} : std::vector<int32_t>{});
}

// Square sheets of the unit cube made in this program's session: face k of the cube as a sheet.
int32_t CubeSide(int k, double shift = 0.0)
{
    const double p[6][3] = {{0.5, 0.5, 0}, {0.5, 0.5, 1}, {0.5, 0, 0.5}, {0.5, 1, 0.5}, {0, 0.5, 0.5}, {1, 0.5, 0.5}};
    const double n[6][3] = {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}};
    const double at[3] = {p[k][0] + shift, p[k][1] + shift, p[k][2] + shift};
    int32_t sheet = 0;
    EXPECT_EQ(Occ_MakeCutSheet(at, n[k], nullptr, 0.5, false, &sheet), OCC_OK);
    return sheet;
}
// Three sides of the cube sewn into one open sheet body (this session).
int32_t HalfBox(const int sides[3], double shift)
{
    const int32_t parts[3] = {CubeSide(sides[0], shift), CubeSide(sides[1], shift), CubeSide(sides[2], shift)};
    std::vector<int32_t> sewn, loose;
    EXPECT_EQ(Occ_Sew(parts, 3, 1e-6, false, &sewn, &loose), OCC_OK);
    EXPECT_EQ(sewn.size(), 1u);
    EXPECT_TRUE(loose.empty());
    return sewn.empty() ? 0 : sewn[0];
}

// Two half boxes stitch into one closed solid of volume 1: the first body keeps its handle and
// solid ID, the second's solid is deleted. With a gap of 1e-2 nothing changes.
TEST_P(EngineBlend, TwoHalfBoxesStitchIntoTheCube)
{
    const int lower[3] = {0, 2, 4}, upper[3] = {1, 3, 5};
    const int32_t a = Open(HalfBox(lower, 0), "a"), b = Open(HalfBox(upper, 0), "b");
    const int32_t idA = g_rec.solids[a], idB = g_rec.solids[b];
    int32_t out = 0;
    ASSERT_TRUE(Get<StitchTwoFn>(SOLID_ORD_STITCH_TWO_BODIES)(a, b, &out, 0.0));
    EXPECT_EQ(out, a);
    EXPECT_TRUE(Valid(a));
    EXPECT_TRUE(Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SOLID)(a));
    ExpectRel(Volume(a), 1.0, 1e-9, "stitched cube");
    EXPECT_EQ(g_rec.liveSolids.count(idA), 1u);
    EXPECT_EQ(g_rec.liveSolids.count(idB), 0u);

    const int32_t c = Open(HalfBox(lower, 0), "c"), d = Open(HalfBox(upper, 1e-2), "d");
    const std::string sc = Stream(c, "c0"), sd = Stream(d, "d0");
    g_rec.calls = 0;
    EXPECT_FALSE(Get<StitchTwoFn>(SOLID_ORD_STITCH_TWO_BODIES)(c, d, &out, 0.0));
    EXPECT_EQ(g_rec.calls, 0);
    EXPECT_EQ(Stream(c, "c1"), sc);
    EXPECT_EQ(Stream(d, "d1"), sd);
}

// Six square sheets, one face of each given, stitch into the unit cube (first engine; the
// second refuses the entry): the six solids are deleted and one "Stitched/Mended Body" made.
TEST_P(EngineBlend, SixSheetsStitchIntoTheCube)
{
    std::vector<int32_t> faces, sheets;
    for (int k = 0; k < 6; ++k) {
        const int32_t side = CubeSide(k);
        if (k == 2) Occ_AttrSetReal(side, OCC_ATTR_TH, 0.25, true);  // a sheet with a wall thickness
        const int32_t sheet = Open(side, "side" + std::to_string(k));
        sheets.push_back(sheet);
        faces.push_back(Faces(sheet).begin()->first);
    }
    if (GetParam().second) {
        EXPECT_TRUE(StubRefuses(SOLID_ORD_STITCH_SURFACES));
        return;
    }
    const auto before = g_rec.solids;
    uint8_t sewn = 9, mended = 9;
    int32_t count = 0;
    ASSERT_TRUE(Get<StitchFn>(SOLID_ORD_STITCH_SURFACES)(faces.data(), 6, &sewn, &mended, &count, 1e-6));
    EXPECT_EQ(sewn, 1);
    EXPECT_EQ(mended, 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(g_rec.deletedSolids.size(), 6u);
    std::vector<int32_t> made;
    for (const auto& [h, id] : g_rec.solids)
        if (before.count(h) == 0) made.push_back(h);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(g_rec.titles[g_rec.solids[made[0]]], "Stitched/Mended Body");
    EXPECT_TRUE(Valid(made[0]));
    ExpectRel(Volume(made[0]), 1.0, 1e-9, "cube");
    // The thick sheet's thickness went onto its face of the cube, and only there.
    typedef double (*ThickFn)(int32_t);
    int32_t thick = 0;
    for (const auto& [f, id] : Faces(made[0])) {
        const double t = Get<ThickFn>(SOLID_ORD_GET_THICK)(f);
        double b[6];
        ASSERT_TRUE(Box(f, b));
        const bool y0 = std::fabs(b[1]) < 1e-6 && std::fabs(b[4]) < 1e-6;
        EXPECT_EQ(t, y0 ? 0.25 : 0.0);
        thick += t > 0 ? 1 : 0;
    }
    EXPECT_EQ(thick, 1);
    // Sheets that do not meet: nothing sewn, nothing changed.
    const int32_t far1 = Open(CubeSide(0, 5), "far1"), far2 = Open(CubeSide(1, 9), "far2");
    const int32_t lone[2] = {Faces(far1).begin()->first, Faces(far2).begin()->first};
    g_rec.calls = 0;
    EXPECT_FALSE(Get<StitchFn>(SOLID_ORD_STITCH_SURFACES)(lone, 2, &sewn, &mended, &count, 1e-6));
    EXPECT_EQ(g_rec.calls, 0);
    EXPECT_EQ(sewn, 0);
    // No stray transmit files in the working folder.
    EXPECT_NE(access("stitched.x_t", F_OK), 0);
    EXPECT_NE(access("stitmend.x_t", F_OK), 0);
}

// The hole's faces deleted from a plate heal it: the plate's volume grows back, the hole's
// surface records go, the others keep their IDs and no surface is reported twice.
TEST_P(EngineBlend, DeletingHoleFacesHealsThePlate)
{
    const int32_t plate = Make(1, 10, 10, 2);
    const double at[3] = {5, 5, -1};
    ASSERT_TRUE(Get<BooleanFn>(SOLID_ORD_BOOLEAN)(plate, Make(2, 2, 0, 4, at), 2));
    ExpectRel(Volume(plate), 200 - 8 * PI, 1e-6, "holed plate");
    std::vector<int32_t> hole;
    std::set<int32_t> holeIds, keptIds;
    for (const auto& [f, id] : Faces(plate)) {
        double b[6];
        ASSERT_TRUE(Box(f, b));
        const bool inHole = b[0] > 2.9 && b[3] < 7.1 && b[1] > 2.9 && b[4] < 7.1;
        (inHole ? holeIds : keptIds).insert(id);
        if (inHole) hole.push_back(f);
    }
    ASSERT_FALSE(hole.empty());
    if (GetParam().second) {
        EXPECT_TRUE(StubRefuses(SOLID_ORD_DELETE_FACES));
        return;
    }
    g_rec.deletedSurfaces.clear();
    ASSERT_TRUE(Get<DeleteFacesFn>(SOLID_ORD_DELETE_FACES)(hole.data(), static_cast<int32_t>(hole.size())));
    EXPECT_TRUE(Valid(plate));
    ExpectRel(Volume(plate), 200, 1e-6, "healed plate");
    EXPECT_EQ(g_rec.titles[g_rec.solids[plate]], "DELFAS Body");
    EXPECT_EQ(FaceIds(plate), keptIds);
    for (int32_t id : holeIds) EXPECT_EQ(g_rec.liveSurfaces.count(id), 0u) << id;
    for (int32_t id : keptIds) EXPECT_EQ(g_rec.liveSurfaces.count(id), 1u) << id;
}

// A face removed from an open half box leaves two faces; the only face of a sheet takes the
// whole solid with it.
TEST_P(EngineBlend, SheetFaceRemoval)
{
    const int sides[3] = {0, 2, 4};
    const int32_t sheet = Open(HalfBox(sides, 0), "half");
    const std::map<int32_t, int32_t> faces = Faces(sheet);
    ASSERT_EQ(faces.size(), 3u);
    const int32_t gone = faces.begin()->first, goneId = faces.begin()->second;
    ASSERT_TRUE(Get<SheetFaceFn>(SOLID_ORD_DELETE_FACE_FROM_SHEET_BODY)(gone, 0));
    EXPECT_TRUE(Valid(sheet));
    ExpectRel(Area(sheet), 2.0, 1e-9, "two faces left");
    EXPECT_EQ(g_rec.liveSurfaces.count(goneId), 0u);
    const std::set<int32_t> left = FaceIds(sheet);
    EXPECT_EQ(left.size(), 2u);
    for (const auto& [f, id] : faces)
        if (id != goneId) EXPECT_EQ(left.count(id), 1u);

    const int32_t single = Open(CubeSide(0), "single");
    const int32_t id = g_rec.solids[single];
    ASSERT_TRUE(Get<SheetFaceFn>(SOLID_ORD_DELETE_FACE_FROM_SHEET_BODY)(Faces(single).begin()->first, 0));
    EXPECT_EQ(g_rec.liveSolids.count(id), 0u);
}

// Faces bounded by curves (first engine; the second refuses the trimmed planar face and builds its
// own best-fit face over its trimmed-face record, checked with the sheets): a planar square of
// side 4 with a round hole of radius 1, and a face fitted through the four straight sides of a
// skew quadrilateral that keeps to every side within 1e-4. An open loop is refused.
TEST_P(EngineBlend, FacesBoundedByCurves)
{
    if (GetParam().second) {
        EXPECT_TRUE(StubRefuses(SOLID_ORD_MAKE_TRIMMED_PLANAR_FACE));
        return;
    }
    auto line = [&](const double a[3], const double b[3]) {
        const double pts[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
        int32_t c = 0;
        EXPECT_TRUE(Get<LineFn>(SOLID_ORD_MAKE_B_CURVE_FROM_LINE)(pts, &c));
        return c;
    };
    // Whole curves (start and end equal); loop 1 outer, loop 2 the hole.
    auto table = [](const std::vector<int32_t>& curves, const std::vector<int32_t>& loops) {
        std::vector<TrimCurveEntry> t;
        for (size_t i = 0; i < curves.size(); ++i) {
            TrimCurveEntry e{};
            e.loop = loops[i], e.curve = curves[i];
            t.push_back(e);
        }
        return t;
    };
    auto data = [](const std::vector<TrimCurveEntry>& t) {
        TrimmedFaceData d = {};
        d.outerLoops = 1;
        d.curveCount = static_cast<int32_t>(t.size());
        d.curves = const_cast<TrimCurveEntry*>(t.data());  // the record's field is not const; nothing writes
        return d;
    };
    const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0}, c[3] = {4, 4, 0}, d[3] = {0, 4, 0};
    double centre[3] = {2, 2, 0}, normal[3] = {0, 0, 1};
    const double rim[3] = {3, 2, 0};
    int32_t hole = 0;
    ASSERT_TRUE(Get<CircleFn>(SOLID_ORD_MAKE_B_CURVE_FROM_CIRCLE)(centre, normal, rim, &hole));
    const std::vector<int32_t> sides = {line(a, b), line(c, d), line(b, c), line(d, a), hole};  // out of order
    const std::vector<TrimCurveEntry> holed = table(sides, {1, 1, 1, 1, 2});
    TrimmedFaceData planar = data(holed);
    planar.innerLoops = 1;
    int32_t sheet = 0, face = 0;
    ASSERT_TRUE(Get<PlanarFaceFn>(SOLID_ORD_MAKE_TRIMMED_PLANAR_FACE)(&planar, &sheet, &face, 1e-6));
    EXPECT_TRUE(Valid(sheet));
    ExpectRel(Area(sheet), 16 - PI, 1e-6, "square with a hole");
    EXPECT_EQ(Faces(sheet).begin()->first, face);
    const std::vector<TrimCurveEntry> open = table({sides[0], sides[1], sides[2]}, {1, 1, 1});
    const TrimmedFaceData openData = data(open);
    EXPECT_FALSE(Get<PlanarFaceFn>(SOLID_ORD_MAKE_TRIMMED_PLANAR_FACE)(&openData, &sheet, &face, 1e-6));

    // A skew quadrilateral: corners alternately at heights 0 and 1.
    const double p[4][3] = {{0, 0, 0}, {2, 0, 1}, {2, 2, 0}, {0, 2, 1}};
    const std::vector<int32_t> skew = {line(p[0], p[1]), line(p[1], p[2]), line(p[2], p[3]), line(p[3], p[0])};
    const std::vector<TrimCurveEntry> loop = table(skew, {1, 1, 1, 1});
    const TrimmedFaceData fit = data(loop);
    int32_t body = 0;
    ASSERT_TRUE(Get<BestFitFn>(SOLID_ORD_MAKE_BEST_FIT_FACE)(&fit, &body, &face, 0.0, 0, 0));
    EXPECT_TRUE(Valid(body));
    for (int k = 0; k < 4; ++k)
        for (double t : {0.25, 0.5, 0.75}) {
            const double* u = p[k];
            const double* v = p[(k + 1) % 4];
            const double x[3] = {u[0] + t * (v[0] - u[0]), u[1] + t * (v[1] - u[1]), u[2] + t * (v[2] - u[2])};
            double q[3];
            ASSERT_TRUE(Get<ProjectFn>(SOLID_ORD_PROJECT_ONTO_SURFACES)(1, &face, x, q));
            EXPECT_LT(std::hypot(q[0] - x[0], q[1] - x[1], q[2] - x[2]), 1e-4) << k << " " << t;
        }
    // Three sides, one of them away from the loop.
    const double far[3] = {9, 9, 9};
    const std::vector<TrimCurveEntry> broken = table({skew[0], skew[1], line(p[2], far)}, {1, 1, 1});
    const TrimmedFaceData brokenData = data(broken);
    EXPECT_FALSE(Get<BestFitFn>(SOLID_ORD_MAKE_BEST_FIT_FACE)(&brokenData, &body, &face, 0.0, 0, 0));
}

ENGINE_TEST_BOTH(EngineBlend);

}  // namespace

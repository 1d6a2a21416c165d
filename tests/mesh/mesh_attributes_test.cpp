// Mesh attributes and approaches on a scratch model: slave-surface chains (cycles refused, a
// chain into a deleted surface reset), attributes present with the Yes/No question, mapped
// corners moved onto boundary points, the property counters, the release label, and the mapped
// divisions, element-size counts and surface mesh points of the size commands.
#include <cstring>

#include "core/lists/id_list.h"
#include "core/records/property_record.h"
#include "mesh/cmd/mesh_attr_cmds.h"
#include "mesh/cmd/mesh_attr_internal.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/cmd/mesh_size_cmds.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_defs.h"
#include "tests/geometry/surface_fixture.h"

namespace {

// Helpers shared by the tests below. They write and read records straight through the database, so
// a test can set up states the mesh commands would refuse and check what was really stored rather
// than what a call returned. The value-returning helpers use EXPECT because ASSERT only compiles
// in a function returning void.
class MeshAttrTest : public SurfaceTest {
public:
    // Bypasses Mesh_SetApproach and its link check, which is how a test can store a link to a
    // surface that does not exist. For a link approach the first corner slot holds the master
    // surface's id, not a point.
    static void SetApproach(int32_t id, uint8_t code, int32_t master)
    {
        SurfaceRecord s = ReadSurface(id);
        s.meshApproach = code;
        s.meshCorner[0] = master;
        ASSERT_TRUE(Db_Write(id, &s));
    }
    // Every field except the type is zeroed, so the reference counters start at 0; the counter
    // test depends on that.
    static int32_t Property(int32_t id, int32_t type)
    {
        PropertyRecord p;
        std::memset(&p, 0, sizeof p);
        p.propType = type;
        EXPECT_TRUE(Db_Write(id, &p));
        return id;
    }
    // Reads the first counter slot, the one Mesh_MovePropertyCount raises and lowers.
    static int32_t AttrCount(int32_t property)
    {
        PropertyRecord p;
        EXPECT_TRUE(Db_Read(property, &p));
        return p.refCount[0];
    }
    // Four lines around a rectangle that share their corner points, as a bilinear surface.
    static int32_t SharedQuad(double w, double h)
    {
        const int32_t p[4] = {Pt(0, 0), Pt(w, 0), Pt(w, h), Pt(0, h)};
        std::vector<int32_t> lines;
        for (int32_t k = 0; k < 4; k++) {
            CurveRecord c;
            // The modulo closes the loop: for k = 3 the line runs from p[3] back to p[0], so each
            // corner point is used by two lines.
            Ent_InitCurve(&c, CURVE_LINE, p[k], p[(k + 1) % 4], 0, 0, 0);
            // The id has to be taken afresh on each pass, just before the store, since storing a
            // curve uses it up.
            const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
            EXPECT_TRUE(Ent_StoreCurve(id, &c, nullptr, false));
            lines.push_back(id);
        }
        return Surface(0, lines);
    }
    static CurveRecord ReadCurve(int32_t id)
    {
        CurveRecord c{};
        EXPECT_TRUE(Db_Read(id, &c));
        return c;
    }
};

TEST_F(MeshAttrTest, SlaveLinksRefuseCyclesAndResetDanglingChains)
{
    const int32_t a = Quad(0, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    const int32_t b = Quad(0, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0});
    const int32_t c = Quad(0, {4, 0, 0}, {5, 0, 0}, {5, 1, 0}, {4, 1, 0});
    SetApproach(b, APPROACH_LINK_TO_SURFACE, a);
    // The first argument is the surface that would follow, the second its proposed master; b
    // already follows a from the line above.
    EXPECT_FALSE(Mesh_CheckSlaveLinks(a, b, true)) << "a -> b -> a is a cycle";
    EXPECT_FALSE(Mesh_CheckSlaveLinks(a, a, false)) << "a surface cannot follow itself";
    // The walk c -> b -> a ends at a, which has no link of its own, so the chain is accepted.
    EXPECT_TRUE(Mesh_CheckSlaveLinks(c, b, true));

    // Through the approach write: the refused link leaves a's approach as it was.
    SurfaceRecord edited = ReadSurface(a);
    edited.meshApproach = APPROACH_LINK_TO_SURFACE;
    edited.meshCorner[0] = b;
    int32_t skipped = 0;
    // The result is not looked at here; reading the record back proves that the refused link was
    // not stored.
    Mesh_SetApproach(a, edited, &skipped);
    EXPECT_EQ(ReadSurface(a).meshApproach, APPROACH_NOT_SPECIFIED);

    // c -> b -> 999 (missing): b's link is reset and the link of c is accepted.
    SetApproach(b, APPROACH_LINK_TO_SURFACE, 999);
    EXPECT_TRUE(Mesh_CheckSlaveLinks(c, b, true));
    EXPECT_EQ(ReadSurface(b).meshApproach, APPROACH_NOT_SPECIFIED);
    EXPECT_EQ(ReadSurface(b).meshCorner[0], 0);
    // A result above ID_MAX means that no set was found, so this requires that no bit list
    // numbered 1 or higher remains after the checks.
    EXPECT_EQ(Db_NextSet(0, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1) <= ID_MAX, false) << "scratch list left behind";
}

TEST_F(MeshAttrTest, MappedApproachMovesCornersOntoBoundaryPoints)
{
    const int32_t quad = SharedQuad(10, 10);
    int32_t engineFlag = 0, count = 0;
    int32_t* points = nullptr;
    ASSERT_TRUE(Surf_BoundaryPointList(quad, &engineFlag, &count, &points));
    ASSERT_EQ(count, 4);
    // The ids are copied out before the list is released, and the release needs the engine flag
    // that came with it.
    std::vector<int32_t> boundary(points, points + count);
    Surf_FreePoints(engineFlag, points);

    // No corners given: the four boundary points in their order.
    SurfaceRecord edited{};
    edited.meshApproach = APPROACH_MAPPED_FOUR_CORNER;
    int32_t skipped = 0;
    ASSERT_TRUE(Mesh_SetApproach(quad, edited, &skipped));
    SurfaceRecord s = ReadSurface(quad);
    EXPECT_EQ(std::vector<int32_t>(s.meshCorner, s.meshCorner + 4), boundary);
    EXPECT_TRUE(Mesh_IsMappedApproach(&s));

    // A corner typed far away lands on the nearest boundary point.
    const int32_t far = Pt(11, 12, 5);
    // The typed point is about 5.5 from (10, 10, 0) and more than 12 from each other corner, so
    // the expected match is unambiguous. The other three corners are still zero.
    edited.meshCorner[0] = far;
    ASSERT_TRUE(Mesh_SetApproach(quad, edited, &skipped));
    s = ReadSurface(quad);
    double xyz[3];
    ASSERT_TRUE(Curve_ReadPoint(s.meshCorner[0], xyz));
    EXPECT_EQ(xyz[0], 10.0);
    EXPECT_EQ(xyz[1], 10.0);

    // Three corners wanted on a four-point surface with none given: skipped and counted.
    edited = SurfaceRecord{};
    edited.meshApproach = APPROACH_MAPPED_THREE_CORNER;
    EXPECT_FALSE(Mesh_SetApproach(quad, edited, &skipped));
    // The two successful calls above left the counter at 0, so this one skip makes it 1.
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(ReadSurface(quad).meshApproach, APPROACH_MAPPED_FOUR_CORNER) << "a skipped surface is not written";
    // Changes only the copy in memory. Its four corners are still filled in, which shows that the
    // approach code decides, not the presence of corners.
    s.meshApproach = APPROACH_LINK_TO_SURFACE;
    EXPECT_FALSE(Mesh_IsMappedApproach(&s));
}

TEST_F(MeshAttrTest, AttributesPresentAsksOnlyForAMix)
{
    const int32_t prop = Property(1, 1);
    const int32_t c1 = Line({0, 0, 0}, {1, 0, 0}), c2 = Line({1, 0, 0}, {2, 0, 0}), c3 = Line({2, 0, 0}, {3, 0, 0});
    CurveRecord c = ReadCurve(c1);
    c.meshProperty = prop;
    int32_t key = c1;
    ASSERT_TRUE(Db_Write(key, &c));
    // Starts at a value that is neither 0 nor 1, so the check below fails if the call leaves the
    // result unset.
    uint8_t result = 9;
    IdList_Add(DBT_ID_BITS, 5, c2);
    IdList_Add(DBT_ID_BITS, 5, c3);
    ASSERT_TRUE(Mesh_CheckAttributesPresent(DBT_ID_BITS, 5, 0, 0, DBT_CURVE, &result));
    EXPECT_EQ(result, 0) << "none has attributes: no question";
    IdList_Add(DBT_ID_BITS, 5, c1);
    // The answer is queued before the call because the question is asked and answered inside it.
    // The earlier call had no key waiting, as no question was expected.
    WinNull_InputKeystroke('N', 0);
    ASSERT_TRUE(Mesh_CheckAttributesPresent(DBT_ID_BITS, 5, 0, 0, DBT_CURVE, &result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(IdList_Count(DBT_ID_BITS, 5, 0, false), 3) << "No keeps every curve";
    WinNull_InputKeystroke('Y', 0);
    // Unlike the calls before, this one also names a range list, which is to be rebuilt from the
    // reduced bit list.
    ASSERT_TRUE(Mesh_CheckAttributesPresent(DBT_ID_BITS, 5, DBT_ID_RANGES, 5, DBT_CURVE, &result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(IdList_Next(DBT_ID_BITS, 5, -1), c1);
    EXPECT_EQ(IdList_Count(DBT_ID_BITS, 5, 0, false), 1) << "Yes drops the curves without attributes";
    EXPECT_TRUE(Db_NextId(0, DBT_ID_RANGES, DB_SEEK_AT_OR_AFTER, 5, 1, 1) <= ID_MAX) << "range list rebuilt";
}

TEST_F(MeshAttrTest, PropertyCounterMovesAndReleaseLabel)
{
    Property(1, 2);
    Property(2, 5);
    // Id 0 stands for no property, so only the new one is raised. Property 1 goes to 1, then 2,
    // and drops back to 1 when one use moves to property 2.
    Mesh_MovePropertyCount(0, 1);
    Mesh_MovePropertyCount(0, 1);
    Mesh_MovePropertyCount(1, 2);
    Mesh_MovePropertyCount(2, 2);  // unchanged: no move
    EXPECT_EQ(AttrCount(1), 1);
    EXPECT_EQ(AttrCount(2), 1);
    Mesh_MovePropertyCount(2, 0);  // None lowers the old property
    EXPECT_EQ(AttrCount(2), 0);

    CurveRecord c{};
    char label[64];
    Mesh_ReleaseLabel("Releases...", c, label, sizeof label);
    EXPECT_STREQ(label, "Releases...");
    // The arrays count from 0 and the label from 1, so entries 4 and 5 print as 56. An end without
    // releases prints as a dash, and a curve with none at either end keeps the plain label.
    c.releaseA[4] = c.releaseA[5] = 1;
    Mesh_ReleaseLabel("Releases...", c, label, sizeof label);
    EXPECT_STREQ(label, "Releases...(56/-)");
    c.releaseB[0] = 1;
    Mesh_ReleaseLabel("Releases...", c, label, sizeof label);
    EXPECT_STREQ(label, "Releases...(56/1)");
}

TEST_F(MeshAttrTest, MappedDivisionsFollowTheReversedFlags)
{
    // The expected biases are those of the first and third curves, which lie on opposite sides. In
    // a loop they run in opposite directions, so one needs the reciprocal, 1 / 2.0 = 0.5, to crowd
    // the mesh towards the same side; reversing both curves swaps the two values.
    struct Case {
        std::vector<uint8_t> reversed;
        double bias1, bias3;
    } cases[] = {{{0, 0, 0, 0}, 2.0, 0.5}, {{1, 0, 1, 0}, 0.5, 2.0}};
    for (const Case& k : cases) {
        const bool rev = k.reversed[0] != 0;  // the reversed curves run against the loop
        // The end points are swapped together with the flag, so both cases describe the same unit
        // square and differ only in curve direction.
        const int32_t a = rev ? Line({1, 0, 0}, {0, 0, 0}) : Line({0, 0, 0}, {1, 0, 0});
        const int32_t b = Line({1, 0, 0}, {1, 1, 0});
        const int32_t c = rev ? Line({0, 1, 0}, {1, 1, 0}) : Line({1, 1, 0}, {0, 1, 0});
        const int32_t d = Line({0, 1, 0}, {0, 0, 0});
        const int32_t surface = Surface(0, {a, b, c, d}, k.reversed);
        MeshSizeRequest r{};
        r.entityType = DBT_SURFACE;
        r.count = 4;
        r.bias = 2.0;
        // The second count belongs to the other pair of opposite sides, b and d.
        r.count2 = 3;
        r.bias2 = 1.0;
        ASSERT_TRUE(Mesh_SetMappedDivisions(surface, r));
        EXPECT_EQ(ReadCurve(a).meshDivisions, 4);
        EXPECT_FLOAT_EQ(ReadCurve(a).meshBias, k.bias1);
        EXPECT_EQ(ReadCurve(c).meshDivisions, 4);
        EXPECT_FLOAT_EQ(ReadCurve(c).meshBias, k.bias3);
        EXPECT_EQ(ReadCurve(b).meshDivisions, 3);
        EXPECT_EQ(ReadCurve(d).meshDivisions, 3);
    }
}

TEST_F(MeshAttrTest, SizeRequestByElementSizeAndMinimums)
{
    const int32_t line = Line({0, 0, 0}, {1, 0, 0});
    const int32_t arc =
        Curve(CURVE_ARC, {{0, 0, 0}, {1, 0, 0}, {0.70710678118654757, 0.70710678118654757, 0}, {0, 1, 0}});
    MeshSizeRequest r{};
    r.entityType = DBT_CURVE;
    r.elementSize = 0.3;
    r.bias = 2.0;
    r.minLines = 1;
    r.minClosed = 12;
    r.minOther = 2;
    r.spacing = CURVE_MESH_BY_LENGTH;
    ASSERT_TRUE(Mesh_ApplySizeRequest(line, r));
    // A length of 1 at size 0.3 gives 3.33, stored as 3 divisions. The spacing flag shares the
    // field with the count, so later checks mask it off.
    EXPECT_EQ(ReadCurve(line).meshDivisions, 3 | CURVE_MESH_BY_LENGTH);
    EXPECT_FLOAT_EQ(ReadCurve(line).meshBias, 2.0f);
    // The minimum for lines now exceeds the 3 divisions the size gives, so it wins.
    r.minLines = 5;
    ASSERT_TRUE(Mesh_ApplySizeRequest(line, r));
    EXPECT_EQ(ReadCurve(line).meshDivisions & CURVE_MESH_COUNT_MASK, 5);
    r.elementSize = 100.0;  // a quarter arc gets a quarter of the closed minimum
    // The arc is far shorter than 100, so only the minimum counts: 12 / 4 = 3, which is above the
    // minimum of 2 for other curves. The line minimum of 5 does not apply.
    ASSERT_TRUE(Mesh_ApplySizeRequest(arc, r));
    EXPECT_EQ(ReadCurve(arc).meshDivisions & CURVE_MESH_COUNT_MASK, 3);
}

TEST_F(MeshAttrTest, SurfaceMeshPointsLimitAndRemoval)
{
    const int32_t quad = Quad(0, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0});
    std::vector<int32_t> ids = {Pt(1, 1), Pt(2, 2)};
    // Handed over backwards to show that the record stores the points in ascending order, whatever
    // order they were given in.
    std::vector<int32_t> reversedOrder(ids.rbegin(), ids.rend());
    ASSERT_TRUE(Mesh_SetSurfaceMeshPoints(quad, reversedOrder.data(), 2));
    HardPointsRecord rec{};
    int32_t key = quad;
    ASSERT_TRUE(Db_Read(key, &rec));
    EXPECT_EQ(rec.point[0], ids[0]);
    EXPECT_EQ(rec.point[1], ids[1]);
    EXPECT_EQ(rec.point[2], 0);
    std::vector<int32_t> many(151, ids[0]);
    // Too many points must fail as a whole, without storing a shortened list.
    EXPECT_FALSE(Mesh_SetSurfaceMeshPoints(quad, many.data(), 151));
    key = quad;
    ASSERT_TRUE(Db_Read(key, &rec));
    EXPECT_EQ(rec.point[1], ids[1]) << "the old record stays";
    // A count of zero deletes the record instead of storing an empty one, so the null list is
    // acceptable here.
    ASSERT_TRUE(Mesh_SetSurfaceMeshPoints(quad, nullptr, 0));
    EXPECT_FALSE(Db_RecordExists(DBT_HARD_POINTS, SET_MAIN, quad));
}

}  // namespace

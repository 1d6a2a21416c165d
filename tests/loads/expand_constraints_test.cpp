// Constraints on a point, a curve and a surface spread onto the mesh, merged into the user's own
// nodal constraints, and restored byte for byte; failures that leave the set restorable.
#include <map>
#include <string>

#include "core/records/constraint_record.h"
#include "editing/update/update_database.h"
#include "loads/constraints/bc_geometry.h"
#include "loads/expansion/expand_constraints.h"
#include "tests/loads/expand_fixture.h"

namespace {

// Checks that constraints placed on geometry reach the nodes linked to it, join what the user had
// set there, and can be taken back. A test builds the mesh with Model, adds constraints through
// UserConstraint and OnGeometry, expands, and judges the result by DOF strings, marks and State
// snapshots. Both helpers store bare records and raise the counters of the entity they refer to
// themselves, because the snapshots and the recount cover those counters. Model has to run first,
// since it creates the nodes and fills the grid that N reads.
class ExpandConstraintsTest : public ExpandTest {
protected:
    void SetUp() override
    {
        ExpandTest::SetUp();
        ConstraintSetRecord s{};
        std::strcpy(s.title, "Supports");
        ASSERT_TRUE(Put(DBT_CONSTRAINT_SET, SET_MAIN, 1, &s));
        Db_Header()->activeId[DBT_CONSTRAINT_SET] = 1;
    }

public:
    // DOF flags from a string of the fixed ones, e.g. "TX RZ".
    static void Flags(const std::string& dofs, uint8_t out[6])
    {
        // The position in this list is the index into dof, so the list in Fixed must keep the same
        // order. "TX RZ" gives 1, 0, 0, 0, 0, 1, and an empty string gives six zeros.
        static const char* names[6] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};
        for (int k = 0; k < 6; ++k) out[k] = dofs.find(names[k]) != std::string::npos ? 1 : 0;
    }
    static void UserConstraint(int32_t node, const std::string& dofs)
    {
        NodalConstraintRecord c{};
        Flags(dofs, c.dof);
        // Color 120 and layer 1 differ from the 7 and 3 that OnGeometry stores, so a test can tell
        // which side a nodal record took its attributes from.
        c.color = 120;
        c.layer = 1;
        ASSERT_TRUE(Put(DBT_CONSTRAINT, 1, node, &c));
        Db_AdjustRefCounts(DBT_NODE, SET_MAIN, node, 0, 1, DBT_CONSTRAINT, 1);
    }
    static int32_t OnGeometry(int32_t type, int32_t entity, const std::string& dofs)
    {
        GeometryConstraintRecord g{};
        Flags(dofs, g.dof);
        g.color = 7;
        g.layer = 3;
        g.entity = entity;
        g.entityType = type;
        const int32_t id = Db_NextId(1, DBT_GEOM_CONSTRAINT, DB_SEEK_AT_OR_AFTER, 1, ID_MIN, 1);
        EXPECT_TRUE(Put(DBT_GEOM_CONSTRAINT, 1, id, &g));
        Db_AdjustRefCounts(type, SET_MAIN, entity, 0, 1, DBT_GEOM_CONSTRAINT, 1);
        return id;
    }
    // The record starts zeroed, and a failed read is noted without ending the test, so the
    // comparisons that follow still run.
    static NodalConstraintRecord Nodal(int32_t node)
    {
        NodalConstraintRecord c{};
        EXPECT_TRUE(Get(DBT_CONSTRAINT, 1, node, &c)) << "node " << node;
        return c;
    }
    static std::string Fixed(int32_t node)
    {
        static const char* names[6] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};
        const NodalConstraintRecord c = Nodal(node);
        std::string s;
        // Names come out in dof order whatever order the constraints were applied in, with a space
        // between them but none in front, so tests can compare whole strings.
        for (int k = 0; k < 6; ++k)
            if (c.dof[k]) s += (s.empty() ? "" : " ") + std::string(names[k]);
        return s;
    }
    // Every record of the constraint set, the nodes and the geometry (counters included) as bytes.
    static std::map<std::pair<int32_t, int32_t>, std::string> State()
    {
        std::map<std::pair<int32_t, int32_t>, std::string> out;
        auto add = [&](int32_t type, int32_t set) {
            for (int32_t id : LoadTest::Ids(type, set)) {
                std::string bytes(static_cast<size_t>(Db_RecordSize(type)), '\0');
                int32_t at = id;
                EXPECT_TRUE(Db_ReadBytes(type, at, bytes.data(), 0, set));
                // Type and set are packed into one key number, which stays unique while set
                // numbers are below 1000.
                out[{type * 1000 + set, id}] = bytes;
            }
        };
        for (int32_t type : {DBT_CONSTRAINT, DBT_GEOM_CONSTRAINT}) add(type, 1);
        for (int32_t type : {DBT_NODE, DBT_POINT, DBT_CURVE, DBT_SURFACE}) add(type, SET_MAIN);
        return out;
    }
    // The counters as kept are what Update Database counts from scratch.
    static void ExpectRecountAgrees()
    {
        // The snapshot has to precede the update, which puts its own counts into the model: a
        // counter that had drifted then shows up as a difference. If the update fails, ASSERT_TRUE
        // leaves this helper but not the calling test.
        const auto before = State();
        ASSERT_TRUE(Model_UpdateDatabase(false));
        EXPECT_EQ(before, State());
    }

    int32_t surface = 0, curve = 0, point = 0;
    // A 2 x 2 Quad4 mesh of [0,2] x [0,2] on a surface, its edge y = 0 as a curve and its corner
    // (0,0) as a point, each linked to the nodes on it.
    void Model()
    {
        surface = Quad(SURF_BILINEAR, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0});
        curve = Line({0, 0, 0}, {2, 0, 0});
        point = Pt(0, 0, 0);
        // This call fills grid, so it must come before the N calls below. The corner node ends up
        // linked to the point, the curve and the surface at once, which lets a test pile three
        // geometric constraints on one node.
        SurfaceMesh(surface, 2, 2, 2, 2, TOPO_QUAD4);
        Link(DBT_CURVE, curve, {N(0, 0), N(1, 0), N(2, 0)});
        Link(DBT_POINT, point, {N(0, 0)});
    }
    // Column and row are doubled to form the grid key: N(1, 2) reads key {2, 4}. In this mesh node
    // (i, j) lies at x = i, y = j. An index outside 0 to 2, or a call before Model, makes at()
    // throw.
    int32_t N(int32_t i, int32_t j) { return grid.at({2 * i, 2 * j}); }
};

TEST_F(ExpandConstraintsTest, MergesIntoUserConstraintsAndRestoresExactly)
{
    Model();
    UserConstraint(N(0, 0), "TX");
    UserConstraint(N(1, 0), "");  // a user record fixing nothing must survive the restore
    UserConstraint(N(2, 2), "RZ");
    OnGeometry(DBT_POINT, point, "RX");
    OnGeometry(DBT_CURVE, curve, "TY");
    OnGeometry(DBT_SURFACE, surface, "TZ");
    const auto before = State();

    ASSERT_TRUE(Expand_GeometricConstraints(1, -1, false, true));
    // The surface reaches all nine nodes: three records are the user's, merged in place, and six
    // are new.
    EXPECT_EQ(LoadTest::Ids(DBT_CONSTRAINT, 1).size(), 9u);
    // Merged DOFs are the OR of the user's and the geometry's.
    EXPECT_EQ(Fixed(N(0, 0)), "TX TY TZ RX");
    EXPECT_EQ(Fixed(N(1, 0)), "TY TZ");
    EXPECT_EQ(Fixed(N(2, 0)), "TY TZ");
    EXPECT_EQ(Fixed(N(2, 2)), "TZ RZ");
    EXPECT_EQ(Fixed(N(1, 1)), "TZ");
    // The low mark bits remember which DOFs the user had fixed, with DOF k in bit k + 1: TX (k =
    // 0) is 0x02 and RZ (k = 5) is 0x40. The restore needs them because the merged dof array no
    // longer tells the user's flags from the geometry's.
    EXPECT_EQ(Nodal(N(0, 0)).expansionMark, BC_MARK_CREATED | BC_MARK_MERGED | 0x02);
    // With no user DOF to remember, the merged mark alone separates this record from one the
    // expansion created, and so keeps it from being deleted.
    EXPECT_EQ(Nodal(N(1, 0)).expansionMark, BC_MARK_CREATED | BC_MARK_MERGED);
    EXPECT_EQ(Nodal(N(2, 2)).expansionMark, BC_MARK_CREATED | BC_MARK_MERGED | 0x40);
    // A created record takes the first constraint on geometry that reached it: the curve's.
    const NodalConstraintRecord created = Nodal(N(2, 0));
    EXPECT_EQ(created.expansionMark, BC_MARK_CREATED);
    EXPECT_EQ(created.color, 7);
    EXPECT_EQ(created.layer, 3);
    for (int32_t id : LoadTest::Ids(DBT_GEOM_CONSTRAINT, 1)) {
        GeometryConstraintRecord g{};
        ASSERT_TRUE(Get(DBT_GEOM_CONSTRAINT, 1, id, &g));
        EXPECT_EQ(g.expanded, 1);
    }
    ExpectRecountAgrees();

    // A second expansion without a restore changes nothing.
    const auto once = State();
    ASSERT_TRUE(Expand_GeometricConstraints(1, -1, false, true));
    EXPECT_EQ(once, State());

    EXPECT_TRUE(Expand_RestoreConstraints(1));
    EXPECT_EQ(before, State());
    ExpectRecountAgrees();
}

TEST_F(ExpandConstraintsTest, PermanentModeLeavesPlainNodalConstraints)
{
    Model();
    UserConstraint(N(0, 0), "TX");
    const int32_t id = OnGeometry(DBT_CURVE, curve, "TY TZ");
    // Passing an ID expands that one constraint, where -1 in the other tests takes the whole set.
    ASSERT_TRUE(Expand_GeometricConstraints(1, id, true, false));
    EXPECT_TRUE(LoadTest::Ids(DBT_GEOM_CONSTRAINT, 1).empty());
    EXPECT_EQ(Fixed(N(0, 0)), "TX TY TZ");
    // A zero mark makes these ordinary nodal constraints, so the restore further down finds
    // nothing to remove.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Nodal(N(i, 0)).expansionMark, 0);
    ExpectRecountAgrees();
    const auto after = State();
    EXPECT_TRUE(Expand_RestoreConstraints(1));  // nothing left to undo
    EXPECT_EQ(after, State());
}

TEST_F(ExpandConstraintsTest, ExpandCommandOnSelectedCurvesThenCompress)
{
    Model();
    OnGeometry(DBT_CURVE, curve, "TY");
    OnGeometry(DBT_SURFACE, surface, "TZ");
    const auto before = State();
    ASSERT_TRUE(Bc_ExpandGeometric(1, true, false, DBT_CURVE, {curve}));
    // The surface constraint was not selected, so the six nodes off the curve get no record and
    // N(1, 0) shows TY without TZ.
    EXPECT_EQ(LoadTest::Ids(DBT_CONSTRAINT, 1), (std::vector<int32_t>{N(0, 0), N(1, 0), N(2, 0)}));
    EXPECT_EQ(Fixed(N(1, 0)), "TY");
    ASSERT_TRUE(Bc_ExpandGeometric(1, false, false, 0, {}));
    EXPECT_EQ(before, State());
}

TEST_F(ExpandConstraintsTest, GeometryWithoutNodesIsReportedAndTheOthersStillExpand)
{
    Model();
    const int32_t bare = Quad(SURF_BILINEAR, {5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0});
    OnGeometry(DBT_SURFACE, bare, "TX");
    const int32_t missing = OnGeometry(DBT_CURVE, curve, "TY");
    OnGeometry(DBT_SURFACE, surface, "TZ");
    // The curve goes away behind the constraint's back: its constraint is reported and removed.
    GeometryConstraintRecord g{};
    ASSERT_TRUE(Get(DBT_GEOM_CONSTRAINT, 1, missing, &g));
    g.entity = 9999;
    ASSERT_TRUE(Put(DBT_GEOM_CONSTRAINT, 1, missing, &g));
    // The record no longer refers to the curve, so the count that OnGeometry added is taken back;
    // otherwise the final recount would disagree.
    Db_AdjustRefCounts(DBT_CURVE, SET_MAIN, curve, 0, 1, DBT_GEOM_CONSTRAINT, -1);

    const int32_t first = Msg_LineCount() + 1;
    // The result is false as soon as some constraint could not be expanded, even though the
    // surface's own went through.
    EXPECT_FALSE(Expand_GeometricConstraints(1, -1, false, true));
    const std::string lines = LinesSince(first);
    EXPECT_NE(lines.find("Unable to Expand Constraints on Surface " + std::to_string(bare) +
                         ". No Nodes Attached to Geoemtry"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("Curve 9999 does not exist. Geometric Load on Curve 9999 will be deleted."), std::string::npos)
        << lines;
    EXPECT_FALSE(Db_RecordExists(DBT_GEOM_CONSTRAINT, 1, missing));
    EXPECT_EQ(LoadTest::Ids(DBT_CONSTRAINT, 1).size(), 9u);  // the surface after them was expanded
    EXPECT_EQ(Fixed(N(1, 1)), "TZ");
    Expand_RestoreConstraints(1);
    EXPECT_TRUE(LoadTest::Ids(DBT_CONSTRAINT, 1).empty());
    ExpectRecountAgrees();
}

TEST_F(ExpandConstraintsTest, FailedWriteEndsTheWalkAndTheRestoreUndoesIt)
{
    Model();
    UserConstraint(N(1, 1), "RY");
    OnGeometry(DBT_SURFACE, surface, "TX TY TZ");
    const auto before = State();
    for (int32_t writes : {0, 3, 7}) {
        // The lambda must capture nothing to convert to a plain function pointer, so the budget is
        // static. Its value is set by a separate assignment because a static is initialized once,
        // not on each pass.
        static int32_t left;
        left = writes;
        LoadsHooks h{};
        h.writeRecord = [](int32_t type, int32_t set, int32_t id, const void* rec) {
            // With a budget of 3, three writes pass and the fourth finds 0 and fails; later ones
            // keep failing as the count goes negative. A budget of 0 refuses the very first write.
            if (left-- <= 0) return false;
            return Db_WriteBytes(type, id, const_cast<void*>(rec), 0, set);
        };
        Loads_SetHooks(&h);
        const int32_t first = Msg_LineCount() + 1;
        EXPECT_FALSE(Expand_GeometricConstraints(1, -1, false, true)) << writes;
        EXPECT_NE(LinesSince(first).find("Unable to Expand Constraints on Surface " + std::to_string(surface) + "."),
                  std::string::npos);
        // The hook goes before the restore, because its budget is spent and it would refuse
        // further writes.
        Loads_SetHooks(nullptr);
        EXPECT_TRUE(Expand_RestoreConstraints(1));
        EXPECT_EQ(before, State()) << writes;
    }
}

}  // namespace

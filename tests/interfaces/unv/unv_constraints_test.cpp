// The universal file's constraint sets: nodal constraints with the nodes' permanent constraints
// and equations written and read back into an empty model, the model unchanged by the write;
// constraint datasets with prescribed values, too many terms or cut short; and load sets with
// their nodal temperatures, forces, moments and enforced displacements.
#include <string>

#include "interfaces/iface_id_runs.h"
#include "core/lists/entity_store.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "tests/interfaces/unv/unv_fixture.h"

namespace {

void CsNode(int32_t id, bool permanentTz = false)
{
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    n.x = id;
    if (permanentTz) n.permConstraint[2] = 1;
    ASSERT_TRUE(Db_Write(id, &n));
}

void CsSet(int32_t id, const char* title)
{
    ConstraintSetRecord s;
    Ent_InitRecord(DBT_CONSTRAINT_SET, &s);
    std::snprintf(s.title, sizeof s.title, "%s", title);
    ASSERT_TRUE(Db_Write(id, &s));
}

void CsFix(int32_t set, int32_t node, const char* dofs)
{
    NodalConstraintRecord n;
    Ent_InitRecord(DBT_CONSTRAINT, &n);
    for (int32_t k = 0; k < 6; ++k) n.dof[k] = dofs[k] == '1' ? 1 : 0;
    ASSERT_TRUE(Db_Write(node, &n, set));
}

std::string CsDofs(int32_t set, int32_t node)
{
    NodalConstraintRecord n{};
    if (!Db_Read(node, &n, set)) return "none";
    std::string s;
    for (uint8_t d : n.dof) s += d != 0 ? '1' : '0';
    return s;
}

}  // namespace

TEST_F(UnvTest, ConstraintSetsAndEquationsComeBack)
{
    for (int32_t i = 1; i <= 4; ++i) CsNode(i, i == 4);
    CsSet(1, "Feet");
    CsSet(3, "");
    CsFix(1, 1, "111111");
    CsFix(1, 2, "110000");
    ConstraintEquationRecord e;
    Ent_InitRecord(DBT_CONSTRAINT_EQ, &e);
    e.node[0] = 2, e.dof[0] = 1, e.coefficient[0] = 1.0;
    e.node[1] = 3, e.dof[1] = 5, e.coefficient[1] = -0.5;
    ASSERT_TRUE(Db_Write(4, &e, 3));
    const int32_t before = Db_CountRecords(DBT_CONSTRAINT, 1);
    const std::string text = WriteModel("constraints.unv");
    EXPECT_EQ(Db_CountRecords(DBT_CONSTRAINT, 1), before) << "the write leaves the set as it was";
    EXPECT_EQ(Db_CountRecords(DBT_CONSTRAINT, 3), 0);
    for (int32_t type : {int32_t(DBT_CONSTRAINT_SET), int32_t(DBT_CONSTRAINT), int32_t(DBT_CONSTRAINT_EQ)})
        Db_DeleteAllSets(type);
    ClearModel();
    ASSERT_TRUE(Unv_ReadFile(File("constraints.unv").c_str()));
    ConstraintSetRecord s{};
    ASSERT_TRUE(Db_Read(1, &s));
    EXPECT_STREQ(s.title, "Feet (1)");
    ASSERT_TRUE(Db_Read(3, &s));
    EXPECT_STREQ(s.title, "Constraint Set 3");
    EXPECT_EQ(CsDofs(1, 1), "111111");
    EXPECT_EQ(CsDofs(1, 2), "110000");
    EXPECT_EQ(CsDofs(1, 3), "none");
    // The permanent constraint of node 4 goes into every set.
    EXPECT_EQ(CsDofs(1, 4), "001000");
    EXPECT_EQ(CsDofs(3, 4), "001000");
    ConstraintEquationRecord back{};
    ASSERT_TRUE(Db_Read(1, &back, 3)) << "equations are numbered from 1";
    EXPECT_EQ(back.node[0], 2);
    EXPECT_EQ(back.dof[0], 1);
    EXPECT_EQ(back.coefficient[0], 1.0);
    EXPECT_EQ(back.node[1], 3);
    EXPECT_EQ(back.dof[1], 5);
    EXPECT_EQ(back.coefficient[1], -0.5);
    EXPECT_EQ(back.node[2], 0);
}

TEST_F(UnvTest, ConstraintDatasetsWithWhatTheModelCannotHold)
{
    auto record = [](int32_t node, const char* value) {
        char line[512];
        std::snprintf(line, sizeof line,
                      "%10d%10d 1 1 1 0 0 0 0 7 0\n%25s%25s%25s\n%25s%25s%25s\n%10d%10d%10d%10d%10d%10d\n", node, 0,
                      value, "0.0", "0.0", "0.0", "0.0", "0.0", 0, 0, 0, 0, 0, 0);
        return std::string(line);
    };
    std::string terms71;
    for (int32_t i = 1; i <= 71; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%10d%2d%13s%13s\n", i, 1, "1.0", "0.0");
        terms71 += line;
    }
    char head71[96], head1[96];
    std::snprintf(head71, sizeof head71, "%10d%10d%10d%10d%13s%13s%10d\n", 9, 71, 2, 0, "0.0", "0.0", 0);
    std::snprintf(head1, sizeof head1, "%10d%10d%10d%10d%13s%13s%10d\n", 10, 1, 2, 0, "5.0", "0.0", 0);
    const std::string text =
        Dataset(791, "         2         1\nPinned\n" + record(1, "0.0") + record(2, "0.25")) +
        Dataset(754, "         2         2\nPinned\n" + std::string(head71) + terms71 + head1 + terms71.substr(0, 36)) +
        Dataset(791, "         5         1\nShort\n" + record(1, "0.0").substr(0, 60));
    ASSERT_TRUE(ReadText(text));
    EXPECT_EQ(CsDofs(2, 1), "111000");
    EXPECT_EQ(CsDofs(2, 2), "111000") << "the prescribed value is dropped, the switches kept";
    EXPECT_TRUE(Printed("Nonzero Displacement Constraints set to Zero on Node 2."));
    EXPECT_TRUE(Printed("Constraint Equation 9 has too many terms."));
    EXPECT_TRUE(Printed("Constraint Equation 10 has nonzero Constant term which was set to zero."));
    EXPECT_EQ(Db_CountRecords(DBT_CONSTRAINT_EQ, 2), 1) << "the 71-term equation is skipped whole";
    ConstraintEquationRecord e{};
    ASSERT_TRUE(Db_Read(1, &e, 2));
    EXPECT_EQ(e.node[0], 1) << "the equation after it is read from its own lines";
    EXPECT_EQ(CsDofs(5, 1), "none") << "a record cut short";
}

TEST_F(UnvTest, LoadSetsWithTemperaturesForcesAndEnforcedDisplacements)
{
    for (int32_t i = 1; i <= 3; ++i) CsNode(i);
    LoadSetRecord s;
    Ent_InitRecord(DBT_LOAD_SET, &s);
    std::snprintf(s.title, sizeof s.title, "Heat");
    s.defaultTemperature = 21.5;
    s.thermalBodyLoad = 1;
    ASSERT_TRUE(Db_Write(4, &s));
    auto load = [](int32_t id, int32_t kind, int32_t node, double x, double y, double z) {
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        l.kind = kind, l.entity = node;
        l.dir[0] = l.dir[1] = l.dir[2] = 1;
        l.value[0] = x, l.value[1] = y, l.value[2] = z;
        ASSERT_TRUE(Db_Write(id, &l, 4));
    };
    load(5, LOAD_FORCE, 1, 1.5, 0.0, -2.0);
    load(6, LOAD_FORCE, 2, 0.0, 0.0, 0.0);  // no component applied: no load comes back
    load(7, LOAD_MOMENT, 1, 0.0, 3.0, 0.0);
    load(8, LOAD_DISPLACEMENT, 3, 0.0, 0.0, -0.01);
    NodalTemperatureRecord t;
    Ent_InitRecord(DBT_NODAL_TEMP, &t);
    t.temperature = 40.0;
    ASSERT_TRUE(Db_Write(2, &t, 4));
    t.temperature = -5.5;
    ASSERT_TRUE(Db_Write(3, &t, 4));
    WriteModel("loads.unv");
    for (int32_t type : {int32_t(DBT_LOAD_SET), int32_t(DBT_LOAD), int32_t(DBT_NODAL_TEMP), int32_t(DBT_CONSTRAINT_SET),
                         int32_t(DBT_CONSTRAINT)})
        Db_DeleteAllSets(type);
    ClearModel();
    Unv_ReadFile(File("loads.unv").c_str());
    ASSERT_TRUE(Db_Read(4, &s));
    EXPECT_STREQ(s.title, "Heat (4)");
    EXPECT_EQ(s.defaultTemperature, 21.5) << "the reference temperature";
    EXPECT_EQ(s.thermalBodyLoad, 1);
    // Forces and the moment get IDs from 1; the zero force is gone.
    LoadRecord l{};
    ASSERT_TRUE(Db_Read(1, &l, 4));
    EXPECT_EQ(l.kind, LOAD_FORCE);
    EXPECT_EQ(l.entity, 1);
    EXPECT_EQ(l.value[0], 1.5);
    EXPECT_EQ(l.value[2], -2.0);
    EXPECT_EQ(l.dir[1], 0) << "a component of exactly 0 is not applied";
    ASSERT_TRUE(Db_Read(2, &l, 4));
    EXPECT_EQ(l.kind, LOAD_MOMENT);
    EXPECT_EQ(l.value[1], 3.0);
    EXPECT_EQ(Db_CountRecords(DBT_LOAD, 4), 3);
    // The nodal temperatures: three lines a node as written, read back whole.
    ASSERT_TRUE(Db_Read(2, &t, 4));
    EXPECT_EQ(t.temperature, 40.0);
    ASSERT_TRUE(Db_Read(3, &t, 4));
    EXPECT_EQ(t.temperature, -5.5);
    // The enforced displacement, written under the load set's number after the set's own datasets,
    // comes back as the set's enforced displacement, on the components its switches give; no
    // constraint set is made for it.
    ASSERT_TRUE(Db_Read(3, &l, 4));
    EXPECT_EQ(l.kind, LOAD_DISPLACEMENT);
    EXPECT_EQ(l.entity, 3);
    EXPECT_EQ(l.value[2], -0.01);
    EXPECT_EQ(l.dir[0] + l.dir[1] + l.dir[2], 3) << "the switches as stored";
    EXPECT_EQ(CsDofs(4, 3), "none");
    EXPECT_FALSE(Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, 4));
    EXPECT_FALSE(Printed("Nonzero Displacement Constraints set to Zero on Node 3."));
    // Two-line nodal temperatures, as other writers give them, read too.
    Db_DeleteAllSets(DBT_NODAL_TEMP);
    char body[512];
    std::snprintf(body, sizeof body, "%10d%10d%10d\nTwo lines\n%10d%10d%10d\n%25s%25s\n%10d%10d%10d\n%25s%25s\n", 4, 3,
                  0, 1, 0, 0, "0.0", "12.5", 2, 0, 0, "0.0", "7.25");
    ASSERT_TRUE(ReadText(Dataset(792, body)));
    ASSERT_TRUE(Db_Read(1, &t, 4));
    EXPECT_EQ(t.temperature, 12.5);
    ASSERT_TRUE(Db_Read(2, &t, 4));
    EXPECT_EQ(t.temperature, 7.25);
}

// The runs of IDs a reading has met (the universal reader keeps its node and element labels so):
// an ID met twice is found, and a reading started afresh (the runs assigned anew, as each read
// does) knows nothing of the last one.
TEST(IdRuns, IdsMetTwiceAreFoundAndAFreshReadingStartsEmpty)
{
    IfaceIdRuns runs;
    for (int32_t id : {1, 2, 3, 7, 5, 6, 4}) EXPECT_FALSE(Iface_IdMetBefore(&runs, id)) << id;
    EXPECT_EQ(runs.runs.size(), 1u);  // 1 to 7, joined as the gaps filled
    for (int32_t id : {1, 4, 7}) EXPECT_TRUE(Iface_IdMetBefore(&runs, id)) << id;
    EXPECT_FALSE(Iface_IdMetBefore(&runs, 8));
    // Each read starts with the runs assigned anew: the kept place of the last run must not
    // point into the object it was assigned from.
    runs = IfaceIdRuns{};
    EXPECT_FALSE(Iface_IdMetBefore(&runs, 9));
    EXPECT_FALSE(Iface_IdMetBefore(&runs, 10));
    EXPECT_TRUE(Iface_IdMetBefore(&runs, 9));
    IfaceIdRuns copy = runs;
    EXPECT_FALSE(Iface_IdMetBefore(&copy, 11));
    EXPECT_TRUE(Iface_IdMetBefore(&copy, 10));
    EXPECT_FALSE(Iface_IdMetBefore(&runs, 11));  // the copy's IDs are its own
}

// The design optimization setup: Cancel puts back every record as it was, OK writes the goal,
// variables are checked against the type of their property, and design variables are named for
// results by their labels.
#include <cstring>
#include <string>
#include <vector>

#include "core/records/design_opt_record.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "entities/properties/opt_setup.h"
#include "entities/properties/cmd/opt_setup_dlg.h"
#include "tests/input/input_fixture.h"

namespace {

// Drives the setup dialog with keys queued before the command starts, and tests its helper
// functions directly on hand-built records. SetUp stores four properties of different types,
// because whether an item fits depends on the type of its property. Variable and Constraint build
// the two kinds of item, and All lists what a set holds, so that a test can compare the set before
// and after a command.
class OptSetupTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // The tests refer to these by number: 1 is a rod, 2 a shear panel, 3 a bar and 4 a
        // parabolic plate. Changing a type here changes which variables and constraints fit.
        for (const auto& [id, type] : std::vector<std::pair<int32_t, int32_t>>{
                 {1, ELEM_ROD}, {2, ELEM_SHEAR}, {3, ELEM_BAR}, {4, ELEM_PLATE_PARABOLIC}}) {
            PropertyRecord p{};
            p.propType = type;
            ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, id, &p));
        }
    }
    static DesignOptRecord Variable(int32_t attribute, int32_t property)
    {
        DesignOptRecord r{};
        r.kind = OPT_KIND_VARIABLE;
        r.attribute = attribute;
        r.varEntityType = DBT_PROPERTY;
        r.varProperty = property;
        r.varMin = 0.5;
        r.varMax = 2.5;
        r.varChange = 0.2;
        return r;
    }
    static DesignOptRecord Constraint(int32_t response, int32_t entity)
    {
        DesignOptRecord r{};
        r.kind = OPT_KIND_CONSTRAINT;
        r.response = response;
        // The response number decides what the entity ID means: up to 6 it is a node, above that a
        // property. So Constraint(14, 3) is about property 3, while Constraint(2, 12345) is about
        // node 12345.
        r.conEntityType = response <= 6 ? DBT_NODE : DBT_PROPERTY;
        r.conEntity = entity;
        r.conMin = -1.0;
        r.conMax = 1.0;
        return r;
    }
    // Every type-45 record of a set, by ID.
    static std::vector<std::pair<int32_t, DesignOptRecord>> All(int32_t set)
    {
        std::vector<std::pair<int32_t, DesignOptRecord>> out;
        // Starts at the first ID at or after ID_MIN and then steps on from the ID last found, so
        // gaps in the numbering do no harm and an empty set gives an empty list.
        int32_t id = Db_NextId(0, DBT_DESIGN_OPT, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1);
        while (!Id_IsNone(id)) {
            DesignOptRecord r{};
            int32_t at = id;
            Db_Read(at, &r, set);
            out.emplace_back(id, r);
            id = Db_NextId(0, DBT_DESIGN_OPT, DB_SEEK_NEXT, set, id, 1);
        }
        return out;
    }
};

TEST_F(OptSetupTest, CancelRestoresEveryRecord)
{
    DesignOptRecord goal{};
    goal.kind = OPT_KIND_GOAL;
    goal.objective = 1;
    goal.maxCycles = 9;
    const DesignOptRecord v1 = Variable(1, 1), v2 = Variable(4, 3), c1 = Constraint(14, 3);
    // The IDs 1, 3, 4 and 7 leave gaps on purpose: a restore that numbered the records afresh
    // would give 1 to 4 and fail the ID comparison below.
    ASSERT_TRUE(Put(DBT_DESIGN_OPT, SET_MAIN, 1, &goal));
    ASSERT_TRUE(Put(DBT_DESIGN_OPT, SET_MAIN, 3, &v1));
    ASSERT_TRUE(Put(DBT_DESIGN_OPT, SET_MAIN, 4, &v2));
    ASSERT_TRUE(Put(DBT_DESIGN_OPT, SET_MAIN, 7, &c1));
    const auto before = All(SET_MAIN);

    // Variables: one more added, then all reset; constraints reset; then Cancel.
    Press('V', WINKEY_ALT);
    // The keys wait in order for the command that starts further down. Alt+Y leads to the property
    // ID and Alt+X to the upper limit; the next test reads both back from the stored variable.
    Press('Y', WINKEY_ALT);
    Type("1");
    Press('X', WINKEY_ALT);
    Type("2");
    Press('I', WINKEY_ALT);
    Type("1");
    Press('C', WINKEY_ALT);
    Type("0.5");
    Press('A', WINKEY_ALT);
    Press('R', WINKEY_ALT);
    Press('L', WINKEY_ALT);
    Press('R', WINKEY_ALT);
    Press(VK_ESCAPE);
    // False means cancelled. By then the queued keys have added a variable and reset both lists,
    // so the records must be put back, not merely left alone.
    EXPECT_FALSE(Opt_SetupCmd(0));
    const auto after = All(SET_MAIN);
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(after[k].first, before[k].first);
        // The comparison covers the whole record, so a field that a restore dropped would show up
        // even if no test names it.
        EXPECT_EQ(std::memcmp(&after[k].second, &before[k].second, sizeof(DesignOptRecord)), 0) << before[k].first;
    }
    EXPECT_TRUE(All(OPT_BACKUP_SET).empty()) << "the backup set is cleared";
}

TEST_F(OptSetupTest, AddThenOkWritesTheVariableAndTheGoal)
{
    // OK on the Vary page without items stays open (11091); an added variable lets it close.
    Press('V', WINKEY_ALT);
    Press(VK_RETURN);
    Press(VK_RETURN);  // the message box
    Press('Y', WINKEY_ALT);
    Type("1");
    Press('X', WINKEY_ALT);
    Type("2");
    Press('A', WINKEY_ALT);
    Press(VK_RETURN);
    EXPECT_TRUE(Opt_SetupCmd(0));
    // The list runs by rising ID, so the variable stands before the goal. Property 1 and the limit
    // 2.0 were typed; attribute 1, objective 1 and 5 cycles are what the dialog supplies when they
    // are left alone.
    const auto all = All(SET_MAIN);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].second.kind, OPT_KIND_VARIABLE);
    EXPECT_EQ(all[0].second.varProperty, 1);
    EXPECT_EQ(all[0].second.varMax, 2.0);
    EXPECT_EQ(all[0].second.attribute, 1);
    EXPECT_EQ(all[1].second.kind, OPT_KIND_GOAL);
    EXPECT_EQ(all[1].second.objective, 1);
    EXPECT_EQ(all[1].second.maxCycles, 5);
}

TEST_F(OptSetupTest, ItemsAreCheckedAgainstTheirPropertyType)
{
    const struct {
        DesignOptRecord record;
        bool fits;
    } cases[] = {
        {Variable(7, 2), false},                                // plate thickness on a shear panel
        {Variable(7, 4), true},                                 // on a parabolic plate
        {Variable(1, 1), true},       {Variable(3, 1), false},  // bar area on a rod
        {Variable(1, 99), false},                               // no such property
        {Constraint(12, 3), true},    {Constraint(8, 3), false},
        {Constraint(2, 12345), true},  // node constraints are not checked here
    };
    for (const auto& c : cases) {
        // A refusal must also leave its reason as the last message line. The attribute and
        // response are printed on failure because the cases have no names.
        EXPECT_EQ(Opt_CheckItem(&c.record), c.fits) << c.record.attribute << " " << c.record.response;
        if (!c.fits) EXPECT_NE(LastLine().find("is not of the correct type"), std::string::npos);
    }
}

TEST_F(OptSetupTest, DesignVariableNamesAndListLines)
{
    // Record 7 is a variable and record 12 a constraint. The label " V7 " finds the variable
    // despite its blanks, while V12 leads to a record of the wrong kind and gets the plain name.
    // The plain name also serves for 0, for a label without digits and for one with text after the
    // number.
    const DesignOptRecord v = Variable(4, 3), c = Constraint(14, 3);
    ASSERT_TRUE(Put(DBT_DESIGN_OPT, SET_MAIN, 7, &v));
    ASSERT_TRUE(Put(DBT_DESIGN_OPT, SET_MAIN, 12, &c));
    const struct {
        const char* label;
        const char* name;
    } cases[] = {{" V7 ", "Prop 3: Bar I1"},
                 {"V12", "Design Variable V12"},
                 {"V0", "Design Variable V0"},
                 {"Vx", "Design Variable Vx"},
                 {"V7x", "Design Variable V7x"}};
    for (const auto& k : cases) {
        char out[80];
        Prop_DesignVariableName(k.label, out, sizeof out);
        EXPECT_STREQ(out, k.name) << k.label;
    }
    char line[160];
    Opt_ListLine(&c, line, sizeof line);
    EXPECT_NE(std::string(line).find("<Axial Strain<"), std::string::npos) << line;
    // A search backwards from position 0 can match only at the start, so the line has to begin
    // with the property.
    EXPECT_EQ(std::string(line).rfind("Property 3", 0), 0u) << line;
}

}  // namespace

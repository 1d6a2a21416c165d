// The deck reader and keywords that take their values from the results of another analysis: each
// form is passed over with its data lines, its file never opened as an include, and named once
// with its count; an INPUT= file name ends where the next parameter begins, whatever that
// parameter's name holds.
#include <string>

#include "core/records/constraint_record.h"
#include "core/records/load_set_record.h"

#include "tests/interfaces/abaqus_read/abq_read_fixture.h"

namespace {

const char* const kLine = "*NODE, NSET=ALL\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 2., 0., 0.\n";

class AbqResultKeywordsTest : public AbqReadTest {
protected:
    // Every case reads into a model of its own.
    void Fresh()
    {
        CloseScratchModel();
        Txt_ResetReader();
        Abq_ReadModelReset();
        OpenScratchModel("abqres", 4000);
    }
    // The records of a type held in the sets of the set type (constraints in constraint sets ...).
    static int32_t InSets(int32_t type, int32_t setType)
    {
        int32_t n = 0;
        for (int32_t set : Db_Ids(setType)) n += Count(type, set);
        return n;
    }
    static int32_t ConstraintSetTitled(const std::string& title)
    {
        for (int32_t id : Db_Ids(DBT_CONSTRAINT_SET)) {
            ConstraintSetRecord r;
            if (Get(DBT_CONSTRAINT_SET, SET_MAIN, id, &r) && title == r.title) return id;
        }
        return 0;
    }
};

TEST_F(AbqResultKeywordsTest, KeywordsThatTakeResultsAreSkippedByName)
{
    // A form of the model data stands before the elements, a form of a step in a step after them.
    const struct {
        const char* model;
        const char* step;
        const char* message;
    } cases[] = {
        {"*SUBMODEL, TYPE=NODE, INPUT=twobeam.frd, GLOBAL ELSET=Ed1\n1, 3\n", "",
         "Skipping 1 *SUBMODEL Keyword(s): Results of Another Analysis Are Not Read."},
        {"*SUBMODEL,TYPE=NODE,INPUT=twobeam.frd,GLOBAL ELSET=Ed1\n1, 3\n*SUBMODEL, TYPE=SURFACE, INPUT=g.frd\n2\n", "",
         "Skipping 2 *SUBMODEL Keyword(s)"},
        {"", "*STEP\n*STATIC\n*BOUNDARY, SUBMODEL, STEP=1\n1, 1, 3\n3, 1, 3\n*END STEP\n",
         "Skipping 1 *BOUNDARY, SUBMODEL Keyword(s)"},
        {"", "*STEP\n*STATIC\n*TEMPERATURE, FILE=heat.frd, BSTEP=1\n*END STEP\n",
         "Skipping 1 *TEMPERATURE, FILE Keyword(s)"},
        {"*INITIAL CONDITIONS, TYPE=STRESS, FILE=earlier, STEP=1\n", "",
         "Skipping 1 *INITIAL CONDITIONS, FILE Keyword(s)"},
        {"*RESTART, READ, STEP=1\n", "", "Skipping 1 *RESTART, READ Keyword(s)"},
    };
    for (const auto& c : cases) {
        Fresh();
        ReadDeck(std::string(kLine) + c.model + "*ELEMENT, TYPE=T3D2, ELSET=E\n1, 1, 2\n2, 2, 3\n" + c.step);
        EXPECT_EQ(CountPrinted(c.message), 1) << c.model << c.step << AllLines();
        EXPECT_FALSE(Printed("Unable to Include File")) << c.model << c.step << AllLines();
        // The skipped lines made nothing, and what follows them is read.
        EXPECT_EQ(Count(DBT_NODE), 3) << c.model << c.step;
        EXPECT_EQ(Count(DBT_ELEMENT), 2) << c.model << c.step << AllLines();
        EXPECT_EQ(InSets(DBT_CONSTRAINT, DBT_CONSTRAINT_SET), 0) << c.model << c.step;
        EXPECT_EQ(InSets(DBT_NODAL_TEMP, DBT_LOAD_SET), 0) << c.model << c.step;
    }
}

TEST_F(AbqResultKeywordsTest, ABoundaryOnTheSubmodelsEdgeLeavesTheStepsOwnBoundary)
{
    ReadDeck(std::string(kLine) +
             "*STEP\n*STATIC\n*BOUNDARY, SUBMODEL, STEP=1\n1, 1, 3\n*BOUNDARY\n2, 2, 3\n*END STEP\n");
    const int32_t set = ConstraintSetTitled("Step 1 Constraint Set");
    ASSERT_GT(set, 0) << AllLines();
    EXPECT_EQ(Count(DBT_CONSTRAINT, set), 1);
    EXPECT_TRUE(Db_RecordExists(DBT_CONSTRAINT, set, 2));
    EXPECT_FALSE(Db_RecordExists(DBT_CONSTRAINT, set, 1));
}

TEST_F(AbqResultKeywordsTest, IncludeNamesEndBeforeTheNextParameter)
{
    const char* const lines[] = {
        "*NODE,INPUT=more.inp,GLOBAL ELSET=E1\n",
        "*node, input = more.inp , global elset=E1\n",
        "*NODE, INPUT=\"more.inp\",GLOBAL ELSET=E1\n",
        "*NODE, NSET=INPUTS, INPUT=more.inp\n",
    };
    for (const char* line : lines) {
        Fresh();
        Write("more.inp", "4, 3., 0., 0.\n5, 4., 0., 0.\n");
        ReadDeck(std::string(kLine) + line);
        EXPECT_EQ(Count(DBT_NODE), 5) << line << AllLines();
        EXPECT_FALSE(Printed("Unable to Include File")) << line << AllLines();
        ExpectAt(5, 4, 0, 0);
    }
}

}  // namespace

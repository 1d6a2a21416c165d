// Texts and variables: a text stored and read back byte for byte, a model text growing the model
// extents, the defaults a new text takes from the last one, an unterminated stored text; variable
// names and IDs, values and equations, replacement, and the proposal of the next free name.
#include <cstring>
#include <string>

#include "core/util/expr_eval.h"
#include "geometry/text_variable_commands.h"
#include "geometry/cmd/text_variable_cmd.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

class TextVariableTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        Geom_TextResetDefaults();
    }

public:
    static GeomVariableRead Define(const char* name, const char* definition, bool ask = true)
    {
        VariableRecord r;
        int32_t id = 0;
        const GeomVariableRead k = Geom_ReadVariable(name, definition, ask, true, &r, &id);
        if (k == GEOM_VAR_OK) {
            EXPECT_TRUE(Geom_StoreVariable(id, &r));
        }
        return k;
    }
    static double Eval(const char* text)
    {
        double v = -12345;
        EXPECT_TRUE(Expr_Evaluate(text, &v)) << text;
        return v;
    }
    static int32_t VariableCount()
    {
        int32_t n = 0;
        for (int32_t id = Db_NextId(0, DBT_VARIABLE, DB_SEEK_AT_OR_AFTER, 1, 1, 1); id <= ID_MAX;
             id = Db_NextId(0, DBT_VARIABLE, DB_SEEK_NEXT, 1, id, 1))
            n++;
        return n;
    }
};

TEST_F(TextVariableTest, TextIsStoredByteForByteAndNewTextsTakeTheLastSettings)
{
    TextRecord t;
    Geom_NewText(&t, "First line\r\nsecond line\r\nthird");
    t.modelText = 1;
    t.origin[0] = 1e4, t.origin[1] = -2e4, t.origin[2] = 5;
    t.drawBorder = 1;
    t.justifyH = TEXT_JUSTIFY_RIGHT;
    t.font = 12;
    ASSERT_TRUE(Geom_StoreText(7, &t, true));
    TextRecord back;
    ASSERT_TRUE(Get(DBT_TEXT, SET_MAIN, 7, &back));
    EXPECT_EQ(std::memcmp(&t, &back, sizeof t), 0);
    EXPECT_LE(Db_Header()->extents[0], 1e4);
    EXPECT_LE(Db_Header()->extents[2], -2e4);

    // The next new text starts from these settings; with no active view it is shown in all views.
    TextRecord next;
    Geom_NewText(&next, nullptr);
    EXPECT_EQ(next.drawBorder, 1);
    EXPECT_EQ(next.justifyH, TEXT_JUSTIFY_RIGHT);
    EXPECT_EQ(next.font, 12);
    EXPECT_EQ(next.allViews, 1);
    EXPECT_EQ(next.text[0], 0);

    // A stored text filling all 256 characters with no terminator is read within the record.
    std::memset(back.text, 'x', sizeof back.text);
    ASSERT_TRUE(Geom_StoreText(8, &back, false));
    TextRecord full;
    ASSERT_TRUE(Get(DBT_TEXT, SET_MAIN, 8, &full));
    EXPECT_EQ(full.layer, back.layer);
}

TEST_F(TextVariableTest, VariablesByValueAndByEquation)
{
    ASSERT_EQ(Define("A", "2.5"), GEOM_VAR_OK);
    ASSERT_EQ(Define("B", "2*!A"), GEOM_VAR_OK);
    EXPECT_DOUBLE_EQ(Eval("!B"), 5.0);
    // Redefining A leaves B's stored value; B's equation taken again sees the new A.
    ASSERT_EQ(Define("A", "10"), GEOM_VAR_OK);
    EXPECT_DOUBLE_EQ(Eval("!B"), 5.0);
    EXPECT_DOUBLE_EQ(Eval("@B"), 20.0);
    EXPECT_DOUBLE_EQ(Eval("!B+1"), 6.0);
}

TEST_F(TextVariableTest, NamesAndDefinitionsAreCheckedBeforeAnythingIsStored)
{
    ASSERT_EQ(Define("length", "1"), GEOM_VAR_OK);
    struct Case {
        const char* name;
        const char* definition;
        GeomVariableRead want;
    } cases[] = {
        {"my-var", "1", GEOM_VAR_BAD_NAME},   // a character other than letters, digits and _
        {"___", "1", GEOM_VAR_BAD_NAME},      // nothing left for the ID
        {"   ", "1", GEOM_VAR_BAD_NAME},      // blank
        {"OK", "", GEOM_VAR_BAD_VALUE},       // no value
        {"OK", "2*", GEOM_VAR_BAD_VALUE},     // an equation that does not evaluate
        {"LENGTHS", "3", GEOM_VAR_DECLINED},  // same ID as length: asked, and No here
        {"LENGTH", "4", GEOM_VAR_OK},         // same name but for case: no question
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(Define(k.name, k.definition), k.want);
    }
    EXPECT_EQ(VariableCount(), 1);
    EXPECT_DOUBLE_EQ(Eval("!length"), 4.0);

    // A long name is cut to 19 characters, blanks removed.
    VariableRecord r;
    int32_t id = 0;
    ASSERT_EQ(Geom_ReadVariable("a very long variable name indeed", "1", false, true, &r, &id), GEOM_VAR_OK);
    EXPECT_STREQ(r.name, "averylongvariablena");
}

TEST_F(TextVariableTest, ProposedNamesRunThroughTheAlphabet)
{
    char name[VARIABLE_NAME_CHARS];
    Geom_ProposeVariableName(name);
    EXPECT_STREQ(name, "A");
    for (char c = 'A'; c <= 'Z'; c++) {
        const char n[2] = {c, 0};
        ASSERT_EQ(Define(n, "1", false), GEOM_VAR_OK);
    }
    Geom_ProposeVariableName(name);
    EXPECT_STREQ(name, "A0");
}

}  // namespace

// The expression evaluator: values checked against Python's math module, refusals with their
// messages, variables and their equations, and the model queries.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/variable_record.h"
#include "core/util/expr_eval.h"
#include "entities/elements/elem_check.h"
#include "input_fixture.h"
#include "core/records/output_record.h"

namespace {

// Feeds expression texts to the evaluator and checks the value, the printed message and the
// nesting depth it leaves behind. Plain arithmetic and functions are compared with values that a
// Python process computes from a parallel table. The variable and model tests first write records
// to the database through Put, then evaluate expressions that read them. Result variables are
// preset to a marker value where a test has to see whether the evaluator wrote to them.
class ExprTest : public InputTest {};

struct ValueCase {
    const char* expr;    // as a user types it
    const char* python;  // the same value through Python's math module
};

// Python reads angles in radians: the evaluator's degrees are converted there explicitly.
const ValueCase kValues[] = {
    {"1+2*3", "1+2*3"},
    {"(1+2)*(3+4)", "(1+2)*(3+4)"},
    {"-3*2", "-3*2"},
    {"2*(-3)", "2*(-3)"},
    {"2-3-4", "2-3-4"},
    {"10/4/5", "10/4/5"},
    {"8/2*3", "8/2*3"},
    {"1-2*3+4/8", "1-2*3+4/8"},
    {"-(2+3)*(-1)", "-(2+3)*(-1)"},
    {" 1.5e-3 + 2 ", "1.5e-3+2"},
    {"1.5E+3", "1.5e3"},
    {"2.5E2*2", "2.5e2*2"},
    {"SIN(30)", "math.sin(math.radians(30))"},
    {"COS(90)", "math.cos(math.radians(90))"},
    {"TAN(45)", "math.tan(math.radians(45))"},
    {"TAN(90)", "math.tan(math.radians(90))"},
    {"ASIN(0.5)", "math.degrees(math.asin(0.5))"},
    {"ACOS(-1)", "math.degrees(math.acos(-1))"},
    {"ATAN(1)", "math.degrees(math.atan(1))"},
    {"LOG(1000)", "math.log10(1000)"},
    {"LN(10)", "math.log(10)"},
    {"INT(-2.7)", "math.trunc(-2.7)"},
    {"INT(2.7)", "math.trunc(2.7)"},
    {"RND(2.5)", "math.floor(2.5+0.5)"},
    {"RND(-2.5)", "-math.floor(2.5+0.5)"},
    {"SQRT(9)", "math.sqrt(9)"},
    {"SQR(3)", "3**2"},
    {"ABS(-4.25)", "math.fabs(-4.25)"},
    {"EXP(1)", "math.exp(1)"},
    {"POW(2;10)", "math.pow(2,10)"},
    {"POW(2;0.5)", "math.pow(2,0.5)"},
    {"MAX(3;4)", "max(3,4)"},
    {"MIN(3;-4)", "min(3,-4)"},
    {"sin(30)*2+cos(60)/4", "math.sin(math.radians(30))*2+math.cos(math.radians(60))/4"},
    {"-SIN(30)", "-math.sin(math.radians(30))"},
    {"2*SQRT(POW(3;2)+16)", "2*math.sqrt(math.pow(3,2)+16)"},
    {"MAX(POW(2;3);SQR(3))-1", "max(math.pow(2,3),3**2)-1"},
    {"ATAN(SIN(45)/COS(45))", "math.degrees(math.atan(math.sin(math.radians(45))/math.cos(math.radians(45))))"},
    {"EXP(LN(7))", "math.exp(math.log(7))"},
    {"12..Flange", "12"},
};

// Writes one print line per table entry, runs the script and reads the answers back in the same
// order. If Python cannot be started or stops early, the vector comes back short, so the caller
// has to compare sizes before it pairs entries by index.
std::vector<double> PythonValues(const std::string& dir)
{
    const std::string script = dir + "/values.py";
    std::ofstream py(script);
    py << "import math\n";
    // float() gives whole numbers the same form as the rest, and repr prints enough digits for
    // strtod to recover the exact double.
    for (const ValueCase& c : kValues) py << "print(repr(float(" << c.python << ")))\n";
    // Closing flushes the text to disk; Python could otherwise find an incomplete script.
    py.close();
    std::vector<double> out;
    FILE* p = popen(("/usr/bin/python3 '" + script + "'").c_str(), "r");
    if (!p) return out;
    char line[128];
    while (fgets(line, sizeof line, p)) out.push_back(std::strtod(line, nullptr));
    pclose(p);
    return out;
}

TEST_F(ExprTest, ValuesAgreeWithPythonMath)
{
    const std::vector<double> want = PythonValues(dir);
    ASSERT_EQ(want.size(), sizeof kValues / sizeof kValues[0]) << "python3 did not answer every case";
    for (size_t i = 0; i < want.size(); i++) {
        // No case has this value, so a call that succeeds without storing a result is noticed.
        double got = -12345.0;
        ASSERT_TRUE(Expr_Evaluate(kValues[i].expr, &got)) << kValues[i].expr << ": " << LastLine();
        // The tolerance is relative above 1 and absolute below it. TAN(90) is about 1.6e16 and may
        // differ by about 1.6e4, while COS(90), about 6e-17, is held to 1e-12.
        EXPECT_NEAR(got, want[i], 1e-12 * std::max(1.0, std::fabs(want[i]))) << kValues[i].expr;
    }
    EXPECT_EQ(Expr_Depth(), 0);
    EXPECT_EQ(Msg_ErrorsPrinted(), 0);
}

TEST_F(ExprTest, EmptyAndTitleOnlyTextsLeaveTheResult)
{
    // Text after two dots is a title, so these three inputs hold nothing to evaluate: the call
    // succeeds and the 4.5 stays.
    double v = 4.5;
    EXPECT_TRUE(Expr_Evaluate("", &v));
    EXPECT_TRUE(Expr_Evaluate("   ", &v));
    EXPECT_TRUE(Expr_Evaluate("..Flange", &v));
    EXPECT_EQ(v, 4.5);
}

// The refusal test compares the message with the beginning of the line, the model query test with
// the whole line.
struct RefusedCase {
    const char* expr;
    const char* message;  // the start of the printed line
};

std::string Repeat(const char* piece, int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += piece;
    return s;
}

TEST_F(ExprTest, RefusedExpressionsPrintTheirReasonAndKeepTheResult)
{
    // 160 digits make an expression of 167 characters, beyond what is accepted when a semicolon is
    // present.
    const std::string semicolon = "POW(" + Repeat("1", 160) + ";2)";
    // 26 repeats plus the closing group make 27 groups, the largest number accepted; the next
    // string has one more and is refused.
    const std::string groups27 = Repeat("(1)+", 26) + "(1)";
    const std::string groups28 = Repeat("(1)+", 27) + "(1)";
    const RefusedCase cases[] = {
        {"2*-3", "Double Operands * -."},
        {"1+", "Double Operands + "},
        {"(1+2", "Unbalanced Parentheses."},
        {"()", "Double Operands ( )."},
        {"(1)(2)", "Double Operands ) (."},
        {"(1)2", "Double Operands ) 2."},
        {"1.5E", "Invalid Calculator Function ( 1.5E ) )."},
        {"FOO(1)", "Invalid Calculator Function ( FOO ) )."},
        {"SIN 30", "Invalid Calculator Function ( SIN30 ) )."},
        {"#1", "Invalid Calculator Function ( #1 ) )."},
        {"1;2", "Parentheses out of order, or ; outside of function call"},
        {"!", "Invalid Variable ! "},
        {"@-1", "Invalid Variable @ -."},
        {"1/0", "Attempt to Divide by Zero ( /0 )."},
        {"1/(2-2)", "Attempt to Divide by Zero ( /(0) )."},
        {"6/3/(1-1)*2", "Attempt to Divide by Zero ( /(0)*2 )."},
        {"LOG(0)", "Expression is Infinite ( LOG(0) )."},
        {"LN(0)+1", "Expression is Infinite ( LN(0) )."},
        {"SQRT(-1)", "Invalid Value ( -1 )."},
        {"INT(3E9)", "Invalid Value ( 3E+09 )."},
        {"RND(-3E9)", "Invalid Value ( -3E+09 )."},
        {"1E400", "Invalid Numeric Value 1E400."},
        {"1.2.3", "Invalid Numeric Value 1.2.3."},
        {semicolon.c_str(), "Expression with ; too long"},
        {groups28.c_str(), "Expression too Deeply Nested. Reduce Parentheses."},
        // Values that are no finite number are refused, never stored.
        {"LOG(-1)", "Invalid Value ("},
        {"LN(-5)", "Invalid Value ("},
        {"ASIN(2)", "Invalid Value ("},
        {"ACOS(-1.5)", "Invalid Value ("},
        {"EXP(1000)", "Invalid Value ("},
        {"POW(10;400)*0", "Invalid Value ("},
        {"SQRT(LOG(-1))", "Invalid Value ("},
        // Functions given fewer arguments than they take are refused, not read past the text.
        {"POW(2)", "Invalid Calculator Function ( POW(2) ) )."},
        {"MAX(1)", "Invalid Calculator Function"},
        {"VEC(1;2)", "Invalid Calculator Function"},
        {"ELND(1)", "Invalid Calculator Function"},
        {"XEF(1)", "Invalid Calculator Function"},
        {"MLAM(1)+2", "Invalid Calculator Function"},
        {"SIN(1;2)", "Invalid Numeric Value (0.0174524064372835)(2)."},
    };
    for (const RefusedCase& c : cases) {
        // A refused expression must leave this 77 in place.
        double v = 77.0;
        // Taken anew for each case, so that the check below means exactly one new error and not a
        // running total.
        const int32_t errors = Msg_ErrorsPrinted();
        EXPECT_FALSE(Expr_Evaluate(c.expr, &v)) << c.expr;
        EXPECT_EQ(v, 77.0) << c.expr;
        EXPECT_EQ(Msg_ErrorsPrinted(), errors + 1) << c.expr << ": one message";
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(LastLine().rfind(c.message, 0), 0u) << c.expr << " printed: " << LastLine();
        EXPECT_EQ(LastLineFlags() & MSGF_ERROR, MSGF_ERROR) << c.expr;
        // The depth must unwind on the error path too, or refusals would use up the levels left to
        // later expressions.
        EXPECT_EQ(Expr_Depth(), 0) << c.expr;
    }
    double v = 0;
    // The sum of 27 groups of 1 proves that each group was evaluated, not just accepted.
    EXPECT_TRUE(Expr_Evaluate(groups27.c_str(), &v));
    EXPECT_EQ(v, 27.0);
    // Nesting alone takes no new slot.
    EXPECT_TRUE(Expr_Evaluate((Repeat("(", 40) + "5" + Repeat(")", 40)).c_str(), &v));
    EXPECT_EQ(v, 5.0);
}

TEST_F(ExprTest, CallersTextIsNotRewritten)
{
    // A writable array, so that a change made in place would show in the comparison below.
    char text[16] = "POW(2;3)";
    double v = 0;
    EXPECT_TRUE(Expr_Evaluate(text, &v));
    EXPECT_EQ(v, 8.0);
    EXPECT_STREQ(text, "POW(2;3)");
}

// ---------------------------------------------------------------- variables

void PutVariable(const char* name, double value, const char* definition)
{
    VariableRecord r{};
    r.value = value;
    std::snprintf(r.name, sizeof r.name, "%s", name);
    std::snprintf(r.definition, sizeof r.definition, "%s", definition);
    // Expr_VariableId strips blanks and underscores in the buffer it is given, so it gets a copy
    // and the caller's name stays as it is.
    char n[32];
    std::snprintf(n, sizeof n, "%s", name);
    int32_t id = 0;
    // A failure here leaves this helper but not the calling test, which goes on without the
    // variable.
    ASSERT_TRUE(Expr_VariableId(n, &id)) << name;
    ASSERT_TRUE(InputTest::Put(DBT_VARIABLE, 1, id, &r));
}

TEST_F(ExprTest, VariableIdsAndNames)
{
    // The ID is the name read as a base 36 number, with A as 10 and Z as 35: "ab" gives 10 * 36 +
    // 11 = 371. Case, blanks and underscores do not count, and only the first five remaining
    // characters do, so the long name is read as THICK and the largest ID is 36^5 - 1 = 60466175.
    // A name that comes to 0 or has nothing left is refused.
    struct {
        const char* name;
        bool valid;
        int32_t id;
    } cases[] = {
        {"ab", true, 10 * 36 + 11},
        {"AB", true, 10 * 36 + 11},
        {"a_b", true, 10 * 36 + 11},
        {" a b ", true, 10 * 36 + 11},
        {"Z", true, 35},
        {"ZZZZZ", true, 60466175},
        {"ZZZZZZZZ", true, 60466175},
        {"x-1", false, 0},
        {"___", false, 0},
        {"0", false, 0},
        {"Thickness_Of_Flange", true, ((((29 * 36 + 17) * 36 + 18) * 36 + 12) * 36 + 20)},
    };
    for (const auto& c : cases) {
        // The table holds literals, and the call edits its argument, so each name is copied first.
        char name[32];
        std::snprintf(name, sizeof name, "%s", c.name);
        int32_t id = -1;
        EXPECT_EQ(Expr_VariableId(name, &id), c.valid) << c.name;
        if (c.valid) {
            EXPECT_EQ(id, c.id) << c.name;
        }
    }
    char spaced[] = " a b ";
    // The ID pointer may be null; the name is still cleaned in place.
    Expr_VariableId(spaced, nullptr);
    EXPECT_STREQ(spaced, "ab");
}

TEST_F(ExprTest, VariableValuesAndEquations)
{
    PutVariable("ab", 5.0, "2+3");
    // The stored 99 deliberately disagrees with the equation, which comes to 5 * 2 = 10, so the
    // two ways of reading the variable give different results.
    PutVariable("len", 99.0, "!ab*2");  // the equation, not the stored value, with "@"
    double v = 0;
    EXPECT_TRUE(Expr_Evaluate("!AB", &v));
    EXPECT_EQ(v, 5.0);
    EXPECT_TRUE(Expr_Evaluate("!a_b+1", &v));
    EXPECT_EQ(v, 6.0);
    EXPECT_TRUE(Expr_Evaluate("!len", &v));
    EXPECT_EQ(v, 99.0);
    // Takes the equation's 10 and not the stored 99: 10 / 4 = 2.5. With "!" the stored value is
    // read, as in the check before.
    EXPECT_TRUE(Expr_Evaluate("@len/4", &v));
    EXPECT_EQ(v, 2.5);
    EXPECT_FALSE(Expr_Evaluate("!nothere", &v));
    EXPECT_EQ(LastLine(), "Variable !NOTHERE is not defined.");
    // The dollar sign is not a permitted character, whereas the lone underscore in the next case
    // is dropped and leaves an empty name.
    EXPECT_FALSE(Expr_Evaluate("!A$B", &v));
    EXPECT_EQ(LastLine().rfind("Invalid Variable (!A$B). Only Use", 0), 0u) << LastLine();
    EXPECT_FALSE(Expr_Evaluate("!_", &v));
    EXPECT_EQ(LastLine(), "Invalid Variable ! _.");
}

TEST_F(ExprTest, EquationChainsStopAtTheSixthLevel)
{
    // Five levels evaluate.
    PutVariable("a1", 0, "@a2");
    PutVariable("a2", 0, "@a3");
    PutVariable("a3", 0, "@a4");
    // The only step that adds something: a5 gives 7, a4 makes it 8, and a3, a2 and a1 pass it on.
    // The stored values are all 0, so an 8 can come only from the equations.
    PutVariable("a4", 0, "@a5+1");
    PutVariable("a5", 0, "7");
    double v = 0;
    EXPECT_TRUE(Expr_Evaluate("@a1", &v)) << LastLine();
    EXPECT_EQ(v, 8.0);
    // A chain of six fails at the sixth.
    PutVariable("a5", 0, "@a6");
    // With a5 now pointing here, the chain from a1 has six levels, one more than is evaluated.
    PutVariable("a6", 0, "7");
    v = 1.0;
    EXPECT_FALSE(Expr_Evaluate("@a1", &v));
    EXPECT_EQ(v, 1.0);
    EXPECT_EQ(Expr_Depth(), 0);
    // The recursion message, then each failing level names its equation.
    bool recursion = false;
    // The recursion message is printed first and further lines follow it, so it has to be looked
    // for in the whole history, whose lines count from 1.
    for (int32_t line = 1; line <= Msg_LineCount(); line++) {
        char buf[MSG_HISTORY_RECORD_SIZE];
        if (Msg_ReadHistoryLine(line, buf) && std::string(buf).rfind("Maximum recursion depth exceeded.", 0) == 0)
            recursion = true;
    }
    EXPECT_TRUE(recursion);
    // Messages come from the innermost level outwards. The last one is therefore from a1, whose
    // equation is @a2.
    EXPECT_EQ(LastLine(), "Unable to Evaluate Recursive Expression ( @a2 ).");
    // A self-referencing equation ends the same way.
    PutVariable("self", 0, "@self+1");
    EXPECT_FALSE(Expr_Evaluate("@self", &v));
    EXPECT_EQ(Expr_Depth(), 0);
}

// ---------------------------------------------------------------- model queries

TEST_F(ExprTest, ModelQueries)
{
    NodeRecord n{};
    n.x = 1.5, n.y = -2.0, n.z = 3.0;
    ASSERT_TRUE(Put(DBT_NODE, 1, 1, &n));
    // The record is reused for node 5. Leaving 2 to 4 unused makes the count, 2, differ from the
    // highest ID, 5, and the next one, 6.
    n.x = 10.0, n.y = 20.0, n.z = 30.0;
    ASSERT_TRUE(Put(DBT_NODE, 1, 5, &n));
    PropertyRecord p{};
    p.material = 3;
    p.value[4] = 2.5;
    // Plies are numbered from 1 in the expression and slots from 0 in the record, so MLAM(2;2)
    // reads this 8.
    p.materialSlot[1] = 8;
    ASSERT_TRUE(Put(DBT_PROPERTY, 1, 1, &p));
    // Property 2 is a copy of property 1 except for its type, and that alone decides whether MLAM
    // accepts it.
    p.propType = 21;  // a laminate
    ASSERT_TRUE(Put(DBT_PROPERTY, 1, 2, &p));
    MaterialRecord m{};
    m.value[0] = 2.1e5;
    double last = 0.33;
    // MAT(3;57), the highest index accepted, is expected to read the double at byte 1112. It is
    // written by offset, and memcpy does that without relying on alignment.
    std::memcpy(reinterpret_cast<unsigned char*>(&m) + 1112, &last, sizeof last);
    ASSERT_TRUE(Put(DBT_MATERIAL, 1, 3, &m));
    ElementRecord e{};
    e.property = 1;
    e.node[0] = 1;
    e.node[1] = 5;
    ASSERT_TRUE(Put(DBT_ELEMENT, 1, 4, &e));
    OutputVectorRecord ov{};
    // Output values are filed under this number and not under the vector's ID. VEC(1;10;1) finds
    // vector 10 in set 1, takes 7 from it and reads entry 1 there, 4.5; entry 99 is missing and
    // gives 0.
    ov.dataSet = 7;
    ASSERT_TRUE(Put(DBT_OUTPUT_VECTOR, 1, 10, &ov));
    OutputDataRecord d{4.5f};
    ASSERT_TRUE(Put(DBT_OUTPUT_DATA, 7, 1, &d));

    // The argument of COUNT, MINID, MAXID and NEXTID is an entity code, not a database type: 8
    // means nodes and 9 elements, and the unknown 99 counts 0. A negative ID selects another
    // existing entity: XND(-1) reads node 5 and XND(-5) node 1.
    struct {
        const char* expr;
        double value;
    } cases[] = {
        {"XND(1)", 1.5},  {"YND(1)", -2.0},    {"ZND(5)", 30.0},          {"XND(-1)", 10.0},    {"XND(-5)", 1.5},
        {"PID(4)", 1},    {"ELND(4;2)", 5},    {"ELND(-1;1)", 1},         {"MID(1)", 3},        {"PROP(1;4)", 2.5},
        {"MLAM(2;2)", 8}, {"MAT(3;0)", 2.1e5}, {"MAT(3;57)", 0.33},       {"VEC(1;10;1)", 4.5}, {"VEC(1;10;99)", 0},
        {"COUNT(8)", 2},  {"MINID(8)", 1},     {"MAXID(8)", 5},           {"NEXTID(8)", 6},     {"COUNT(10)", 1},
        {"NEXTID(9)", 5}, {"COUNT(99)", 0},    {"XND(1)+XND(5)*2", 21.5},
    };
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_TRUE(Expr_Evaluate(c.expr, &v)) << c.expr << ": " << LastLine();
        EXPECT_DOUBLE_EQ(v, c.value) << c.expr;
    }
    // Indexes of PROP and MAT start at 0, so 190 and 58 are the first ones out of range, while
    // MLAM starts at 1 and is refused from 91. Property 1 was stored with type 0 and so is not a
    // laminate.
    const RefusedCase refused[] = {
        {"XND(2)", "Node 2 Does Not Exist."},
        {"ELND(4;21)", "Invalid Node. No corner 21 on elements."},
        {"PROP(1;190)", "Only 190 values can be accessed for a Property."},
        {"MAT(3;58)", "Only 58 values can be accessed for a Material."},
        {"MLAM(2;91)", "Only 90 plys can be defined for a laminate."},
        {"MLAM(1;1)", "Property 1 is not a laminate."},
        {"VEC(1;11;1)", "Output Set 1, Vector 11 does not Exist."},
        {"XEF(4;1)", "Face 1 does not exist on Element 4."},
    };
    for (const RefusedCase& c : refused) {
        double v = 0;
        EXPECT_FALSE(Expr_Evaluate(c.expr, &v)) << c.expr;
        EXPECT_EQ(LastLine(), c.message) << c.expr;
    }
}

// XEL, YEL and ZEL read the element centroid through the locator the program installs at start-up
// (the evaluator lies below the element code); without a locator the element is reported missing.
TEST_F(ExprTest, ElementCoordinatesUseTheInstalledLocator)
{
    NodeRecord n{};
    n.x = 1.0, n.y = 2.0, n.z = 3.0;
    ASSERT_TRUE(Put(DBT_NODE, 1, 1, &n));
    // The coordinates differ from axis to axis, so that a mixed-up axis can be noticed.
    n.x = 5.0, n.y = -6.0, n.z = 11.0;
    ASSERT_TRUE(Put(DBT_NODE, 1, 2, &n));
    ElementRecord e{};
    e.property = 1;
    e.node[0] = 1;
    e.node[1] = 2;
    ASSERT_TRUE(Put(DBT_ELEMENT, 1, 4, &e));
    double want[3] = {0, 0, 0};
    // The expected values come from the same function that serves as the locator. What is tested
    // is that each expression returns its own axis of that result, not how the centroid is worked
    // out.
    ASSERT_TRUE(Elem_Centroid(4, &e, &want[0], &want[1], &want[2]));
    const char* exprs[3] = {"XEL(4)", "YEL(4)", "ZEL(4)"};
    for (int32_t axis = 0; axis < 3; axis++) {
        double v = -1;
        EXPECT_TRUE(Expr_Evaluate(exprs[axis], &v)) << exprs[axis] << ": " << LastLine();
        EXPECT_DOUBLE_EQ(v, want[axis]) << exprs[axis];
    }
    double v = 0;
    EXPECT_FALSE(Expr_Evaluate("XEL(7)", &v));
    EXPECT_EQ(LastLine(), "Element 7 Does Not Exist.");
    // From here element 4 is still in the database, but nothing can locate it, and the message is
    // the same as for an element that is absent.
    Expr_SetElementLocator(nullptr);
    EXPECT_FALSE(Expr_Evaluate("XEL(4)", &v));
    EXPECT_EQ(LastLine(), "Element 4 Does Not Exist.");
    // The locator is shared by the whole program, so it must be put back for later tests. The
    // checks above are EXPECTs, which let the test reach this line even when they fail.
    Expr_SetElementLocator(Elem_Centroid);
}

TEST_F(ExprTest, EntityCodes)
{
    // The position in the list is the code and the entry is the database type, so code 8 gives
    // type 7 and code 9 type 8. Codes 0 and 17 and the negative one give 0, meaning no type.
    const int32_t want[] = {0, 9, 3, 4, 5, 53, 21, 32, 7, 8, 10, 11, 12, 17, 22, 28, 31, 0};
    for (int32_t code = 0; code <= 17; code++) EXPECT_EQ(Expr_EntityTypeOfCode(code), want[code]) << code;
    EXPECT_EQ(Expr_EntityTypeOfCode(-1), 0);
}

}  // namespace

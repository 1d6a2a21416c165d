// The BASIC engine: scripts and the output they print, runtime and compile errors with their
// lines, saved code, and the host-function calling rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/basic/basic.h"
#include "tests/support/tarko_child.h"

namespace {

// Drives the BASIC engine through its C interface and compares printed text and error text
// exactly. Tables of scripts go through RunScript, which makes a context, compiles, runs, copies
// out the results and frees the context, so no row sees another's variables. Tests that need a
// stop callback, host functions or saved code build the context by hand in the same order: set up,
// append text, compile, execute, read the error, free. Numeric results are checked against a
// Python process, and saved code is reloaded whole, cut short and with changed bytes.
struct Result {
    bool compiled = false;
    bool ran = false;
    std::string out;
    std::string error;
};

// Adds the line end itself. The expected texts show one call per finished line: Print items ending
// in a semicolon are joined, so a loop printing 10, 7, 4, 1 and then an empty Print arrives as
// "10741".
void Collect(void* user, const char* text)
{
    auto* s = static_cast<std::string*>(user);
    *s += text;
    *s += "\n";
}

// The tables leave steps at 0, and their scripts are expected to run to the end with it.
Result RunScript(const std::string& src, uint64_t steps = 0)
{
    Result r;
    BasContext* c = nullptr;
    // EXPECT is used since ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(Bas_CreateContext("zub", &c), BAS_OK);
    Bas_SetOutput(c, Collect, &r.out);
    Bas_SetStepLimit(c, steps);
    Bas_AppendText(c, src.c_str(), "t.bas");
    r.compiled = Bas_Compile(c) == BAS_OK;
    // A script that fails to compile is not run, so ran stays false and out stays empty.
    if (r.compiled) r.ran = Bas_Execute(c) == BAS_OK;
    // The text is copied into the result while the context still exists.
    r.error = Bas_LastError(c);
    Bas_FreeContext(c);
    return r;
}

struct Case {
    const char* name;
    const char* src;
    // Compared whole, including the line end that Collect adds after the last line.
    const char* out;
};

// Items joined by semicolons print with nothing between them, so a row packs many results into one
// string. In "true is minus one" the output 0-10-1176 reads 0, -1, 0, -1, 1, 7, 6: comparisons
// give -1 or 0, Not 0 is -1, and And, Or and Xor work on bits.
const Case kCases[] = {
    {"print", "Print \"a\"; 1; \"b\"\nPrint 1.5, \"x\"", "a1b\n1.5           x\n"},
    {"true is minus one", "Print True = 0; 1 < 2; 2 < 1; Not 0; 5 And 3; 5 Or 3; 5 Xor 3", "0-10-1176\n"},
    {"case blind and suffixes", "DIM a AS Long\na = 3\nprint A * 2\ns$ = \"x\": S$ = s$ & \"y\"\nPrint s$", "6\nxy\n"},
    {"continuation and rem", "x = 1 + _\n  2 ' comment\nRem whole line\nPrint x", "3\n"},
    {"if forms",
     "For i = 1 To 4\nIf i = 1 Then\nPrint \"one\"\nElseIf i = 2 Then\nPrint \"two\"\nElse\nPrint \"many\"\nEnd If\nNext\n"
     "If 1 Then Print \"a\": Print \"b\" Else Print \"c\"\nIf 0 Then Print \"a\" Else Print \"c\"",
     "one\ntwo\nmany\nmany\na\nb\nc\n"},
    {"select case",
     "For i = 0 To 5\nSelect Case i\nCase 0\nPrint \"z\";\nCase 1, 2\nPrint \"s\";\nCase 3 To 4\nPrint \"r\";\n"
     "Case Else\nPrint \"e\";\nEnd Select\nNext\nPrint\nSelect Case \"b\"\nCase Is < \"b\"\nPrint 1\nCase Is >= \"b\"\nPrint 2\nEnd Select",
     "zssrre\n2\n"},
    {"loops",
     "For i = 10 To 1 Step -3: Print i;: Next\nPrint\ni = 0\nDo While i < 3: i = i + 1: Loop\nPrint i\n"
     "Do: i = i - 1: Loop Until i <= 0\nPrint i\nWhile i < 5: i = i + 2: Wend\nPrint i\n"
     "Do\ni = i + 1\nIf i > 9 Then Exit Do\nLoop\nPrint i\nFor j = 1 To 10\nIf j = 4 Then Exit For\nNext\nPrint j",
     "10741\n3\n0\n6\n10\n4\n"},
    {"goto and end", "i = 0\nagain:\ni = i + 1\nIf i < 3 Then GoTo again\nPrint i\nEnd\nPrint \"never\"", "3\n"},
    {"byref byval",
     "Sub Bump(a As Long, ByVal b As Long)\na = a + 1\nb = b + 1\nEnd Sub\nDim x As Long, y As Long\nx = 1: y = 1\n"
     "Bump x, y\nPrint x; y\nCall Bump(x, y)\nPrint x; y\nDim arr(3) As Long\nBump arr(2), 0\nPrint arr(2)",
     "21\n31\n1\n"},
    {"functions and recursion",
     "Function Fact(n As Long) As Double\nIf n <= 1 Then Fact = 1: Exit Function\nFact = n * Fact(n - 1)\nEnd Function\n"
     "Print Fact(10); \" \"; Fact(20)",
     "3628800 2.43290200817664E+18\n"},
    {"sub main", "Const K = 4\nDim g As Long\nSub Main\ng = K\nShow\nEnd Sub\nSub Show\nPrint g * 2\nEnd Sub", "8\n"},
    {"arrays",
     "Dim a(1 To 3, 0 To 1) As Double\nFor i = 1 To 3: For j = 0 To 1: a(i, j) = i * 10 + j: Next: Next\n"
     "Print a(3, 1); LBound(a); UBound(a); UBound(a, 2)\nReDim b(2) As Long\nb(2) = 7\nReDim Preserve b(4)\n"
     "Print b(2); UBound(b)\nReDim b(1)\nPrint b(1)\nSub Fill(v() As Long)\nv(0) = 5\nEnd Sub\nFill b\nPrint b(0)",
     "31131\n74\n0\n5\n"},
    {"user types",
     "Type Pt\nx As Single\nid As Long\nd(2) As Double\nEnd Type\nDim p As Pt, q As Pt\np.x = 1.5: p.id = 7: p.d(2) = 2.25\n"
     "q = p\nPrint q.x; q.id; q.d(2)\nDim ps(2) As Pt\nps(1).id = 9\nPrint ps(1).id",
     "1.572.25\n9\n"},
    {"strings",
     "s = \"Hello World\"\nPrint Len(s); Left(s, 2); Right$(s, 3); Mid(s, 7); Mid(s, 2, 3); InStr(s, \"o\"); InStr(6, s, \"o\")\n"
     "Print UCase(s); LCase(\"AB\"); \"[\" & Trim(\"  x \") & \"]\"; Str(5); Str(-5); Val(\" 12.5kg\"); Chr(65); Asc(\"a\")\n"
     "Print CStr(2.5) & \"|\" & Format(3.14159, \"0.00\") & \"|\" & Format(1234567.891, \"#,##0.0\") & \"|\" & Format(5, \"000\")",
     "11HerldWorldell58\nHELLO WORLDab[x] 5-512.5A97\n2.5|3.14|1,234,567.9|005\n"},
    {"empty variant", "Print \"[\" & e & \"]\"; e + 1; -e; e = \"\"; e = 0", "[]10-1-1\n"},
    {"numeric",
     "Print 7 \\ 2; 7 Mod 3; -7 \\ 2; 2 ^ 10; 10 / 4; CLng(2.5); CLng(3.5); CInt(-2.5); Int(-2.5); Fix(-2.5); Abs(-3); Sgn(-2)",
     "31-310242.524-2-3-23-1\n"},
};

TEST(BasicEngine, ScriptsPrintWhatTheyShould)
{
    for (const Case& k : kCases) {
        const Result r = RunScript(k.src);
        // A failed row does not end the loop, so the remaining scripts are still run and reported.
        EXPECT_TRUE(r.compiled && r.ran) << k.name << ": " << r.error;
        // In the "numeric" row, for example, CLng(2.5) gives 2 and CLng(3.5) gives 4, halves going
        // to the even number, while Int(-2.5) goes down to -3 and Fix(-2.5) cuts to -2.
        EXPECT_EQ(r.out, k.out) << k.name;
    }
}

// Numbers checked against python3: statements that end by printing one value, and the value in
// Python; the tolerance follows the printed digits (15 for Double, 7 for Single).
struct NumericCase {
    // Only the first number printed is compared; text after a space or line end is ignored.
    const char* basic;
    // One expression that float() accepts, using at most the modules functools, math and struct,
    // which the generated program imports.
    const char* python;
    // Relative for expected values above 1 in size and absolute below that; 0 asks for the exact
    // value.
    double tolerance;
};

// The Python side is spelled to match BASIC where the languages differ. BASIC takes 2 ^ 3 ^ 2 from
// the left, giving 64, so Python needs the brackets. Mod keeps the sign of the left operand, so
// -17 Mod 5 is -2 and is matched by math.fmod, where Python's % would give 3.
const NumericCase kNumeric[] = {
    {"Print Sqr(2)", "math.sqrt(2)", 1e-14},
    {"Print Atn(1) * 4", "math.pi", 1e-14},
    {"Print Exp(1.5) - Log(10)", "math.exp(1.5) - math.log(10)", 1e-14},
    {"Print Sin(0.5) + Cos(0.5) * Tan(1.2)", "math.sin(0.5) + math.cos(0.5) * math.tan(1.2)", 1e-14},
    {"Print 2 ^ 0.5 - 2 ^ 3 ^ 2", "2 ** 0.5 - (2 ** 3) ** 2", 1e-14},
    {"Print -2 ^ 2", "-(2 ** 2)", 0},
    {"Print -17 \\ 5; \" \"; -17 Mod 5", "math.trunc(-17 / 5)", 0},
    {"Print -17 Mod 5", "math.fmod(-17, 5)", 0},
    {"Print 10 / 4 * 3 - 7 - 2 - 1", "10 / 4 * 3 - 7 - 2 - 1", 0},
    {"Print 1 / 3", "1 / 3", 1e-14},
    {"Print 0.1 + 0.2", "0.1 + 0.2", 1e-14},
    {"Print CLng(2.5) + CLng(3.5) * 10 + CLng(-2.5) * 100", "round(2.5) + round(3.5) * 10 + round(-2.5) * 100", 0},
    {"Print Int(-2.5) * 10 + Fix(-2.5)", "math.floor(-2.5) * 10 + math.trunc(-2.5)", 0},
    {"Print Val(\"12.5e2kg\") + Val(\"&H1F\")", "1250 + 31", 0},
    {"Print 1E+300 * 10", "1e300 * 10", 1e-14},
    {"Print CSng(1.1) * 3", "struct.unpack('f', struct.pack('f', struct.unpack('f', struct.pack('f', 1.1))[0] * 3))[0]",
     1e-6},
    {"Dim s As Double\nFor k = 1 To 1000: s = s + 1 / k ^ 2: Next\nPrint s", "sum(1 / k ** 2 for k in range(1, 1001))",
     1e-14},
    {"Dim l As Long\nFor k = 1 To 50: l = (l * 31 + k) Mod 1000003: Next\nPrint l",
     "functools.reduce(lambda l, k: (l * 31 + k) % 1000003, range(1, 51), 0)", 0},
};

TEST(BasicEngine, NumbersAgreeWithPython)
{
    std::string program = "import functools, math, struct\n";
    // One output line per case, in table order, is what pairs the results later. repr prints
    // enough digits for stod to get back the same double.
    for (const NumericCase& k : kNumeric) program += std::string("print(repr(float(") + k.python + ")))\n";
    const std::string path = testing::TempDir() + "/basic_numeric.py";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(program.c_str(), f);
    // Closing flushes the program to disk before Python is started on it.
    std::fclose(f);
    FILE* p = popen(("/usr/bin/python3 '" + path + "'").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<double> expected;
    char line[128];
    while (std::fgets(line, sizeof line, p)) expected.push_back(std::stod(line));
    // pclose waits for Python to end, and a status other than 0 shows that an expression raised an
    // error.
    EXPECT_EQ(pclose(p), 0);
    std::remove(path.c_str());
    // Python stops at the first expression that raises, leaving fewer lines. The loop below
    // indexes both lists alike and must not start then.
    ASSERT_EQ(expected.size(), std::size(kNumeric));
    for (size_t i = 0; i < expected.size(); ++i) {
        const Result r = RunScript(kNumeric[i].basic);
        ASSERT_TRUE(r.compiled && r.ran) << kNumeric[i].basic << ": " << r.error;
        // Keeps what comes before the first space or line end: "-3 -2" becomes "-3".
        const std::string printed = r.out.substr(0, r.out.find_first_of(" \n"));
        const double got = std::stod(printed);
        // An expected 1e301 with tolerance 1e-14 may be off by 1e287, while an expected 1/3 may be
        // off by 1e-14 itself.
        EXPECT_NEAR(got, expected[i], kNumeric[i].tolerance * std::max(1.0, std::abs(expected[i])))
            << kNumeric[i].basic << " printed " << r.out;
    }
}

struct ErrorCase {
    const char* name;
    const char* src;
    // False when the error must come from Bas_Compile, true when it must come from the run.
    bool compiles;
    const char* error;  // expected "name:line: reason"
    const char* out;    // printed before the error
};

// The two-dimensional case has 100001 * 100001 = 10000200001 elements. Each bound alone is
// moderate, but the product wrapped to 32 bits would be 1410265409, so the size has to be checked
// in wider arithmetic. The overflow rows step just past 32767 for Integer and double 2147483647
// for Long.
const ErrorCase kErrors[] = {
    {"bounds", "Dim a(2) As Long\nPrint 1\na(3) = 1\nPrint 2", true, "t.bas:3: subscript out of range", "1\n"},
    {"division", "x = 0\n\nPrint 1 / x", true, "t.bas:3: division by zero", ""},
    {"integer overflow", "Dim i As Integer\ni = 32767\ni = i + 1", true, "t.bas:3: overflow", ""},
    {"long overflow", "Dim l As Long\nl = 2147483647\nl = l * 2", true, "t.bas:3: overflow", ""},
    {"type", "Dim l As Long\nl = \"abc\"", true, "t.bas:2: type mismatch: \"abc\" is not a number", ""},
    {"deep recursion", "Sub R(n)\nR n + 1\nEnd Sub\nR 1", true, "t.bas:2: procedure calls nested too deeply", ""},
    {"huge dim", "Dim a(2000000000) As Double", true, "t.bas:1: array too large", ""},
    {"huge two-dimensional dim", "Dim a(100000, 100000) As Long", true, "t.bas:1: array too large", ""},
    {"unresolved", "Declare Function zub_Nope Lib \"tarko\" () As Long\nx = zub_Nope()", true,
     "t.bas:2: unresolved name zub_Nope", ""},
    {"syntax", "Print 1\nIf x Then\nPrint 2\n", false, "t.bas:3: expected end", ""},
    {"bad character", "Print 1\nx = 3 @ 4", false, "t.bas:2: unexpected character", ""},
    {"open string", "Print \"abc", false, "t.bas:1: string without its closing quote", ""},
    {"undeclared call", "Foo(1)", false, "t.bas:1: 'foo' is not declared", ""},
    {"code outside main", "Sub Main\nEnd Sub\nPrint 1", false,
     "t.bas:3: statement outside a procedure (the script has a Sub Main)", ""},
    {"goto unknown", "GoTo nowhere", false, "t.bas:1: label nowhere is not defined", ""},
    {"deep nesting",
     "x = ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1",
     false, "t.bas:1: nested too deeply", ""},
};

TEST(BasicEngine, ErrorsNameTheLineAndStopTheRun)
{
    for (const ErrorCase& k : kErrors) {
        const Result r = RunScript(k.src);
        EXPECT_EQ(r.compiled, k.compiles) << k.name;
        EXPECT_FALSE(r.ran) << k.name;
        EXPECT_EQ(r.error, k.error) << k.name;
        // A runtime error keeps what was printed before it: "bounds" gives 1 and not 2. After a
        // compile error this is empty even if the first line was a valid Print.
        EXPECT_EQ(r.out, k.out) << k.name;
    }
}

TEST(BasicEngine, StepLimitEndsAnEndlessLoop)
{
    // The loop has no exit of its own, so the limit of 10000 steps is what must end it.
    const Result r = RunScript("Do\nLoop", 10000);
    EXPECT_TRUE(r.compiled);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.error, "t.bas:1: step limit reached");
}

TEST(BasicEngine, StopRequestEndsTheRun)
{
    BasContext* c = nullptr;
    Bas_CreateContext("zub", &c);
    // The callback asks for a stop each time it is called. No step limit is set here, so this
    // request is what ends the run.
    Bas_SetStop(
        c, [](void*) { return true; }, nullptr);
    Bas_AppendText(c, "Do\nLoop", "t.bas");
    ASSERT_EQ(Bas_Compile(c), BAS_OK);
    EXPECT_EQ(Bas_Execute(c), BAS_FAIL);
    EXPECT_EQ(std::string(Bas_LastError(c)), "t.bas:1: run stopped");
    Bas_FreeContext(c);
}

// A host with one function: adds 1 to each of n values from the span it is given.
const char* AddOne(intptr_t tag, BasArg* a, int32_t n, double* result)
{
    // The kinds follow the script's Declare: ByVal n As Long arrives as a long, and a Single
    // without ByVal as a reference with a count.
    if (n != 2 || a[0].kind != BAS_ARG_LONG || a[1].kind != BAS_ARG_SINGLE_REF) return "bad call";
    // count runs from the element passed to the end of its array: with v(0) to v(3), passing v(1)
    // gives 3 and v(3) gives 1. The cast turns a negative n into a huge number, which is refused
    // too.
    if ((size_t)a[0].l > a[1].count) return "array too short";
    for (int32_t k = 0; k < a[0].l; ++k) static_cast<float*>(a[1].ptr)[k] += 1.0f;
    *result = (double)tag;
    // Null means success; other text becomes the run's error, after the file, line and function
    // name.
    return nullptr;
}
const char* SetText(intptr_t, BasArg* a, int32_t n, double* result)
{
    if (n != 1 || a[0].kind != BAS_ARG_STRING_REF) return "bad call";
    *a[0].str = "from host";
    *result = -1;
    return nullptr;
}
// Looks a declared name up and hands back its function and a tag. The tag is -1 and AddOne returns
// it as its result, so a printed -1 shows that the tag reached the call.
bool Resolve(void*, const char* name, BasHostFn* fn, intptr_t* tag)
{
    *tag = -1;
    if (std::string(name) == "zub_AddOne") *fn = AddOne;
    else if (std::string(name) == "zub_SetText") *fn = SetText;
    else return false;
    return true;
}

const char* kHostScript = "Declare Function zub_AddOne Lib \"tarko\" (ByVal n As Long, xyz As Single) As Long\n"
                          "Declare Function zub_SetText Lib \"tarko\" (s As String) As Long\n"
                          "Dim v(3) As Single, s As String, one As Single, d As Double\n"
                          "r = zub_AddOne(3, v(1))\nPrint r; v(0); v(1); v(3)\n"
                          "r = zub_AddOne(1, one): Print one\n"
                          "r = zub_AddOne(1, d): Print d\n"
                          "r = zub_SetText(s): Print s\n"
                          "r = zub_AddOne(2, v(3))\n";

TEST(BasicEngine, HostFunctionsGetSpansToTheArraysEnd)
{
    BasContext* c = nullptr;
    std::string out;
    Bas_CreateContext("zub", &c);
    Bas_SetOutput(c, Collect, &out);
    Bas_SetResolver(c, Resolve, nullptr);
    Bas_AppendText(c, kHostScript, "h.bas");
    ASSERT_EQ(Bas_Compile(c), BAS_OK) << Bas_LastError(c);
    // The failure is the expected one from the script's last line; the output of the lines before
    // it is still checked.
    EXPECT_EQ(Bas_Execute(c), BAS_FAIL);
    EXPECT_EQ(out, "-1011\n1\n1\nfrom host\n");
    EXPECT_EQ(std::string(Bas_LastError(c)), "h.bas:9: zub_AddOne: array too short");
    Bas_FreeContext(c);
}

TEST(BasicEngine, SavedCodeRunsLikeTheSourceAndIsCheckedOnLoad)
{
    const TempFolder dir;
    const std::string path = dir.File("basic_code.bax");
    const char* src = "Type P\nx As Long\nEnd Type\nFunction F(a)\nF = a * 2\nEnd Function\n"
                      "Dim p As P\np.x = F(21)\nPrint p.x; \"|\"; Format(2.5, \"0.0\")";
    BasContext* c = nullptr;
    Bas_CreateContext("zub", &c);
    // The tag goes with the saved code: loading succeeds below under the same 77 and is refused
    // under 78.
    Bas_SetCodeTag(c, 77);
    Bas_AppendText(c, src, "s.bas");
    ASSERT_EQ(Bas_Compile(c), BAS_OK);
    ASSERT_EQ(Bas_SaveCode(c, path.c_str()), BAS_OK);
    // Freeing the first context means the run below can draw only on what the file holds.
    Bas_FreeContext(c);

    std::string out;
    Bas_CreateContext("zub", &c);
    Bas_SetOutput(c, Collect, &out);
    Bas_SetCodeTag(c, 77);
    ASSERT_EQ(Bas_LoadCode(c, path.c_str()), BAS_OK) << Bas_LastError(c);
    ASSERT_EQ(Bas_Execute(c), BAS_OK);
    EXPECT_EQ(out, "42|2.5\n");
    Bas_FreeContext(c);

    Bas_CreateContext("zub", &c);  // another interface table
    Bas_SetCodeTag(c, 78);
    EXPECT_EQ(Bas_LoadCode(c, path.c_str()), BAS_FAIL);
    EXPECT_EQ(std::string(Bas_LastError(c)), "compiled code for another interface table");
    Bas_FreeContext(c);

    // Every cut and every single-byte change is refused or loads whole; none crashes.
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Reads at most 65536 bytes in one call and then shrinks to what was read, so the saved code
    // has to fit for the loops below to cover all of it.
    std::vector<uint8_t> bytes(1 << 16);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    // Lengths from 0 to one byte short of the whole; each of these must be refused.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        Bas_CreateContext("zub", &c);
        Bas_SetCodeTag(c, 77);
        EXPECT_EQ(Bas_LoadCodeBytes(c, bytes.data(), cut), BAS_FAIL) << cut;
        Bas_FreeContext(c);
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::vector<uint8_t> bad = bytes;
        // XOR with a value other than 0 changes the byte whatever it held.
        bad[at] ^= 0xA5;
        Bas_CreateContext("zub", &c);
        Bas_SetCodeTag(c, 77);
        // A changed byte may still load and may turn the program into an endless loop, which the
        // limit ends.
        Bas_SetStepLimit(c, 100000);
        // The outcome of the run is left unchecked, since a changed program may print or fail in
        // its own way; it only has to return.
        if (Bas_LoadCodeBytes(c, bad.data(), bad.size()) == BAS_OK) Bas_Execute(c);
        Bas_FreeContext(c);
    }
}

}  // namespace

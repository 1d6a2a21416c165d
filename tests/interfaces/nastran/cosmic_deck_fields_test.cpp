// Fields of outside COSMIC decks that a read and a later export must carry as the deck meant them,
// each leg in a process of its own and the COSMIC-dialect solver (../shared/judges/nastran95) the
// judge: corner thicknesses given blank or zero (the solver takes the property's thickness there),
// the mass scale the masses were left in (PARAM,WTMASS answered No) in every dialect, and integer
// fields that hold no number, which the solver refuses and the read names with card, ID and field.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/interfaces/nastran/cosmic_road.h"

namespace {

const char* const FIELDS_HEAD = "ID FIELDS,DECK\nAPP DISPLACEMENT\nSOL 1,0\nTIME 5\nCEND\nTITLE = FIELDS\n"
                                "SPC = 1\nLOAD = 1\nDISP = ALL\nBEGIN BULK\n";

// Imports deck.inp (keys after its name answer the read's questions) into an empty model of the
// folder and saves it as trip.mod.
TarkoRun FieldsImport(const TempFolder& dir, const std::string& deck, const std::string& answers = "")
{
    std::ofstream(dir.File("deck.inp")) << deck;
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    EXPECT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("trip.mod")), "");
    std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.inp<OK>\n"
                                        << answers << "{FS}\n#ECHO(saved)\n";
    return RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
}

TarkoRun FieldsNasdeck(const TempFolder& dir, const std::string& deck, int dialect, int type)
{
    return RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                           {"trip.mod", deck, std::to_string(dialect), "0", std::to_string(type)});
}

TarkoRun FieldsCompare(const TempFolder& dir, const std::string& first, const std::string& second)
{
    return RunBuiltProgram("/usr/bin/python3", dir.path,
                           {RoadScript("cosmic_listing.py"), "compare", first, second, "1e-6"});
}

// Whether the deck holds the fields, in the order given, with any run of blanks between them.
bool HoldsFields(const std::string& deck, const char* fields)
{
    const auto press = [](const std::string& text) {
        std::string pressed;
        for (char ch : text)
            if (ch != ' ' || (!pressed.empty() && pressed.back() != ' ')) pressed += ch;
        return pressed;
    };
    return press(deck).find(press(fields)) != std::string::npos;
}

}  // namespace

// A plate's corner given blank or zero is the property's thickness to the solver: the read takes it
// so, and the export writes the corners of a plate whose corners differ, so the deflection stays.
// Once a zero corner beside three thicker ones went out uniform, and a zero first corner went out as
// a property of no thickness.
TEST(CosmicDeckFields, ACornerGivenZeroOrBlankKeepsTheDeflection)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    const struct {
        const char* corners;
        const char* written;  // the corners every dialect writes
    } CORNERS[] = {
        {"+Q1                     .041    0.      .041    .041\n", "0.041 0.02 0.041 0.041"},  // one corner given zero
        {"+Q1                     0.      0.      .041    .041\n", "0.02 0.02 0.041 0.041"},   // the first two
        {"+Q1                                     .041    .041\n", "0.02 0.02 0.041 0.041"},   // the first two blank
    };
    for (const auto& [corners, written] : CORNERS) {
        SCOPED_TRACE(corners);
        TempFolder dir;
        const std::string deck = std::string(FIELDS_HEAD) +
                                 "GRDSET                                                  6\n"
                                 "GRID    1               0.      0.      0.\n"
                                 "GRID    2               1.      0.      0.\n"
                                 "GRID    3               2.      0.      0.\n"
                                 "GRID    4               0.      1.      0.\n"
                                 "GRID    5               1.      1.      0.\n"
                                 "GRID    6               2.      1.      0.\n"
                                 "CQUAD4  1       1       1       2       5       4                       +Q1\n" +
                                 corners +
                                 "CQUAD4  2       1       2       3       6       5\n"
                                 "PSHELL  1       1       .02     1               1\n"
                                 "MAT1    1       1.+7            .3\n"
                                 "SPC1    1       123456  4       5       6\n"
                                 "FORCE   1       1               1.      0.      0.      1.\n"
                                 "FORCE   1       3               1.      0.      0.      1.\n"
                                 "ENDDATA\n";
        const TarkoRun import = FieldsImport(dir, deck);
        ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
        EXPECT_EQ(import.status, 0) << import.out;
        const TarkoRun later = FieldsNasdeck(dir, "back.inp", 14, 1);
        EXPECT_EQ(later.status, 0) << later.err;
        EXPECT_TRUE(HoldsFields(RoadRead(dir.File("back.inp")), written)) << RoadRead(dir.File("back.inp"));
        // Every other dialect writes the same corners; GENESIS, whose plates carry none, names them.
        for (int dialect : {0, 1, 13, 22, 24, 26, 35}) {
            SCOPED_TRACE(dialect);
            const std::string name = "other" + std::to_string(dialect) + ".inp";
            const TarkoRun other = FieldsNasdeck(dir, name, dialect, 1);
            EXPECT_EQ(other.status, dialect == 24 ? 2 : 0) << other.err;
            if (dialect == 24) EXPECT_NE(other.err.find("1 Plate Element(s) with corner thicknesses"), std::string::npos);
            else EXPECT_TRUE(HoldsFields(RoadRead(dir.File(name)), written)) << RoadRead(dir.File(name));
        }
        const std::string first = RoadSolve(dir, "deck.inp"), second = RoadSolve(dir, "back.inp");
        const TarkoRun cmp = FieldsCompare(dir, first, second);
        EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err << RoadRead(dir.File("back.inp"));
    }
}

// Corner thicknesses given as fractions of the property's thickness (TFLAG 1, in field 3 of a
// CQUAD4's or CTRIA3's continuation, field 7 of a CTRIA6's, a CQUAD8's third line) are read as the
// thicknesses they stand for: every dialect writes those, and the COSMIC export (whose cards have no
// flag) bends as the deck of the same thicknesses given whole. Once the fractions were read as
// thicknesses, 20 times too thin or thick, status 0. A flag of neither 0 nor 1 is named.
TEST(CosmicDeckFields, CornerFractionsAreReadAsTheThicknessesTheyMean)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    const std::string GRIDS = "GRDSET                                                  6\n"
                              "GRID    1               0.      0.      0.\n"
                              "GRID    2               1.      0.      0.\n"
                              "GRID    3               1.      1.      0.\n"
                              "GRID    4               0.      1.      0.\n";
    // The midside grids of the parabolic plate, its fixed edge's among them.
    const std::string QUAD8_GRIDS = "GRID    5               .5      0.      0.\n"
                                    "GRID    6               1.      .5      0.\n"
                                    "GRID    7               .5      1.      0.\n"
                                    "GRID    8               0.      .5      0.\n"
                                    "SPC1    1       123456  8\n";
    const std::string TAIL = "PSHELL  1       1       .04     1               1\n"
                             "MAT1    1       1.+7            .3\n"
                             "SPC1    1       123456  1       4\n"
                             "FORCE   1       3               1.      0.      0.      1.\n"
                             "FORCE   1       2               1.      0.      0.      1.\n"
                             "ENDDATA\n";
    const struct {
        const char* name;
        std::string elements;  // with the flag
        std::string whole;     // the same plates with the thicknesses they mean
        const char* written;   // the corners every dialect writes
        int status;
        const char* named;
        bool cosmic = true;  // the COSMIC and GENESIS dialects have the element (else they name it)
    } rows[] = {
        {"quadrilateral",
         "CQUAD4  1       1       1       2       3       4                       +Q1\n"
         "+Q1             1       .5      1.      1.      .5\n",
         "CQUAD4  1       1       1       2       3       4                       +Q1\n"
         "+Q1                     .02     .04     .04     .02\n",
         "0.02    0.04    0.04    0.02", 0, nullptr},
        {"triangles, a blank fraction whole",
         "CTRIA3  1       1       1       2       3                               +T1\n"
         "+T1             1       .5              1.\n"
         "CTRIA3  2       1       1       3       4                               +T2\n"
         "+T2             1       .5      1.      .5\n",
         "CTRIA3  1       1       1       2       3                               +T1\n"
         "+T1                     .02     .04     .04\n"
         "CTRIA3  2       1       1       3       4                               +T2\n"
         "+T2                     .02     .04     .02\n",
         "0.02    0.04    0.04", 0, nullptr},
        {"parabolic quadrilateral, its flag on a line of its own",
         QUAD8_GRIDS +
             "CQUAD8  1       1       1       2       3       4       5       6       +Q1\n"
             "+Q1     7       8       .5      1.      1.      .5                      +Q2\n"
             "+Q2     1\n",
         QUAD8_GRIDS +
             "CQUAD8  1       1       1       2       3       4       5       6       +Q1\n"
             "+Q1     7       8       .02     .04     .04     .02\n",
         "0.02    0.04    0.04    0.02", 0, nullptr, false},
        {"a flag of no meaning, the corners taken whole",
         "CQUAD4  1       1       1       2       3       4                       +Q1\n"
         "+Q1             2       .02     .04     .04     .02\n",
         "CQUAD4  1       1       1       2       3       4                       +Q1\n"
         "+Q1                     .02     .04     .04     .02\n",
         "0.02    0.04    0.04    0.02", 2, "CQUAD4 1: field 3 of a continuation (\"2\") is no corner thickness flag"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TempFolder dir;
        const TarkoRun import = FieldsImport(dir, std::string(FIELDS_HEAD) + GRIDS + r.elements + TAIL);
        ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
        EXPECT_EQ(import.status, r.status) << import.out;
        if (r.named != nullptr) EXPECT_NE(import.out.find(r.named), std::string::npos) << import.out;
        for (int dialect : {0, 1, 13, 14, 22, 26, 35}) {
            SCOPED_TRACE(dialect);
            if (!r.cosmic && (dialect == 14 || dialect == 22)) continue;
            const std::string name = "back" + std::to_string(dialect) + ".inp";
            const TarkoRun later = FieldsNasdeck(dir, name, dialect, 1);
            EXPECT_EQ(later.status, 0) << later.err;
            EXPECT_TRUE(HoldsFields(RoadRead(dir.File(name)), r.written)) << RoadRead(dir.File(name));
        }
        if (!r.cosmic) continue;
        // A dialect whose plate cards carry no corners names the plates.
        const TarkoRun genesis = FieldsNasdeck(dir, "back24.inp", 24, 1);
        EXPECT_EQ(genesis.status, 2) << genesis.err;
        EXPECT_NE(genesis.err.find("written with their property's thickness only"), std::string::npos) << genesis.err;
        std::ofstream(dir.File("whole.inp")) << std::string(FIELDS_HEAD) + GRIDS + r.whole + TAIL;
        const std::string first = RoadSolve(dir, "whole.inp"), second = RoadSolve(dir, "back14.inp");
        const TarkoRun cmp = FieldsCompare(dir, first, second);
        EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err << RoadRead(dir.File("back14.inp"));
    }
}

// A plate's fibre distances go out as the deck gave them, Z1 (the bottom fibre) before Z2, in every
// dialect and again after the exported deck is read back, and the solver recovers the exported
// plate's stresses at the original's faces. Once every export traded Z1 and Z2, status 0, so each
// read and export turned the plate's stress recovery over.
TEST(CosmicDeckFields, PlateFibreDistancesGoOutOnTheirOwnFaces)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    std::string HEAD = FIELDS_HEAD;
    HEAD.insert(HEAD.find("DISP = ALL"), "STRESS = ALL\n");
    const std::string TAIL = "MAT1    1       2.1+5           .3\n"
                             "SPC1    1       123456  1       4\n"
                             "FORCE   1       2               1.      0.      0.      1.\n"
                             "FORCE   1       3               1.      0.      0.      1.\n"
                             "FORCE   1       2               10.     1.      0.      0.\n"
                             "FORCE   1       3               10.     1.      0.      0.\n"
                             "ENDDATA\n";
    const struct {
        const char* name;
        const char* plate;
        int status;  // of the read (a CQUAD1 read as CQUAD4 is named)
        bool solve;  // the export's plate is the original's element: their stresses compare
    } rows[] = {
        {"PSHELL",
         "CQUAD4  1       1       1       2       3       4\n"
         "PSHELL  1       1       .1      1               1                       +P1\n"
         "+P1     -.03    .05\n",
         0, true},
        {"PQUAD1",
         "CQUAD1  1       1       1       2       3       4\n"
         "PQUAD1  1       1       .1      1       8.333-5 1       .1              +P1\n"
         "+P1     -.03    .05\n",
         2, false},
    };
    const std::string GRIDS = "GRDSET                                                  6\n"
                              "GRID    1               0.      0.      0.\n"
                              "GRID    2               1.      0.      0.\n"
                              "GRID    3               1.      1.      0.\n"
                              "GRID    4               0.      1.      0.\n";
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TempFolder dir;
        const TarkoRun import = FieldsImport(dir, HEAD + GRIDS + r.plate + TAIL);
        ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
        EXPECT_EQ(import.status, r.status) << import.out;
        for (int dialect : {0, 1, 13, 14, 22, 24, 26, 35}) {
            SCOPED_TRACE(dialect);
            const std::string name = "back" + std::to_string(dialect) + ".inp";
            const TarkoRun later = FieldsNasdeck(dir, name, dialect, 1);
            EXPECT_EQ(later.status, 0) << later.err;
            EXPECT_TRUE(HoldsFields(RoadRead(dir.File(name)), "-0.03 0.05")) << RoadRead(dir.File(name));
        }
        // The exported deck read back and exported again keeps the order.
        TempFolder again;
        const TarkoRun reread = FieldsImport(again, RoadRead(dir.File("back14.inp")));
        ASSERT_NE(reread.out.find("saved"), std::string::npos) << reread.out << reread.err;
        EXPECT_EQ(reread.status, 0) << reread.out;
        EXPECT_EQ(FieldsNasdeck(again, "again.inp", 14, 1).status, 0);
        EXPECT_TRUE(HoldsFields(RoadRead(again.File("again.inp")), "-0.03 0.05")) << RoadRead(again.File("again.inp"));
        if (!r.solve) continue;
        const std::string first = RoadSolve(dir, "deck.inp"), second = RoadSolve(dir, "back14.inp");
        const TarkoRun cmp = RunBuiltProgram("/usr/bin/python3", dir.path,
                                             {RoadScript("cosmic_listing.py"), "stresses", first, second, "1e-6"});
        EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err << RoadRead(dir.File("back14.inp"));
    }
}

// PARAM,WTMASS answered No: the masses stay in the deck's scale and every dialect writes the scale
// with them (the COSMIC dialects wrote none, and the solver saw masses 386 times too large); the
// COSMIC export finds the original's roots.
TEST(CosmicDeckFields, TheMassScaleAnsweredNoGoesOutInEveryDialect)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    TempFolder dir;
    // Two masses on two springs, the masses of 1 given as 386.1 at a scale of 0.00259.
    const std::string deck = "ID CHAIN,DECK\nAPP DISPLACEMENT\nSOL 3,0\nTIME 5\nCEND\nTITLE = SCALED CHAIN\n"
                             "SPC = 1\nMETHOD = 9\nDISP = ALL\nBEGIN BULK\n"
                             "PARAM   WTMASS  .00259\n"
                             "GRDSET                                                  13456\n"
                             "GRID    1               0.      0.      0.\n"
                             "GRID    2               0.      1.      0.\n"
                             "GRID    3               0.      2.      0.\n"
                             "CELAS2  11      1000.   1       2       2       2\n"
                             "CELAS2  12      1000.   2       2       3       2\n"
                             "CONM1   22      2               386.1           386.1                   +M2\n"
                             "+M2     386.1\n"
                             "CONM1   23      3               386.1           386.1                   +M3\n"
                             "+M3     386.1\n"
                             "SPC1    1       2       1\n"
                             "EIGR    9       INV     0.      10.     2       2                       +E\n"
                             "+E      MASS\n"
                             "ENDDATA\n";
    const TarkoRun import = FieldsImport(dir, deck, "N");
    ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
    for (int dialect : {0, 1, 13, 14, 22, 24, 26, 35}) {
        SCOPED_TRACE(dialect);
        const std::string name = "back" + std::to_string(dialect) + ".inp";
        FieldsNasdeck(dir, name, dialect, 2);
        const std::string back = RoadRead(dir.File(name));
        ASSERT_FALSE(back.empty());
        EXPECT_NE(back.find("PARAM,WTMASS,0.00259"), std::string::npos) << back;
    }
    const std::string first = RoadSolve(dir, "deck.inp"), second = RoadSolve(dir, "back14.inp");
    const TarkoRun cmp = FieldsCompare(dir, first, second);
    EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err;
    EXPECT_NE(cmp.out.find(" 2 eigenvalues"), std::string::npos) << cmp.out;
}

// Integer and list fields that hold no number: the solver refuses each deck, the read names the
// card, its ID and the field, and ends 2. Once they were read as other numbers or as nothing with
// status 0 (components "YZ" none, "2X3" 23, a coordinate system "Q" the basic one, "P6" 6).
TEST(CosmicDeckFields, IntegerFieldsThatHoldNoNumberAreNamed)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    const std::string BODY = "GRDSET                                                  456\n"
                             "GRID    1               0.      0.      0.\n"
                             "GRID    2               1.      0.      0.\n"
                             "GRID    3               2.      0.      0.\n"
                             "MAT1    1       2.1+5   8.+4    .3\n"
                             "PROD    2       1       1.\n"
                             "CROD    2       2       1       2\n"
                             "CROD    3       2       2       3\n"
                             "SPC1    1       123456  1\n"
                             "SPC1    1       23      2       3\n"
                             "FORCE   1       3       0       1.      1.      0.      0.\n"
                             "ENDDATA\n";
    const struct {
        const char* line;  // the line of BODY replaced
        const char* with;
        const char* named;
        const char* why = nullptr;  // what follows the field, where not "is no number"
    } ROWS[] = {
        {"SPC1    1       23      2       3", "SPC1    1       YZ      2       3", "SPC1 1: field 3 (\"YZ\")"},
        {"SPC1    1       23      2       3", "SPC     1       2       2X3", "SPC 1: field 4 (\"2X3\")"},
        {"SPC1    1       23      2       3", "SPC1    1       23      2       THREE", "SPC1 1: field 5 (\"THREE\")"},
        {"SPC1    1       23      2       3", "SPC1    1       23      2       THRU    X3", "SPC1 1: field 6 (\"X3\")"},
        {"GRID    3               2.      0.      0.", "GRID    3               2.      0.      0.      Q",
         "GRID 3: field 7 (\"Q\")"},
        {"GRID    3               2.      0.      0.", "GRID    3               2.      0.      0.              P6",
         "GRID 3: field 8 (\"P6\")"},
        {"FORCE   1       3       0 ", "FORCE   1       3       C ", "FORCE 1: field 4 (\"C\")"},
        {"CROD    3       2       2       3", "CROD    3       2       X       3", "CROD 3: field 4 (\"X\")"},
        {"CROD    3       2       2       3", "CROD    3       P       2       3", "CROD 3: field 3 (\"P\")"},
        // A blank inside a field: the solver reads no number there; once "12 3" was read as 123.
        {"SPC1    1       23      2       3", "SPC1    1       2 3     2       3", "SPC1 1: field 3 (\"2 3\")"},
        {"SPC1    1       23      2       3", "SPC     1       2       2 3", "SPC 1: field 4 (\"2 3\")"},
        {"SPC1    1       23      2       3", "SPC1    1       23      2       3 1", "SPC1 1: field 5 (\"3 1\")"},
        {"GRID    3               2.      0.      0.", "GRID    3               2 .     0.      0.",
         "GRID 3: field 4 (\"2 .\")"},
        // A property's material with a blank inside: once read as a real, the material dropped unseen.
        {"PROD    2       1       1.", "PROD    2       1 0     1.", "PROD 2: field 3 (\"1 0\")"},
        // A blank before a D exponent, which the solver refuses: once read as 2.1e5.
        {"MAT1    1       2.1+5", "MAT1    1       2.1 D5", "MAT1 1: field 3 (\"2.1 D5\")"},
        // Component 0 on SPC1 names no freedom: once the set was lost unseen.
        {"SPC1    1       23      2       3", "SPC1    1       0       2       3", "SPC1 1: field 3 (\"0\")",
         "names no freedom"},
    };
    {
        // The deck as given reads whole and solves.
        TempFolder dir;
        const TarkoRun import = FieldsImport(dir, FIELDS_HEAD + BODY);
        EXPECT_EQ(import.status, 0) << import.out;
        const TarkoRun shown = RunBuiltProgram("/usr/bin/python3", dir.path,
                                               {RoadScript("cosmic_listing.py"), "displacements", RoadSolve(dir, "deck.inp")});
        EXPECT_EQ(shown.status, 0) << shown.out;
    }
    // A blank after an exponent's sign the solver reads across, and so does the read: the modulus
    // goes out whole and the export moves as the deck. Once each was named as no number.
    for (const char* modulus : {"2.1E+ 5", "2.1+ 5 "}) {
        SCOPED_TRACE(modulus);
        TempFolder dir;
        std::string deck = FIELDS_HEAD + BODY;
        deck.replace(deck.find("2.1+5   "), 8, modulus + std::string(8 - std::strlen(modulus), ' '));
        const TarkoRun import = FieldsImport(dir, deck);
        EXPECT_EQ(import.status, 0) << import.out;
        FieldsNasdeck(dir, "back.inp", 14, 1);
        EXPECT_TRUE(HoldsFields(RoadRead(dir.File("back.inp")), "MAT1 1 210000.")) << RoadRead(dir.File("back.inp"));
        const std::string first = RoadSolve(dir, "deck.inp"), second = RoadSolve(dir, "back.inp");
        const TarkoRun cmp = FieldsCompare(dir, first, second);
        EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err;
    }
    for (const auto& row : ROWS) {
        SCOPED_TRACE(row.with);
        TempFolder dir;
        std::string deck = FIELDS_HEAD + BODY;
        const size_t at = deck.find(row.line);
        ASSERT_NE(at, std::string::npos);
        deck.replace(at, std::string(row.line).size(), row.with);
        const TarkoRun import = FieldsImport(dir, deck);
        ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
        EXPECT_EQ(import.status, 2) << import.out;
        EXPECT_NE(import.out.find(std::string(row.named) + " " + (row.why ? row.why : "is no number")), std::string::npos)
            << import.out;
        const std::string listing = RoadRead(RoadSolve(dir, "deck.inp"));
        EXPECT_NE(listing.find("USER FATAL MESSAGE"), std::string::npos) << "the solver took the deck";
    }
}

// A case's MPC set beside its SPC set: the read keeps the equations with the SPC set, so that every
// dialect's export asks for them (MPC = the set written), and the three tips the equations tie move
// alike under the solver as in the original. Once the MPC request was named as not kept and every
// export wrote the equations with no case asking for them, status 0: the tips came apart.
TEST(CosmicDeckFields, TheCaseMpcSetGoesOutWithItsEquations)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    std::string deck = "ID TIED,TIPS\nAPP DISPLACEMENT\nSOL 1,0\nTIME 5\nCEND\nTITLE = TIED TIPS\nSPC = 1\nMPC = 2\n"
                       "LOAD = 1\nDISP = ALL\nBEGIN BULK\nGRDSET                                                  345\n";
    // Three cantilevers of different stiffness whose tips (11, 21, 31) the equations tie in Y.
    const char* const INERTIA[] = {".0833", ".1667", ".25"};
    for (int b = 1; b <= 3; ++b) {
        const std::string root = std::to_string(10 * b), tip = std::to_string(10 * b + 1), id = std::to_string(b);
        auto field = [](const std::string& t) { return t + std::string(8 - t.size(), ' '); };
        deck += "GRID    " + field(root) + "        0.      0.      0.\n";
        deck += "GRID    " + field(tip) + "        10.     0.      0.\n";
        deck += "CBAR    " + field(id) + field(id) + field(root) + field(tip) + "0.      1.      0.             1\n";
        deck += "PBAR    " + field(id) + "1       1.      .0833   " + field(INERTIA[b - 1]) + ".1\n";
    }
    deck += "MAT1    1       1.+7            .3\nSPC1    1       123456  10      20      30\n"
            "MPC     2       21      2       1.      11      2       -1.\n"
            "MPC     2       31      2       1.      11      2       -1.\n"
            "FORCE   1       11              1.      0.      -1.     0.\nENDDATA\n";
    TempFolder dir;
    const TarkoRun import = FieldsImport(dir, deck);
    ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
    EXPECT_EQ(import.status, 0) << import.out;
    for (int dialect : {14, 0, 1, 13, 22, 24, 26, 35}) {
        SCOPED_TRACE(dialect);
        const std::string name = "back" + std::to_string(dialect) + ".inp";
        const TarkoRun out = FieldsNasdeck(dir, name, dialect, 1);
        EXPECT_EQ(out.status, 0) << out.err;
        const std::string back = RoadRead(dir.File(name));
        const std::string cases = back.substr(0, back.find("BEGIN BULK"));
        EXPECT_NE(cases.find("MPC"), std::string::npos) << back;
        EXPECT_NE(back.find("\nMPC            1      21"), std::string::npos) << back;
    }
    const std::string first = RoadSolve(dir, "deck.inp"), second = RoadSolve(dir, "back14.inp");
    const TarkoRun cmp = FieldsCompare(dir, first, second);
    EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err;
}

// Sections of a deck the model has no place for, each changing what the solver does, are named and
// the read ends 2: the substructure control (once dropped without a line, and the export solved a
// free panel), DMAP alters. A buckling deck's pre-load subcase, which the export writes, is not
// called lost (the column deck of the eigenvalue table reads at 0).
TEST(CosmicDeckFields, ControlSectionsTheModelCannotHoldAreNamed)
{
    const std::string BULK = "BEGIN BULK\nGRDSET                                                  3456\n"
                             "GRID    1               0.      0.      0.\nGRID    2               1.      0.      0.\n"
                             "GRID    3               1.      1.      0.\nGRID    4               0.      1.      0.\n"
                             "CQUAD4  1       10      1       2       3       4\nPSHELL  10      50      .1\n"
                             "MAT1    50      1.0+7           .25\nSPC1    1       12      1       4\n"
                             "FORCE   1       2               1.      1.      0.      0.\nENDDATA\n";
    const struct {
        const char* name;
        std::string control;
        const char* named;
    } ROWS[] = {
        {"substructure recovery",
         "ID SUBS,DECK\nAPP DISPLACEMENT,SUBS\nSOL 1,0\nTIME 5\nCEND\nSUBSTRUCTURE PHASE3\n  PASSWORD = DEMO\n"
         "  SOF(1) = FT18,950\n  RECOVER SMALL\n    PRINT DISP\nENDSUBS\nTITLE = PANEL\nSPC = 1\nLOAD = 1\n",
         "1 SUBSTRUCTURE control section(s) of the case control not kept"},
        {"a DMAP alter",
         "ID ALTER,DECK\nAPP DISPLACEMENT\nSOL 1,0\nALTER 20\nMATPRN KGG,,,,// $\nENDALTER\nTIME 5\nCEND\n"
         "TITLE = PANEL\nSPC = 1\nLOAD = 1\n",
         "1 ALTER statement(s) of the executive control not kept"},
    };
    for (const auto& row : ROWS) {
        SCOPED_TRACE(row.name);
        TempFolder dir;
        const TarkoRun import = FieldsImport(dir, row.control + BULK);
        ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
        EXPECT_EQ(import.status, 2) << import.out;
        EXPECT_NE(import.out.find(row.named), std::string::npos) << import.out;
    }
}

// A deck cut short, the program's own export cut inside its last grid or at a line end before
// ENDDATA, in the COSMIC and GENESIS dialects: named with the line it ends after, status 2, and the
// model left as it was (the saved model exports no deck: it holds no node). Once a cut inside the
// last GRID read node 9 at (20, 0, 0) for (20, 20, 0) with status 0.
TEST(CosmicDeckFields, ADeckCutShortIsRefusedAndTheModelLeftAsItWas)
{
    std::string whole = "BEGIN BULK\n";
    for (int n = 1; n <= 9; ++n)
        whole += "GRID    " + std::to_string(n) + "               " + (n == 9 ? "20.     20." : "0.      0.    ") +
                 "  0.\n";
    whole += "ENDDATA\n";
    const size_t lastGrid = whole.find("GRID    9");
    const struct {
        const char* name;
        std::string deck;
        const char* said;
    } CUTS[] = {
        {"inside the last grid", whole.substr(0, lastGrid + 30),
         "the file is cut after 9 lines: its last line has no line end"},
        {"before ENDDATA", whole.substr(0, whole.find("ENDDATA")), "the file is cut after 10 lines: it ends before ENDDATA"},
    };
    // The COSMIC dialect of the NASTRAN reader, and the GENESIS reader (its own button).
    for (const char* dialect : {"<@14001><SP><@19000>C", "<@14024><SP>"}) {
        for (const auto& cut : CUTS) {
            SCOPED_TRACE(std::string(dialect) + " " + cut.name);
            TempFolder dir;
            std::ofstream(dir.File("deck.inp")) << cut.deck;
            std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
            ASSERT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("trip.mod")), "");
            std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}" << dialect
                                                << "<OK>\ndeck.inp<OK>\n{FS}\n#ECHO(saved)\n";
            const TarkoRun import = RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
            ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
            EXPECT_EQ(import.status, 2) << import.out;
            EXPECT_NE(import.out.find(std::string("deck.inp: ") + cut.said + ". Nothing of it was read."),
                      std::string::npos)
                << import.out;
            EXPECT_EQ(import.out.find("No Errors"), std::string::npos) << import.out;
            const TarkoRun later = FieldsNasdeck(dir, "later.nas", 14, 1);
            EXPECT_NE(later.err.find("the model holds no node"), std::string::npos) << later.err;
        }
    }
    // END DATA and ENDATA, the other forms of ENDDATA, end the deck as it does: nothing is cut.
    // Once both were refused as cut before ENDDATA.
    const std::string plate = "SOL 1\nCEND\nSPC = 1\nLOAD = 5\nBEGIN BULK\n"
                              "GRID    1               0.      0.      0.\n"
                              "GRID    2               1.      0.      0.\n"
                              "GRID    3               1.      1.      0.\n"
                              "GRID    4               0.      1.      0.\n"
                              "CQUAD4  1       10      1       2       3       4       0.\n"
                              "PSHELL  10      20      .05     20              20\n"
                              "MAT1    20      1.+7            .3      .1\n"
                              "SPC1    1       123456  1       4\n"
                              "FORCE   5       3               1.      0.      0.      -1.\n";
    for (const char* end : {"END DATA\n", "ENDATA\n", "ENDATA  $ last\n"}) {
        SCOPED_TRACE(end);
        TempFolder dir;
        const TarkoRun import = FieldsImport(dir, plate + end);
        EXPECT_EQ(import.status, 0) << import.out;
        EXPECT_EQ(import.out.find("cut after"), std::string::npos) << import.out;
        const TarkoRun later = FieldsNasdeck(dir, "later.nas", 14, 1);
        EXPECT_EQ(later.status, 0) << later.err;
        EXPECT_NE(RoadRead(dir.File("later.nas")).find("GRID"), std::string::npos) << later.err;
    }
}

// A plate's material angle that is text ("A", "1.O") is named with its card, ID and field, status 2.
// Once it was dropped unseen with status 0.
TEST(CosmicDeckFields, AMaterialAngleThatIsTextIsNamed)
{
    for (const char* angle : {"A", "1.O"}) {
        SCOPED_TRACE(angle);
        TempFolder dir;
        const TarkoRun import = FieldsImport(dir, std::string("SOL 1\nCEND\nBEGIN BULK\n"
                                                             "GRID    1               0.      0.      0.\n"
                                                             "GRID    2               1.      0.      0.\n"
                                                             "GRID    3               1.      1.      0.\n"
                                                             "GRID    4               0.      1.      0.\n"
                                                             "CQUAD4  1       10      1       2       3       4       ") +
                                                      angle + "\nPSHELL  10      20      .05     20              20\n"
                                                              "MAT1    20      1.+7            .3      .1\nENDDATA\n");
        EXPECT_EQ(import.status, 2) << import.out;
        EXPECT_NE(import.out.find(std::string("CQUAD4 1: field 8 (\"") + angle + "\") is no number"), std::string::npos)
            << import.out;
    }
}

// A continuation mark in field 9 of its card, free or fixed field: the solver refuses the deck, and
// the read names the continuation it could not join to its card, status 2. Once the plate's corner
// thicknesses were lost with status 0.
TEST(CosmicDeckFields, AContinuationMarkInFieldNineIsNamed)
{
    const char* const PLATES[] = {
        "CTRIA3,2,10,1,2,3,,,+T2\n+T2,,,.03,.06,.045\n",
        "CTRIA3  2       10      1       2       3                       +T2\n+T2                     .03     .06     .045\n",
    };
    for (const char* plate : PLATES) {
        SCOPED_TRACE(plate);
        TempFolder dir;
        const TarkoRun import = FieldsImport(dir, std::string(FIELDS_HEAD) +
                                                      "GRDSET                                                  6\n"
                                                      "GRID    1               0.      0.      0.\n"
                                                      "GRID    2               1.      0.      0.\n"
                                                      "GRID    3               1.      1.      0.\n" +
                                                      plate +
                                                      "PSHELL  10      20      .05     20              20\n"
                                                      "MAT1    20      1.+7            .3      .1\n"
                                                      "SPC1    1       123456  1\nSPC1    1       3       3\n"
                                                      "FORCE   1       2               1.      0.      0.      -1.\n"
                                                      "ENDDATA\n");
        ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
        EXPECT_EQ(import.status, 2) << import.out;
        EXPECT_NE(import.out.find("1 continuation line(s) whose mark stands in field 9 of their card"), std::string::npos)
            << import.out;
    }
}

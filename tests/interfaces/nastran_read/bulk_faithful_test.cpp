// A deck read by the built program and written back by nasdeck is the same deck: an outside card
// parser (deck_cards.py) reads both decks and compares them card by card, and a table of decks
// holds each way a card was once changed, invented, dropped or broken on the way.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

// One small-field line: each field in eight columns.
std::string Line(std::initializer_list<const char*> fields)
{
    // Fields are left-justified, and one longer than eight characters is cut by the resize, so a
    // long text loses its tail but cannot push the later fields out of their columns.
    std::string line;
    for (const char* f : fields) {
        std::string t(f);
        t.resize(8, ' ');
        line += t;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Trailing blank fields are gone by now, so a card ends at its last filled field. Blanks
    // between fields stay, since they hold the columns.
    return line + "\n";
}

const std::string& Parser()
{
    // Built on the first call and kept for the whole run, so the reference handed out stays good.
    // The script lies beside this test, reached from the fixtures folder.
    static const std::string p = std::string(TARKO_FIXTURES) + "/../interfaces/nastran_read/deck_cards.py";
    return p;
}

// What one RoundTrip leaves for the checks. An empty deck means that nasdeck left no file or an
// empty one, so tests look at it before they trust the cards.
struct Trip {
    TarkoRun import;    // the program reading the deck and saving the model
    TarkoRun exported;  // nasdeck writing it again
    std::string deck;   // the exported deck's text
    std::string cards;  // its cards as the outside parser reads them, one a line
};

std::string ReadAll(const std::string& path)
{
    // A file that cannot be opened gives an empty string and no failure here; the callers turn
    // that into their own check. Binary mode keeps the line ends as they were written.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Imports deck (text) into a new model in the given dialect (14 COSMIC, else the first), saves it
// through the program file, and writes it back with nasdeck in the same dialect (and the field
// setting given: 3 large fields throughout).
Trip RoundTrip(const TempFolder& dir, const std::string& deck, int32_t dialect, const char* fieldSetting = nullptr)
{
    Trip t;
    // The file's extension goes with the dialect, and the tests build the same in and out names
    // again when they run the parser themselves.
    const std::string in = dialect == 14 ? "in.nid" : "in.nas";
    // The stream is a temporary, closed at the end of the statement, so the deck is complete on
    // disk before another process opens it. The other files here are written the same way.
    std::ofstream(dir.File(in)) << deck;
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    // The folder is shared by the rows of a test, so the last row's model goes first; otherwise
    // its cards could turn up in this row's export.
    std::remove(dir.File("trip.mod").c_str());
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function must return a Trip.
    EXPECT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "trip.mod", "empty.txt"}).status, 0);
    // In dialect 14 extra keys pick the format before the OK; in the other case the dialog is
    // accepted as it opens.
    const std::string choose = dialect == 14 ? "<@14001><SP><@19000>C" : "";
    // The program file imports the deck, saves the model and then echoes a word. That echo in the
    // output shows that the commands after the import were reached, which is what the tests search
    // for.
    std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}" << choose << "<OK>\n" << in << "<OK>\n{FS}\n#ECHO(saved)\n";
    t.import = RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
    const std::string nasdeck = std::string(TARKO_BINARY_DIR) + "/tools/nasdeck";
    const std::string out = dialect == 14 ? "out.nid" : "out.nas";
    // An out file from the row before would pass for this row's result if nasdeck wrote nothing,
    // so it is removed before the run.
    std::remove(dir.File(out).c_str());
    std::vector<std::string> args = {"trip.mod", out, std::to_string(dialect)};
    // Without a setting the argument is left off altogether, so nasdeck uses its own default.
    if (fieldSetting != nullptr) args.push_back(fieldSetting);
    t.exported = RunBuiltProgram(nasdeck, dir.path, args);
    t.deck = ReadAll(dir.File(out));
    // Just the parser's output is kept, not its exit status. If it fails, the rows notice through
    // cards missing from the text.
    t.cards = RunBuiltProgram("/usr/bin/python3", dir.path, {Parser(), "cards", out}).out;
    return t;
}

// Grids 1 to 4 are the corners of a unit square, for the plates; grid 5 stands apart at x = 2, for
// masses, bars and loads. The third field, the coordinate system, is blank.
const char* const GRIDS =
    "GRID    1               0.      0.      0.\n"
    "GRID    2               1.      0.      0.\n"
    "GRID    3               1.      1.      0.\n"
    "GRID    4               0.      1.      0.\n"
    "GRID    5               2.      0.      0.\n";

// A parabolic brick of side 2 on grids 101 to 120, listed as CIHEX2 lists them: around the bottom
// face corner, midside, corner ..., the four middle-height midsides, then around the top face.
std::vector<std::array<int, 3>> Brick20Points()
{
    std::vector<std::array<int, 3>> p;
    // The ring goes once around the square, with corners at even places and midsides at odd ones.
    // Both faces use it whole, so their points come in the same order.
    const int ring[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    for (const auto& r : ring) p.push_back({r[0], r[1], 0});
    // Steps of two take just the corners: (0,0), (2,0), (2,2) and (0,2) at height 1. That makes 8
    // + 4 + 8 = 20 points.
    for (int k = 0; k < 8; k += 2) p.push_back({ring[k][0], ring[k][1], 1});
    for (const auto& r : ring) p.push_back({r[0], r[1], 2});
    return p;
}

std::string Brick20()
{
    std::string d;
    // IDs follow the order of the points, so the connection cards below can simply count from 101
    // to 120. A change of order in Brick20Points changes the element's shape, not its card.
    int id = 101;
    for (const auto& q : Brick20Points()) {
        char line[81];
        // The eight blanks after the ID are the coordinate system field. The text is 48 columns
        // and a line end, well inside the 81 characters of the buffer.
        std::snprintf(line, sizeof line, "GRID    %-8d        %-8d%-8d%-8d\n", id++, q[0], q[1], q[2]);
        d += line;
    }
    d += Line({"PIHEX", "7", "1", "0"});  // a blank CID is read as the element system
    // The twenty grids take three lines of 6, 8 and 6. The name in the tenth field of one line
    // must be the first field of the next, or the continuation does not join its card.
    d += Line({"CIHEX2", "9", "7", "101", "102", "103", "104", "105", "106", "+X1"});
    d += Line({"+X1", "107", "108", "109", "110", "111", "112", "113", "114", "+X2"});
    d += Line({"+X2", "115", "116", "117", "118", "119", "120"});
    return d;
}

std::string Brick20Card()
{
    // The card as the outside parser prints it: fields parted by bars on one line, whatever
    // continuation lines the deck used, so CIHEX2|9|7|101 and so on to 120.
    std::string c = "CIHEX2|9|7";
    for (int id = 101; id <= 120; ++id) c += "|" + std::to_string(id);
    return c;
}

// One case of the table. An empty list checks nothing, and a row that leaves out caseControl gets
// an empty text, so its deck starts at BEGIN BULK.
struct FaultRow {
    const char* name;
    int32_t dialect;
    std::string cards;                  // bulk cards after the five grids
    std::vector<std::string> present;   // parsed exported cards (or deck text with "text:")
    std::vector<std::string> absent;    // the same, must not be there
    std::vector<std::string> messages;  // lines of the import's output ("!" ahead: must not be there)
    std::string caseControl;            // what comes ahead of BEGIN BULK
};

// The solver's own manual, whose card sections name every field of a card.
std::string Manual() { return Shared_Path("judges/nastran95/manual/BULK.TXT"); }

// Whether a card of the exported deck holds every NAME=value of want ("manual:CARD|NAME=value..."),
// its fields named by the manual.
bool HoldsByManual(const TempFolder& dir, const std::string& out, const std::string& want)
{
    // The card's name stands between the seven characters of the prefix and the first bar:
    // "manual:PIHEX|PID=7|MID=1" gives PIHEX. A want without a bar has no pairs to look for, so
    // each entry needs at least one.
    const std::string card = want.substr(7, want.find('|') - 7);
    const TarkoRun named = RunBuiltProgram("/usr/bin/python3", dir.path, {Parser(), "manual", Manual(), out, card});
    std::vector<std::string> pairs;
    // Each pair is stored with a bar on both sides, so |PID=4| is not found in |PID=45|. For the
    // same reason |ZOC=| asks for a blank field, because the bar must follow the equals sign at
    // once.
    for (size_t at = want.find('|'); at != std::string::npos;) {
        const size_t end = want.find('|', at + 1);
        pairs.push_back("|" + want.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1) + "|");
        // After the last pair end is npos, which ends the loop.
        at = end;
    }
    size_t at = 0;
    // The output is taken one card a line, and a text after the last line end is not looked at. No
    // output at all means that the card is not held.
    for (size_t end; (end = named.out.find('\n', at)) != std::string::npos; at = end + 1) {
        // The added bar closes the line's last field, so that a pair standing there can match too.
        const std::string line = named.out.substr(at, end - at) + "|";
        // The pairs must all be found on the same line. Two cards that each hold half of them do
        // not add up to a match.
        bool all = true;
        for (const std::string& p : pairs) all = all && line.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

bool Holds(const Trip& t, const std::string& want)
{
    // With the prefix the rest is searched anywhere in the raw deck, blanks included. This is how
    // rows check column layout, case control and words that should not appear at all.
    if (want.compare(0, 5, "text:") == 0) return t.deck.find(want.substr(5)) != std::string::npos;
    // Line ends around both texts make this a match of the whole card: SPC|3|5|1 is not satisfied
    // by SPC|3|5|12. The one put ahead of the cards lets the first card match as well.
    return ("\n" + t.cards).find("\n" + want + "\n") != std::string::npos;
}

}  // namespace

// Each row is a way a deck once came back changed; all go through the program as a user would.
TEST(BulkFaithful, EachCardComesBackAsItWasRead)
{
    // Numbers use the deck's short exponent form, so 2.1+5 is 2.1e5. The last value is the
    // density; the massless row writes its own MAT1 without it, since this one would give the
    // plate mass.
    const std::string mat = Line({"MAT1", "1", "2.1+5", "8.+4", ".3", "7.8-9"});
    // Property 1 and element 1 are taken here, so rows that add this plate number their own
    // elements from 2. It counts in the messages too: with two PLOTELs the import reports three
    // elements.
    const std::string plate = Line({"PSHELL", "1", "1", ".1", "1"}) + Line({"CQUAD4", "1", "1", "1", "2", "3", "4"});
    // Expected cards show a blank field inside a card as 0. In the BOX row the area 1.52 is 2 x 3
    // less a hollow of 1.6 x 2.8; with the two wall thicknesses exchanged it would be 1.32. In the
    // PCOMPG row the second ply leaves material and thickness blank and takes those of the ply
    // before, 1 and 0.05. The TEMPRB row's 30 is 80 less 50, the difference of its two ends.
    const std::vector<FaultRow> rows = {
        {"CONM1 with all 21 terms, no overrun text",
         0,
         mat + plate + Line({"CONM1", "5", "5", "", "1.", ".1", "2.", ".2", ".3"}) +
             Line({"", "3.", ".4", ".5", ".6", "4.", ".7", ".8", ".9"}) +
             Line({"", "1.1", "5.", "1.2", "1.3", "1.4", "1.5", "1.6", "6."}),
         {"CONM1|5|5|0|1.0|0.1|2.0|0.2|0.3|3.0|0.4|0.5|0.6|4.0|0.7|0.8|0.9|1.1|5.0|1.2|1.3|1.4|1.5|1.6|6.0"},
         {"text:ERROR"},
         {}},
        {"a thermal material gets no MAT1",
         0,
         mat + plate + Line({"MAT4", "2", "45.", "450."}),
         {"MAT4|2|45.0|450.0"},
         {"MAT1|2"},
         {}},
        {"a massless model gets no GRDPNT",
         0,
         Line({"MAT1", "1", "2.1+5", "8.+4", ".3"}) + plate,
         {},
         {"text:GRDPNT"},
         {}},
        // What the deck asked is kept with the model: a later process asks the summary as it did.
        {"a model with mass keeps the GRDPNT its deck asked", 0, mat + plate + Line({"PARAM", "GRDPNT", "3"}),
         {"text:PARAM,GRDPNT,3"}, {}, {}},
        {"a deck that asked no GRDPNT gets none in a later process", 0, mat + plate, {}, {"text:GRDPNT"}, {}},
        {"a COSMIC deck's AUTOSPC goes back in the solver's numeric form",
         14,
         mat + plate + "PARAM,AUTOSPC,1\n",
         {"text:PARAM,AUTOSPC,1"},
         {"text:AUTOSPC,YES"},
         {}},
        {"TABLEM1 goes back as TABLEM1",
         0,
         mat + plate + Line({"MATT1", "1", "7"}) + Line({"TABLEM1", "7"}) + Line({"", "0.", "1.", "100.", ".9", "ENDT"}),
         {"TABLEM1|7|0|0|0|0|0|0|0|0.0|1.0|100.0|0.9|ENDT"},
         {"text:TABLEM2"},
         {}},
        {"a table of one point a line keeps every point and makes none of the blank pairs",
         0,
         mat + plate + Line({"MATT1", "1", "7"}) + Line({"TABLEM1", "7", "", "", "", "", "", "", "", "+"}) +
             Line({"+", "0.", "1.", "", "", "", "", "", "", "+"}) +
             Line({"+", "100.", ".9", "", "", "", "", "", "", "+"}) + Line({"+", "ENDT"}),
         {"TABLEM1|7|0|0|0|0|0|0|0|0.0|1.0|100.0|0.9|ENDT"},
         {},
         {}},
        {"lists go on past a blank slot, and sets folded into their SPCADD are not counted",
         0,
         mat + plate + Line({"SPC1", "3", "123456", "1", "", "4", "", "", "", "+"}) + Line({"+", "", "", "5"}) +
             Line({"SPCADD", "9", "3", "", "", "", "", "", "", "+"}) + Line({"+", "", "4"}) +
             Line({"SPC1", "4", "1", "2"}),
         {"SPC|9|1|123456", "SPC|9|2|1", "SPC|9|4|123456", "SPC|9|5|123456"},
         {"text:SPC            3"},
         {"1 Constraint Set(s) Translated."}},
        {"a PCOMPG goes back as the PCOMP of its plies, its global ply IDs named",
         0,
         mat + Line({"PCOMPG", "8", "", "", "", "", "", "", "", "+"}) + Line({"+", "101", "1", ".05", "0.", "YES", "", "", "", "+"}) +
             Line({"+", "102", "", "", "90.", "", "", "", "", "+"}) + Line({"+", "103", "1", ".1", "45."}) +
             Line({"CQUAD4", "1", "8", "1", "2", "3", "4"}),
         {"manual:PCOMP|PID=8|MID1=1|T1=0.05|TH1=0.0|MID2=1|T2=0.05|TH2=90.0|MID3=1|T3=0.1|TH3=45.0"},
         {"text:PCOMPG"},
         {"1 PCOMPG card(s) read as PCOMP: their global ply IDs are not kept"}},
        {"each laminate card goes back as itself, in the solver's layout",
         14,
         mat + Line({"MAT1", "2", "7.+4", "", ".33", "2.7-9"}) +
             Line({"PCOMP1", "4", "", ".1", "", "", "1", ".05", "", "+PC1"}) + Line({"+PC1", "0.", "45."}) +
             Line({"PCOMP2", "5", "", ".2", "", "", "1", "", "SYM", "+PC2"}) +
             Line({"+PC2", ".05", "0.", ".1", "45."}) + Line({"PCOMP", "6", "", "", "", "HILL", "", "", "", "+PC6"}) +
             Line({"+PC6", "1", ".05", "0.", "YES", "2", ".1", "45.", "YES"}) +
             Line({"CQUAD4", "1", "4", "1", "2", "3", "4"}) + Line({"CQUAD4", "2", "5", "1", "2", "3", "4"}) +
             Line({"CQUAD4", "3", "6", "1", "2", "3", "4"}),
         {"manual:PCOMP1|PID=4|ZOC=|NSM=0.1|SBOND=|FT=|MID=1|TPLY=0.05|LOPT=|TH1=0.0|TH2=45.0|TH3=",
          "manual:PCOMP2|PID=5|NSM=0.2|MID=1|LOPT=SYM|T1=0.05|TH1=0.0|T2=0.1|TH2=45.0|T3=|TH3=",
          "manual:PCOMP|PID=6|FT=HILL|LOPT=|MID1=1|T1=0.05|TH1=0.0|SOUT1=YES|MID2=2|T2=0.1|TH2=45.0|MID3="},
         {},
         {}},
        {"PLOTEL of two elements keeps both",
         0,
         mat + plate + Line({"PLOTEL", "10", "1", "2", "", "11", "2", "3"}),
         {"PLOTEL|10|1|2", "PLOTEL|11|2|3"},
         {},
         {"3 Element(s) Translated."}},
        {"CONM2 with a blank CID keeps its mass at the grid",
         0,
         mat + plate + Line({"CONM2", "6", "5", "", "2."}) + Line({"CONM2", "7", "5", "-1", "2.", "2.", "1.", "0."}),
         {"CONM2|6|5|0|2.0", "CONM2|7|5|0|2.0|0.0|1.0"},
         {},
         {}},
        {"PBARL BOX of unequal walls takes its outline",
         0,
         mat + plate + Line({"PBARL", "4", "1", "", "BOX", "", "", "", "", "+B4"}) + Line({"+B4", "2.", "3.", ".1", ".2"}) +
             Line({"CBAR", "2", "4", "2", "5", "0.", "1.", "0."}),
         {"text:    1.521.0442671.573067"},  // the closest texts eight columns hold
         {},
         {}},
        {"CIHEX2 goes back as CIHEX2 with its PIHEX, a blank CID blank",
         14,
         mat + Brick20(),
         {"PIHEX|7|1", Brick20Card(), "manual:PIHEX|PID=7|MID=1|CID=|NIP="},
         {},
         {}},
        {"membranes and other formulations are named when read",
         14,
         mat + Line({"PQDMEM", "6", "1", ".2"}) + Line({"CQDMEM", "7", "6", "1", "2", "3", "4"}) +
             Line({"CQDMEM", "8", "6", "1", "2", "3", "4"}) + Line({"PTRMEM", "9", "1", ".05"}) +
             Line({"CTRMEM", "9", "9", "1", "2", "3"}) + Line({"CQUADR", "10", "6", "1", "2", "3", "4"}) +
             Line({"CTRIAR", "11", "9", "1", "2", "3"}),
         {"CQUAD4|7|6|1|2|3|4"},
         {},
         {"2 CQDMEM card(s) read as CQUAD4: the membrane formulation is not kept",
          "1 CTRMEM card(s) read as CTRIA3: the membrane formulation is not kept",
          "1 CQUADR card(s) read as CQUAD4: the plate formulation is not kept",
          "1 CTRIAR card(s) read as CTRIA3: the plate formulation is not kept"}},
        {"a PLOAD4 direction vector is named when read",
         0,
         mat + plate + Line({"PLOAD4", "4", "1", "5.", "", "", "", "", "", "+P4"}) + Line({"+P4", "0", "0.", "0.", "1."}),
         {"PLOAD4|4|1|5.0"},
         {},
         {"1 PLOAD4 card(s) read as pressures along the face normal: their direction vector is not kept"}},
        {"the case control's LOAD and SPC go back, not the sets read last",
         0,
         mat + plate + Line({"FORCE", "1", "5", "", "10.", "1.", "0.", "0."}) + Line({"SPC1", "3", "123456", "1"}) +
             Line({"FORCE", "2", "3", "", "5.", "0.", "1.", "0."}) + Line({"SPC1", "7", "123", "4"}),
         {"text:  LOAD = 1", "text:  SPC = 3"},
         {"text:LOAD = 2", "text:SPC = 7"},
         {},
         "SOL 101\nCEND\nSUBCASE 1\n  LOAD = 1\n  SPC = 3\n  SPCFORCES = ALL\n"},
        {"of several subcases the first is kept and the reader says so",
         14,
         mat + plate + Line({"FORCE", "2", "5", "", "10.", "1.", "0.", "0."}) + Line({"SPC1", "7", "123456", "1"}) +
             Line({"FORCE", "1", "3", "", "5.", "0.", "1.", "0."}) + Line({"SPC1", "3", "123", "4"}),
         {"text:  LOAD = 2", "text:  SPC  = 7"},
         {"text:LOAD = 1", "text:SPC  = 3"},
         {"1 other subcase(s) of the case control not kept: the model holds one, and subcase 10 was kept"},
         "APP DISP\nSOL 1,0\nCEND\nSUBCASE 10\n  LOAD = 2\n  SPC = 7\nSUBCASE 20\n  LOAD = 1\n  SPC = 3\n"},
        {"a TEMPERATURE request alone is kept as the load set",
         0,
         mat + plate + Line({"TEMP", "5", "1", "30.", "2", "40."}) + Line({"FORCE", "4", "5", "", "10.", "1.", "0.", "0."}),
         {"text:  TEMP(LOAD) = 5"},
         {"text:LOAD = 4"},
         {},
         "SOL 101\nCEND\n  TEMPERATURE(LOAD) = 5\n"},
        {"temperatures asked for beside LOAD under a set of their own go back with the load set",
         0,
         mat + plate + Line({"FORCE", "4", "5", "", "10.", "1.", "0.", "0."}) + Line({"TEMP", "5", "1", "30."}),
         {"text:  LOAD = 4", "text:TEMP(LOAD)"},
         {},
         {},
         "SOL 101\nCEND\nSUBCASE 1\n  LOAD = 4\n  TEMP(LOAD) = 5\n"},
        {"case control requests the model cannot hold are named, and the MPC set goes with the SPC set",
         0,
         mat + plate + Line({"FORCE", "4", "5", "", "10.", "1.", "0.", "0."}) + Line({"TEMP", "5", "1", "30."}) +
             Line({"FORCE", "5", "3", "", "1.", "0.", "1.", "0."}) +
             Line({"SPC1", "3", "123456", "1"}) + Line({"MPC", "8", "4", "1", "1.", "3", "1", "-1."}),
         {"text:  LOAD = 4", "text:  SPC = 3", "text:  MPC = 3", "MPC|3|4|1|1.0|3|1|-1.0"},
         {},
         {"1 TEMPERATURE request(s) of the case control not kept",
          "1 METHOD request(s) of the case control not kept"},
         "SOL 101\nCEND\nMETHOD = 9\nSUBCASE 1\n  LOAD = 4\n  TEMP(LOAD) = 5\n  SPC = 3\n  MPC = 8\n"
         "SUBCASE 2\n  LOAD = 6\n"},
        {"EIGR and EIGB that no METHOD names are named with their count when read",
         14,
         mat + plate + Line({"EIGR", "9", "INV", "0.", "100.", "5", "3"}) + Line({"EIGB", "10", "DET", "0.", "10.", "2", "1"}),
         {},
         {"text:EIGR    9"},
         {"2 EIGR or EIGB card(s) that the kept subcase's METHOD does not name: not kept"}},
        {"an SPC's enforced value is named, its constraint kept",
         0,
         mat + plate + Line({"SPC", "3", "5", "1", ".01"}),
         {"SPC|3|5|1"},
         {},
         {"Skipping Enforced Displacement on SPC card for Node 5, in Constraint Set 3."}},
        {"a plate's corner thicknesses come back on its card, its property a copy that carries them",
         0,
         mat + Line({"PSHELL", "1", "1", ".1", "1"}) + Line({"CQUAD4", "1", "1", "1", "2", "3", "4"}) +
             Line({"", "", "", ".1", ".1", ".2", ".1"}),
         {"CQUAD4|1|2|1|2|3|4|0|0|0|0|0.1|0.1|0.2|0.1", "PSHELL|2|1|0.1|1"},
         {},
         {}},
        {"a TEMPP1 gradient is named when read, with its elements and its size",
         14,
         mat + plate + Line({"TEMPD", "5", "20."}) + Line({"TEMPP1", "5", "1", "50.", "3.", "40.", "60."}),
         {"TEMPP1|5|1|50.0"},
         {},
         {"Thermal gradients of 1 element(s) not kept: TEMPP1 cards read as their mean temperature (TPRIME up to 3;"}},
        {"a TEMPRB's second end is named when read, with its elements and its size",
         14,
         mat + Line({"PROD", "2", "1", "1."}) + Line({"CROD", "2", "2", "1", "2"}) + Line({"TEMPD", "5", "20."}) +
             Line({"TEMPRB", "5", "2", "50.", "80."}),
         {},
         {},
         {"Temperatures of 1 element(s) past their first not kept: TEMPRB cards read as their first (end B or "
          "gradients up to 30)"}},
        {"a TEMPRB of equal ends and no gradients loses nothing and is not named",
         14,
         mat + Line({"PROD", "2", "1", "1."}) + Line({"CROD", "2", "2", "1", "2"}) + Line({"TEMPD", "5", "20."}) +
             Line({"TEMPRB", "5", "2", "50.", "50."}),
         {},
         {},
         {"!past their first not kept"}},
    };
    TempFolder dir;
    // The manual may be absent on a machine. Then the "manual:" entries are passed over with a
    // printed note, while the other checks of the same rows still run.
    const bool manual = std::ifstream(Manual()).good();
    if (!manual)
        std::printf("%s\n", Shared_Needs("judges/nastran95/manual/BULK.TXT", "the solver's manual; its rows' fields not judged").c_str());
    // The checks in this loop are EXPECTs that print the row's name, so one bad row does not hide
    // the rows after it.
    for (const FaultRow& r : rows) {
        // Case control must stand ahead of BEGIN BULK, and the five grids come before the row's
        // cards in every deck.
        const Trip t = RoundTrip(dir, r.caseControl + "BEGIN BULK\n" + GRIDS + r.cards + "ENDDATA\n", r.dialect);
        // The import's errors and questions do not stop the program file: the model was saved.
        EXPECT_NE(t.import.out.find("saved"), std::string::npos) << r.name << "\n" << t.import.out;
        // This text in the output means that the program refused a command of the program file,
        // for instance because the import still had a question open.
        EXPECT_EQ(t.import.out.find("can not be executed"), std::string::npos) << r.name << "\n" << t.import.out;
        EXPECT_FALSE(t.deck.empty()) << r.name << "\n" << t.exported.err;
        // The export can write a deck and still report it as incomplete, so a deck that is not
        // empty is not enough.
        EXPECT_EQ(t.exported.err.find("incomplete"), std::string::npos) << r.name << "\n" << t.exported.err;
        for (const std::string& w : r.present) {
            // An entry is judged in one of two ways: by Holds on what RoundTrip kept, or by a
            // fresh parser run on the out file. The second works because the next row has not yet
            // replaced that file.
            if (w.compare(0, 7, "manual:") != 0) EXPECT_TRUE(Holds(t, w)) << r.name << ": " << w << "\n" << t.cards;
            else if (manual)
                EXPECT_TRUE(HoldsByManual(dir, r.dialect == 14 ? "out.nid" : "out.nas", w))
                    << r.name << ": " << w << "\n" << t.deck;
        }
        // Entries here go to Holds alone, so they may be a parsed card or a "text:" entry. The
        // "manual:" form is not understood in this list.
        for (const std::string& w : r.absent) EXPECT_FALSE(Holds(t, w)) << r.name << ": " << w << "\n" << t.deck;
        for (const std::string& m : r.messages) {
            if (m[0] == '!')
                EXPECT_EQ(t.import.out.find(m.substr(1)), std::string::npos) << r.name << ": " << m << "\n" << t.import.out;
            else
                EXPECT_NE(t.import.out.find(m), std::string::npos) << r.name << ": " << m << "\n" << t.import.out;
        }
        // Whatever the row looks for, its exported deck must also pass the parser's own lint,
        // which reports through the exit status.
        EXPECT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {Parser(), "lint", r.dialect == 14 ? "out.nid" : "out.nas"})
                      .status,
                  0)
            << r.name << "\n" << t.deck;
    }
}

// A deck of each dialect with a card of every family the two have in common with the model comes
// back card for card; only the families README names as changed on the way are left out.
TEST(BulkFaithful, DecksOfTwoDialectsComeBackCardForCard)
{
    // GRIDS is a plain character pointer, so it is made a string before anything is added to it.
    // Grids 6 to 9 repeat the square of grids 1 to 4 one unit higher, which gives the solid its
    // eight corners.
    const std::string common =
        std::string(GRIDS) + Line({"GRID", "6", "", "0.", "0.", "1."}) + Line({"GRID", "7", "", "1.", "0.", "1."}) +
        Line({"GRID", "8", "", "1.", "1.", "1."}) + Line({"GRID", "9", "", "0.", "1.", "1."}) +
        Line({"CORD2R", "10", "", "0.", "0.", "0.", "0.", "0.", "1.", "+C10"}) + Line({"+C10", "1.", "0.", "0."}) +
        Line({"MAT1", "1", "2.1+5", "8.+4", ".3", "7.8-9", "1.2-5", "20."}) + Line({"MAT4", "2", "45.", "450."}) +
        Line({"MATT1", "1", "7"}) + Line({"TABLEM1", "7"}) + Line({"", "0.", "1.", "100.", ".9", "ENDT"}) +
        Line({"PSHELL", "1", "1", ".1", "1"}) + Line({"PROD", "2", "1", "1.5", ".2"}) +
        Line({"PBAR", "3", "1", "2.", ".1", ".2", ".05"}) + Line({"CQUAD4", "1", "1", "1", "2", "3", "4"}) +
        Line({"CTRIA3", "2", "1", "1", "3", "4"}) + Line({"CROD", "3", "2", "2", "5", "13", "2", "1", "5"}) +
        Line({"CONM2", "6", "5", "", "2."}) + Line({"PLOTEL", "10", "6", "7", "", "11", "7", "8"}) +
        Line({"SPC1", "3", "123456", "1", "4"}) + Line({"SPC", "3", "9", "12", "0."}) +
        Line({"FORCE", "4", "5", "", "10.", "1.", "0.", "0."}) + Line({"MOMENT", "4", "5", "", "2.", "0.", "0.", "1."}) +
        Line({"PLOAD2", "4", "5.", "1"}) +
        Line({"TEMP", "5", "1", "30.", "2", "40."}) + Line({"TEMPD", "5", "20."}) +
        Line({"MPC", "8", "6", "1", "1.", "7", "1", "-1."});
    // In this dialect the solid names material 1 directly and the CBAR carries one more field
    // after its vector. The laminate is a PCOMP1, with one material and one thickness for both
    // angles.
    const std::string cosmic = common + Line({"CBAR", "4", "3", "2", "5", "0.", "1.", "0.", "1"}) +
                               Line({"PCOMP1", "4", "", ".1", "", "", "1", ".05", "", "+PC1"}) +
                               Line({"+PC1", "0.", "45."}) +
                               Line({"CQUAD4", "5", "4", "6", "7", "8", "9"}) +
                               Line({"CHEXA1", "7", "1", "1", "2", "3", "4", "6", "7", "+H7"}) + Line({"+H7", "8", "9"});
    // Here the solid takes its material through PSOLID 7 and the laminate lists each ply in full.
    // The CONM1 continuation lines have a blank first field, so they belong to the card by their
    // order alone.
    const std::string kzw = common + Line({"CBAR", "4", "3", "2", "5", "0.", "1.", "0."}) +
                            Line({"PCOMP", "4", "", "", "", "", "", "", "", "+PC4"}) +
                            Line({"+PC4", "1", ".05", "0.", "YES", "1", ".1", "45.", "YES"}) +
                            Line({"CQUAD4", "5", "4", "6", "7", "8", "9"}) + Line({"PSOLID", "7", "1", "0"}) +
                            Line({"CHEXA", "7", "7", "1", "2", "3", "4", "6", "7", "+H7"}) + Line({"+H7", "8", "9"}) +
                            Line({"CONM1", "8", "5", "", "1.", ".1", "2.", ".2", ".3"}) +
                            Line({"", "3.", ".4", ".5", ".6", "4.", ".7", ".8", ".9"}) +
                            Line({"", "1.1", "5.", "1.2", "1.3", "1.4", "1.5", "1.6", "6."});
    // Left out: the two default systems the program writes into every deck (CORD2C 1, CORD2S 2),
    // and PLOAD2, which goes back as the PLOAD4 of the same face pressure.
    // The same KZW cards in free fields, written back in large fields.
    std::string free;
    // Every line of kzw ends with a line end, so the find below succeeds each time and the loop
    // stops exactly at the end of the text.
    for (size_t at = 0; at < kzw.size();) {
        const size_t end = kzw.find('\n', at);
        std::string line = kzw.substr(at, end - at);
        at = end + 1;
        std::string out;
        for (size_t f = 0; f < line.size(); f += 8) {
            // The last piece of a line may be shorter than eight characters, because Line trims
            // trailing blanks; substr allows for that.
            std::string field = line.substr(f, 8);
            while (!field.empty() && field.back() == ' ') field.pop_back();
            while (!field.empty() && field.front() == ' ') field.erase(0, 1);
            // A blank field becomes nothing between two commas, which keeps the later ones in
            // place: grid 6 turns into GRID,6,,0.,0.,1. and a continuation with a blank first
            // field starts with a comma.
            out += (f == 0 ? "" : ",") + field;
        }
        free += out + "\n";
    }
    // The third entry has the same cards as the second, so it tests the free-field reading and the
    // large-field writing and nothing else.
    const struct {
        const char* name;
        int32_t dialect;
        std::string deck;
        const char* fieldSetting;
    } decks[] = {{"COSMIC", 14, cosmic, nullptr}, {"KZW", 0, kzw, nullptr}, {"KZW free to large", 0, free, "3"}};
    TempFolder dir;
    for (const auto& d : decks) {
        const std::string deck = "BEGIN BULK\n" + d.deck + "ENDDATA\n";
        const Trip t = RoundTrip(dir, deck, d.dialect, d.fieldSetting);
        // With no deck there is nothing to compare, so the test ends here and prints what both
        // programs said.
        ASSERT_FALSE(t.deck.empty()) << d.name << "\n" << t.import.out << t.exported.err;
        // An asterisk after the card name marks large fields. Finding it at the start of a line
        // proves that the setting reached the writer; otherwise a small-field deck could pass the
        // comparison unnoticed.
        if (d.fieldSetting != nullptr) EXPECT_NE(t.deck.find("\nGRID*"), std::string::npos) << t.deck;
        const std::string in = d.dialect == 14 ? "in.nid" : "in.nas";
        const std::string out = d.dialect == 14 ? "out.nid" : "out.nas";
        // The names after the two files are the families left out. Both pressure cards are listed
        // because PLOAD2 stands in the deck read and PLOAD4 in the deck written, and either alone
        // would count as a difference.
        const TarkoRun cmp =
            RunBuiltProgram("/usr/bin/python3", dir.path, {Parser(), "compare", in, out, "CORD2C", "CORD2S", "PLOAD2", "PLOAD4"});
        EXPECT_EQ(cmp.status, 0) << d.name << "\n" << cmp.out << cmp.err;
    }
}

// A model whose update found errors is refused by nasdeck as File, Export refuses it unconfirmed
// (nasdeck once wrote it "as it is", a deck the solver stops on), with its cause and no deck left;
// a deck that cannot be completed is named with its cause.
TEST(BulkFaithful, NasdeckRefusesAModelWithErrorsAndNamesWhyADeckIsIncomplete)
{
    TempFolder dir;
    // The property names material 5, which no card of this deck defines. That is the error the
    // model's update finds.
    const std::string deck = std::string("BEGIN BULK\n") + GRIDS + Line({"PSHELL", "1", "5", ".1"}) +
                             Line({"CQUAD4", "1", "1", "1", "2", "3", "4"}) + "ENDDATA\n";
    // The import still saves the model, so nasdeck has one to open and the refusal comes from the
    // export itself.
    const Trip t = RoundTrip(dir, deck, 0);
    EXPECT_NE(t.import.out.find("Errors Found"), std::string::npos) << t.import.out;
    EXPECT_EQ(t.exported.status, 2) << t.exported.err;
    EXPECT_NE(t.exported.err.find("the model has not passed its update without errors, and translating it was not "
                                  "confirmed"),
              std::string::npos)
        << t.exported.err;
    EXPECT_TRUE(t.deck.empty()) << t.deck;
    // ReadAll gives the same empty text for an empty file and for none, so the file's absence is
    // checked on its own.
    EXPECT_FALSE(std::ifstream(dir.File("out.nas")).good());
    // The same saved model is used again, now with an output folder that does not exist. The run
    // must still end with status 2 and give the refusal as its cause.
    const TarkoRun missing = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                                             {"trip.mod", "no-such-folder/out.nas", "0"});
    EXPECT_EQ(missing.status, 2);
    // The cause once: the writer's "No deck was written" line and no "incomplete" line after it.
    const std::string cause = "translating it was not confirmed";
    const size_t said = missing.err.find(cause);
    EXPECT_NE(said, std::string::npos) << missing.err;
    // The search goes on one character past the first find, so a second mention fails the test. If
    // there was no first, npos + 1 wraps to 0, the whole text is searched again without a find,
    // and just the check above fails.
    EXPECT_EQ(missing.err.find(cause, said + 1), std::string::npos) << missing.err;
}

// A question the import asks (duplicate IDs) and the error box at its end, both left unanswered
// by the program file, take their default answers; the commands after the import then run, where
// they were once refused as "in another command".
TEST(BulkFaithful, ProgramFilePassesTheQuestionsOfAnImport)
{
    TempFolder dir;
    // A complete small deck with one element, so that reading it twice makes IDs meet that are
    // already in the model.
    std::ofstream(dir.File("twice.nas")) << "BEGIN BULK\n"
                                         << GRIDS << Line({"MAT1", "1", "2.1+5", "8.+4", ".3"})
                                         << Line({"MATT1", "1", "7"}) << Line({"TABLEM1", "7"})
                                         << Line({"", "0.", "1.", "100.", ".9", "ENDT"})
                                         << Line({"PSHELL", "1", "1", ".1", "1"})
                                         << Line({"CQUAD4", "1", "1", "1", "2", "3", "4"}) << "ENDDATA\n";
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    // ASSERT fits here, as a test body returns nothing, and without the model neither import could
    // run.
    ASSERT_EQ(RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                              {"load", "twice.mod", "empty.txt"})
                  .status,
              0);
    // The same deck is imported twice into one model. The second import finds the IDs of the first
    // in use and asks about them, and no key in the file answers. The two echoes have different
    // texts, so a stop after the first import can be told from one after the second.
    std::ofstream(dir.File("twice.prg")) << "#DELAY(1)\n{FIM}<OK>\ntwice.nas<OK>\n{FS}\n#ECHO(first saved)\n"
                                         << "{FIM}<OK>\ntwice.nas<OK>\n{FS}\n#ECHO(second saved)\n";
    const TarkoRun run = RunTarko(dir.path, {"twice.mod", "-P", "twice.prg"});
    // This message shows that the question's default let the second import replace what the first
    // had made, rather than skip it.
    EXPECT_NE(run.out.find("Overwriting existing Element 1."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("first saved"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("second saved"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("can not be executed"), std::string::npos) << run.out;
}

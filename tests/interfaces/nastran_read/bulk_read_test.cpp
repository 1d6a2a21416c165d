// The deck reader's passes, card fields and continuations, grids, points and default cards.
#include "tests/interfaces/nastran_read/bulk_fixture.h"
#include "tests/support/undo_model.h"

#include <cstdio>

#include "core/records/constraint_record.h"
#include "core/util/fields.h"
#include "interfaces/nastran/nas_read_internal.h"

// The same grid written in small, free, large, tab-separated and lower-case forms reads the same.
TEST_F(BulkReadTest, EveryFieldFormGivesTheSameGrid)
{
    ReadDeck("BEGIN BULK\n"
             "GRID    1               1.5     -2.0    3.25    0       12\n"
             "GRID,2,,1.5,-2.,3.25,,12\n"
             "GRID*   3                               1.5             -2.0            *G3\n"
             "*G3     3.25                            12\n"
             "grid\t4\t\t1.5\t-2.0\t3.25\t\t12\n"
             "GRID    5               1.5     -2.0    3.25$ a comment after the fields\n"
             "ENDDATA\n");
    for (int32_t id = 1; id <= 5; ++id) {
        SCOPED_TRACE(id);
        const NodeRecord n = Node(id);
        EXPECT_EQ(n.defCsys, 0);
        EXPECT_EQ(n.nodeKind, NODE_KIND_NODE);
        ExpectAt(id, 1.5, -2.0, 3.25);
        EXPECT_EQ(n.permConstraint[0], id == 5 ? 0 : 1);
        EXPECT_EQ(n.permConstraint[1], id == 5 ? 0 : 1);
        EXPECT_EQ(n.permConstraint[2], 0);
    }
    EXPECT_TRUE(Printed("5 Node(s) Translated."));
    EXPECT_TRUE(Printed("0 Coordinate System(s) Translated."));
    EXPECT_TRUE(Printed("0 Element(s) Translated."));
}

// Each GRID card is placed where its own fields say, whatever stands between the cards: an ID given
// twice keeps its last card's position, a part's grid of the same ID is not read, and a system card
// with its continuation, a free-field grid and a large-field pair between them shift nothing.
TEST_F(BulkReadTest, EachGridKeepsItsOwnCardsPosition)
{
    ReadDeck("BEGIN BULK\n" + Card({"GRID", "1", "", "1.0", "2.0", "3.0"}) + Card({"GRID", "2", "", "4.0", "5.0", "6.0"}) +
             Card({"CORD2R", "9", "", "0.", "0.", "0.", "0.", "0.", "1.", "+C9"}) + Card({"+C9", "1.", "0.", "0."}) +
             "GRID,3,,7.,8.,9.\n" + Card({"GRID", "1", "", "-1.0", "-2.0", "-3.0"}) +
             "GRID*   4                               10.0            11.0            *G4\n"
             "*G4     12.0\n"
             "BEGIN SUPER=1\n" +
             Card({"GRID", "2", "", "40.0", "50.0", "60.0"}) + "BEGIN BULK\n" +
             Card({"GRID", "5", "", "13.0", "14.0", "15.0"}) + "ENDDATA\n");
    ExpectAt(1, -1.0, -2.0, -3.0);
    ExpectAt(2, 4.0, 5.0, 6.0);
    ExpectAt(3, 7.0, 8.0, 9.0);
    ExpectAt(4, 10.0, 11.0, 12.0);
    ExpectAt(5, 13.0, 14.0, 15.0);
    EXPECT_TRUE(Printed("1 Coordinate System(s) Translated."));
}

// A free-field line that opens with a number, at the first column or after blanks, goes on with the
// card before it (writers wrap long lists so); it is never a card of its own.
TEST_F(BulkReadTest, FreeFieldLinesOpeningWithANumberContinueTheirCard)
{
    std::string deck = "BEGIN BULK\n";
    for (int32_t id = 1; id <= 9; ++id) deck += "GRID," + std::to_string(id) + ",," + std::to_string(id) + ".,0.,0.\n";
    ReadDeck(deck + "SPC1,3,123,1,2,3\n4,5\n   6,7,\nSPC1,4,456,8\n9,\nENDDATA\n");
    NodalConstraintRecord c{};
    for (int32_t id = 1; id <= 9; ++id) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(Get(DBT_CONSTRAINT, id <= 7 ? 3 : 4, id, &c));
        EXPECT_EQ(c.dof[0] + c.dof[3], 1);
    }
    EXPECT_FALSE(Printed("Skipping"));
    EXPECT_FALSE(Printed("Read Error"));
}

// Executive and case control before BEGIN BULK are passed over, cards after ENDDATA are not read,
// a deck without BEGIN BULK is read from its first line, and cards no pass reads are named once
// (an output request of the run as a note).
TEST_F(BulkReadTest, DeckFrameAndUnreadCards)
{
    ReadDeck("SOL 101\nCEND\nGRID = 99\nBEGIN BULK\n"
             "PARAM,POST,-1\nPARAM,MAXRATIO,1.E7\n"
             "FOOBAR  1       2       3       4       5       6       7       8       +F1\n"
             "+F1     9\n"
             "GRID    1               0.      0.      1.\n"
             "ENDDATA\n"
             "GRID    2               0.      0.      2.\n");
    EXPECT_EQ(Count(DBT_NODE), 1);
    EXPECT_EQ(CountPrinted("Skipping FOOBAR"), 1);
    EXPECT_EQ(CountPrinted("Skipping PARAM,MAXRATIO"), 1);
    // An output request of the solver's run is a note: the model holds nothing of it.
    EXPECT_EQ(CountPrinted("Skipping PARAM,POST"), 0);
    EXPECT_EQ(CountPrinted("1 PARAM,POST card(s) passed over: an output request"), 1);
    EXPECT_FALSE(Printed("Skipping +F1"));

    // Bulk data alone, as an included file holds it, is read without ENDDATA; a deck cut there looks
    // the same, so the missing ENDDATA is named.
    // It says it is reading once, as a deck with its BEGIN BULK does.
    const int32_t before = Msg_LineCount();
    ReadDeck("GRID    7               0.      0.      1.\n", "plain.dat");
    EXPECT_TRUE(Db_RecordExists(DBT_NODE, SET_MAIN, 7));
    EXPECT_EQ(CountPrinted("the file ends after 1 lines without ENDDATA: it may be cut there."), 1);
    int32_t reading = 0;
    for (int32_t i = before + 1; i <= Msg_LineCount(); ++i) reading += Line(i).find("Reading...") != std::string::npos;
    EXPECT_EQ(reading, 1);  // once per file, however many passes read it
}

// The BEGIN BULK line is found in every form the line reader takes it (any case, a tab, after lines
// too long for a card, with CR LF or LF CR line ends), so the case control is never read as cards;
// a deck of bulk data alone is read from its first line.
TEST_F(BulkReadTest, TheBulkDataBeginsAtItsHeaderInEveryForm)
{
    const std::string grid = "GRID    1               0.      0.      1.\n";
    const std::string longComment = "$" + std::string(200, 'x') + "\n";
    const struct {
        const char* name;
        std::string deck;
    } rows[] = {
        {"plain", "SOL 101\nCEND\nBEGIN BULK\n" + grid + "ENDDATA\n"},
        {"lower case", "SOL 101\nCEND\nbegin bulk\n" + grid + "ENDDATA\n"},
        {"a tab", "SOL 101\nCEND\nBEGIN\tBULK\n" + grid + "ENDDATA\n"},
        {"after a long line", "SOL 101\n" + longComment + "CEND\nBegin Bulk\n" + grid + "ENDDATA\n"},
        {"CR LF", "SOL 101\r\nCEND\r\nBEGIN BULK\r\n" + grid.substr(0, grid.size() - 1) + "\r\nENDDATA\r\n"},
        {"LF CR line ends", "SOL 101\n\rCEND\n\rBEGIN BULK\n\r" + grid + "\rENDDATA\n"},
        {"bulk data alone", grid + "ENDDATA\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        ReadDeck(row.deck);
        EXPECT_TRUE(Db_RecordExists(DBT_NODE, SET_MAIN, 1));
        EXPECT_EQ(CountPrinted("SOL"), 0);
        EXPECT_EQ(CountPrinted("CEND"), 0);
        EXPECT_EQ(CountPrinted("BULK"), 0);
    }
}

// An ENDDATA before BEGIN BULK among case-control requests alone is a stray line: passed over, the
// requests kept, nothing named. After lines that read as bulk data cards it ends a deck whose BEGIN
// BULK line is lost, another written after it: those lines are named, the later case control counts.
TEST_F(BulkReadTest, AnEndDataBeforeBeginBulkIsNamedOnlyAfterCards)
{
    const std::string bulk = "BEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nSPC1,1,123456,1\nSPC1,2,123456,2\n"
                             "FORCE,1,2,,1.,1.,0.,0.\nFORCE,2,2,,1.,0.,1.,0.\nENDDATA\n";
    const std::string cases = "SOL 1\nCEND\nSPC = 2\nLOAD = 2\n";
    const std::string grid = "GRID    9               0.      0.      1.\n";
    const struct {
        const char* name;
        std::string deck;
        const char* named;  // the lines named, or nullptr
    } rows[] = {
        {"a stray ENDDATA", cases + "ENDDATA\n" + bulk, nullptr},
        {"indented", cases + "  ENDDATA\n" + bulk, nullptr},
        {"with a comment", cases + "ENDDATA $ x\n" + bulk, nullptr},
        {"lower case", "sol 1\ncend\nspc = 2\nload = 2\nenddata\n" + bulk, nullptr},
        {"after requests with commas", cases + "SET 1 = 1,2\nDISP(PRINT,PLOT) = ALL\nENDDATA\n" + bulk, nullptr},
        {"a lost deck in small fields", "SOL 1\nCEND\n" + grid + "ENDDATA\n" + cases + bulk, "Lines 1 to 4 of"},
        {"a lost deck in free fields", "GRID,9,,0.,0.,1.\nENDDATA\n" + cases + bulk, "Lines 1 to 2 of"},
        {"a lost deck with a tab", "GRID\t9\t\t0.\t0.\t1.\nENDDATA\n" + cases + bulk, "Lines 1 to 2 of"},
        {"a lost bulk-only deck", grid + "ENDDATA\nCEND\nSPC = 2\nLOAD = 2\n" + bulk, "Lines 1 to 2 of"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        ReadDeck(row.deck);
        EXPECT_TRUE(Db_RecordExists(DBT_NODE, SET_MAIN, 2));
        EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 2);
        EXPECT_EQ(Db_Header()->activeId[DBT_CONSTRAINT_SET], 2);
        EXPECT_EQ(CountPrinted("stand before any BEGIN BULK"), row.named != nullptr ? 1 : 0);
        if (row.named != nullptr) EXPECT_EQ(CountPrinted(row.named), 1);
        EXPECT_EQ(Msg_ErrorOccurred(), row.named != nullptr);
    }
}

// A large-field line without its second line keeps fields 6 to 9 empty and the next line is a card;
// a pair whose marks differ is refused with its second line named.
TEST_F(BulkReadTest, LargeFieldPairs)
{
    ReadDeck("BEGIN BULK\n"
             "GRID*   7                               1.0             2.0\n"
             "GRID    8               4.0     5.0     6.0\n"
             "GRID*   9                               1.0             2.0             *A\n"
             "*B      3.0\n"
             "ENDDATA\n");
    ExpectAt(7, 1.0, 2.0, 0.0);
    ExpectAt(8, 4.0, 5.0, 6.0);
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 9));
    EXPECT_TRUE(Printed("Read Error, Skipping *B"));
}

// Each pass takes only its own cards and passes over the rest, large-field pairs with their second
// lines, stray continuations and refused pairs among them: the same cards interleaved or grouped by
// the pass that reads them (grids first, or elements first and grids last, where the later passes
// go past the runs of lines they would only pass over) make the same records, and a refused pair is
// named by every pass.
TEST_F(BulkReadTest, CardsOfOtherPassesBetweenAPasssCardsChangeNothing)
{
    const std::string interleaved = "BEGIN BULK\n"
                                    "$ shells and a tetrahedron among the grids\n"
                                    "CQUAD4  1       5       1       2       3       4                       +Q1\n"
                                    "+Q1                     .1      .2      .3      .4\n"
                                    "GRID*   1                               0.0             0.0             *G1\n"
                                    "*G1     0.0\n"
                                    "PSHELL  5       3       .25\n"
                                    "FORCE   9       2               10.     1.      0.      0.\n"
                                    "GRID    2               1.      0.      0.\n"
                                    "+STRAY  1       2\n"
                                    "MAT1    3       2.1+11          .3\n"
                                    "GRID*   3                               1.0             1.0\n"
                                    "GRID,4,,0.,1.,0.\n"
                                    "CQUAD4,2,5,2,5,6,3\n"
                                    "GRID    5               2.      0.      0.\n"
                                    "SPC1    4       123     1       4\n"
                                    "GRID*   6                               2.0             1.0             *G6\n"
                                    "*G6     0.0\n"
                                    "PSOLID  6       3\n"
                                    "GRID*   7                               5.0             5.0             *A\n"
                                    "*B      3.0\n"
                                    "CTETRA  3       6       1       2       4       8\n"
                                    "GRID    8               .5      .5      1.\n"
                                    "ENDDATA\n";
    const std::string grouped = "BEGIN BULK\n"
                                "GRID*   1                               0.0             0.0             *G1\n"
                                "*G1     0.0\n"
                                "GRID    2               1.      0.      0.\n"
                                "GRID*   3                               1.0             1.0\n"
                                "GRID,4,,0.,1.,0.\n"
                                "GRID    5               2.      0.      0.\n"
                                "GRID*   6                               2.0             1.0             *G6\n"
                                "*G6     0.0\n"
                                "GRID*   7                               5.0             5.0             *A\n"
                                "*B      3.0\n"
                                "GRID    8               .5      .5      1.\n"
                                "PSHELL  5       3       .25\n"
                                "MAT1    3       2.1+11          .3\n"
                                "PSOLID  6       3\n"
                                "SPC1    4       123     1       4\n"
                                "CQUAD4  1       5       1       2       3       4                       +Q1\n"
                                "+Q1                     .1      .2      .3      .4\n"
                                "CQUAD4,2,5,2,5,6,3\n"
                                "CTETRA  3       6       1       2       4       8\n"
                                "+STRAY  1       2\n"
                                "FORCE   9       2               10.     1.      0.      0.\n"
                                "ENDDATA\n";
    const std::string gridsLast = "BEGIN BULK\n"
                                  "CTETRA  3       6       1       2       4       8\n"
                                  "+STRAY  1       2\n"
                                  "CQUAD4  1       5       1       2       3       4                       +Q1\n"
                                  "+Q1                     .1      .2      .3      .4\n"
                                  "FORCE   9       2               10.     1.      0.      0.\n"
                                  "SPC1    4       123     1       4\n"
                                  "PSHELL  5       3       .25\n"
                                  "MAT1    3       2.1+11          .3\n"
                                  "PSOLID  6       3\n"
                                  "$ the grids after every card that names them\n"
                                  "GRID*   1                               0.0             0.0             *G1\n"
                                  "*G1     0.0\n"
                                  "GRID    2               1.      0.      0.\n"
                                  "GRID*   3                               1.0             1.0\n"
                                  "GRID,4,,0.,1.,0.\n"
                                  "CQUAD4,2,5,2,5,6,3\n"
                                  "GRID    5               2.      0.      0.\n"
                                  "GRID*   6                               2.0             1.0             *G6\n"
                                  "*G6     0.0\n"
                                  "GRID*   7                               5.0             5.0             *A\n"
                                  "*B      3.0\n"
                                  "GRID    8               .5      .5      1.\n"
                                  "ENDDATA\n";
    const std::string* const decks[] = {&interleaved, &grouped, &gridsLast};
    RecordDump made[3];
    int32_t refused[3] = {0, 0, 0};
    for (int32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k == 0 ? "interleaved" : (k == 1 ? "grouped" : "grids last"));
        if (k > 0) {
            TearDown();
            SetUp();
        }
        ReadDeck(*decks[k]);
        made[k] = DumpAllRecords();
        refused[k] = CountPrinted("Read Error, Skipping *B");
        for (const char* line :
             {"7 Node(s) Translated.", "3 Element(s) Translated.", "2 Property(s) Translated.",
              "1 Material(s) Translated.", "1 Load Set(s) Translated.", "1 Constraint Set(s) Translated."})
            EXPECT_TRUE(Printed(line)) << line;
        EXPECT_FALSE(Printed("Skipping +STRAY"));
        ExpectAt(3, 1.0, 1.0, 0.0);
        EXPECT_EQ(Db_CountRecords(DBT_CONSTRAINT, 4), 2);
        EXPECT_EQ(Nas_ReadBulkThicknessMarkCount(), 1);
    }
    EXPECT_EQ(made[0], made[1]);
    EXPECT_EQ(made[0], made[2]);
    EXPECT_EQ(refused[0], 4);  // passes 0 to 3
    EXPECT_EQ(refused[1], 4);
    EXPECT_EQ(refused[2], 4);
}

TEST_F(BulkReadTest, GrdsetDefaults)
{
    ReadDeck("BEGIN BULK\n"
             "GRID    11      0       1.0     2.0     3.0             12\n"
             "GRID    10              1.0     2.0     3.0\n"
             "GRDSET          3                               3       3456\n"
             "CORD2R  3       0       10.     0.      0.      10.     0.      1.\n"
             "+       11.     0.      0.\n"
             "ENDDATA\n");
    const NodeRecord a = Node(10);
    EXPECT_EQ(a.defCsys, 3);
    EXPECT_EQ(a.outCsys, 3);
    const uint8_t tzToRz[6] = {0, 0, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.permConstraint[i], tzToRz[i]) << i;
    ExpectAt(10, 11.0, 2.0, 3.0);
    const NodeRecord b = Node(11);
    EXPECT_EQ(b.defCsys, 0);
    EXPECT_EQ(b.outCsys, 3);
    const uint8_t txTy[6] = {1, 1, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(b.permConstraint[i], txTy[i]) << i;
    ExpectAt(11, 1.0, 2.0, 3.0);
}

TEST_F(BulkReadTest, ScalarAndExtraPoints)
{
    ReadDeck("BEGIN BULK\n"
             "SPOINT  101     THRU    105\n"
             "SPOINT  7       9       0       11\n"
             "SPOINT  10      THRU    5\n"
             "EPOINT  200\n"
             "ENDDATA\n");
    for (int32_t id : {101, 102, 103, 104, 105, 7, 9, 11, 10}) EXPECT_EQ(Node(id).nodeKind, NODE_KIND_SCALAR) << id;
    EXPECT_EQ(Node(200).nodeKind, NODE_KIND_EXTRA);
    EXPECT_EQ(Count(DBT_NODE), 10);
}

// A node ID that cannot be stored would end the read part-way: the deck is refused before anything
// is written, the card named.
TEST_F(BulkReadTest, UnusableIdRefusesTheDeck)
{
    ReadDeck("BEGIN BULK\n"
             "GRID    1               0.      0.      1.\n"
             "GRID,123456789,,0.,0.,1.\n"
             "GRID    3               0.      0.      1.\n"
             "ENDDATA\n");
    EXPECT_TRUE(Printed("1 card(s) without an ID or set ID from 1 to 99999999: GRID,123456789,,0.,0.,1."));
    EXPECT_TRUE(Printed("Deck not read: the model is as it was before the import"));
    EXPECT_EQ(Count(DBT_NODE), 0);
    EXPECT_FALSE(Printed("Node(s) Translated."));
}

// Deck text reaches messages only as an argument: format marks in it are printed as they stand.
TEST_F(BulkReadTest, DeckTextIsNeverAFormat)
{
    ReadDeck("BEGIN BULK\nXX%s%n%s  1\nENDDATA\n");
    EXPECT_TRUE(Printed("Skipping XX%S%N%S  1"));
}

TEST_F(BulkReadTest, MissingDeckChangesNothing)
{
    Nas_ReadBulk(0, File("none.bdf").c_str());
    EXPECT_TRUE(Printed("Unable to Open File"));
    EXPECT_FALSE(Printed("Translated."));
}

// The VYR dialect writes free-field ranges out before the passes, in a temporary file that is
// removed afterwards; a range whose step never reaches its end is an error line.
TEST_F(BulkReadTest, VyrRangesAreWrittenOut)
{
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    const std::string temp = File("tmp");
    std::filesystem::create_directory(temp);
    setenv("TMPDIR", temp.c_str(), 1);
    {
        std::ofstream f(File("deck.d"));
        f << "BEGIN BULK\nSPOINT,1,THRU,5\nSPOINT,10,THRU,20,BY,5\nSPOINT,30,THRU,40,BY,0\n"
             "GRID,100,,1.,2.,3.\nENDDATA\n";
    }
    Nas_ReadBulk(13, File("deck.d").c_str());
    if (old) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
    for (int32_t id : {1, 2, 3, 4, 5, 10, 15, 20}) EXPECT_EQ(Node(id).nodeKind, NODE_KIND_SCALAR) << id;
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 11));
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 30));
    EXPECT_TRUE(Printed("Read Error, Skipping SPOINT,30,THRU,40,BY,0"));
    ExpectAt(100, 1.0, 2.0, 3.0);
    EXPECT_TRUE(std::filesystem::is_empty(temp));
}

// An integer field reads by the same rules whatever its text: empty and plain digits (read in place)
// and every other form (signs, blanks, letters, overflow) agree with the general field rules, so no
// card reads an ID another way than before. A blank inside the digits is the one exception: the
// solver reads no number there, where the general rules close the gap.
TEST(BulkFieldInt, DigitsAndEveryOtherFormFollowTheFieldRules)
{
    const struct {
        const char* text;
        bool ok;
        int32_t value;
        bool general = true;  // the general field rules read the field alike
    } cases[] = {{"", true, -7},           {"7", true, 7},           {"0012", true, 12},
                 {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"99999999999", false, 0},
                 {"-5", true, -5},         {"+5", true, 5},          {"1 2", false, 0, false},
                 {"12A", false, 0},        {" 9", true, 9},          {"0", true, 0},
                 // Seven digits and eight on either side of a word, then two with digits left after them.
                 {"12345678", true, 12345678}, {"1234567", true, 1234567}, {"12", true, 12}, {"12\xb3", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::snprintf(Fld_Table()->field[2], FLD_FIELD_CHARS, "%s", c.text);
        int32_t value = 99;
        EXPECT_EQ(Bulk_FieldInt(3, -7, &value), c.ok);
        EXPECT_EQ(value, c.value);
        char copy[FLD_FIELD_CHARS];
        std::snprintf(copy, sizeof copy, "%s", c.text);
        int32_t general = 99;
        if (!c.general) continue;
        EXPECT_EQ(Fld_ParseInt(copy, -7, &general), c.ok);
        EXPECT_EQ(general, value);
    }
}

// A continuation mark in field 10 names the line that comes next. A small-field mark whose eighth
// character is a star opens its line as a large-field name would, and is read as the small-field
// continuation it is. Another continuation in the named one's place tells a line lost between them
// (a loss); no continuation at all is what other writers leave in a card's last field 10 (a note),
// but this program's writer, whose block opens the bulk data, never does (a loss). A continuation
// line moved after another card is read after the card whose mark names it, as the solver sorts
// the bulk data (a note, the values whole), with the continuations that follow it; one apart from
// every card (its card lost) is named as a loss once.
TEST_F(BulkReadTest, AContinuationMarkNamesTheLineThatFollows)
{
    const auto pbar = [](const char* mark1, const char* mark2, bool first, bool second) {
        std::string deck = "BEGIN BULK\nMAT1,1,210000.,,0.3\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\n"
                           "CBAR,1,2,1,2,0.,0.,1.\nCROD,2,3,1,2\n" +
                           Card({"PBAR", "2", "1", "3.", "1.", "1.", "0.5", "0.", "", mark1});
        if (first) deck += Card({mark1, "1.", "2.", "", "", "", "", "", "", mark2});
        if (second) deck += Card({mark2, "", "", "0.25"});
        return deck + Card({"PROD", "3", "1", "0.5"}) + "ENDDATA\n";
    };
    const auto before_end = [](std::string deck, const std::string& line) {
        return deck.insert(deck.find("ENDDATA"), line);
    };
    const auto after = [](std::string deck, const std::string& at, const std::string& line) {
        return deck.insert(deck.find(at) + at.size(), line);
    };
    const std::string grid2 = "GRID,2,,1.,0.,0.\n";
    const char* const sorted = "1 Continuation Line(s) Stood apart from the Card whose Mark Names them (mark +PA2): "
                               "read after it, as the solver sorts the bulk data";
    const struct {
        const char* name;
        std::string deck;
        const char* said;  // nullptr: no word of the marks
        bool loss;
        bool whole = false;  // read with the whole deck's values (where said is given)
        int32_t code = 0;    // the dialect read
    } rows[] = {
        {"plain marks", pbar("+PR2", "+PA2", true, true), nullptr, false},
        {"starred marks", pbar("+PBAR02*", "+PBAR03*", true, true), nullptr, false},
        {"first continuation lost", pbar("+PR2", "+PA2", false, true),
         "1 Card(s) Name a Continuation Line another Continuation Stands in place of (mark +PR2)", true},
        {"last continuation lost", pbar("+PR2", "+PA2", true, false),
         "1 Card(s) Name a Continuation Line that does not Follow them (mark +PA2): read as they stand", false},
        {"last continuation lost from this program's deck",
         "BEGIN BULK\n$ ******\n$   Written by : TARKO\n" + pbar("+PR2", "+PA2", true, false).substr(11),
         "1 Card(s) of this Program's Deck Name a Continuation Line that does not Follow them (mark +PA2)", true},
        {"last continuation after the next card", before_end(pbar("+PR2", "+PA2", true, false), Card({"+PA2", "", "", "0.25"})),
         sorted, false, true},
        {"the same in free field", before_end(pbar("+PR2", "+PA2", true, false), "+PA2,,,0.25\n"), sorted, false, true},
        {"the same in lower case after a large-field grid's second line",
         before_end(pbar("+PR2", "+PA2", true, false),
                    "GRID*   9                               3.              0.\n*       0.\n" +
                        Card({"+pa2", "", "", "0.25"})),
         sorted, false, true},
        {"both continuations after the next card",
         before_end(pbar("+PR2", "+PA2", false, false),
                    Card({"+PR2", "1.", "2.", "", "", "", "", "", "", "+PA2"}) + Card({"+PA2", "", "", "0.25"})),
         "2 Continuation Line(s) Stood apart from the Card whose Mark Names them (mark +PR2)", false, true},
        {"a continuation whose card is lost", before_end(pbar("+PR2", "+PA2", true, true), Card({"+PB2", "5."})),
         "1 Continuation Line(s) Stand apart from any Card whose Mark Names them (mark +PB2): not read", true},
        // The first line of the bulk data follows no card, a comment before it or not.
        {"last continuation first in the bulk data", after(pbar("+PR2", "+PA2", true, false), "BEGIN BULK\n",
                                                           Card({"+PA2", "", "", "0.25"})),
         sorted, false, true},
        {"the same after a comment", after(pbar("+PR2", "+PA2", true, false), "BEGIN BULK\n",
                                           "$ moved\n" + Card({"+PA2", "", "", "0.25"})),
         sorted, false, true},
        // Comments and blank lines between continuations moved together do not part them.
        {"both continuations moved with a comment and a blank line between them",
         before_end(pbar("+PR2", "+PA2", false, false), Card({"+PR2", "1.", "2.", "", "", "", "", "", "", "+PA2"}) +
                                                            "$ between\n\n" + Card({"+PA2", "", "", "0.25"})),
         "2 Continuation Line(s) Stood apart from the Card whose Mark Names them (mark +PR2)", false, true},
        // Field 9 names no mark unless it opens as one: "11" is a number, not the mark "+1".
        {"a continuation after a card whose field 9 ends as its mark does",
         before_end(pbar("+PR2", "+1", true, false),
                    Card({"MAT1", "4", "210000.", "", "0.3", "", "", "", "11"}) + Card({"+1", "", "", "0.25"})),
         "1 Continuation Line(s) Stood apart from the Card whose Mark Names them (mark +1)", false, true},
        // A bare mark ('+' alone, or blank) after a card that takes no continuation: no card reads it; where
        // the dialect's solver takes it only for a bare mark in field 10, it is sorted to the card naming one.
        {"a '+' alone after a grid", after(pbar("+PR2", "+", true, false), grid2, Card({"+", "", "", "0.25"})),
         "1 Continuation Line(s) Stand apart from any Card whose Mark Names them (mark +): not read", true},
        {"a blank mark after a grid", after(pbar("+PR2", "", true, false), grid2, Card({"", "", "", "0.25"})),
         "1 Continuation Line(s) Stand apart from any Card whose Mark Names them (mark +): not read", true},
        {"a '+' alone after a grid, sorted as the solver of the dialect does",
         after(pbar("+PR2", "+", true, false), grid2, Card({"+", "", "", "0.25"})),
         "1 Continuation Line(s) Stood apart from the Card whose Mark Names them (mark +)",
         true /* that dialect gives the CBAR no orientation: an error of its own */, true, 14 /* COSMIC */},
    };
    double whole[3] = {};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Msg_SetErrorOccurred(false);
        ReadDeck(row.deck, "deck.bdf", row.code);
        EXPECT_EQ(CountPrinted("Continuation Line"), row.said == nullptr ? 0 : 1);
        if (row.said != nullptr) EXPECT_EQ(CountPrinted(row.said), 1);
        EXPECT_EQ(Msg_ErrorOccurred(), row.loss);
        PropertyRecord p{};
        ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, 2, &p));
        ASSERT_TRUE(Db_RecordExists(DBT_PROPERTY, SET_MAIN, 3));
        const double got[3] = {p.value[8], p.value[9], p.value[3]};
        if (row.name == rows[0].name) std::copy(got, got + 3, whole);
        if (row.said == nullptr || row.whole)
            for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(got[k], whole[k]) << k;
    }
    EXPECT_NE(whole[0], 0.0);
}

// A large-field card's second line first in the bulk data is read after the line that names it; one
// lost leaves half the card, which is named once (the read takes the fields its first line holds).
TEST_F(BulkReadTest, ALargeFieldSecondLineFirstIsSortedAndOneLostIsNamed)
{
    const std::string first = "GRID*   2                               1.              0.              *G2\n";
    const std::string second = "*G2     3.\n";
    const struct {
        const char* name;
        std::string bulk;
        const char* said;
        bool loss;
        double z;
    } rows[] = {
        {"in order", first + second, nullptr, false, 3.0},
        {"second line first", second + "GRID,1,,0.,0.,0.\n" + first,
         "1 Continuation Line(s) Stood apart from the Card whose Mark Names them (mark *G2)", false, 3.0},
        {"second line lost", first + "GRID,1,,0.,0.,0.\n",
         "1 large-field card(s) whose second line, named in field 10, does not follow them", true, 0.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Msg_SetErrorOccurred(false);
        ReadDeck("BEGIN BULK\n" + row.bulk + "ENDDATA\n");
        if (row.said != nullptr) EXPECT_EQ(CountPrinted(row.said), 1);
        EXPECT_EQ(CountPrinted("large-field card(s)"), row.loss ? 1 : 0);
        EXPECT_EQ(Msg_ErrorOccurred(), row.loss);
        ExpectAt(2, 1.0, 0.0, row.z);
    }
}

// A continuation line that a card's mark names after the lines its reader takes (a beam's third
// line, any line after a rod) is read by no card: named once per card with the count where it holds
// values, a loss; one of blanks loses nothing and is not named.
TEST_F(BulkReadTest, ALaterContinuationNoReaderTakesIsNamedWhereItHoldsValues)
{
    const std::string head = "BEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,0.,1.,0.\n"
                             "PBEAM,1,1,1.,1.,1.,,1.\nPROD,2,1,1.\nMAT1,1,2.1+5,,.3\n";
    const std::string beam = Card({"CBEAM", "1", "1", "1", "2", "3", "", "", "", "+B1"});
    const std::string second = Card({"+B1", "", "", "", "", "", "", "", "", "+B2"});
    const struct {
        const char* name;
        std::string cards;
        const char* said;  // nullptr: no word
        bool loss = false;     // (where said is nullptr) another loss is named
        int32_t elements = 1;  // read
    } rows[] = {
        {"a beam's third line with values", beam + second + Card({"+B2", "10", "11"}),
         "1 continuation line(s) of CBEAM not read"},
        {"a beam's third line of blanks", beam + second + Card({"+B2"}), nullptr},
        {"a chain of two after the beam's lines",
         beam + second + Card({"+B2", "10", "11", "", "", "", "", "", "", "+B3"}) + "$ between\n" +
             Card({"+B3", "", "", "7."}),
         "2 continuation line(s) of CBEAM not read"},
        {"free fields", "CBEAM,1,1,1,2,3,,,,+B1\n+B1,,,,,,,,,+B2\n+B2,10,11\n",
         "1 continuation line(s) of CBEAM not read"},
        {"a line after a rod, which reads none", Card({"CROD", "5", "2", "1", "2", "", "", "", "", "+R1"}) +
                                                     Card({"+R1", "5."}),
         "1 continuation line(s) of CROD not read"},
        // A card skipped whole (named as such) takes its continuation with it.
        {"a rigid triangle skipped with its continuation",
         Card({"RTRPLT", "9", "1", "2", "3", "234", "", "123", "", "+R9"}) + Card({"+R9", "156", "123456"}) +
             Card({"CROD", "5", "2", "1", "2"}),
         nullptr, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Msg_SetErrorOccurred(false);
        ReadDeck(head + row.cards + "ENDDATA\n");
        EXPECT_EQ(CountPrinted("continuation line(s) of"), row.said == nullptr ? 0 : 1);
        if (row.said != nullptr) EXPECT_EQ(CountPrinted(row.said), 1);
        EXPECT_EQ(Msg_ErrorOccurred(), row.said != nullptr || row.loss);
        EXPECT_EQ(Count(DBT_ELEMENT), row.elements);
    }
}

// What the built program does with a deck it cannot read as written: a part's bulk data after the
// main bulk data is refused by name and kept out of the model; a deck whose coordinate systems
// cannot be resolved leaves the model as it was; a card dropped or a number moved is named. The
// expected model comes from the deck's main section as this test parses it, not from our reader.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/interfaces/nastran/cosmic_road.h"
#include "tests/support/tarko_child.h"

namespace {

// One small-field line: each field in eight columns.
std::string CardLine(std::initializer_list<const char*> fields)
{
    std::string line;
    for (const char* f : fields) {
        std::string t(f);
        t.resize(8, ' ');
        line += t;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

std::string RefusalDbtool() { return std::string(TARKO_BINARY_DIR) + "/tools/dbtool"; }

// The small-field cards of the deck's main bulk data (from BEGIN BULK to the first other BEGIN
// line or ENDDATA), each as its trimmed fields.
std::vector<std::vector<std::string>> RefusalMainCards(const std::string& deck)
{
    std::vector<std::vector<std::string>> cards;
    std::istringstream in(deck);
    std::string line;
    bool bulk = false;
    while (std::getline(in, line)) {
        std::string upper = line;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper.rfind("BEGIN", 0) == 0) {
            if (bulk) break;
            bulk = line == "BEGIN BULK";
            continue;
        }
        if (!bulk || line.empty() || line[0] == '$') continue;
        if (line.rfind("ENDDATA", 0) == 0) break;
        std::vector<std::string> f;
        for (size_t at = 0; at < line.size() && at < 80; at += 8) {
            std::string t = line.substr(at, 8);
            t.erase(0, t.find_first_not_of(' '));
            t.erase(t.find_last_not_of(' ') + 1);
            f.push_back(t);
        }
        cards.push_back(f);
    }
    return cards;
}

// The lines of a fixture-text dump that begin with the word.
std::vector<std::string> RefusalDumpLines(const std::string& dump, const std::string& word)
{
    std::vector<std::string> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(word + " ", 0) == 0) out.push_back(line);
    return out;
}

// Imports the deck into the model through the program (renumbering answered Yes) and saves it.
TarkoRun RefusalImport(const TempFolder& dir, const std::string& model, const std::string& deck)
{
    std::ofstream(dir.File("deck.bdf")) << deck;
    std::ofstream(dir.File("import.prg")) << "#DELAY(1)\n{FIM}<OK>deck.bdf<OK>#OPT(Y)\n{FS}\n#ECHO(deck imported)\n";
    return RunTarko(dir.path, {model, "-P", "import.prg"});
}

std::string RefusalMain()
{
    return "SOL 101\nCEND\nBEGIN BULK\n" + CardLine({"GRID", "1", "", "0.", "0.", "0."}) +
           CardLine({"GRID", "2", "", "1.", "0.", "0."}) + CardLine({"GRID", "3", "", "1.", "1.", "0."}) +
           CardLine({"GRID", "4", "", "0.", "1.", "0."}) + CardLine({"GRID", "5", "", "2.", "0.", "0."}) +
           CardLine({"GRID", "6", "", "2.", "1.", "0."}) + CardLine({"MAT1", "1", "29.E6", "", ".3"}) +
           CardLine({"PSHELL", "1", "1", ".1"}) + CardLine({"CQUAD4", "1", "1", "1", "2", "3", "4"}) +
           CardLine({"CQUAD4", "2", "1", "2", "5", "6", "3"});
}

std::string RefusalPart(const std::string& header)
{
    return header + "\n" + CardLine({"GRID", "101", "", "5.", "0.", "0."}) + CardLine({"GRID", "102", "", "6.", "0.", "0."}) +
           CardLine({"GRID", "103", "", "6.", "1.", "0."}) + CardLine({"GRID", "104", "", "5.", "1.", "0."}) +
           CardLine({"MAT1", "1", "40.E6", "", ".3"}) + CardLine({"CQUAD4", "1", "1", "101", "102", "103", "104"}) +
           CardLine({"CQUAD4", "2", "1", "101", "102", "103", "104"});
}

// A part's bulk data, in each form a deck may begin it, stays out of the model: the main model's
// material, nodes and elements are what the main section says, each part is refused by name with
// the count of its cards, and the import ends in error (status 2).
TEST(BulkRefusals, PartBulkDataIsRefusedByNameAndKeptOutOfTheModel)
{
    struct Row {
        const char* name;
        std::string deck;
        std::vector<std::string> refused;  // each part's message, as printed
    };
    const std::vector<Row> rows = {
        {"BEGIN SUPER", RefusalMain() + RefusalPart("BEGIN SUPER=1") + "ENDDATA\n", {"BEGIN SUPER=1: 7 Card(s) of a part not read"}},
        {"BEGIN BULK SUPER", RefusalMain() + RefusalPart("BEGIN BULK SUPER=2") + "ENDDATA\n",
         {"BEGIN BULK SUPER=2: 7 Card(s) of a part not read"}},
        {"two parts, lower case", RefusalMain() + RefusalPart("begin super=3") + RefusalPart("BEGIN BULK AUXMODEL=4") + "ENDDATA\n",
         {"BEGIN SUPER=3: 7 Card(s) of a part not read", "BEGIN BULK AUXMODEL=4: 7 Card(s) of a part not read"}},
        // A part that stands before the main BEGIN BULK, in the case control or as bulk data of its own.
        {"a part in the case control", "SOL 101\nCEND\n" + RefusalPart("BEGIN SUPER=5") + RefusalMain().substr(13) + "ENDDATA\n",
         {"BEGIN SUPER=5: 7 Card(s) of a part not read"}},
        {"a part's bulk data before the main one's",
         "SOL 101\nCEND\n" + RefusalPart("BEGIN BULK SUPER=6") + RefusalMain().substr(13) + RefusalPart("BEGIN SUPER=7") +
             "ENDDATA\n",
         {"BEGIN BULK SUPER=6: 7 Card(s) of a part not read", "BEGIN SUPER=7: 7 Card(s) of a part not read"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder dir;
        std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
        ASSERT_EQ(RunBuiltProgram(RefusalDbtool(), dir.path, {"load", "m.mod", "empty.txt"}).status, 0);
        const TarkoRun run = RefusalImport(dir, "m.mod", row.deck);
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.out.find("deck imported"), std::string::npos) << run.out;
        for (const std::string& m : row.refused) EXPECT_NE(run.out.find(m), std::string::npos) << m << "\n" << run.out;
        const TarkoRun dump = RunBuiltProgram(RefusalDbtool(), dir.path, {"dump", "m.mod", "--entities"});
        ASSERT_EQ(dump.status, 0) << dump.err;
        // The main section as parsed here: its grids, its one material's modulus, its plates' nodes.
        std::map<std::string, std::string> grids, quads;
        std::string modulus;
        for (const auto& c : RefusalMainCards(row.deck)) {
            if (c[0] == "GRID") grids[c[1]] = c[3];
            if (c[0] == "MAT1") modulus = c[2];
            if (c[0] == "CQUAD4") quads[c[1]] = c[3] + " " + c[4] + " " + c[5] + " " + c[6];
        }
        ASSERT_EQ(grids.size(), 6u);
        EXPECT_EQ(RefusalDumpLines(dump.out, "node").size(), grids.size()) << dump.out;
        const std::vector<std::string> materials = RefusalDumpLines(dump.out, "material");
        ASSERT_EQ(materials.size(), 1u) << dump.out;
        EXPECT_NE(materials[0].find("E=" + std::to_string(static_cast<long>(std::stod(modulus)))), std::string::npos)
            << materials[0];
        const std::vector<std::string> elements = RefusalDumpLines(dump.out, "element");
        ASSERT_EQ(elements.size(), quads.size()) << dump.out;
        for (const std::string& e : elements) {
            std::istringstream w(e);
            std::string word, id, type, topology, property;
            w >> word >> id >> type >> topology >> property;
            std::string nodes, n;
            while (w >> n && n.find('=') == std::string::npos) nodes += (nodes.empty() ? "" : " ") + n;
            EXPECT_EQ(nodes, quads[id]) << e;
        }
    }
}

// The solver judges what the model holds of a deck with a part: a COSMIC statics deck with a part
// after its main bulk data (a material of the main one's number and plates of the main ones'
// numbers on nodes of its own), imported and exported again, gives NASTRAN-95 the answer of the
// deck without the part.
TEST(BulkRefusals, SolverAnswersTheMainBulkDataAloneOfADeckWithAPart)
{
    if (!RoadSolverPresent()) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    TempFolder dir;
    const std::string main = RoadRead(std::string(TARKO_FIXTURES) + "/nastran/cosmic_loads.nid");
    const size_t end = main.rfind("ENDDATA");
    ASSERT_NE(end, std::string::npos);
    const std::string withPart = main.substr(0, end) + "BEGIN SUPER=1\n" +
                                 CardLine({"GRID", "101", "", "0.", "0.", "1."}) + CardLine({"GRID", "102", "", "1.", "0.", "1."}) +
                                 CardLine({"GRID", "103", "", "1.", "1.", "1."}) + CardLine({"GRID", "104", "", "0.", "1.", "1."}) +
                                 CardLine({"MAT1", "1", "7.+12", "", ".1"}) +
                                 CardLine({"CQUAD4", "1", "1", "101", "102", "103", "104"}) + "ENDDATA\n";
    const TarkoRun run = RoadTrip(dir, withPart, "1");
    ASSERT_NE(run.out.find("written back"), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.out.find("BEGIN SUPER=1: 6 Card(s) of a part not read"), std::string::npos) << run.out;
    std::ofstream(dir.File("original.inp")) << main;
    const std::string first = RoadSolve(dir, "original.inp"), second = RoadSolve(dir, "back.inp");
    const TarkoRun cmp =
        RunBuiltProgram("/usr/bin/python3", dir.path, {RoadScript("cosmic_listing.py"), "compare", first, second, "1e-6"});
    EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err;
}

// A model's record counts as dbtool dumps them, without what every save changes.
std::string RefusalCounts(const TempFolder& dir, const std::string& model)
{
    std::istringstream in(RunBuiltProgram(RefusalDbtool(), dir.path, {"dump", model}).out);
    std::string out, line;
    while (std::getline(in, line))
        if (line.rfind("saved ", 0) != 0 && line.rfind("journal stamp", 0) != 0) out += line + "\n";
    return out;
}

// A deck whose coordinate systems cannot be resolved, or that holds a card whose ID or set ID no
// record can take, is refused before anything is written: the saved model holds what it held
// before the import, every record, and the fault is named.
TEST(BulkRefusals, UnreadableDecksLeaveTheModelAsItWas)
{
    const std::string grids = CardLine({"GRID", "10", "5", "1.", "90.", "0."}) + CardLine({"GRID", "11", "", "1.", "0.", "0."}) +
                              CardLine({"GRID", "12", "", "0.", "1.", "0."});
    struct Row {
        const char* name;
        std::string cards;
        const char* named;
    };
    const std::vector<Row> rows = {
        {"reference system missing",
         CardLine({"CORD2C", "5", "9", "0.", "0.", "0.", "0.", "0.", "1.", "+C"}) + CardLine({"+C", "1.", "0.", "0."}),
         "Coordinate System 9 Does Not Exist."},
        {"grid of a three-grid system missing", CardLine({"CORD1C", "5", "11", "12", "77"}), "Node 77 Does Not Exist."},
        {"systems defined in each other",
         CardLine({"CORD2C", "5", "6", "0.", "0.", "0.", "0.", "0.", "1.", "+C"}) + CardLine({"+C", "1.", "0.", "0."}) +
             CardLine({"CORD2R", "6", "5", "0.", "0.", "0.", "0.", "0.", "1.", "+D"}) + CardLine({"+D", "1.", "0.", "0."}),
         "Coordinate System 5 Definition is Invalid."},
        {"collinear points",
         CardLine({"CORD2C", "5", "0", "0.", "0.", "0.", "0.", "0.", "1.", "+C"}) + CardLine({"+C", "0.", "0.", "2."}),
         "Coordinate System 5 Definition is Invalid."},
        {"grid in a system nothing defines", CardLine({"CORD2R", "6", "0", "0.", "0.", "0.", "0.", "0.", "1.", "+D"}) +
                                                 CardLine({"+D", "1.", "0.", "0."}),
         "Coordinate System 5 Does Not Exist."},
        {"element without an ID", CardLine({"CORD2C", "5", "0", "0.", "0.", "0.", "0.", "0.", "1.", "+C"}) +
                                      CardLine({"+C", "1.", "0.", "0."}) + CardLine({"CTRIA3", "", "1", "10", "11", "12"}),
         "1 card(s) without an ID or set ID from 1 to 99999999: CTRIA3"},
        {"second element of a two-element card without an ID",
         CardLine({"CORD2C", "5", "0", "0.", "0.", "0.", "0.", "0.", "1.", "+C"}) + CardLine({"+C", "1.", "0.", "0."}) +
             CardLine({"CROD", "20", "1", "10", "11", "-5", "1", "11", "12"}),
         "1 card(s) without an ID or set ID from 1 to 99999999: CROD"},
        {"force without its set", CardLine({"CORD2C", "5", "0", "0.", "0.", "0.", "0.", "0.", "1.", "+C"}) +
                                      CardLine({"+C", "1.", "0.", "0."}) +
                                      CardLine({"FORCE", "", "10", "0", "1.0", "1.0", "0.0", "0.0"}),
         "1 card(s) without an ID or set ID from 1 to 99999999: FORCE"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder dir;
        std::ofstream(dir.File("before.txt")) << "title \"Before\"\nmaterial 1 E=1000 nu=0.3\n"
                                                 "property 1 PLATE 1 0.5\nnode 10 3 4 5\nnode 11 6 7 8\n"
                                                 "node 12 6 8 8\nnode 13 3 5 5\nelement 1 PLATE Quad4 1 10 11 12 13\n";
        ASSERT_EQ(RunBuiltProgram(RefusalDbtool(), dir.path, {"load", "m.mod", "before.txt"}).status, 0);
        // The model as a session that opens and saves it leaves it (its views and layers made).
        std::ofstream(dir.File("save.prg")) << "#DELAY(1)\n{FS}\n";
        ASSERT_EQ(RunTarko(dir.path, {"m.mod", "-P", "save.prg"}).status, 0);
        const TarkoRun before = RunBuiltProgram(RefusalDbtool(), dir.path, {"dump", "m.mod", "--entities"});
        const std::string beforeCounts = RefusalCounts(dir, "m.mod");
        const std::string deck = "BEGIN BULK\n" + row.cards + grids + CardLine({"MAT1", "1", "7.E6", "", ".3"}) +
                                 CardLine({"PSHELL", "1", "1", ".2"}) + CardLine({"CQUAD4", "1", "1", "10", "11", "12", "10"}) +
                                 "ENDDATA\n";
        const TarkoRun run = RefusalImport(dir, "m.mod", deck);
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.out.find(row.named), std::string::npos) << run.out;
        if (std::string(row.named).find("card(s)") == std::string::npos)
            EXPECT_NE(run.out.find("Coordinate System Definition Error"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("the model is as it was before the import"), std::string::npos) << run.out;
        const TarkoRun after = RunBuiltProgram(RefusalDbtool(), dir.path, {"dump", "m.mod", "--entities"});
        EXPECT_EQ(after.out, before.out);
        EXPECT_EQ(RefusalCounts(dir, "m.mod"), beforeCounts);
    }
}

// A card the model cannot hold is named with its count (a CBEND whose GEOM is not 3), and an ID
// that the deck gives two card kinds is moved with both numbers named (a CONM2 that shares the ID
// of a CELAS2): the model holds the moved element under the new number, and the import ends in
// error for the cards it lost.
TEST(BulkRefusals, DroppedCardsAndMovedNumbersAreNamed)
{
    TempFolder dir;
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    ASSERT_EQ(RunBuiltProgram(RefusalDbtool(), dir.path, {"load", "m.mod", "empty.txt"}).status, 0);
    const std::string deck = "BEGIN BULK\n" + CardLine({"GRID", "1", "", "0.", "0.", "0."}) +
                             CardLine({"GRID", "2", "", "1.", "0.", "0."}) + CardLine({"GRID", "3", "", "0.", "1.", "0."}) +
                             CardLine({"MAT1", "1", "3.E7", "", ".3"}) + CardLine({"PBEND", "7", "1", "1.", "1.", "1.", "1."}) +
                             CardLine({"CBEND", "20", "7", "1", "2", "3", "", "", "1"}) +
                             CardLine({"CBEND", "21", "7", "1", "2", "3", "", "", "2"}) +
                             CardLine({"CBEND", "22", "7", "1", "2", "3", "", "", "3"}) +
                             CardLine({"CELAS2", "1", "100.", "1", "1", "2", "1"}) +
                             CardLine({"CONM2", "1", "3", "", "2.5"}) + "ENDDATA\n";
    const TarkoRun run = RefusalImport(dir, "m.mod", deck);
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("2 CBEND card(s) not read: GEOM other than 3"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Renumbering Element 1 to 23."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("3 Element(s) Translated."), std::string::npos) << run.out;
    const TarkoRun dump = RunBuiltProgram(RefusalDbtool(), dir.path, {"dump", "m.mod", "--entities"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const std::vector<std::string> elements = RefusalDumpLines(dump.out, "element");
    ASSERT_EQ(elements.size(), 3u) << dump.out;
    EXPECT_EQ(elements[0].rfind("element 1 DOF_SPRING", 0), 0u) << elements[0];
    EXPECT_EQ(elements[1].rfind("element 22 CURVED_BEAM", 0), 0u) << elements[1];
    EXPECT_EQ(elements[2].rfind("element 23 MASS Point1", 0), 0u) << elements[2];
}

}  // namespace

// A field that holds no number where the card wants one (a template's placeholder, a letter for a
// digit) is named with its card, ID and field, and the read ends in error; the rest of the deck is
// read as it stands.
TEST(BulkRefusals, FieldsThatAreNoNumberAreNamed)
{
    const struct {
        const char* name;
        std::string card;
        const char* said;
    } rows[] = {
        {"a placeholder for a modulus", CardLine({"MAT1", "1", "%youngs", "", ".3"}),
         "MAT1 1: field 3 (\"%YOUNGS\") is no number; the card is not read"},
        {"a placeholder for a material",
         CardLine({"MAT1", "1", "29.E6", "", ".3"}) + CardLine({"PSHELL", "7", "%mid", ".1"}),
         "PSHELL 7: field 3 (\"%MID\") is no number; the card is not read"},
        {"a letter for a digit",
         CardLine({"MAT1", "1", "29.E6", "", ".3"}) + CardLine({"GRID", "9", "", "1.O", "0.", "0."}),
         "GRID 9: field 4 (\"1.O\") is no number; the card is not read"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TempFolder dir;
        std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
        ASSERT_EQ(RunBuiltProgram(RefusalDbtool(), dir.path, {"load", "m.mod", "empty.txt"}).status, 0);
        const TarkoRun run = RefusalImport(dir, "m.mod",
                                           "BEGIN BULK\n" + CardLine({"GRID", "1", "", "0.", "0.", "0."}) + r.card + "ENDDATA\n");
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.out.find(r.said), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("deck imported"), std::string::npos) << run.out;
    }
}

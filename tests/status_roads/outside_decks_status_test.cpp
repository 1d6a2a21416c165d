// The outside NASTRAN decks (../shared/data/nastran-output, files a commercial solver's users wrote)
// and the COSMIC demonstration decks (../shared/data/nastran95-demo), each read by File Import from
// a program file in its own process: a deck whose read names a card or a part of it it did not read
// ends 2 with "Errors have Occurred"; a deck that ends 2 holds, besides the read's plain lines, the
// line that says why; a deck that ends 0 says no "Errors have Occurred". The model saved of each
// read opens again in a new process at status 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

struct OdDeck {
    std::string path;     // empty: a folder of the decks is not here
    bool cosmic;          // a demonstration deck, read in the COSMIC dialect
    std::string missing;  // the folder of ../shared the row stands for when it holds no deck
};

std::vector<OdDeck> OdDecks()
{
    std::vector<OdDeck> decks, missing;
    const std::string shared = Shared_Path("data/");
    std::error_code ec;
    // A folder without its decks (a partial copy of ../shared) is a row that says so.
    size_t top = 0, corpus = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(
                                 shared + "nastran-output", std::filesystem::directory_options::follow_directory_symlink, ec)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".bdf" && ext != ".dat" && ext != ".nas")) continue;
        decks.push_back({e.path(), false, ""});
        const std::string folder = e.path().parent_path().filename();
        top += folder == "nastran-output";
        corpus += folder == "corpus";
    }
    if (top == 0) missing.push_back({"", false, "data/nastran-output"});
    if (corpus == 0) missing.push_back({"", false, "data/nastran-output/corpus"});
    const size_t before = decks.size();
    for (const auto& e : std::filesystem::directory_iterator(shared + "nastran95-demo", ec))
        if (e.is_regular_file() && e.path().extension() == ".inp") decks.push_back({e.path(), true, ""});
    if (decks.size() == before) missing.push_back({"", true, "data/nastran95-demo"});
    std::sort(decks.begin(), decks.end(), [](const OdDeck& a, const OdDeck& b) { return a.path < b.path; });
    decks.insert(decks.end(), missing.begin(), missing.end());
    return decks;
}

const std::vector<OdDeck>& OdAll()
{
    static const std::vector<OdDeck> decks = OdDecks();
    return decks;
}

// A line of the read that says only what it did: the program's start, the command, progress and
// counts, the database update and the closing summary.
bool OdPlain(const std::string& line)
{
    static const char* const starts[] = {"Opening ",         "Loading ",          "TARKO Version",
                                         "Finite Element",   "Ready.",            "File Import",
                                         "Reading...",       "Beginning Update",  "Database Update Completed",
                                         "Errors have Occurred", "road done"};
    for (const char* s : starts)
        if (line.rfind(s, 0) == 0) return true;
    return line.empty() || line.find(" Translated.") != std::string::npos;
}

// A line that names something of the deck not read.
bool OdNamesASkip(const std::string& line)
{
    return line.rfind("Skipping ", 0) == 0 || line.find("not read") != std::string::npos;
}

// The row name of deck I of the decks found now.
std::string OdRowName(size_t i)
{
    std::string n = std::filesystem::path(OdAll()[i].path).stem();
    if (n.empty()) n = "Missing_" + OdAll()[i].missing.substr(OdAll()[i].missing.find('/') + 1);
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    if (OdAll()[i].path.empty()) return n;
    return (OdAll()[i].cosmic ? "Demo_" : "Outside_") + n;
}

class OutsideDeckStatus : public ::testing::TestWithParam<size_t> {};

TEST_P(OutsideDeckStatus, ASkipEndsTwoAndEveryTwoSaysWhy)
{
    // The rows were listed when the tests were found; a ../shared that changed since (decks added,
    // taken away or a partial copy) would run other decks under these names, or none at all.
    const std::string row = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string suffix = row.substr(row.rfind('/') + 1);
    if (GetParam() >= OdAll().size() || OdRowName(GetParam()) != suffix)
        GTEST_FAIL() << "row " << suffix << " was listed when other decks were beside the checkout than now ("
                     << OdAll().size() << " found at " << Shared_Path("data") << "): touch the test program and run ctest again to list them anew";
    const OdDeck& deck = OdAll()[GetParam()];
    if (deck.path.empty())
        GTEST_SKIP() << Shared_Needs(deck.missing, deck.cosmic ? "the COSMIC demonstration decks" : "decks a solver's users wrote");
    SCOPED_TRACE(deck.path);
    TempFolder dir;
    const std::string name = std::filesystem::path(deck.path).filename();
    std::filesystem::copy_file(deck.path, dir.File(name));
    // A deck that includes another finds it beside itself.
    const std::filesystem::path folder = std::filesystem::path(deck.path).parent_path();
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".inc") std::filesystem::copy_file(e.path(), dir.File(e.path().filename()));
    std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIM}<@14001><SP>" << (deck.cosmic ? "<@19000>C" : "")
                                       << "<OK>" << name << "<OK>#OPT(Y)\n{~1004}read<OK>\n#ECHO(road done)\n";
    const TarkoRun run = RunTarko(dir.path, {"-P", "run.prg"});
    ASSERT_NE(run.out.find("road done"), std::string::npos) << run.out << run.err;
    ASSERT_TRUE(run.status == 0 || run.status == 2) << run.status << run.out << run.err;
    bool skip = false, said = false;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        skip = skip || OdNamesASkip(line);
        said = said || !OdPlain(line);
    }
    const bool summary = run.out.find("Errors have Occurred") != std::string::npos;
    if (skip) EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_EQ(summary, run.status == 2) << run.out;
    if (run.status == 2) EXPECT_TRUE(said) << "status 2 without a line that says why:\n" << run.out;

    // What the read wrote into the model opens whole in a new process: a record naming what the read
    // skipped is left out by the read (and named there), never saved for the open to call damage.
    ASSERT_TRUE(std::filesystem::exists(dir.File("read.mod"))) << run.out;
    std::ofstream(dir.File("open.prg")) << "#ECHO(opened)\n";
    const TarkoRun open = RunTarko(dir.path, {"-P", "open.prg", "read.mod"});
    EXPECT_EQ(open.status, 0) << open.out << open.err;
    EXPECT_EQ(open.out.find("is damaged"), std::string::npos) << open.out;
    EXPECT_NE(open.out.find("opened"), std::string::npos) << open.out;
}

// Hand decks whose cards name a coordinate system the deck does not give, one a kind of reference
// the read writes or a system it transforms by at once: each read names what it changed or left
// out (status 2), and the model it saved opens whole in a new process (such a reference saved made
// every open call the model damaged; one transformed by was taken as the basic system unsaid).
TEST(HandDeckSystems, MissingSystemsAreNamedAndTheSavedModelOpens)
{
    const std::string head =
        "SOL 101\nCEND\nSUBCASE 1\n  LOAD = 1\n  SPC = 1\nBEGIN BULK\n"
        "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nGRID,4,,0.,1.,0.\n"
        "CQUAD4,1,1,1,2,3,4\nPSHELL,1,1,0.1\nMAT1,1,2.1+5,,0.3\nSPC1,1,123456,1,4\n";
    const struct {
        const char* name;
        const char* cards;
        const char* said;
    } decks[] = {
        {"output", "FORCE,1,3,,1.,0.,0.,1.\nGRID,5,,2.,0.,0.,7\n",
         "1 Node(s) take the basic system as output system: the deck does not give theirs (missing Coordinate "
         "System 7 named by Node 5)"},
        {"force", "FORCE,1,3,8,1.,0.,0.,1.\n",
         "1 Load(s) not kept: they name records the deck does not give or the read did not take (missing "
         "Coordinate System 8 named by Load 1 of set 1)"},
        {"moment", "MOMENT,1,3,8,1.,0.,0.,1.\n", "(missing Coordinate System 8 named by Load 1 of set 1)"},
        {"mass", "FORCE,1,3,,1.,0.,0.,1.\nCONM2,10,4,11,1.\n",
         "1 Element(s) not kept: they name records the deck does not give or the read did not take (Element 10 "
         "of a Property not kept)"},
        {"material", "FORCE,1,3,,1.,0.,0.,1.\nGRID,11,,0.,0.,1.\nGRID,12,,1.,0.,1.\nGRID,13,,1.,1.,1.\n"
                     "GRID,14,,0.,1.,1.\nCHEXA,30,31,1,2,3,4,11,12,+\n+,13,14\nPSOLID,31,1,15\n",
         "(missing Coordinate System 15 named by Property 31)"},
        // transformed at once by the read: what names the system is left out or not set, and named
        {"gravity", "FORCE,1,3,,1.,0.,0.,1.\nGRAV,1,8,9.81,0.,0.,-1.\n",
         "1 GRAV or RFORCE card(s) not kept: they name a coordinate system the deck does not give (missing "
         "Coordinate System 8 named by the GRAV of set 1)"},
        {"rotation", "FORCE,1,3,,1.,0.,0.,1.\nRFORCE,1,1,8,1.,0.,0.,1.\n",
         "(missing Coordinate System 8 named by the RFORCE of set 1)"},
        {"material angle", "FORCE,1,3,,1.,0.,0.,1.\nGRID,5,,2.,0.,0.\nGRID,6,,2.,1.,0.\nCQUAD4,2,1,2,5,6,3,9\n",
         "1 element card(s) keep no material angle: they name a material system the deck does not give (missing "
         "Coordinate System 9)"},
        // 1 and 2 without a CORD card of that ID are missing as any other (the model's built-in
        // cylindrical and spherical systems bear those IDs, and no card of the deck gives them)
        {"output 2", "FORCE,1,3,,1.,0.,0.,1.\nGRID,5,,2.,0.,0.,2\n",
         "1 Node(s) take the basic system as output system: the deck does not give theirs (missing Coordinate "
         "System 2 named by Node 5)"},
        {"force 2", "FORCE,1,3,2,1.,0.,0.,1.\n", "(missing Coordinate System 2 named by Load 1 of set 1)"},
        {"moment 1", "MOMENT,1,3,1,1.,0.,0.,1.\n", "(missing Coordinate System 1 named by Load 1 of set 1)"},
        {"mass 1", "FORCE,1,3,,1.,0.,0.,1.\nCONM2,10,4,1,1.\n", "(Element 10 of a Property not kept)"},
        {"material 2", "FORCE,1,3,,1.,0.,0.,1.\nGRID,11,,0.,0.,1.\nGRID,12,,1.,0.,1.\nGRID,13,,1.,1.,1.\n"
                       "GRID,14,,0.,1.,1.\nCHEXA,30,31,1,2,3,4,11,12,+\n+,13,14\nPSOLID,31,1,2\n",
         "(missing Coordinate System 2 named by Property 31)"},
        {"1 without its point C", "FORCE,1,3,1,1.,0.,0.,1.\nCORD2R,1,,0.,0.,0.,0.,0.,1.\n",
         "1 CORD2R card(s) not read: no continuation line giving point C"},
        {"gap 1", "FORCE,1,3,,1.,0.,0.,1.\nPGAP,40,0.,,1.e6\nCGAP,41,40,3,2,,,,1\n",
         "(missing Coordinate System 1 named by Property 40)"},
        {"gravity 2", "FORCE,1,3,,1.,0.,0.,1.\nGRAV,1,2,9.81,1.,0.,0.\n",
         "(missing Coordinate System 2 named by the GRAV of set 1)"},
        {"rotation 1", "FORCE,1,3,,1.,0.,0.,1.\nRFORCE,1,1,1,1.,0.,0.,1.\n",
         "(missing Coordinate System 1 named by the RFORCE of set 1)"},
        {"material angle 1", "FORCE,1,3,,1.,0.,0.,1.\nGRID,5,,2.,0.,0.\nGRID,6,,2.,1.,0.\nCQUAD4,2,1,2,5,6,3,1\n",
         "they name a material system the deck does not give (missing Coordinate System 1)"},
    };
    for (const auto& d : decks) {
        SCOPED_TRACE(d.name);
        TempFolder dir;
        std::ofstream(dir.File("d.bdf")) << head << d.cards << "ENDDATA\n";
        std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><OK>d.bdf<OK>#OPT(Y)\n{~1004}read<OK>\n";
        const TarkoRun run = RunTarko(dir.path, {"-P", "run.prg"});
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.out.find(d.said), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Does Not Exist"), std::string::npos) << run.out;
        ASSERT_TRUE(std::filesystem::exists(dir.File("read.mod"))) << run.out;
        std::ofstream(dir.File("open.prg")) << "#ECHO(opened)\n";
        const TarkoRun open = RunTarko(dir.path, {"-P", "open.prg", "read.mod"});
        EXPECT_EQ(open.status, 0) << open.out << open.err;
        EXPECT_EQ(open.out.find("is damaged"), std::string::npos) << open.out;
        EXPECT_NE(open.out.find("opened"), std::string::npos) << open.out;
    }
    // A grid placed in a system the deck lacks, or a system given in one, has no place: the deck is
    // refused whole, the model left as it was.
    const struct {
        const char* name;
        const char* cards;
        const char* said;
    } refused[] = {
        {"placed in 1", "GRID,5,1,2.,90.,0.\n", "Coordinate System 1 Does Not Exist."},
        {"placed by GRDSET in 2", "GRDSET,,2\nGRID,5,,2.,0.,0.\n", "Coordinate System 2 Does Not Exist."},
        {"system given in 2", "CORD2R,6,2,0.,0.,0.,0.,0.,1.,+C6\n+C6,1.,0.,0.\nGRID,5,6,2.,0.,0.\n",
         "Coordinate System 2 Does Not Exist."},
        {"placed in 7", "GRID,5,7,2.,0.,0.\n", "Coordinate System 7 Does Not Exist."},
        // the refusal says why the deck's own system is missing
        {"placed in 1 cut before its point C", "CORD2C,1,,0.,0.,0.,0.,0.,1.,+C1\nGRID,5,1,2.,45.,1.\n",
         "1 CORD2C card(s) not read: no continuation line giving point C"},
    };
    for (const auto& d : refused) {
        SCOPED_TRACE(d.name);
        TempFolder dir;
        std::ofstream(dir.File("d.bdf")) << head << "FORCE,1,3,,1.,0.,0.,1.\n" << d.cards << "ENDDATA\n";
        std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><OK>d.bdf<OK>#OPT(Y)\n";
        const TarkoRun run = RunTarko(dir.path, {"-P", "run.prg"});
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.out.find(d.said), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Deck not read"), std::string::npos) << run.out;
    }
    // The deck's own systems 1 and 2 are kept under new IDs, and what names them follows them; the
    // built-in ones the deck writer writes are the model's own again.
    {
        TempFolder dir;
        std::ofstream(dir.File("d.bdf"))
            << head << "FORCE,1,3,1,1.,0.,0.,1.\nCORD2R,1,,0.,0.,0.,0.,0.,1.,+C1\n+C1,0.,1.,0.\n"
            << "GRID,11,,0.,0.,1.\nGRID,12,,1.,0.,1.\nGRID,13,,1.,1.,1.\nGRID,14,,0.,1.,1.\n"
            << "CHEXA,30,31,1,2,3,4,11,12,+\n+,13,14\nPSOLID,31,1,1\nPGAP,40,0.,,1.e6\nCGAP,41,40,3,2,,,,1\n"
            << "ENDDATA\n";
        std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><OK>d.bdf<OK>#OPT(Y)\n{~1004}read<OK>\n";
        const TarkoRun run = RunTarko(dir.path, {"-P", "run.prg"});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("Renumbering Coordinate System 1 to 3."), std::string::npos) << run.out;
        std::ofstream(dir.File("out.prg")) << "{FTM}<@14001><SP><OK>\nout.nas<OK>\n#OPT(Y)\n<OK>\n<OK>\n<OK>\n";
        const TarkoRun out = RunTarko(dir.path, {"-P", "out.prg", "read.mod"});
        ASSERT_EQ(out.status, 0) << out.out << out.err;
        std::ifstream written(dir.File("out.nas"));
        const std::string deck((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        EXPECT_NE(deck.find("PSOLID        31       1       3"), std::string::npos) << deck;
        const size_t gap = deck.find("CGAP          41");
        ASSERT_NE(gap, std::string::npos) << deck;
        const std::string gapLine = deck.substr(gap, deck.find('\n', gap) - gap);
        EXPECT_EQ(gapLine.substr(gapLine.find_last_not_of(" \r") - 7, 8), "       3") << gapLine;  // its CID
        EXPECT_NE(deck.find("CORD2C         1"), std::string::npos) << deck;
        // that deck read again in a new process: its CORD2C 1 and CORD2S 2 give 1 and 2
        std::ofstream(dir.File("again.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><OK>out.nas<OK>#OPT(Y)\n";
        const TarkoRun again = RunTarko(dir.path, {"-P", "again.prg"});
        EXPECT_EQ(again.status, 0) << again.out << again.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Decks, OutsideDeckStatus, ::testing::Range<size_t>(0, OdAll().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return OdRowName(info.param); });

}  // namespace

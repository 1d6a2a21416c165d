// Whole exports through the section dialogs, headless from program files: every dialect writes
// its executive control (with a typed line), a master case and a subcase, and the bulk data in
// large fields, in this order, and the outside readers take the bulk data; a modal deck goes
// through the dynamic analysis dialog; Cancel in the case control keeps what was written and runs
// nothing; the NE and JEL solvers are started on the finished deck and their results come back.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/interfaces/nastran/deck_judge_batch.h"
#include "tests/interfaces/nastran/nas_judge.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// The stand-in solver: logs its words, one a line, to FAKE_LOG and writes the results file named
// by its first word with FAKE_EXT in place of the extension.
void WriteFakeSolver(const std::string& path)
{
    std::ofstream(path) << "#!/bin/sh\n"
                           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$FAKE_LOG\"\n"
                           // the results file: a listing of one displacement row, or for a neutral
                           // results file its header block and nothing more
                           "if [ \"$FAKE_EXT\" = .tno ]; then printf '   -1\\n   100\\n\\n7.,\\n   -1\\n'; else\n"
                           "cat <<'END'\n"
                           "1   NASTRAN RELEASE TEST   PAGE 1\n"
                           "     TEST RUN\n"
                           "0                                                    SUBCASE 1\n"
                           "                              D I S P L A C E M E N T   V E C T O R\n"
                           " \n"
                           "      POINT ID.   TYPE          T1             T2             T3             R1             R2             R3\n"
                           "             1      G      1.000000E+00   0.0            0.0            0.0            0.0            0.0\n"
                           "                                        * * * END OF JOB * * *\n"
                           "END\n"
                           // the extension of the file's own name: a dot in a folder's name is none
                           "fi > \"$(dirname \"$1\")/$(basename \"$1\" | sed 's/\\.[^.]*$//')$FAKE_EXT\"\n"
                           "exit 0\n";
    chmod(path.c_str(), 0755);
}

std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> out;
    std::ifstream f(path);
    for (std::string line; std::getline(f, line);) out.push_back(line);
    return out;
}

// Positions of the texts in the deck, in the order given; -1 for a missing one.
void ExpectInOrder(const std::string& deck, const std::vector<std::string>& texts)
{
    size_t from = 0;
    for (const std::string& t : texts) {
        const size_t at = deck.find(t, from);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << t << "\n" << deck;
        from = at + t.size();
    }
}

TarkoRun Export(const TempFolder& dir, const std::string& program,
                const std::vector<std::pair<std::string, std::string>>& env = {})
{
    std::ofstream(dir.File("export.prg")) << program << "#ECHO(exported)\n";
    TarkoRunOptions options;
    options.env = env;
    return RunTarko(dir.path, {"bracket.mod", "-P", "export.prg"}, "", options);
}

TEST(NasStepExport, EveryDialectWritesItsSectionsInOrder)
{
    struct Dialect {
        const char* name;
        const char* key;      // typed into the dialect list of the Translate dialog (first letters)
        const char* control;  // the Analysis Control dialog's answer: on to the section dialogs
        const char* bulk;     // the bulk data dialog's answer
        const char* sol;
    };
    const Dialect dialects[] = {
        {"KZW", "K", "<@12001><PUSH>\n", "<@14103><SP><OK>\n", "SOL SESTATICS"},
        {"ZYT", "Z", "", "<@14103><SP><OK>\n", "SOL STATICS"},
        {"VYR", "V", "", "<@14103><SP><OK>\n", "SOL STATICS"},
        {"COSMIC", "C", "", "<@14103><SP><OK>\n", "SOL STATICS"},
        {"ME", "M", "", "<@14103><SP><OK>\n", "SOL STATICS"},
        {"JEL", "J", "<@12001><PUSH>\n", "<@14103><SP><OK>\n", "SOL SUPERELEMENT STATICS"},
        {"NE", "N", "<@12001><PUSH>\n", "<@14103><SP><OK>\n", "SOL SESTATICS"},
        {"GENESIS", "G", "", "<OK>\n", "POST=FORMAT"},
    };
    // The decks are judged together at the end, each in its own folder.
    std::vector<std::unique_ptr<TempFolder>> folders;
    std::vector<JudgedDeck> decks;
    for (const Dialect& d : dialects) {
        SCOPED_TRACE(d.name);
        const TempFolder& dir = *folders.emplace_back(std::make_unique<TempFolder>());
        ASSERT_EQ(BuildModelFromFixture("bracket.txt", dir.File("bracket.mod")), "");
        const bool genesis = std::string(d.name) == "GENESIS";
        const std::string translate =
            genesis ? "{FTM}<@14024><SP><OK>\n" : std::string("{FTM}<@14001><SP><@19000>") + d.key + "<OK>\n";
        // Executive: Write Exec, a typed line, CEND. Case control: the master case with a title
        // and load set 1 by Write Case..., then subcase 1 with load set 2 by OK; each written case
        // is reported in a message box.
        const std::string program = translate + "bracket.nas<OK>\n" + d.control +
                                    "<@12001><PUSH><@12512><PUSH>ECHOOFF<OK><@12513><PUSH>\n"
                                    "<@11403>BRACKET<@13004><ON><@19000>1<@12001><PUSH><OK>\n"
                                    "<@11401>1<@13004><ON><@19000>2<OK><OK>\n" +
                                    d.bulk;
        const TarkoRun run = Export(dir, program);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err.find("headless: no input left for dialog"), std::string::npos) << run.err;
        const std::string deck = ReadFile(dir.File("bracket.nas"));
        if (genesis)
            ExpectInOrder(deck, {"ID bracket", d.sol, "ECHOOFF", "CEND", "TITLE = BRACKET", "LOAD = 1", "SUBCASE 1",
                                 "LOAD = 2", "BEGIN BULK", "GRID", "ENDDATA"});
        else
            ExpectInOrder(deck, {"ID bracket,", d.sol, "TIME 10000", "ECHOOFF", "CEND", "TITLE = BRACKET", "LOAD = 1",
                                 "SUBCASE 1", "LOAD = 2", "BEGIN BULK", "GRID*", "ENDDATA"});
        const bool cosmic = std::string(d.name) == "COSMIC" || std::string(d.name) == "ME";
        std::ofstream(dir.File("expected.json")) << ExpectationFromFixture("bracket.txt", cosmic ? "CHEXA1" : "CHEXA");
        decks.push_back({dir.File("bracket.nas"), dir.File("expected.json"), true});
    }
    const std::string judge = std::string(TARKO_FIXTURES) + "/../interfaces/nastran/deck_judge.py";
    const std::map<std::string, std::string> judged = JudgeDecks(judge, decks, folders.front()->File("decks.txt"));
    for (size_t i = 0; i < decks.size(); i++) {
        SCOPED_TRACE(dialects[i].name);
        const auto it = judged.find(decks[i].deck);
        ASSERT_NE(it, judged.end()) << "the judge did not reach this deck: " << judged.at("");
        EXPECT_EQ(it->second, "");
    }
    EXPECT_NE(judged.at("").find("(status 0)"), std::string::npos) << judged.at("");
}

// Normal modes: the dynamic analysis dialog comes first (POINT normalization refuses DOF 7, takes
// node 1 DOF 3), the METHOD line follows CEND, a node set chosen in the case control is written as
// a SET line and the extraction card with its POINT normalization is in the bulk data.
TEST(NasStepExport, ModalDeckThroughTheDynamicAnalysisDialogWithANodeSet)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("bracket.txt", dir.File("bracket.mod")), "");
    const TarkoRun run = Export(dir, "{FTM}<@14001><SP><@19000>V<@19001>2<OK>\nbracket.nas<OK>\n"
                                     "<@14103><SP><@11101>1<@11406>7<OK>\n<OK>\n<@11406>3<OK>\n<OK>\n"
                                     "<@11420>5<@12004><PUSH><@11701>1<@11702>4<OK>\n<OK>\n<OK>\n");
    EXPECT_NE(run.out.find("Specified Value 7 is not within Allowable Range ( 1 to 6 )."), std::string::npos)
        << run.out;
    EXPECT_EQ(run.err.find("headless: no input left for dialog"), std::string::npos) << run.err;
    const std::string deck = ReadFile(dir.File("bracket.nas"));
    ExpectInOrder(deck, {"SOL MODES", "CEND", "METHOD = 1", "SET 5 = 1 THRU 4", "SPC  = 1", "BEGIN BULK", "EIGR ",
                         "POINT       1       3", "ENDDATA"});
}

// Buckling in the KZW dialect: the dialog is taken as it opens, at Inverse Power/Sturm with MAX
// normalization; the buckling subcase follows the static one.
TEST(NasStepExport, KzwBucklingStartsAtInversePowerSturmWithMaxNormalization)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("bracket.txt", dir.File("bracket.mod")), "");
    const TarkoRun run =
        Export(dir, "{FTM}<@14001><SP><@19001>7<OK>\nbracket.nas<OK>\n<@12001><PUSH>\n<OK>\n<OK>\n<OK>\n<OK>\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string deck = ReadFile(dir.File("bracket.nas"));
    ExpectInOrder(deck, {"SOL SEBUCKL", "CEND", "SUBCASE 1", "SUBCASE 2", "LABEL = BUCKLING CASE", "METHOD = 1",
                         "BEGIN BULK", "EIGB           1    SINV", "MAX", "ENDDATA"});
}

// Random response over every load set: one subcase per load set, each with its own DLOAD, then the
// XY requests of the random output dialog for the selected nodes and elements.
TEST(NasStepExport, RandomAnalysisOfThreeLoadSetsWritesThreeSubcasesAndXyRequests)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("bracket.txt", dir.File("bracket.mod")), "");
    // Displacement T1 and solid X normal stress, for nodes 1-2 and elements 1-2 (bricks).
    const TarkoRun run =
        Export(dir, "{FTM}<@14001><SP><@19000>V<@19001>6<OK>\nbracket.nas<OK>\n<@12503><PUSH><OK>\n<OK>\n<OK>\n"
                    "<@13001><ON><@13039><ON><OK>\n<@11701>1<@11702>2<OK>\n<@11701>1<@11702>2<OK>\n<OK>\n<OK>\n");
    EXPECT_EQ(run.err.find("headless: no input left for dialog"), std::string::npos) << run.err;
    const std::string deck = ReadFile(dir.File("bracket.nas"));
    ExpectInOrder(deck, {"CEND", "RANDOM = 200", "LOADSET = 1", "SUBCASE 1", "DLOAD = 1", "SUBCASE 2", "DLOAD = 2",
                         "SUBCASE 3", "DLOAD = 3", "OUTPUT(XYOUT)", "  XYPRINT DISPLACEMENT PSDF / 1(T1RM)",
                         "  XYPRINT DISPLACEMENT PSDF / 2(T1RM)", "  XYPRINT STRESS PSDF / 1(9)",
                         "  XYPRINT STRESS PSDF / 2(9)", "BEGIN BULK", "ENDDATA"});
    EXPECT_EQ(deck.find("SUBCASE 4"), std::string::npos) << deck;
}

// A load set holding only temperatures: its case names it in TEMP(LOAD) and writes no LOAD line.
TEST(NasStepExport, TemperatureOnlyLoadSetWritesTheTemperatureRequestAlone)
{
    TempFolder dir;
    std::ofstream(dir.File("warm.txt")) << ReadFile(FixtureModelPath("bracket.txt"))
                                        << "loadset 4 title=\"Warm\"\nload 4 temperature 1 100\n";
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("warm.txt"), dir.File("bracket.mod")), "");
    const TarkoRun run =
        Export(dir, "{FTM}<@14001><SP><@19000>V<OK>\nbracket.nas<OK>\n<OK>\n<@13004><ON><@19000>4<OK>\n<OK>\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string deck = ReadFile(dir.File("bracket.nas"));
    ExpectInOrder(deck, {"CEND", "  TEMP(LOAD) = 4", "BEGIN BULK", "TEMP           4       1    100.", "ENDDATA"});
    EXPECT_EQ(deck.find("LOAD = 4"), std::string::npos) << deck;
}

// Transient heat transfer: the case writes its SPC, DLOAD and TSTEPNL lines with 1 and NLPARM 100,
// and the nonlinear control dialog refuses three time steps before it takes ten. The model holds no
// fixed temperature, so the heat loads turn the SPC line into a comment.
TEST(NasStepExport, TransientHeatCaseAndNonlinearControl)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("bracket.txt", dir.File("bracket.mod")), "");
    // The third analysis type starting with 2 in the Translate dialog is transient heat transfer.
    const TarkoRun run = Export(dir, "{FTM}<@14001><SP><@19001>222<OK>\nbracket.nas<OK>\n<@12001><PUSH>\n<OK>\n<OK>\n"
                                     "<@11401>3<OK>\n<OK>\n<@11401>10<OK>\n<OK>\n");
    EXPECT_NE(run.out.find("Specified Value 3 is not within Allowable Range ( 4 to 99999999 )."), std::string::npos)
        << run.out;
    const std::string deck = ReadFile(dir.File("bracket.nas"));
    ExpectInOrder(deck,
                  {"SOL NLTCSH", "CEND", "ANALYSIS = HEAT", "THERMAL", "$ SPC = 1", "  DLOAD = 1", "  TSTEPNL = 1",
                   "  NLPARM = 100", "BEGIN BULK", "NLPARM       100", "TSTEPNL        1      10", "ENDDATA"});
}

// Executive and bulk data fields: a restart from a MASTER file whose folder holds only the lower-case
// DBALL file, a problem ID that does not start with a letter, iterative solver with 4 processors,
// diagnostics "none", a Max Time that is not a number (refused, then 500); in the bulk data two
// analysis sets on the same constraint set are refused until one is turned off.
TEST(NasStepExport, ExecutiveAndBulkFieldsAreCheckedAndWritten)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("bracket.txt", dir.File("bracket.mod")), "");
    std::ofstream(dir.File("run1.MASTER")) << "";
    std::ofstream(dir.File("run1.dball")) << "";
    const TarkoRun run = Export(dir, "{FTM}<@14001><SP><OK>\nbracket.nas<OK>\n<@12001><PUSH>\n"
                                     "<@12002><PUSH><@14003><SP><OK>run1.MASTER<OK>\n"
                                     "<@11401>9ABC<@11403>abc<@13001><ON><@13002><ON><@11406>4<@11405>none<OK>\n<OK>\n"
                                     "<@11403>500<OK>\n<OK>\n"
                                     "<@13001><ON><@19000>1<@13002><ON><@19001>1<OK>\n<OK>\n<@13002><OFF><OK>\n<OK>\n");
    EXPECT_NE(run.out.find("Sets are Mutually Exclusive. They must not have the same ID."), std::string::npos)
        << run.out;
    const std::string deck = ReadFile(dir.File("bracket.nas"));
    ExpectInOrder(deck, {"RESTART", "ASSIGN MASTER='" + dir.File("run1.MASTER") + "'",
                         "ASSIGN DBALL='" + dir.File("run1.dball") + "'", "NASTRAN ITER=YES, PARALLEL=4", "ID TABC,",
                         "SOL SESTATICS", "TIME 500", "CEND", "BEGIN BULK", "OMIT ", "ENDDATA"});
    EXPECT_EQ(deck.find("TIME 10000"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("DIAG"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("ASET"), std::string::npos) << deck;
}

// Cancel in the case control after Advanced... with Run Analysis on: the executive control stays in
// the closed deck and the solver is not started.
TEST(NasStepExport, CancelInTheCaseControlKeepsTheExecutiveAndStartsNothing)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("bracket.txt", dir.File("bracket.mod")), "");
    WriteFakeSolver(dir.File("fake solver"));
    const TarkoRun run =
        Export(dir,
               "{FTM}<@14001><SP><OK>\nbracket.nas<OK>\n<@13005><ON><@12001><PUSH>\n<OK>\n"
               "<@11403>NEVER<@2><PUSH>\n",
               {{"KZWNAST_EXE", dir.File("fake solver")}, {"FAKE_LOG", dir.File("log.txt")}, {"FAKE_EXT", ".f06"}});
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out << run.err;
    // The deck cut short is kept under a name of its own, said to be incomplete.
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("Deck bracket.nas is not complete: what was written is kept as "), std::string::npos)
        << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("bracket.nas")));
    const std::string deck = ReadFile(dir.File("bracket.nas.incomplete"));
    ExpectInOrder(deck, {"SOL SESTATICS", "CEND"});
    EXPECT_EQ(deck.find("NEVER"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("BEGIN BULK"), std::string::npos) << deck;
    struct stat st;
    EXPECT_NE(stat(dir.File("log.txt").c_str(), &st), 0) << "the solver was started";
}

// The NE solver run from the step-by-step path: the deck is its one word, and the completion
// reaches the main window, whose after-run reader takes the results file.
TEST(NasStepExport, AnalyzeThroughTheSectionDialogsRunsTheNeSolver)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("bracket.txt", dir.File("bracket.mod")), "");
    WriteFakeSolver(dir.File("fake ne"));
    std::ofstream(dir.File("analyze_ne.prg")) << "{FTM}<@14001><SP><@19000>N<OK>\nmy deck;1.nas<OK>\n"
                                                 "<@13005><ON><@12001><PUSH>\n<OK>\n<OK>\n<OK>\n#OPT(Y)\n"
                                                 "#ECHO(analyzed)\n";
    TarkoRunOptions options;
    options.env = {{"NENAST_EXE", dir.File("fake ne")}, {"FAKE_LOG", dir.File("log.txt")}, {"FAKE_EXT", ".tno"}};
    const TarkoRun run = RunTarko(dir.path, {"bracket.mod", "-P", "analyze_ne.prg"}, "", options);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("analyzed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Starting " + dir.File("fake ne")), std::string::npos) << run.out;
    EXPECT_EQ(Lines(dir.File("log.txt")), std::vector<std::string>{dir.File("my deck;1.nas")});
}

// The JEL batch run: options from dialog 363 become words after the job name; a quoted group of
// the other parameters stays one word.
TEST(NasStepExport, JelRunTakesItsOptionsAsWords)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("bracket.txt", dir.File("bracket.mod")), "");
    mkdir(dir.File("jel").c_str(), 0755);
    WriteFakeSolver(dir.File("jel/jelnast.bat"));
    const TarkoRun run =
        Export(dir,
               "{FTM}<@14001><SP><@19000>J<OK>\nbracket.dat<OK>\n<@13005><ON><OK>\n#OPT(Y)\n"
               "<@11401>64<@11403>nastran=\"a b\" x<OK>\n",
               {{"NASTDIR", dir.File("jel")}, {"FAKE_LOG", dir.File("log.txt")}, {"FAKE_EXT", ".f06"}});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Lines(dir.File("log.txt")),
              (std::vector<std::string>{dir.File("bracket"), "-m", "64", "nastran=a b", "x"}));
    EXPECT_NE(run.out.find("No Errors or Messages Found in File."), std::string::npos) << run.out;
}

}  // namespace

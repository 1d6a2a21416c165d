// Every CalculiX test deck of the shared corpus, and multi-step and thermal decks of the test's
// own, along the ABAQUS road as a user takes it, each leg in its own process (abq_corpus_road.py:
// File Import into an empty model and save, File Export with every choice as the dialogs offer it,
// one step dialog a step of the deck, CalculiX on the original and on the deck written, exactly as
// written and through the road), every step compared, one row
// a deck: EQUAL, NAMED (the answers differ and a line of the import or the export naming a loss,
// or a translation the road names with its effect, concerns what differs), REFUSED,
// SOLVER-CANNOT (CalculiX fails on the original) or SILENT (the answers differ and nothing named
// concerns it). A SILENT deck fails the test unless it is one of those listed below with its
// cause; a listed deck that is no longer SILENT fails it too, so that the list only shrinks.
//
// The decks are solved on several processors at once; the test is left to the release build (the
// sanitizers would only slow the solver's minutes several times over).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <thread>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool CORPUS_UNDER_SANITIZERS = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool CORPUS_UNDER_SANITIZERS = true;
#else
constexpr bool CORPUS_UNDER_SANITIZERS = false;
#endif
#else
constexpr bool CORPUS_UNDER_SANITIZERS = false;
#endif

struct KnownSilent {
    const char* deck;
    const char* cause;
};

// Decks whose written deck means something else today while nothing named concerns it. A deck
// that becomes one fails the table; a cause found and not yet mended is listed here with its deck.
const std::vector<KnownSilent> KNOWN_SILENT = {};

// Decks of the test's own: steps that go on from the step before (OP=MOD, the default), steps that
// start anew (OP=NEW) for loads and for supports, a step of its own times and increments, steps
// that start some load kinds anew (an empty OP=NEW among them) and go on with others, and a
// thermal deck of a steady and a transient heat transfer step from initial temperatures.
const char* const OWN_MODEL = "*NODE, NSET=NALL\n"
                              "1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n4, 0., 1., 0.\n"
                              "5, 0., 0., 1.\n6, 1., 0., 1.\n7, 1., 1., 1.\n8, 0., 1., 1.\n"
                              "9, 0., 0., 2.\n10, 1., 0., 2.\n11, 1., 1., 2.\n12, 0., 1., 2.\n"
                              "*ELEMENT, TYPE=C3D8, ELSET=EALL\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
                              "2, 5, 6, 7, 8, 9, 10, 11, 12\n"
                              "*NSET, NSET=BASE\n1, 2, 3, 4\n*NSET, NSET=TOP\n9, 10, 11, 12\n";
const char* const OWN_STEEL = "*MATERIAL, NAME=STEEL\n*ELASTIC\n210000., 0.3\n*EXPANSION\n1.2e-5\n"
                              "*CONDUCTIVITY\n50.\n*SPECIFIC HEAT\n460.\n*DENSITY\n7.8e-9\n"
                              "*SOLID SECTION, ELSET=EALL, MATERIAL=STEEL\n";
// verdict: the row each own deck must give (and the import's status in it) where one is due; none
// where only SILENT is wrong.
const struct {
    const char* name;
    const char* steps;
    const char* verdict = nullptr;
} OWN_DECKS[] = {
    {"own_two_steps", "*BOUNDARY\nBASE, 1, 3\n"
                      "*STEP\n*STATIC\n*CLOAD\n10, 1, 100.\n11, 1, 100.\n*END STEP\n"
                      "*STEP, INC=20\n*STATIC\n0.25, 1., 1e-5, 0.5\n*CLOAD\n10, 2, 50.\n"
                      "*DLOAD\n2, P6, 10.\n*END STEP\n"},
    {"own_three_steps", "*BOUNDARY\n1, 1, 3\n2, 2, 3\n3, 3\n4, 1\n4, 3\n"
                        "*STEP\n*STATIC\n*BOUNDARY\n9, 1, 1, 0.01\n*CLOAD\n11, 3, 100.\n*END STEP\n"
                        "*STEP\n*STATIC\n*CLOAD, OP=NEW\n12, 2, 40.\n*END STEP\n"
                        "*STEP\n*STATIC\n*BOUNDARY, OP=NEW\n1, 1, 3\n2, 2, 3\n3, 3\n4, 1\n4, 3\n"
                        "*CLOAD\n10, 3, -30.\n*END STEP\n"},
    {"own_kinds", "*INITIAL CONDITIONS, TYPE=TEMPERATURE\nNALL, 20.\n*BOUNDARY\nBASE, 1, 3\n"
                  "*STEP\n*STATIC\n*CLOAD\n10, 1, 100.\n*DLOAD\n2, P6, 10.\n*TEMPERATURE\nNALL, 50.\n*END STEP\n"
                  "*STEP\n*STATIC\n*DLOAD, OP=NEW\n*CLOAD\n11, 2, 50.\n*END STEP\n"
                  "*STEP\n*STATIC\n*TEMPERATURE, OP=NEW\n*CLOAD, OP=NEW\n12, 3, 20.\n*END STEP\n"},
    {"own_thermal", "*INITIAL CONDITIONS, TYPE=TEMPERATURE\nNALL, 20.\n"
                    "*STEP\n*HEAT TRANSFER, STEADY STATE\n*BOUNDARY\nBASE, 11, 11, 100.\nTOP, 11, 11, 20.\n"
                    "*END STEP\n"
                    "*STEP, INC=200\n*HEAT TRANSFER, DIRECT\n100., 1000.\n"
                    "*BOUNDARY, OP=NEW\nBASE, 11, 11, 20.\n*CFLUX\n11, 11, 5.\n*END STEP\n"},
    // A node's later temperature line replaces the set's, as the format means: nothing is lost.
    {"own_temperature_again", "*INITIAL CONDITIONS, TYPE=TEMPERATURE\nNALL, 20.\n10, 30.\n*BOUNDARY\nBASE, 1, 3\n"
                              "*STEP\n*STATIC\n*TEMPERATURE\nNALL, 120.\n10, 220.\n*END STEP\n",
     "EQUAL import 0"},
    // CalculiX runs no *VISCO step without its creep tolerance, which the model does not hold.
    {"own_visco", "*BOUNDARY\nBASE, 1, 3\n*STEP\n*STATIC\n*DLOAD\n2, P6, 10.\n*END STEP\n"
                  "*STEP, INC=200\n*VISCO, CETOL=1.e-3\n0.1, 1.\n*END STEP\n",
     "NAMED import 2, export 2"},
};

// Shell decks of one model: a strip of two eight-node shells clamped at one end, bent and then
// pulled at the other; a section offset, thicknesses per node (every midside node at its edge's
// mean, or one that is not) and a laminate whose plies name their orientations.
const char* const SHELL_MODEL = "*NODE, NSET=NALL\n1, 0., 0., 0.\n2, 5., 0., 0.\n3, 10., 0., 0.\n4, 15., 0., 0.\n"
                                "5, 20., 0., 0.\n6, 0., 2.5, 0.\n7, 10., 2.5, 0.\n8, 20., 2.5, 0.\n9, 0., 5., 0.\n"
                                "10, 5., 5., 0.\n11, 10., 5., 0.\n12, 15., 5., 0.\n13, 20., 5., 0.\n"
                                "*ELEMENT, TYPE=%s, ELSET=EALL\n1, 1, 3, 11, 9, 2, 7, 10, 6\n2, 3, 5, 13, 11, 4, 8, 12, 7\n"
                                "*NSET, NSET=ROOT\n1, 6, 9\n"
                                "*MATERIAL, NAME=AL\n*ELASTIC\n70000., 0.\n*DENSITY\n2.7e-9\n"
                                "*MATERIAL, NAME=CF\n*ELASTIC, TYPE=ENGINEERING CONSTANTS\n"
                                "130000., 9000., 9000., 0.3, 0.3, 0.45, 5000., 5000.\n3000., 0.\n";
const char* const SHELL_STEPS = "*BOUNDARY\nROOT, 1, 6\n*STEP\n*STATIC\n*CLOAD\n5, 3, 0.05\n8, 3, 0.05\n13, 3, 0.05\n"
                                "*END STEP\n*STEP\n*STATIC\n*CLOAD, OP=NEW\n5, 1, 50.\n8, 1, 50.\n13, 1, 50.\n"
                                "*END STEP\n";
const struct {
    const char* name;
    const char* element;
    const char* section;
    const char* verdict;
} OWN_SHELL_DECKS[] = {
    {"own_shell_offset", "S8", "*SHELL SECTION, ELSET=EALL, MATERIAL=AL, OFFSET=0.5\n1.\n", "EQUAL import 0"},
    {"own_nodal_thickness", "S8",
     "*SHELL SECTION, ELSET=EALL, MATERIAL=AL, NODAL THICKNESS\n1.\n*NODAL THICKNESS\nNALL, 1.\n1, 1.5\n"
     "2, 1.25\n6, 1.25\n",
     "EQUAL import 0"},
    {"own_nodal_midside", "S8",
     "*SHELL SECTION, ELSET=EALL, MATERIAL=AL, NODAL THICKNESS\n1.\n*NODAL THICKNESS\nNALL, 1.\n1, 1.5\n2, 1.5\n",
     "NAMED import 2, export 0"},
    {"own_ply_names", "S8R",
     "*ORIENTATION, NAME=OR30\n0.8660254, 0.5, 0., -0.5, 0.8660254, 0.\n*ORIENTATION, NAME=OR0\n1., 0., 0., 0., 1., 0.\n"
     "*SHELL SECTION, ELSET=EALL, COMPOSITE\n0.25, , CF, OR0\n0.25, , CF, OR30\n0.25, , CF, OR30\n0.25, , CF, OR0\n",
     "EQUAL import 0"},
};

// Laminate strips of two eight-node shells in the YZ plane, turned about Z by a small angle, whose
// shell normal lies along or next to global X: the default axes, an orientation whose axis 1 is
// the normal, and plies that name none beside one that does, laid as CalculiX lays them.
std::string TurnedStrip(double degrees)
{
    const double s = std::sin(degrees * M_PI / 180.0), c = std::cos(degrees * M_PI / 180.0);
    const double at[13][2] = {{0, 0},   {5, 0},  {10, 0}, {15, 0}, {20, 0},  {0, 2.5}, {10, 2.5},
                              {20, 2.5}, {0, 5}, {5, 5},  {10, 5}, {15, 5}, {20, 5}};
    std::string text = "*NODE, NSET=NALL\n";
    for (int k = 0; k < 13; ++k) {
        char line[128];
        std::snprintf(line, sizeof line, "%d, %.15g, %.15g, %g\n", k + 1, at[k][0] * s, at[k][0] * c, at[k][1]);
        text += line;
    }
    return text + "*ELEMENT, TYPE=S8R, ELSET=EALL\n1, 1, 3, 11, 9, 2, 7, 10, 6\n2, 3, 5, 13, 11, 4, 8, 12, 7\n"
                  "*NSET, NSET=ROOT\n1, 6, 9\n*MATERIAL, NAME=CF\n*ELASTIC, TYPE=ENGINEERING CONSTANTS\n"
                  "130000., 9000., 9000., 0.3, 0.3, 0.45, 5000., 5000.\n3000., 0.\n*MATERIAL, NAME=GL\n"
                  "*ELASTIC, TYPE=ENGINEERING CONSTANTS\n20000., 60000., 20000., 0.1, 0.2, 0.3, 8000., 2500.\n"
                  "2500., 0.\n";
}
const char* const STRIP_STEP = "*BOUNDARY\nROOT, 1, 6\n*STEP\n*STATIC\n*CLOAD\n5, 1, 0.01\n5, 2, 2.\n5, 3, 0.6\n"
                               "8, 1, 0.01\n8, 2, 2.\n8, 3, 0.6\n13, 1, 0.01\n13, 2, 2.\n13, 3, 0.6\n*END STEP\n";
// The turned strip's written deck solves as the original; the road then names the turns it passes
// over at the root, which lie about axes oblique to the plate.
const struct {
    const char* name;
    double turned;  // degrees about Z
    const char* section;
    const char* verdict;
} OWN_STRIP_DECKS[] = {
    {"own_strip_normal", 0.0,
     "*ORIENTATION, NAME=G0\n1., 0., 0., 0., 1., 0.\n*ORIENTATION, NAME=P45\n0., 1., 0., 0., 0., 1.\n3, 45.\n"
     "*SHELL SECTION, ELSET=EALL, COMPOSITE, ORIENTATION=G0\n0.3, , CF\n0.4, , GL, P45\n0.3, , CF\n",
     "EQUAL import 0"},
    {"own_strip_near_x", 0.05, "*SHELL SECTION, ELSET=EALL, COMPOSITE\n0.5, , CF\n0.5, , GL\n",
     "NAMED import 0, export 0: step 1: U of node 5 off by 3.9"},
};

// Decks of their own models: a cantilever of two-node beams of a rectangular section (which goes
// out as SECTION=RECT, the form CalculiX reads), and a column of bricks whose top radiates.
const struct {
    const char* name;
    const char* text;
    const char* verdict = nullptr;
} OWN_WHOLE_DECKS[] = {
    {"own_rect", "*NODE, NSET=NALL\n1, 0., 0., 0.\n2, 250., 0., 0.\n3, 500., 0., 0.\n4, 750., 0., 0.\n"
                 "5, 1000., 0., 0.\n*ELEMENT, TYPE=B31, ELSET=EALL\n1, 1, 2\n2, 2, 3\n3, 3, 4\n4, 4, 5\n"
                 "*MATERIAL, NAME=STEEL\n*ELASTIC\n210000., 0.3\n*DENSITY\n7.8e-9\n"
                 "*BEAM SECTION, ELSET=EALL, MATERIAL=STEEL, SECTION=RECT\n20., 40.\n0., 0., 1.\n"
                 "*BOUNDARY\n1, 1, 6\n*STEP\n*STATIC\n*CLOAD\n5, 2, 100.\n5, 3, 50.\n*END STEP\n"},
    {"own_radiate",
     "*NODE, NSET=NALL\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n4, 0., 1., 0.\n5, 0., 0., 1.\n"
     "6, 1., 0., 1.\n7, 1., 1., 1.\n8, 0., 1., 1.\n9, 0., 0., 2.\n10, 1., 0., 2.\n11, 1., 1., 2.\n"
     "12, 0., 1., 2.\n*ELEMENT, TYPE=C3D8, ELSET=EALL\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
     "2, 5, 6, 7, 8, 9, 10, 11, 12\n*NSET, NSET=BASE\n1, 2, 3, 4\n*ELSET, ELSET=TOPE\n2\n"
     "*MATERIAL, NAME=STEEL\n*ELASTIC\n210000., 0.3\n*CONDUCTIVITY\n0.05\n"
     "*SOLID SECTION, ELSET=EALL, MATERIAL=STEEL\n"
     "*PHYSICAL CONSTANTS, ABSOLUTE ZERO=-273.15, STEFAN BOLTZMANN=5.669e-11\n"
     "*STEP\n*HEAT TRANSFER, STEADY STATE\n*BOUNDARY\nBASE, 11, 11, 500.\n*RADIATE\nTOPE, R2, 20., 0.9\n"
     "*END STEP\n",
     "EQUAL import 0"},
};

struct Row {
    std::string verdict;
    std::string what;
};

}  // namespace

TEST(AbqCcxCorpus, EveryDeckComesBackEqualOrNamed)
{
    if (CORPUS_UNDER_SANITIZERS) GTEST_SKIP() << "the corpus is solved in the release build";
    if (std::system("command -v ccx > /dev/null 2>&1") != 0) GTEST_SKIP() << "ccx (CalculiX) is not installed";
    const std::string source = TARKO_SOURCE_DIR;
    const std::string decks = Shared_Path("data/ccx-test/decks");
    // Without the shared corpus the test's own decks still make the table.
    const bool corpus = std::filesystem::is_directory(decks);
    if (!corpus) std::printf("no corpus in %s: the test's own decks only\n", decks.c_str());
    size_t deckCount = 0;
    if (corpus)
        for (const auto& e : std::filesystem::directory_iterator(decks))
            if (e.path().extension() == ".inp") ++deckCount;

    TempFolder dir;
    TempFolder own;
    for (const auto& d : OWN_DECKS) {
        std::ofstream(own.File(std::string(d.name) + ".inp")) << OWN_MODEL << OWN_STEEL << d.steps;
        ++deckCount;
    }
    for (const auto& d : OWN_WHOLE_DECKS) {
        std::ofstream(own.File(std::string(d.name) + ".inp")) << d.text;
        ++deckCount;
    }
    for (const auto& d : OWN_STRIP_DECKS) {
        std::ofstream(own.File(std::string(d.name) + ".inp")) << TurnedStrip(d.turned) << d.section << STRIP_STEP;
        ++deckCount;
    }
    std::map<std::string, std::string> due;
    for (const auto& d : OWN_DECKS)
        if (d.verdict != nullptr) due[d.name] = d.verdict;
    for (const auto& d : OWN_WHOLE_DECKS)
        if (d.verdict != nullptr) due[d.name] = d.verdict;
    for (const auto& d : OWN_STRIP_DECKS) due[d.name] = d.verdict;
    for (const auto& d : OWN_SHELL_DECKS) {
        char model[2048];
        std::snprintf(model, sizeof model, SHELL_MODEL, d.element);
        std::ofstream(own.File(std::string(d.name) + ".inp")) << model << d.section << SHELL_STEPS;
        due[d.name] = d.verdict;
        ++deckCount;
    }
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::string> argv = {source + "/tests/interfaces/abaqus_read/abq_corpus_road.py",
                                     "--build", TARKO_BINARY_DIR, "--source", source, "--decks", own.path,
                                     "--work", dir.path, "--jobs", std::to_string(cores)};
    if (corpus) argv.insert(argv.end(), {"--decks", decks});
    const TarkoRun road = RunBuiltProgram("/usr/bin/python3", dir.path, argv, "", TarkoRunOptions{{}, "", 0, 580});
    ASSERT_EQ(road.status, 0) << road.out << road.err;

    std::map<std::string, Row> rows;
    std::istringstream lines(road.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string tag, name;
        Row r;
        fields >> tag >> name >> r.verdict;
        if (tag != "ROW") continue;
        std::getline(fields, r.what);
        rows[name] = r;
    }
    EXPECT_EQ(rows.size(), deckCount) << "every deck is a row\n" << road.err;

    std::map<std::string, std::string> known;
    for (const KnownSilent& k : KNOWN_SILENT) known[k.deck] = k.cause;
    std::map<std::string, int> counts;
    for (const auto& [name, r] : rows) {
        ++counts[r.verdict];
        std::printf("%-24s %-13s %s\n", name.c_str(), r.verdict.c_str(), r.what.c_str());
        const bool listed = known.count(name) != 0;
        if (r.verdict == "SILENT")
            EXPECT_TRUE(listed) << name << " differs and nothing was named:" << r.what;
        else if (listed)
            ADD_FAILURE() << name << " is " << r.verdict << " now: take it off the list of silent decks ("
                          << known[name] << ")";
    }
    for (const auto& [name, verdict] : due) {
        const auto r = rows.find(name);
        ASSERT_NE(r, rows.end()) << name;
        EXPECT_EQ((r->second.verdict + r->second.what).rfind(verdict, 0), 0u)
            << name << " should be " << verdict << ": " << r->second.verdict << r->second.what;
    }
    for (const auto& [name, cause] : known)
        if (corpus) EXPECT_TRUE(rows.count(name) != 0) << "listed deck " << name << " is not in the corpus";
    for (const char* v : {"EQUAL", "NAMED", "REFUSED", "SOLVER-CANNOT", "SILENT"}) std::printf("%s %d\n", v, counts[v]);
    for (const auto& [verdict, n] : counts)
        EXPECT_TRUE(verdict == "EQUAL" || verdict == "NAMED" || verdict == "REFUSED" || verdict == "SOLVER-CANNOT" ||
                    verdict == "SILENT")
            << n << " rows of verdict " << verdict;
}

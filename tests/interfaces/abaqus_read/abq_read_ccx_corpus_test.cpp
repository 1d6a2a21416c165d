// Every CalculiX test deck of the shared corpus along the ABAQUS road, each leg in its own process
// (abq_corpus_road.py: File Import into an empty model and save, File Export of the first step,
// CalculiX on the original and on the deck written), one row a deck: EQUAL, NAMED (the answers
// differ and the import or the export ended with status 2), REFUSED, SOLVER-CANNOT (CalculiX fails
// on the original) or SILENT (the answers differ and nothing was named). A SILENT deck fails the
// test unless it is one of those listed below with its cause; a listed deck that is no longer
// SILENT fails it too, so that the list only shrinks.
//
// The decks are solved on several processors at once; the test is left to the release build (the
// sanitizers would only slow the solver's minutes several times over).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/tarko_child.h"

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

// Decks whose written deck means something else today while import and export end 0.
const KnownSilent KNOWN_SILENT[] = {
    {"acou2", "the acoustic frequency step (*HEAT TRANSFER, FREQUENCY) is not kept"},
    {"aircolumn", "the acoustic frequency step (*HEAT TRANSFER, FREQUENCY) is not kept"},
    {"axrad", "*PHYSICAL CONSTANTS is not read: *RADIATE goes out without it"},
    {"axrad2", "*PHYSICAL CONSTANTS is not read: *RADIATE goes out without it"},
    {"beamdelay", "the *CLOAD's TIME DELAY= is dropped"},
    {"beamhtcr2", "*PHYSICAL CONSTANTS is not read: *RADIATE goes out without it"},
    {"beamimpdy1", "the transient step goes out without its *DYNAMIC line"},
    {"beamimpdy2", "the transient step goes out without its *DYNAMIC line"},
    {"beamnld", "the step's *BOUNDARY, OP=NEW removes the model's boundaries"},
    {"beamnldynodirect", "the transient step goes out without its *DYNAMIC line"},
    {"beamptied2", "*TIE is dropped: the tied part is free"},
    {"cube2", "the transient step goes out without its *DYNAMIC line"},
    {"dam", "a CPS8 of a heat-transfer step goes out as DC2D8, which CalculiX does not know"},
    {"disk2", "two CENTRIF loads on different sets become one on every element"},
    {"equrem1", "the transient step goes out without its *DYNAMIC line"},
    {"equrem2", "the transient step goes out without its *DYNAMIC line"},
    {"fullseg", "*CYCLIC SYMMETRY MODEL and its *TIE are dropped"},
    {"inistrain", "*INITIAL CONDITIONS, TYPE=PLASTIC STRAIN is dropped"},
    {"leifer1", "the transient step goes out without its *DYNAMIC line"},
    {"modelchel", "*MODEL CHANGE is dropped"},
    {"multistage", "*CYCLIC SYMMETRY MODEL and its *TIE are dropped"},
    {"planestress", "an edge pressure of CPS8R goes out as a P2 line load, which CalculiX cannot take"},
    {"pret1", "*PRE-TENSION SECTION is dropped"},
    {"pret2", "*PRE-TENSION SECTION is dropped"},
    {"resstress1", "*INITIAL CONDITIONS, TYPE=STRESS is dropped"},
    {"resstress2", "*INITIAL CONDITIONS, TYPE=STRESS is dropped"},
    {"segdyn", "*CYCLIC SYMMETRY MODEL and its *TIE are dropped"},
    {"segment", "*CYCLIC SYMMETRY MODEL and its *TIE are dropped"},
    {"segmentbeam", "*CYCLIC SYMMETRY MODEL and its *TIE are dropped; CalculiX refuses the road's beam rewrite"},
    {"segmentf", "*TRANSFORM on a set made by *NSET does not reach its nodes"},
    {"segmentface", "*CYCLIC SYMMETRY MODEL and its *TIE are dropped"},
    {"segmenttet", "*CYCLIC SYMMETRY MODEL and its *TIE are dropped"},
    {"segststate", "*CYCLIC SYMMETRY MODEL and its *TIE are dropped"},
    {"solidshell1", "the step's *BOUNDARY, OP=NEW removes the model's boundaries"},
    {"thermomech", "*PHYSICAL CONSTANTS is not read: *RADIATE goes out without it"},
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
    const std::string decks = source + "/../shared/data/ccx-test/decks";
    if (!std::filesystem::is_directory(decks)) GTEST_SKIP() << "no corpus in " << decks;
    size_t deckCount = 0;
    for (const auto& e : std::filesystem::directory_iterator(decks))
        if (e.path().extension() == ".inp") ++deckCount;

    TempFolder dir;
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const TarkoRun road = RunBuiltProgram(
        "/usr/bin/python3", dir.path,
        {source + "/tests/interfaces/abaqus_read/abq_corpus_road.py", "--build", TARKO_BINARY_DIR, "--source", source,
         "--decks", decks, "--work", dir.path, "--jobs", std::to_string(cores)},
        "", TarkoRunOptions{{}, "", 0, 580});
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
    for (const auto& [name, cause] : known)
        EXPECT_TRUE(rows.count(name) != 0) << "listed deck " << name << " is not in the corpus";
    for (const char* v : {"EQUAL", "NAMED", "REFUSED", "SOLVER-CANNOT", "SILENT"}) std::printf("%s %d\n", v, counts[v]);
    for (const auto& [verdict, n] : counts)
        EXPECT_TRUE(verdict == "EQUAL" || verdict == "NAMED" || verdict == "REFUSED" || verdict == "SOLVER-CANNOT" ||
                    verdict == "SILENT")
            << n << " rows of verdict " << verdict;
}

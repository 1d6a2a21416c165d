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

// Decks whose written deck means something else today while import and export end 0: none. A deck
// that becomes one fails the table; a cause found and not yet mended is listed here with its deck.
const std::vector<KnownSilent> KNOWN_SILENT = {};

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
    SHARED_SKIP_UNLESS("data/ccx-test/decks", "the CalculiX test decks");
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

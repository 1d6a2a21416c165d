// Every field of the extraction card a deck's METHOD names reaches a later export of the saved model:
// the deck is imported and saved by a program file, nasdeck writes the model in a process of its own,
// and the COSMIC-dialect solver finds on the written deck the roots and mode shapes (normalised as
// the card asked) it finds on the original. And every other dialect writes the card as read, or its
// nearest card with the change named.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/interfaces/nastran/cosmic_road.h"

namespace {

// The fixture with one card line (from its first field up to the end of the line) replaced.
std::string WithCard(const char* fixture, const std::string& opening, const std::string& lines)
{
    std::string deck = RoadRead(std::string(TARKO_FIXTURES) + "/nastran/" + fixture);
    const size_t at = deck.find("\n" + opening) + 1;
    size_t end = deck.find('\n', at) + 1;
    end = deck.find('\n', end) + 1;  // the card and its continuation
    deck.replace(at, end - at, lines);
    return deck;
}

}  // namespace

TEST(CosmicEigenFields, LaterExportWritesTheCardAsRead)
{
    if (!RoadSolverPresent()) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    const struct {
        const char* name;
        std::string deck;
        const char* type;          // nasdeck's analysis type
        std::vector<const char*> written;  // texts of the exported card
    } rows[] = {
        // Without its NDN the solver misses the lowest roots of this range.
        {"buckling with NDN and MAX",
         WithCard("cosmic_buckling_plates.nid", "EIGB    4",
                  "EIGB    4       INV     0.      1.+6    3       3       3               +EB4\n+EB4    MAX\n"),
         "7",
         {"       3       3       3", "MAX"}},
        {"modes normalised at a point, with a convergence criterion",
         WithCard("cosmic_chain.nid", "EIGR    9",
                  "EIGR    9       INV     0.      3000.   2       2               1.-6    +E\n+E      POINT   3       2\n"),
         "2",
         {"POINT       3       2", "1.E-6"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TempFolder dir;
        std::ofstream(dir.File("deck.nid")) << r.deck;
        std::ofstream(dir.File("original.inp")) << r.deck;
        std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
        ASSERT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("trip.mod")), "");
        std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n{FS}\n"
                                            << "#ECHO(saved)\n";
        const TarkoRun import = RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
        ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
        const TarkoRun later = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                                               {"trip.mod", "back.inp", "14", "0", r.type});
        const std::string back = RoadRead(dir.File("back.inp"));
        ASSERT_FALSE(back.empty()) << later.err;
        for (const char* w : r.written) EXPECT_NE(back.find(w), std::string::npos) << w << "\n" << back;
        const std::string first = RoadSolve(dir, "original.inp"), second = RoadSolve(dir, "back.inp");
        const TarkoRun cmp = RunBuiltProgram("/usr/bin/python3", dir.path,
                                             {RoadScript("cosmic_listing.py"), "compare", first, second, "1e-5"});
        EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err << back;
    }
}

namespace {

// A pinned column of ten bars under end load: its Euler loads (82,247 and 329,055) by inverse power,
// the modes normalised at a point of its middle.
std::string EigenColumnDeck()
{
    std::string deck = "ID BUCKLE,COLUMN\nAPP DISPLACEMENT\nSOL 5,0\nTIME 5\nCEND\nTITLE = COLUMN BUCKLING\nSPC = 1\n"
                       "DISP = ALL\nSUBCASE 1\n  LOAD = 1\nSUBCASE 2\n  METHOD = 4\nBEGIN BULK\n"
                       "GRDSET                                                  345\n";
    char line[96];
    for (int i = 0; i <= 10; ++i) {
        std::snprintf(line, sizeof line, "GRID    %-8d        %-8s0.      0.\n", i + 1, (std::to_string(i) + ".").c_str());
        deck += line;
    }
    for (int i = 1; i <= 10; ++i) {
        std::snprintf(line, sizeof line, "CBAR    %-8d1       %-8d%-8d0.      1.      0.             1\n", i, i, i + 1);
        deck += line;
    }
    return deck + "PBAR    1       1       1.      .083333 .083333 .1\nMAT1    1       1.+7            .3\n"
                  "SPC1    1       12      1\nSPC1    1       2       11\n"
                  "FORCE   1       11              1.      -1.     0.      0.\n"
                  "EIGB    4       INV     0.      5.+5    2       2                       +EB4\n"
                  "+EB4    POINT   6       2\nENDDATA\n";
}

}  // namespace

// An imported EIGR or EIGB goes out in every dialect with its method, set, range, counts and
// normalisation, or as the dialect's nearest card with the change named (status 2): the deck each
// dialect wrote, read back in a process of its own and written in the COSMIC dialect, gives the
// original's roots. Once the KZW and JEL dialects wrote EIGRL 1 of ten roots for either card.
TEST(CosmicEigenFields, EveryDialectWritesTheCardAsReadOrNamesTheChange)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    const struct {
        const char* name;
        std::string deck;
        const char* type;
        const char* card;  // the card's opening as every dialect writes it
        struct {
            int dialect;
            int status;
            const char* named;  // what the export names, where it ends 2
        } roads[8];
    } rows[] = {
        {"modes by inverse power",
         RoadRead(std::string(TARKO_FIXTURES) + "/nastran/cosmic_chain.nid"),
         "2",
         "EIGR           9",
         {{0, 0, ""}, {1, 0, ""}, {13, 0, ""}, {14, 0, ""}, {22, 0, ""},
          {24, 2, "EIGR 9 INV of the deck written as EIGR 9 SUB"}, {26, 0, ""}, {35, 0, ""}}},
        {"buckling normalised at a point",
         EigenColumnDeck(),
         "7",
         "EIGB           4",
         {{0, 0, ""},
          {1, 0, ""},
          {13, 2, "EIGB 4 INV of the deck written as EIGB 4 SINV"},
          {14, 0, ""},
          {22, 0, ""},
          {24, 2, "EIGB 4 INV of the deck written as EIGB 4 SUB"},
          {26, 2, "EIGB 4 INV of the deck: its normalisation POINT written as MAX, the one the dialect's card takes in its place"},
          {35, 0, ""}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TempFolder dir;
        std::ofstream(dir.File("deck.nid")) << r.deck;
        std::ofstream(dir.File("original.inp")) << r.deck;
        std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
        ASSERT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("trip.mod")), "");
        std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n{FS}\n"
                                            << "#ECHO(saved)\n";
        const TarkoRun import = RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
        ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
        EXPECT_EQ(import.status, 0) << import.out;
        const std::string first = RoadSolve(dir, "original.inp");
        for (const auto& road : r.roads) {
            SCOPED_TRACE(road.dialect);
            const std::string d = std::to_string(road.dialect);
            const TarkoRun out = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                                                 {"trip.mod", "d" + d + ".nas", d, "0", r.type});
            EXPECT_EQ(out.status, road.status) << out.err;
            if (road.status != 0) EXPECT_NE(out.err.find(road.named), std::string::npos) << out.err;
            const std::string written = RoadRead(dir.File("d" + d + ".nas"));
            EXPECT_NE(written.find(r.card), std::string::npos) << written;
            EXPECT_EQ(written.find("EIGRL"), std::string::npos) << written;
            // GENESIS writes its subspace method, which holds none of the search's fields.
            if (road.dialect == 24) continue;
            // The dialect's deck read back into a model of its own, and that model's COSMIC deck.
            ASSERT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("back" + d + ".mod")), "");
            std::ofstream(dir.File("back" + d + ".prg")) << "#DELAY(1)\n{FIM}<OK>\nd" << d << ".nas<OK>\n{FS}\n"
                                                         << "#ECHO(saved)\n";
            const TarkoRun back = RunTarko(dir.path, {"back" + d + ".mod", "-P", "back" + d + ".prg"});
            ASSERT_NE(back.out.find("saved"), std::string::npos) << back.out << back.err;
            RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                            {"back" + d + ".mod", "cosmic" + d + ".inp", "14", "0", r.type});
            const std::string second = RoadSolve(dir, "cosmic" + d + ".inp");
            const TarkoRun cmp = RunBuiltProgram("/usr/bin/python3", dir.path,
                                                 {RoadScript("cosmic_listing.py"), "compare", first, second, "1e-5"});
            EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err << RoadRead(dir.File("cosmic" + d + ".inp"));
        }
    }
}

// A method word and an estimate the COSMIC dialect has go out as read: MGIV once went out as GIV
// (which stops on the chain's singular mass matrix of other models), Givens lost its NE, and FEER-Q
// and FEER-X were taken for no method at all, the export writing set 1 of ten roots normalised by
// mass, status 0. Every other dialect writes the card as read or its nearest, the change named.
TEST(CosmicEigenFields, MethodWordsAndEstimatesGoOutAsReadInEveryDialect)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    constexpr int DIALECTS[] = {0, 1, 13, 14, 22, 24, 26, 35};
    const struct {
        const char* card;     // the deck's EIGR 9
        const char* written;  // the card as the dialects of status 0 write it
        const char* named[8];  // per dialect of DIALECTS: what the export names (status 2), or null (status 0)
        const char* absent = nullptr;  // a text no dialect that names the change writes
    } rows[] = {
        {"EIGR    9       MGIV    0.      3000.   1       2                       +E\n+E      MAX\n",
         "EIGR           9    MGIV           3000.       1       2",
         {nullptr, nullptr, nullptr, nullptr, nullptr, "EIGR 9 MGIV of the deck written as EIGR 9 SUB",
          "EIGR 9 MGIV of the deck written as EIGR 9 GIV", nullptr}},
        {"EIGR    9       GIV     0.      3000.   1       2                       +E\n+E      MAX\n",
         "EIGR           9     GIV           3000.       1       2",
         {nullptr, nullptr, nullptr, nullptr, nullptr, "EIGR 9 GIV of the deck written as EIGR 9 SUB", nullptr, nullptr}},
        {"EIGR    9       FEER-Q                          1                       +E\n+E      MAX\n",
         "EIGR           9  FEER-Q                               1",
         {"EIGR 9 FEER-Q of the deck written as EIGRL 9", "EIGR 9 FEER-Q of the deck written as EIGRL 9",
          "EIGR 9 FEER-Q of the deck written as EIGR 9 LANCZOS", nullptr, nullptr,
          "EIGR 9 FEER-Q of the deck written as EIGR 9 SUB", "EIGR 9 FEER-Q of the deck written as EIGR 9 FEER",
          "EIGR 9 FEER-Q of the deck written as EIGRL 9"}},
        {"EIGR    9       FEER-X                          1                       +E\n+E      POINT   3       2\n",
         "EIGR           9  FEER-X                               1",
         {"EIGR 9 FEER-X of the deck written as EIGRL 9", "EIGR 9 FEER-X of the deck written as EIGRL 9",
          "EIGR 9 FEER-X of the deck written as EIGR 9 LANCZOS", nullptr, nullptr,
          "EIGR 9 FEER-X of the deck written as EIGR 9 SUB", "EIGR 9 FEER-X of the deck written as EIGR 9 FEER",
          "EIGR 9 FEER-X of the deck written as EIGRL 9"}},
        // Its shift and tolerance are no range: once EIGRL 9 went out searching from 5 down to 0.5.
        {"EIGR    9       FEER    5.      .5              1                       +E\n+E      MASS\n",
         "EIGR           9    FEER      5.     0.5               1",
         {"EIGR 9 FEER of the deck written as EIGRL 9", "EIGR 9 FEER of the deck written as EIGRL 9",
          "EIGR 9 FEER of the deck written as EIGR 9 LANCZOS", nullptr, nullptr,
          "EIGR 9 FEER of the deck written as EIGR 9 SUB", nullptr, "EIGR 9 FEER of the deck written as EIGRL 9"},
         "0.5"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.card);
        TempFolder dir;
        const std::string deck = WithCard("cosmic_chain.nid", "EIGR    9", r.card);
        std::ofstream(dir.File("deck.nid")) << deck;
        std::ofstream(dir.File("original.inp")) << deck;
        std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
        ASSERT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("trip.mod")), "");
        std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n{FS}\n"
                                            << "#ECHO(saved)\n";
        const TarkoRun import = RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
        ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
        EXPECT_EQ(import.status, 0) << import.out;
        for (size_t k = 0; k < std::size(DIALECTS); ++k) {
            const std::string d = std::to_string(DIALECTS[k]);
            SCOPED_TRACE(d);
            const TarkoRun out = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                                                 {"trip.mod", "d" + d + ".nas", d, "0", "2"});
            const std::string written = RoadRead(dir.File("d" + d + ".nas"));
            EXPECT_NE(written.find("METHOD = 9"), std::string::npos) << written;
            if (r.named[k] == nullptr) {
                EXPECT_EQ(out.status, 0) << out.err;
                EXPECT_NE(written.find(r.written), std::string::npos) << written;
            } else {
                EXPECT_EQ(out.status, 2) << out.err;
                EXPECT_NE(out.err.find(r.named[k]), std::string::npos) << out.err;
                if (r.absent != nullptr) EXPECT_EQ(written.find(r.absent), std::string::npos) << written;
            }
            // A point's normalisation on a card that has none: never written as such.
            EXPECT_EQ(written.find("POINT\n"), std::string::npos) << written;
        }
        const std::string first = RoadSolve(dir, "original.inp"), second = RoadSolve(dir, "d14.nas");
        const TarkoRun cmp = RunBuiltProgram("/usr/bin/python3", dir.path,
                                             {RoadScript("cosmic_listing.py"), "compare", first, second, "1e-5"});
        EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err << RoadRead(dir.File("d14.nas"));
        EXPECT_EQ(RoadRead(second).find("FATAL MESSAGE"), std::string::npos);
    }
}

namespace {

// The complex roots of a listing's complex eigenvalue summary: real and imaginary parts in turn.
std::vector<double> ComplexRoots(const std::string& listing)
{
    std::vector<double> roots;
    const size_t at = listing.find("C O M P L E X   E I G E N V A L U E   S U M M A R Y");
    if (at == std::string::npos) return roots;
    size_t line = listing.find('\n', at);
    for (int n = 0; n < 40 && line != std::string::npos; ++n) {
        const size_t next = listing.find('\n', line + 1);
        const std::string text = listing.substr(line + 1, next == std::string::npos ? std::string::npos : next - line - 1);
        int root = 0, order = 0;
        double re = 0.0, im = 0.0;
        if (std::sscanf(text.c_str(), "%d %d %lf %lf", &root, &order, &re, &im) == 4) {
            roots.push_back(re);
            roots.push_back(im);
        } else if (!roots.empty()) {
            break;
        }
        line = next;
    }
    return roots;
}

// A modes deck asked for its complex roots instead: the solution and the case's method set.
std::string AsComplexRun(std::string deck, int set)
{
    const size_t sol = deck.find("SOL MODES");
    if (sol != std::string::npos) deck.replace(sol, 9, "SOL 7,0");
    const size_t method = deck.find("\nMETHOD = ");
    if (method != std::string::npos) deck.replace(method + 1, deck.find_first_of("\r\n", method + 1) - method - 1,
                                                  "CMETHOD = " + std::to_string(set));
    return deck;
}

}  // namespace

// The deck's EIGC cards stay in the model and go out in every dialect that has the card with every
// field as read: the COSMIC deck written from each dialect's deck, read back in a process of its
// own, finds the original's complex roots. GENESIS, which has no such card, names them. Once an
// EIGC was a skipped card, and no export held it; once one whose real the solver reads across a
// blank ("1.0 -5") was left out whole.
TEST(CosmicEigenFields, ComplexCardsGoOutAsReadInEveryDialect)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    std::string deck = RoadRead(std::string(TARKO_FIXTURES) + "/nastran/cosmic_chain.nid");
    const auto replace = [&](const std::string& from, const std::string& to) {
        const size_t at = deck.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        deck.replace(at, from.size(), to);
    };
    replace("SOL 3,0", "SOL 7,0");
    replace("METHOD = 9\n", "CMETHOD = 4\n");
    // Structural damping in the first spring gives the roots their real parts.
    replace("CELAS2  11      1000.   1       2       2       2\n", "CELAS2  11      1000.   1       2       2       2       .1\n");
    replace("EIGR    9       INV     0.      10.     2       2                       +E\n+E      MASS\n",
            "EIGC    4       FEER    MAX                                             +C4\n"
            "+C4     0.      20.                                     2\n"
            "EIGC    7       DET     POINT   3       2       1.0 -5                  +C7\n"
            "+C7     -.5     5.0     -.9     16.0    10.0    2       2               +C8\n"
            "+C8     -.5     20.     -.9     60.     10.0    2       2\n");
    TempFolder dir;
    std::ofstream(dir.File("deck.nid")) << deck;
    std::ofstream(dir.File("original.inp")) << deck;
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("trip.mod")), "");
    std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n{FS}\n"
                                        << "#ECHO(saved)\n";
    const TarkoRun import = RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
    ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
    // The case's CMETHOD is the one loss: no analysis an export writes asks for complex roots.
    EXPECT_EQ(import.status, 2) << import.out;
    EXPECT_NE(import.out.find("1 CMETHOD request(s) of the case control not kept"), std::string::npos) << import.out;
    EXPECT_EQ(import.out.find("Skipping"), std::string::npos) << import.out;
    const std::vector<double> first = ComplexRoots(RoadRead(RoadSolve(dir, "original.inp")));
    ASSERT_EQ(first.size(), 4u);
    for (int dialect : {0, 1, 13, 14, 22, 26, 35}) {
        const std::string d = std::to_string(dialect);
        SCOPED_TRACE(d);
        const TarkoRun out = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                                             {"trip.mod", "d" + d + ".nas", d, "0", "2"});
        EXPECT_EQ(out.status, 0) << out.err;
        const std::string written = RoadRead(dir.File("d" + d + ".nas"));
        EXPECT_NE(written.find("EIGC           4    FEER     MAX"), std::string::npos) << written;
        EXPECT_NE(written.find("EIGC           7     DET   POINT       3       2"), std::string::npos) << written;
        // The dialect's deck read back into a model of its own, and that model's COSMIC deck.
        ASSERT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("back" + d + ".mod")), "");
        std::ofstream(dir.File("back" + d + ".prg")) << "#DELAY(1)\n{FIM}<OK>\nd" << d << ".nas<OK>\n{FS}\n"
                                                     << "#ECHO(saved)\n";
        const TarkoRun back = RunTarko(dir.path, {"back" + d + ".mod", "-P", "back" + d + ".prg"});
        ASSERT_NE(back.out.find("saved"), std::string::npos) << back.out << back.err;
        EXPECT_EQ(back.out.find("EIGC"), std::string::npos) << back.out;
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                        {"back" + d + ".mod", "cosmic" + d + ".inp", "14", "0", "2"});
        std::ofstream(dir.File("complex" + d + ".inp")) << AsComplexRun(RoadRead(dir.File("cosmic" + d + ".inp")), 4);
        const std::vector<double> second = ComplexRoots(RoadRead(RoadSolve(dir, "complex" + d + ".inp")));
        ASSERT_EQ(second.size(), first.size()) << RoadRead(dir.File("complex" + d + ".inp"));
        for (size_t k = 0; k < first.size(); ++k) EXPECT_NEAR(second[k], first[k], 1e-5 * std::fabs(first[k]));
    }
    const TarkoRun genesis = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                                             {"trip.mod", "d24.nas", "24", "0", "2"});
    EXPECT_EQ(genesis.status, 2) << genesis.err;
    EXPECT_NE(genesis.err.find("2 EIGC card(s) of the deck not written: the dialect has no complex eigenvalue card"),
              std::string::npos)
        << genesis.err;
}

// A deck's EIGR INV and an EIGC of the same set: the VYR dialect writes the EIGR as read and the EIGC
// beside it. Once the EIGC was left out, named as the dialect's inverse power method written as the
// EIGC of that set, where no such card was written.
TEST(CosmicEigenFields, AnEigcOfTheMethodSetStaysBesideItsEigr)
{
    std::string deck = RoadRead(std::string(TARKO_FIXTURES) + "/nastran/cosmic_chain.nid");
    const size_t end = deck.find("ENDDATA");
    ASSERT_NE(end, std::string::npos);
    deck.insert(end, "EIGC    9       DET     MAX                     1.0-5                   +C9\n"
                     "+C9     -.5     5.0     -.9     16.0    10.0    2       2\n");
    TempFolder dir;
    std::ofstream(dir.File("deck.nid")) << deck;
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("trip.mod")), "");
    std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n{FS}\n"
                                        << "#ECHO(saved)\n";
    const TarkoRun import = RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
    ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
    const TarkoRun out = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                                         {"trip.mod", "d13.nas", "13", "0", "2"});
    EXPECT_EQ(out.status, 0) << out.err;
    const std::string written = RoadRead(dir.File("d13.nas"));
    EXPECT_NE(written.find("EIGR           9     INV"), std::string::npos) << written;
    EXPECT_NE(written.find("EIGC           9     DET     MAX"), std::string::npos) << written;
}

// An EIGR whose estimate NE is a word: the read names the field, and the export, holding no
// estimate, names that it leaves the field blank. Once the word was read as 0 unseen and every
// dialect wrote NE 0, which the solver refuses.
TEST(CosmicEigenFields, AnEstimateThatIsNoNumberIsNamedOnBothLegs)
{
    const std::string deck = WithCard("cosmic_chain.nid", "EIGR    9",
                                      "EIGR    9       INV     0.      10.     X       2                       +E\n"
                                      "+E      MASS\n");
    TempFolder dir;
    std::ofstream(dir.File("deck.nid")) << deck;
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("trip.mod")), "");
    std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n{FS}\n"
                                        << "#ECHO(saved)\n";
    const TarkoRun import = RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
    ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
    EXPECT_EQ(import.status, 2) << import.out;
    EXPECT_NE(import.out.find("EIGR 9: field 6 (\"X\") is no number"), std::string::npos) << import.out;
    for (const char* d : {"0", "14"}) {
        SCOPED_TRACE(d);
        const TarkoRun out = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                                             {"trip.mod", std::string("d") + d + ".nas", d, "0", "2"});
        EXPECT_EQ(out.status, 2) << out.err;
        EXPECT_NE(out.err.find("EIGR 9 INV: no estimate of the number of roots (NE) held: left blank"), std::string::npos)
            << out.err;
        EXPECT_NE(RoadRead(dir.File(std::string("d") + d + ".nas")).find("     10.               2"), std::string::npos)
            << RoadRead(dir.File(std::string("d") + d + ".nas"));
    }
}

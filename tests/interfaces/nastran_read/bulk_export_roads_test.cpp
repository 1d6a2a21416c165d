// What an imported deck's model gives both export roads, File Export in the run that read it and
// nasdeck in a process of its own: the mass scale the masses were left in goes out with them, and a
// model without an element is written by neither. And the way back: a deck the writer made reads
// into the model it was written from.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

std::string ExportRoadsParser() { return std::string(TARKO_FIXTURES) + "/../interfaces/nastran_read/deck_cards.py"; }

struct ExportRoads {
    TarkoRun run;   // import, save, File Export to back.nas
    TarkoRun tool;  // nasdeck to later.nas
    std::string back, later;  // the decks' cards as the outside parser reads them ("" when none)
};

// Imports deck (keys typed after the file name answer the import's questions), saves, exports it by
// File Export, then nasdeck writes the saved model again.
ExportRoads ExportBothRoads(const TempFolder& dir, const std::string& deck, const std::string& answers)
{
    ExportRoads r;
    std::ofstream(dir.File("deck.nas")) << deck;
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    EXPECT_EQ(RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"load", "trip.mod", "empty.txt"})
                  .status,
              0);
    std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}<OK>\ndeck.nas<OK>\n" << answers
                                        << "{FS}\n{FTM}<OK>\nback.nas<OK>\n<OK>\n<OK>\n<OK>\n<OK>\n<OK>\n#ECHO(done)\n";
    r.run = RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
    r.tool = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path, {"trip.mod", "later.nas", "0"});
    for (const char* name : {"back.nas", "later.nas"}) {
        const std::string cards = std::ifstream(dir.File(name)).good()
                                      ? RunBuiltProgram("/usr/bin/python3", dir.path, {ExportRoadsParser(), "cards", name}).out
                                      : "";
        (std::string(name) == "back.nas" ? r.back : r.later) = cards;
    }
    return r;
}

bool ExportRoadsHasCard(const std::string& cards, const std::string& card)
{
    return ("\n" + cards).find("\n" + card + "\n") != std::string::npos;
}

const char* const EXPORT_ROADS_MASS_DECK = "BEGIN BULK\nPARAM,WTMASS,.00259\n"
                              "GRID    1               0.      0.      0.\n"
                              "GRID    2               1.      0.      0.\n"
                              "MAT1    1       2.1+5   8.+4    .3\n"
                              "PROD    2       1       1.\n"
                              "CROD    2       2       1       2\n"
                              "CONM2   6       2               2.\n"
                              "SPC1    1       123456  1\nENDDATA\n";

}  // namespace

// Answered No, the masses stay in the deck's scale and both roads write its PARAM,WTMASS (once the
// later export wrote none, and the solver saw masses 386 times too large); answered Yes, the masses
// are scaled and no factor goes out.
TEST(BulkExportRoads, TheMassScaleTheMassesWereLeftInGoesOut)
{
    const struct {
        const char* answer;
        const char* conm2;
        bool wtmass;
    } rows[] = {{"N", "CONM2|6|2|0|2.0", true}, {"", "CONM2|6|2|0|0.00518", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer[0] ? "answered No" : "answered Yes");
        TempFolder dir;
        const ExportRoads r = ExportBothRoads(dir, EXPORT_ROADS_MASS_DECK, row.answer);
        ASSERT_NE(r.run.out.find("done"), std::string::npos) << r.run.out << r.run.err;
        EXPECT_EQ(r.run.status, 0) << r.run.out;
        EXPECT_EQ(r.tool.status, 0) << r.tool.err;
        for (const std::string* cards : {&r.back, &r.later}) {
            EXPECT_TRUE(ExportRoadsHasCard(*cards, row.conm2)) << *cards;
            EXPECT_EQ(ExportRoadsHasCard(*cards, "PARAM|WTMASS|0.00259"), row.wtmass) << *cards;
        }
    }
}

// A deck whose every element card was passed over leaves grids alone: neither road writes a deck,
// both say why, and both runs end 2.
TEST(BulkExportRoads, AModelWithoutAnElementIsWrittenByNeither)
{
    TempFolder dir;
    const ExportRoads r = ExportBothRoads(dir,
                              "BEGIN BULK\nGRID    1               0.      0.      0.\n"
                              "GRID    2               1.      0.      0.\n"
                              "CBUSH   1       1       1       2\nENDDATA\n",
                              "");
    ASSERT_NE(r.run.out.find("done"), std::string::npos) << r.run.out << r.run.err;
    EXPECT_EQ(r.run.status, 2) << r.run.out;
    EXPECT_NE(r.run.out.find("Skipping CBUSH"), std::string::npos) << r.run.out;
    const char* said = "the model holds no element, so its deck would hold nothing to solve";
    EXPECT_NE(r.run.out.find(said), std::string::npos) << r.run.out;
    EXPECT_EQ(r.tool.status, 2) << r.tool.err;
    EXPECT_NE(r.tool.err.find(said), std::string::npos) << r.tool.err;
    EXPECT_FALSE(std::ifstream(dir.File("back.nas")).good());
    EXPECT_FALSE(std::ifstream(dir.File("later.nas")).good());
}

namespace {

// The entities of a model dump as a deck carries them: without the titles (the deck holds them in
// comments), the shear modulus the reader derives from E and nu, and with a force component left
// unset written as the 0 the deck gives it.
std::string DeckMeaning(const std::string& dump)
{
    std::istringstream in(dump);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("title ", 0) == 0) continue;
        for (const char* cut : {" title=\"", " G="}) {
            const size_t at = line.find(cut);
            if (at == std::string::npos) continue;
            const size_t end = cut[1] == 't' ? line.find('"', at + std::strlen(cut)) + 1 : line.find(' ', at + 1);
            line.erase(at, end == std::string::npos ? std::string::npos : end - at);
        }
        if (line.rfind("load ", 0) == 0)
            for (size_t at = line.find(" - "); at != std::string::npos; at = line.find(" - ")) line.replace(at, 3, " 0 ");
        out += line + "\n";
    }
    return out;
}

}  // namespace

// A deck our writer made reads back ending 0 with the model whole: the PARAM lines that only ask
// the solver for output of its run (POST, OGEOM) are named as notes with their count, where once
// they were skipped cards and the read ended 2. Each leg runs in its own process.
TEST(BulkExportRoads, TheWritersOwnDeckReadsBackWhole)
{
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const struct {
        const char* dialect;
        const char* noted;  // "" none
    } rows[] = {{"0", "PARAM,OGEOM"}, {"1", "PARAM,POST"}, {"14", ""}, {"26", "PARAM,POST"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("dialect ") + row.dialect);
        TempFolder dir;
        ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "cant.mod", FixtureModelPath("cantilever.txt")}).status, 0);
        const TarkoRun wrote = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                                               {"cant.mod", "deck.nas", row.dialect});
        ASSERT_EQ(wrote.status, 0) << wrote.err;
        std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
        ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "back.mod", "empty.txt"}).status, 0);
        std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIM}<OK>\ndeck.nas<OK>\n{FS}\n#ECHO(done)\n";
        const TarkoRun read = RunTarko(dir.path, {"back.mod", "-P", "read.prg"});
        ASSERT_NE(read.out.find("done"), std::string::npos) << read.out << read.err;
        EXPECT_EQ(read.status, 0) << read.out;
        EXPECT_EQ(read.out.find("Skipping PARAM"), std::string::npos) << read.out;
        EXPECT_EQ(read.out.find("Errors have Occurred"), std::string::npos) << read.out;
        if (row.noted[0] != '\0')
            EXPECT_NE(read.out.find(std::string("1 ") + row.noted + " card(s) passed over: an output request"),
                      std::string::npos)
                << read.out;
        const TarkoRun before = RunBuiltProgram(dbtool, dir.path, {"dump", "cant.mod", "--entities"});
        const TarkoRun after = RunBuiltProgram(dbtool, dir.path, {"dump", "back.mod", "--entities"});
        ASSERT_EQ(before.status, 0);
        ASSERT_EQ(after.status, 0);
        EXPECT_NE(DeckMeaning(before.out).find("element 4 SOLID Brick8"), std::string::npos) << before.out;
        EXPECT_EQ(DeckMeaning(after.out), DeckMeaning(before.out));
    }
}

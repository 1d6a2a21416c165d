// What a read leaves of an outside deck and its later export say no more and no less than the
// model holds, each leg in a process of its own: a section and a material whose values the read
// refused by name are not written as zeros (named, status 2), a free-field CBAR whose continuation
// mark stands one field late keeps its offsets, the load sets counted as translated are the
// model's (combinations included), and nasdeck says once why it wrote no deck.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Imports deck.nas into an empty model of the folder and saves it as trip.mod.
TarkoRun EmptiedImport(const TempFolder& dir, const std::string& deck)
{
    std::ofstream(dir.File("deck.nas")) << deck;
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    EXPECT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("trip.mod")), "");
    std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}<OK>\ndeck.nas<OK>\n{FS}\n#ECHO(saved)\n";
    return RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
}

TarkoRun EmptiedNasdeck(const TempFolder& dir, const std::string& deck, const char* dialect)
{
    return RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path, {"trip.mod", deck, dialect});
}

std::string EmptiedRead(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// A box of walls too thin to resolve (its PBARL refused, the property kept without values) and a
// MAT1 whose E is 0 (one whose E is text is not read at all): every dialect names them and writes neither as zeros. Once they went out as
// a PBAR of zero area and inertias and a MAT1 without E, status 0.
TEST(BulkEmptiedValues, ValuesARefusalEmptiedAreNamedNotWrittenAsZeros)
{
    TempFolder dir;
    const TarkoRun import =
        EmptiedImport(dir, "BEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,10.,0.,0.\nGRID,3,,20.,0.,0.\n"
                           "CBAR,1,1,1,2,0.,1.,0.\nCROD,2,3,2,3\nMAT1,1,210000.,,0.3\nMAT1,2,0.,,0.3\n"
                           "PBARL,1,1,,BOX,,,,,+P\n+P,2.,3.,1.-8,1.-8\nPROD,3,2,1.\nENDDATA\n");
    ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
    EXPECT_EQ(import.status, 2) << import.out;
    for (const char* dialect : {"0", "1", "13", "14", "22", "24", "26", "35"}) {
        SCOPED_TRACE(dialect);
        const std::string name = std::string("later") + dialect + ".nas";
        const TarkoRun later = EmptiedNasdeck(dir, name, dialect);
        EXPECT_EQ(later.status, 2) << later.err;
        EXPECT_NE(later.err.find("Property 1 holds no section values (its area and inertias are 0): not written"),
                  std::string::npos)
            << later.err;
        EXPECT_NE(later.err.find("Material 2 holds no stiffness (E and G are 0): its MAT1 not written"),
                  std::string::npos)
            << later.err;
        const std::string deck = EmptiedRead(dir.File(name));
        ASSERT_FALSE(deck.empty());
        EXPECT_EQ(deck.find("\nPBAR           1"), std::string::npos) << deck;
        EXPECT_EQ(deck.find("\nMAT1           2"), std::string::npos) << deck;
        EXPECT_NE(deck.find("\nMAT1           1"), std::string::npos) << deck;
        EXPECT_NE(deck.find("\nPROD           3"), std::string::npos) << deck;
    }
}

// Free field: a CBAR's continuation mark after an empty tenth field keeps the continuation (the
// offsets), where it was passed over at status 0; LOAD combinations count among the load sets
// translated (once 3 of the model's 5).
TEST(BulkEmptiedValues, ALateMarkKeepsItsContinuationAndCombinationsAreCounted)
{
    TempFolder dir;
    const TarkoRun import = EmptiedImport(
        dir, "BEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,10.,0.,0.\nCBAR,1,1,1,2,0.,1.,0.,,,+C1\n+C1,,,0.,0.,.5,0.,0.,.5\n"
             "MAT1,1,210000.,,0.3\nPBAR,1,1,1.,.1,.1,.1\nSPC1,1,123456,1\nFORCE,1,2,,1.,1.,0.,0.\n"
             "FORCE,2,2,,1.,0.,1.,0.\nFORCE,3,2,,1.,0.,0.,1.\nLOAD,10,1.,1.,1,1.,2\nLOAD,11,1.,1.,2,1.,3\nENDDATA\n");
    ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
    EXPECT_EQ(import.status, 0) << import.out;
    EXPECT_NE(import.out.find("5 Load Set(s) Translated."), std::string::npos) << import.out;
    const TarkoRun later = EmptiedNasdeck(dir, "later.nas", "0");
    EXPECT_EQ(later.status, 0) << later.err;
    const std::string deck = EmptiedRead(dir.File("later.nas"));
    EXPECT_NE(deck.find("     0.5      0.      0.     0.5"), std::string::npos) << deck;
}

// An export that writes no deck says so once: the writer's "No deck was written: ..." and no
// "incomplete" line after it.
TEST(BulkEmptiedValues, NasdeckSaysOnceThatItWroteNoDeck)
{
    TempFolder dir;
    const TarkoRun import =
        EmptiedImport(dir, "BEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nCBUSH,1,1,1,2\nENDDATA\n");
    ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
    const TarkoRun later = EmptiedNasdeck(dir, "later.nas", "0");
    EXPECT_EQ(later.status, 2) << later.err;
    EXPECT_NE(later.err.find("No deck was written: the model holds no element"), std::string::npos) << later.err;
    EXPECT_EQ(later.err.find("incomplete"), std::string::npos) << later.err;
}

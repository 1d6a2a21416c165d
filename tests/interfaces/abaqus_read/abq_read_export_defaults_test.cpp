// An imported deck exported through File, Export, ABAQUS by a program file, one run of the program
// for each leg: the step dialog first offers sets the model holds (the model's supports and the
// first step's loads), so taking every default writes a whole deck; a modal step with no mode count
// is refused at the dialog, never written as a blank *FREQUENCY line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

const char* const DEFAULTS_BAR_DECK = "*HEADING\nbar\n*NODE, NSET=NALL\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 2., 0., 0.\n"
                             "*ELEMENT, TYPE=T3D2, ELSET=EALL\n1, 1, 2\n2, 2, 3\n"
                             "*MATERIAL, NAME=STEEL\n*ELASTIC\n210000., 0.3\n*DENSITY\n7.8e-9\n"
                             "*SOLID SECTION, ELSET=EALL, MATERIAL=STEEL\n10.\n"
                             "*BOUNDARY\n1, 1, 3\n2, 2, 3\n3, 2, 3\n"
                             "*STEP\n*STATIC\n*CLOAD\n3, 1, 100.\n*END STEP\n";

std::string DefaultsDeckText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TarkoRun DefaultsImportBar(TempFolder& dir)
{
    std::ofstream(dir.File("bar.inp")) << DEFAULTS_BAR_DECK;
    std::ofstream(dir.File("empty.txt")) << "";
    EXPECT_EQ(RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                              {"load", "model.mod", "empty.txt"})
                  .status,
              0);
    std::ofstream(dir.File("import.prg")) << "{FIM}<@14016><SP><OK>bar.inp<OK>\n{FS}\n";
    return RunTarko(dir.path, {"model.mod", "-P", "import.prg"});
}

TarkoRun DefaultsExport(TempFolder& dir, const std::string& keys)
{
    std::ofstream(dir.File("export.prg")) << "{FTM}<@14016><SP><OK>\nwritten.inp<OK>\n" << keys << "<Esc>\n";
    return RunTarko(dir.path, {"model.mod", "-P", "export.prg"});
}

}  // namespace

TEST(AbqExportDefaults, EveryDefaultWritesTheSupportsTheLoadsAndAStep)
{
    TempFolder dir;
    const TarkoRun import = DefaultsImportBar(dir);
    ASSERT_EQ(import.status, 0) << import.out << import.err;
    const TarkoRun exported = DefaultsExport(dir, "<OK>\n<OK>\n");
    ASSERT_EQ(exported.status, 0) << exported.out << exported.err;
    EXPECT_EQ(exported.out.find("not within Allowable Range"), std::string::npos) << exported.out;
    EXPECT_EQ(exported.out.find("Command Cancelled"), std::string::npos) << exported.out;
    EXPECT_NE(exported.out.find("ABAQUS Deck written.inp Written with 1 Step(s)."), std::string::npos)
        << exported.out;
    const std::string deck = DefaultsDeckText(dir.File("written.inp"));
    const size_t step = deck.find("*STEP");
    ASSERT_NE(step, std::string::npos) << deck;
    EXPECT_NE(deck.find("*STATIC", step), std::string::npos) << deck;
    EXPECT_NE(deck.find("*BOUNDARY", step), std::string::npos) << "the model's supports in the step\n" << deck;
    EXPECT_NE(deck.find("*CLOAD", step), std::string::npos) << "the first step's force\n" << deck;
    EXPECT_NE(deck.find("*END STEP"), std::string::npos) << deck;
}

// Modes chosen with the count left blank: the dialog refuses it (its box answered) and stays open;
// the count typed next is written.
TEST(AbqExportDefaults, ModalStepWithoutACountIsRefusedAtTheDialog)
{
    TempFolder dir;
    ASSERT_EQ(DefaultsImportBar(dir).status, 0);
    const TarkoRun exported = DefaultsExport(dir, "<OK>\n<@19000><DOWN><OK>\n<OK>\n<@11401>4<OK>\n");
    EXPECT_NE(exported.out.find("Specified Value 0 is not within Allowable Range ( 1 to 99999999 )."),
              std::string::npos)
        << exported.out;
    const std::string deck = DefaultsDeckText(dir.File("written.inp"));
    const size_t frequency = deck.find("*FREQUENCY");
    ASSERT_NE(frequency, std::string::npos) << deck;
    const size_t data = deck.find_first_not_of("\r\n", frequency + 10);
    EXPECT_EQ(deck.compare(data, 6, "    4,"), 0) << deck.substr(frequency, 60);
    EXPECT_EQ(deck.find("*FREQUENCY", frequency + 1), std::string::npos) << "one modal step\n" << deck;
}

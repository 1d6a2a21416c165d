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
    // The deck's lines end in CR LF: the texts looked for end in LF.
    std::string text = s.str();
    std::erase(text, '\r');
    return text;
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
    EXPECT_NE(deck.find("*BOUNDARY\n"), std::string::npos) << "the model's supports as the deck's\n" << deck;
    EXPECT_LT(deck.find("*BOUNDARY\n"), step) << deck;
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

// Every step of an imported deck as the deck defined it, each dialog's choice left as offered: the
// procedures with their times, INC= and DIRECT, loads and supports going on from the step before
// (OP=MOD) or starting anew (OP=NEW) as the deck's own OP= says, the initial temperatures as the
// model's; a dynamic step, which the export does not write, is named at the read and again where
// it is written as another.
TEST(AbqExportDefaults, EveryStepOfAnImportedDeckGoesOutAsTheDeckDefinedIt)
{
    const std::string model = "*NODE, NSET=NALL\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 2., 0., 0.\n"
                              "*ELEMENT, TYPE=T3D2, ELSET=EALL\n1, 1, 2\n2, 2, 3\n"
                              "*MATERIAL, NAME=STEEL\n*ELASTIC\n210000., 0.3\n*CONDUCTIVITY\n50.\n*SPECIFIC HEAT\n"
                              "460.\n*DENSITY\n7.8e-9\n*SOLID SECTION, ELSET=EALL, MATERIAL=STEEL\n10.\n";
    const struct {
        const char* name;
        const char* steps;
        const char* typeKeys;  // the analysis chosen in the File Export dialog
        int32_t stepCount;
        int32_t status;
        std::vector<const char*> inOrder;
        std::vector<const char*> absent = {};
    } cases[] = {
        {"mechanical",
         "*BOUNDARY\n1, 1, 3\n2, 2, 3\n3, 2, 3\n*STEP\n*STATIC\n*CLOAD\n3, 1, 100.\n*END STEP\n"
         "*STEP, INC=50, NLGEOM\n*STATIC, DIRECT\n0.5, 1.\n*CLOAD\n2, 1, 50.\n*END STEP\n"
         "*STEP\n*STATIC\n*CLOAD, OP=NEW\n2, 1, 20.\n*BOUNDARY, OP=NEW\n1, 1, 3\n2, 2, 3\n3, 2, 3\n*END STEP\n"
         "*STEP\n*FREQUENCY\n3\n*END STEP\n",
         "", 4, 0,
         {"*BOUNDARY\n", "*STEP, INC=100\n", "*STATIC\n\n", "*CLOAD, OP=MOD\n    3,", "*STEP, INC=50, NLGEOM\n",
          "*STATIC, DIRECT\n       0.5,        1.\n", "*CLOAD, OP=MOD\n    2,", "*STATIC\n\n", "*BOUNDARY, OP=NEW\n",
          "*CLOAD, OP=NEW\n    2,    1,       20.\n", "*FREQUENCY\n    3,", "*END STEP\n"},
         // The step starts concentrated loads anew and no other kind, as the deck says.
         {"*DLOAD, OP=NEW\n"}},
        {"thermal",
         "*INITIAL CONDITIONS, TYPE=TEMPERATURE\nNALL, 20.\n*STEP\n*HEAT TRANSFER, STEADY STATE\n*BOUNDARY\n"
         "1, 11, 11, 100.\n*END STEP\n*STEP, INC=200\n*HEAT TRANSFER, DIRECT\n100., 1000.\n*BOUNDARY, OP=NEW\n"
         "1, 11, 11, 20.\n*END STEP\n",
         "<@19001><HOME><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN>", 2, 0,
         {"*INITIAL CONDITIONS, TYPE=TEMPERATURE\n", "*HEAT TRANSFER, STEADY STATE\n        1.,        1.\n",
          "*BOUNDARY, OP=MOD\n", "*STEP, INC=200\n", "*HEAT TRANSFER, DIRECT\n      100.,     1000.\n",
          "*BOUNDARY, OP=NEW\n"}},
        // A step that ends the fluxes ends no heat kind the steps before did not give (*RADIATE, OP=NEW
        // alone would ask for constants the deck has not).
        {"heat loads ended",
         "*INITIAL CONDITIONS, TYPE=TEMPERATURE\nNALL, 20.\n*STEP\n*HEAT TRANSFER, STEADY STATE\n*BOUNDARY\n"
         "1, 11, 11, 100.\n*CFLUX\n3, 11, 5.\n*END STEP\n*STEP\n*HEAT TRANSFER, STEADY STATE\n*CFLUX, OP=NEW\n"
         "*END STEP\n",
         "<@19001><HOME><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN>", 2, 0,
         {"*CFLUX, OP=MOD\n    3,", "*STEP", "*CFLUX, OP=NEW\n"},
         {"*RADIATE", "*FILM", "*DFLUX"}},
        // A step with no procedure line is the solver's static step: nothing is lost.
        {"no procedure",
         "*BOUNDARY\n1, 1, 3\n2, 2, 3\n3, 2, 3\n*STEP\n*STATIC\n*CLOAD\n3, 1, 100.\n*END STEP\n"
         "*STEP\n*CLOAD, OP=NEW\n2, 1, 50.\n*END STEP\n",
         "", 2, 0, {"*STATIC\n\n", "*CLOAD, OP=MOD\n    3,", "*STATIC\n\n", "*CLOAD, OP=NEW\n    2,    1,       50.\n"}},
        {"dynamic", "*BOUNDARY\n1, 1, 3\n*STEP\n*STATIC\n*CLOAD\n3, 1, 1.\n*END STEP\n*STEP\n*DYNAMIC\n0.1, 1.\n*END STEP\n",
         "", 2, 2, {"*STATIC\n\n", "*STATIC\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::ofstream(dir.File("deck.inp")) << model << c.steps;
        std::ofstream(dir.File("empty.txt")) << "";
        ASSERT_EQ(RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                                  {"load", "model.mod", "empty.txt"})
                      .status,
                  0);
        std::ofstream(dir.File("import.prg")) << "{FIM}<@14016><SP><OK>deck.inp<OK>\n{FS}\n";
        const TarkoRun import = RunTarko(dir.path, {"model.mod", "-P", "import.prg"});
        EXPECT_EQ(import.status, c.status) << import.out << import.err;
        EXPECT_EQ(import.out.find("Step Procedures Not Kept") != std::string::npos, c.status == 2) << import.out;
        std::string keys = std::string("{FTM}<@14016><SP>") + c.typeKeys + "<OK>\nwritten.inp<OK>\n<OK>\n";
        for (int32_t k = 0; k < c.stepCount; ++k) keys += "<OK>\n";
        std::ofstream(dir.File("export.prg")) << keys << "<Esc>\n";
        const TarkoRun exported = RunTarko(dir.path, {"model.mod", "-P", "export.prg"});
        EXPECT_EQ(exported.status, c.status) << exported.out << exported.err;
        EXPECT_EQ(exported.out.find("Which this Deck Cannot Carry") != std::string::npos, c.status == 2)
            << exported.out;
        const std::string deck = DefaultsDeckText(dir.File("written.inp"));
        size_t at = 0;
        for (const char* text : c.inOrder) {
            const size_t found = deck.find(text, at);
            EXPECT_NE(found, std::string::npos) << "after " << at << ": " << text << "\n" << deck;
            if (found != std::string::npos) at = found + 1;
        }
        for (const char* text : c.absent) EXPECT_EQ(deck.find(text), std::string::npos) << text << "\n" << deck;
    }
}

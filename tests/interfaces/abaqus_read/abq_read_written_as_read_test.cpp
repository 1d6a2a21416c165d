// A deck's element forms, normals and material and section values come back from File Import and
// File Export ABAQUS (each in its own run) as the deck gave them: S8 stays S8, *NORMAL lines are
// kept in the model file and written after the elements, Ogden and hyperfoam constants and the
// gap's stiffness fields are written whole, a material of no elastic constants gets no *ELASTIC,
// and what the model cannot hold is named (status 2): *NODAL THICKNESS lines that no section takes
// and a polynomial's sixth degree.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

const char* const DECK =
    "*NODE\n1,0.,0.,0.\n2,1.,0.,0.\n3,1.,1.,0.\n4,0.,1.,0.\n5,.5,0.,0.\n6,1.,.5,0.\n7,.5,1.,0.\n8,0.,.5,0.\n"
    "9,2.,0.,0.\n10,3.,0.,0.\n11,4.,0.,0.\n"
    "*ELEMENT,TYPE=S8,ELSET=PLATE\n1,1,2,3,4,5,6,7,8\n"
    "*ELEMENT,TYPE=GAPUNI,ELSET=GAPS\n2,2,9\n"
    "*ELEMENT,TYPE=T3D2,ELSET=OGD\n3,9,10\n"
    "*ELEMENT,TYPE=T3D2,ELSET=FOAM\n4,10,11\n"
    "*SHELL SECTION,ELSET=PLATE,MATERIAL=STEEL\n0.1\n"
    "*NORMAL\n1,3,0.,0.1,1.\n"
    "*NODAL THICKNESS\n3,0.2\n"
    "*GAP,ELSET=GAPS\n0.,0.,0.,1.,,1.e5,0.1\n"
    "*SOLID SECTION,ELSET=OGD,MATERIAL=OGD\n1.\n"
    "*SOLID SECTION,ELSET=FOAM,MATERIAL=FOAM\n1.\n"
    "*MATERIAL,NAME=STEEL\n*ELASTIC\n210000.,.3\n"
    "*MATERIAL,NAME=OGD\n*HYPERELASTIC,OGDEN,N=2\n0.4,2.5,0.1,-1.5,0.01,0.02\n"
    "*MATERIAL,NAME=FOAM\n*HYPERFOAM,N=2\n0.164,8.88,0.0154,-4.6,0.,0.\n"
    "*MATERIAL,NAME=WARM\n*CONDUCTIVITY\n50.\n*SPECIFIC HEAT\n446.\n"
    // Six degrees: 27 coefficients, six D and the temperature; the material keeps five degrees.
    "*MATERIAL,NAME=POLY\n*HYPERELASTIC,POLYNOMIAL,N=6\n1.,1.,1.,1.,1.,1.,1.,1.\n1.,1.,1.,1.,1.,1.,1.,1.\n"
    "1.,1.,1.,1.,1.,1.,1.,1.\n1.,1.,1.,0.5,0.5,0.5,0.5,0.5\n0.5,0.5,20.\n"
    "*STEP\n*STATIC\n*CLOAD\n3,3,1.\n*END STEP\n";

// The line after the first line that begins with head, or "" without one.
std::string LineAfter(const std::string& text, const std::string& head)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(head, 0) == 0) return std::getline(in, line) ? line : "";
    return "";
}

}  // namespace

TEST(AbqWrittenAsRead, FormsNormalsAndValuesComeBackAsTheDeckGaveThem)
{
    TempFolder dir;
    std::ofstream(dir.File("deck.inp"), std::ios::binary) << DECK;
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                              {"load", "model.mod", "empty.txt"})
                  .status,
              0);
    std::ofstream(dir.File("import.prg")) << "{FIM}<@14016><SP><OK>deck.inp<OK>\n{FS}\n#ECHO(imported)\n";
    const TarkoRun imported = RunTarko(dir.path, {"model.mod", "-P", "import.prg"});
    EXPECT_EQ(imported.status, 2) << imported.out << imported.err;
    EXPECT_NE(imported.out.find("Skipping 1 *NODAL THICKNESS Line(s): No Section Takes Nodal Thicknesses"),
              std::string::npos)
        << imported.out;
    EXPECT_NE(imported.out.find("Material 5: 1 Hyperelastic Term Order(s) Past the Fifth Not Kept."),
              std::string::npos)
        << imported.out;
    ASSERT_NE(imported.out.find("imported"), std::string::npos) << imported.out << imported.err;

    std::ofstream(dir.File("export.prg"))
        << "{FTM}<@14016><SP><@19001><HOME><OK>\nwritten.inp<OK>\n<@13001><OFF><@13002><OFF><OK>\n"
           "<@13001><OFF><@14001><ON><@19508>1<OK>\n<Esc>\n#ECHO(exported)\n";
    const TarkoRun exported = RunTarko(dir.path, {"model.mod", "-P", "export.prg"});
    ASSERT_NE(exported.out.find("exported"), std::string::npos) << exported.out << exported.err;
    std::ifstream in(dir.File("written.inp"), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string deck = buffer.str();
    std::erase(deck, '\r');  // the deck's lines end in CR LF
    ASSERT_FALSE(deck.empty()) << exported.out << exported.err;

    struct Expected {
        const char* what;
        std::string got;
        const char* wanted;  // a piece of the line
    };
    const Expected expected[] = {
        {"the normal", LineAfter(deck, "*NORMAL"), "1, 3, 0., 0.1, 1."},
        {"the gap's fields", LineAfter(deck, "*GAP, ELSET="), "100000.,       0.1"},
        {"the Ogden constants", LineAfter(deck, "*HYPERELASTIC, OGDEN, N=2"), " 0.4, 2.5, 0.1, -1.5, 0.01, 0.02"},
        {"the hyperfoam constants", LineAfter(deck, "*HYPERFOAM, N=2"), " 0.164, 8.88, 0.0154, -4.6, 0., 0."},
    };
    for (const Expected& e : expected)
        EXPECT_NE(e.got.find(e.wanted), std::string::npos) << e.what << ": " << e.got << "\n" << deck;
    EXPECT_NE(deck.find("*ELEMENT, TYPE=S8, "), std::string::npos) << deck;
    // The five degrees kept, and the D terms read after the sixth degree's coefficients.
    EXPECT_NE(deck.find("*HYPERELASTIC, POLYNOMIAL, N=5\n1.,1.,1.,1.,1.,1.,1.,1.\n1.,1.,1.,1.,1.,1.,1.,1.\n"
                        "1.,1.,1.,1.,0.5,0.5,0.5,0.5\n0.5\n"),
              std::string::npos)
        << deck;
    // The material of heat data only: its next keyword is not an *ELASTIC of zeros.
    const size_t warm = deck.find("*MATERIAL, NAME=M4");
    ASSERT_NE(warm, std::string::npos) << deck;
    EXPECT_NE(deck.compare(deck.find('\n', warm) + 1, 8, "*ELASTIC"), 0) << deck.substr(warm, 200);
}

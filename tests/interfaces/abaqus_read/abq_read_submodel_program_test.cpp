// The built program imports a submodel deck (its *SUBMODEL names the global model's results file,
// a parameter name holds a blank, and a *BOUNDARY of the step takes its values from that file)
// through File, Import, Analysis Model, ABAQUS from a program file: the two forms are named with
// their counts, no include is tried, and the rest of the deck comes in.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

TEST(AbqReadSubmodelProgram, ResultFormsAreNamedAndTheRestIsImported)
{
    TempFolder dir;
    std::ofstream(dir.File("part.inp")) << "*HEADING\n"
                                           "part of a beam, driven at its ends by the whole beam\n"
                                           "*NODE, NSET=Nall\n"
                                           "1, 0., 0., 0.\n2, 1., 0., 0.\n3, 2., 0., 0.\n4, 3., 0., 0.\n"
                                           "*ELEMENT, TYPE=T3D2, ELSET=Ed1\n1, 1, 2\n2, 2, 3\n3, 3, 4\n"
                                           "*NSET, NSET=ENDS\n1, 4\n"
                                           "*SUBMODEL, TYPE=NODE, INPUT=twobeam.frd,GLOBAL ELSET=Ed1\n"
                                           "ENDS\n"
                                           "*MATERIAL, NAME=STEEL\n*ELASTIC\n210000., 0.3\n"
                                           "*SOLID SECTION, ELSET=Ed1, MATERIAL=STEEL\n1.\n"
                                           "*STEP\n*STATIC\n"
                                           "*BOUNDARY, SUBMODEL, STEP=1\nENDS, 1, 3\n"
                                           "*BOUNDARY\n2, 2, 3\n3, 2, 3\n"
                                           "*CLOAD\n3, 1, 10.\n"
                                           "*END STEP\n";
    std::ofstream(dir.File("save.bas")) << "Sub Main\n    Print \"saved \" & zub_FileSaveAs(\"part.mod\")\nEnd Sub\n";
    std::ofstream(dir.File("import.prg")) << "{FIM}<@14016><SP><OK>part.inp<OK>\n#RUN(save.bas)\n";
    const TarkoRun run = RunTarko(dir.path, {"-P", "import.prg"});
    // A skipped form is an error of the translation, as the reader's other skips are.
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_EQ(run.out.find("Unable to Include File"), std::string::npos) << run.out;
    for (const char* line : {"Skipping 1 *SUBMODEL Keyword(s): Results of Another Analysis Are Not Read.",
                             "Skipping 1 *BOUNDARY, SUBMODEL Keyword(s): Results of Another Analysis Are Not Read.",
                             "4 Node(s) Translated.", "3 Element(s) Translated.", "saved -1"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;

    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "part.mod", "--entities"});
    // The node set's group has no line of its own in this form (dbtool says so and exits 1).
    for (const char* line : {"node 4 3 0 0\n", "element 3 ROD Line2 1 3 4\n", "load 1 force 3 10 - -\n",
                             "constraint 1 2 011000\n", "constraint 1 3 011000\n"})
        EXPECT_NE(dump.out.find(line), std::string::npos) << line << "\n" << dump.out;
    // The ends are driven by the global results, which are not read: they are not held.
    EXPECT_EQ(dump.out.find("constraint 1 1 "), std::string::npos) << dump.out;
    EXPECT_EQ(dump.out.find("constraint 1 4 "), std::string::npos) << dump.out;
}

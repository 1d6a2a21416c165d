// The built program exports gmsh boxes of every order through File, Export, Analysis Model with
// dialog 245 and imports the file into a new model; gmsh converts each written file, and meshio
// finds the nodes and elements of the mesh the model was made from.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/mesh/mesh_readback.h"
#include "tests/support/tarko_child.h"

namespace {

// Drops the newlines that lead the output and keeps everything after them, so a test for "same\n"
// also fails when other text comes before the verdict: "\n\nsame\n" gives "same\n", while
// "x\nsame\n" stays whole. Output that is empty or all newlines comes back as it is.
std::string LastLine(const std::string& out)
{
    const size_t start = out.find_first_not_of('\n');
    return start == std::string::npos ? out : out.substr(start);
}

}  // namespace

TEST(UnvEndToEnd, ExportedThroughTheDialogAndImportedIntoANewModel)
{
    const std::string src = TARKO_SOURCE_DIR, dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    for (const char* order : {"1", "2"}) {
        SCOPED_TRACE(order);
        // Each order works in a folder of its own, so the second pass does not pick up a box.unv
        // or back.mod left by the first.
        TempFolder dir;
        std::ofstream(dir.File("box.geo")) << "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 0.5, 0.4};\n"
                                              "Mesh.CharacteristicLengthMax = 0.3;\n";
        MeshTest_Shell("cd " + dir.path + " && gmsh -3 box.geo -order " + order +
                       " -format msh22 -o box.msh > /dev/null 2>&1 && /usr/bin/python3 " + src +
                       "/tools/peers/msh2fixture.py box.msh -o box.txt --skip-unsupported > /dev/null 2>&1");
        ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "plate.mod", "box.txt"}).status, 0);
        // The stream is a temporary that closes at the end of this statement, so the whole script
        // is on disk before the program starts. The echo is its last line: finding that text in
        // the output shows that the script ran to its end.
        std::ofstream(dir.File("unv_export_import.prg"))
            << "#DELAY(1)\n{FTM}<@14021><SP><OK>\nbox.unv<OK>\n<@11401>box part<@19000>5<OK>\n"
               "{FN}\n{FIM}<@14021><SP><OK>box.unv<OK>\n<OK>\n<OK>\n{FA}back.mod<OK>\n#ECHO(round trip done)\n";
        const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "unv_export_import.prg"});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("round trip done"), std::string::npos) << run.out;
        // Binary mode keeps the carriage returns that the search for the part name relies on.
        std::ifstream unv(dir.File("box.unv"), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(unv)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("box part\r\n"), std::string::npos) << "the part name of the dialog";
        EXPECT_NE(text.find("         5mm (milli-newton)"), std::string::npos) << "the unit system of the dialog";
        MeshTest_Shell("cd " + dir.path + " && gmsh -0 box.unv -format msh22 -o back.msh > /dev/null 2>&1");
        const std::string verdict =
            MeshTest_Shell("/usr/bin/python3 " + src + "/tests/interfaces/unv/unv_mesh_compare.py " +
                           dir.File("box.msh") + " " + dir.File("back.msh") + " --tol 1e-15 --skip line3 2>/dev/null");
        EXPECT_EQ(LastLine(verdict), "same\n");
        const TarkoRun original = RunBuiltProgram(dbtool, dir.path, {"dump", "plate.mod"});
        const TarkoRun back = RunBuiltProgram(dbtool, dir.path, {"dump", "back.mod"});
        // The label is eight characters long, so the search from a + 8 starts at the count and the
        // compared piece ends before the next space: "type 7: 57 " gives "type 7: 57". Label and
        // count must be equal in both models.
        for (const char* type : {"type 7: ", "type 8: "}) {
            const size_t a = original.out.find(type), b = back.out.find(type);
            ASSERT_NE(a, std::string::npos) << original.out;
            ASSERT_NE(b, std::string::npos) << back.out;
            EXPECT_EQ(original.out.substr(a, original.out.find(' ', a + 8) - a),
                      back.out.substr(b, back.out.find(' ', b + 8) - b));
        }
    }
}

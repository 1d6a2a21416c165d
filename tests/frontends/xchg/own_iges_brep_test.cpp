// The program's own IGES reader on solids the kit wrote in the B-rep form (a manifold solid over
// shells, faces, loops, edge and vertex lists and analytic surfaces), from gmsh's shapes: each is
// read whole into one solid, and no entity type of the form is named as not read. The reader had no
// converter for those entities: it ended with "No Errors" and status 0 having made no surface, and
// later named each type it did not read.
#include <IGESControl_Controller.hxx>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/frontends/xchg/xchg_test_util.h"
#include "tests/support/tarko_child.h"

namespace {
const std::string OWN_IGES_BREP_BIN = TARKO_BINARY_DIR;

}  // namespace

TEST(OwnIgesBrep, TheBrepFormIsReadWhole)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {xchg_test::SCRIPT, "revolved", dir.path}).status, 0);
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {xchg_test::SCRIPT, "parts", dir.path}).status, 0);
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(OWN_IGES_BREP_BIN + "/tools/dbtool", dir.path, {"load", "empty.mod", "empty.txt"}).status,
              0);
    IGESControl_Controller::Init();
    const struct {
        const char* shape;
        const char* faces;  // the summary's line of the faces read
    } CASES[] = {
        {"sphere", "1 Faces (Type 510) have been read."},  {"capsule", "3 Faces (Type 510) have been read."},
        {"hollow", "2 Faces (Type 510) have been read."},  {"torus", "1 Faces (Type 510) have been read."},
        {"hole", "7 Faces (Type 510) have been read."},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.shape);
        const std::string name = c.shape;
        ASSERT_TRUE(XchgWriteKitIges(dir.File(name + ".brep"), dir.File(name + ".igs"), 1));
        std::filesystem::copy_file(dir.File("empty.mod"), dir.File(name + ".mod"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIG}" << name
                                           << ".igs<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n#ECHO(read)\n";
        const TarkoRun run = RunTarko(dir.path, {name + ".mod", "-P", "run.prg"});
        ASSERT_NE(run.out.find("read"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find(c.faces), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("1 Manifold Solid B-Rep Objects (Type 186) have been read."), std::string::npos)
            << run.out;
        // Of the whole file only the group of its faces, which the model has no place for, is left.
        EXPECT_NE(run.out.find("Entities Not Read: 1 of Type 402 (Associativity Instance)"), std::string::npos)
            << run.out;
        EXPECT_EQ(run.out.find("of Type 1"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("of Type 5"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Database Update Completed. No Errors."), std::string::npos) << run.out;
    }
    // The same solid in the trimmed-surface form is read whole; the group of its faces, which the
    // model has no place for, is named as a warning only.
    ASSERT_TRUE(XchgWriteKitIges(dir.File("hole.brep"), dir.File("trimmed.igs"), 0));
    std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIG}trimmed.igs<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n"
                                          "#ECHO(read)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "run.prg"});
    ASSERT_NE(run.out.find("read"), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.out.find("Entities Not Read: 1 of Type 402 (Associativity Instance)"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("of Type 1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Database Update Completed. No Errors."), std::string::npos) << run.out;
    EXPECT_EQ(run.status, 0) << run.out;
}

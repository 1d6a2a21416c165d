// The program's own IGES reader on solids the kit wrote in the B-rep form (a manifold solid over
// shells, faces, loops, edge and vertex lists and analytic surfaces), from gmsh's shapes: it has no
// converter for those entities, so it names each entity type it did not read with its count and
// the run ends in an error without the update's "No Errors". It ended with "No Errors" and status
// 0, having made no surface; later the update still said "No Errors" above the entities it lost.
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <TopoDS_Shape.hxx>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/frontends/xchg/xchg_test_util.h"
#include "tests/support/tarko_child.h"

namespace {
const std::string OWN_IGES_BREP_BIN = TARKO_BINARY_DIR;

bool WriteKitIges(const std::string& brep, const std::string& iges, int brepForm)
{
    TopoDS_Shape shape;
    BRep_Builder b;
    IGESControl_Writer w("MM", brepForm);
    if (!BRepTools::Read(shape, brep.c_str(), b) || !w.AddShape(shape)) return false;
    w.ComputeModel();
    return w.Write(iges.c_str());
}
}  // namespace

TEST(OwnIgesBrep, EntitiesWithoutAConverterAreNamedWithTheirCounts)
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
        const char* surfaceLine;  // the analytic surface type the shape's faces lie on, besides planes
    } CASES[] = {
        {"sphere", "of Type 196 (Spherical Surface)"},
        {"capsule", "of Type 192 (Right Circular Cylindrical Surface)"},
        {"hollow", "of Type 196 (Spherical Surface)"},
        {"torus", "of Type 198 (Toroidal Surface)"},
        {"hole", "of Type 192 (Right Circular Cylindrical Surface)"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.shape);
        const std::string name = c.shape;
        ASSERT_TRUE(WriteKitIges(dir.File(name + ".brep"), dir.File(name + ".igs"), 1));
        std::filesystem::copy_file(dir.File("empty.mod"), dir.File(name + ".mod"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIG}" << name
                                           << ".igs<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n#ECHO(read)\n";
        const TarkoRun run = RunTarko(dir.path, {name + ".mod", "-P", "run.prg"});
        ASSERT_NE(run.out.find("read"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.status, 2) << run.out;
        const std::string solid = "Entities Not Read: 1 of Type 186 (Manifold Solid B-Rep Object)";
        EXPECT_NE(run.out.find(solid), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("of Type 514 (Shell)"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("of Type 510 (Face)"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.surfaceLine), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("No Errors"), std::string::npos) << run.out;
    }
    // The same solid in the trimmed-surface form is read whole; the group of its faces, which the
    // model has no place for, is named as a warning only.
    ASSERT_TRUE(WriteKitIges(dir.File("hole.brep"), dir.File("trimmed.igs"), 0));
    std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIG}trimmed.igs<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n"
                                          "#ECHO(read)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "run.prg"});
    ASSERT_NE(run.out.find("read"), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.out.find("Entities Not Read: 1 of Type 402 (Associativity Instance)"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("of Type 1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Database Update Completed. No Errors."), std::string::npos) << run.out;
    EXPECT_EQ(run.status, 0) << run.out;
}

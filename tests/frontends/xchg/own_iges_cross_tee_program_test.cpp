// Cross tees (a branch cylinder through both walls of a main cylinder: radii 5 and 4, 6 and 3, and
// the first about a point off the origin) that gmsh's OpenCASCADE kernel made, written by the kit
// in both forms of IGES and read by the program's own reader from program files into a model the
// fixture tool made (geometry scale 1) and into a new model (File New, scale 39.37). The trimmed
// form's sheets stitch into one solid, the B-rep form comes in as one; either is the kernel's
// solid: its volume and each face's area within 1e-7, the main cylinder with both its holes.
// Into a new model the main cylinder's trimmed surface came in whole (1256.64 for 1145.03) with
// "No Errors"; into the fixture's model its sheets did not close; the B-rep form named the main
// cylinder's surface as not available.
#include <IGESControl_Controller.hxx>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/frontends/xchg/xchg_kit_areas.h"
#include "tests/frontends/xchg/xchg_kit_iges.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {
const std::string CROSS_SCRIPT = std::string(TARKO_SOURCE_DIR) + "/tests/frontends/xchg/iges_faces.py";
const char* CROSS_READ = "<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n";
}  // namespace

TEST(OwnIgesCrossTee, BothHolesComeInInEitherFormAndEitherModel)
{
    TempFolder shapes;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", shapes.path, {CROSS_SCRIPT, "cross", shapes.path}).status, 0);
    IGESControl_Controller::Init();
    const struct {
        const char* shape;
        bool newModel;
    } CASES[] = {{"crosstee", false}, {"crosspipe", false}, {"crossoff", false}, {"crosstee", true}, {"crossoff", true}};
    for (const auto& c : CASES) {
        for (const int form : {0, 1}) {
            const std::string name = c.shape;
            SCOPED_TRACE(name + (form == 0 ? ", trimmed form" : ", B-rep form") +
                         (c.newModel ? ", new model" : ", fixture model"));
            TempFolder dir;
            ASSERT_TRUE(XchgWriteKitIges(shapes.File(name + ".brep"), dir.File(name + ".igs"), form));
            std::ostringstream prg;
            if (c.newModel) prg << "{FN}\n";
            prg << "#DELAY(1)\n{FIG}" << name << ".igs" << CROSS_READ << "#ECHO(imported)\n";
            if (form == 0) prg << "{~1274}<@11701>1<@11702>9999<OK><OK>\n#ECHO(stitched)\n";
            prg << "{FTG}<@14005><SP><OK><@12503><SP><OK>solid.step<OK>\n#ECHO(written)\n";
            std::ofstream(dir.File("run.prg")) << prg.str();
            std::vector<std::string> args = {"-P", "run.prg"};
            if (!c.newModel) {
                ASSERT_EQ(BuildModelFromText("title \"Cross\"\n", dir.File("m.mod")), "");
                args.insert(args.begin(), "m.mod");
            }
            const TarkoRun run = RunTarko(dir.path, args);
            ASSERT_NE(run.out.find("written"), std::string::npos) << run.out << run.err;
            EXPECT_EQ(run.status, 0) << run.out;
            EXPECT_NE(run.out.find("Database Update Completed. No Errors."), std::string::npos) << run.out;
            EXPECT_EQ(run.out.find("Errors have Occurred"), std::string::npos) << run.out;
            if (form == 0) {
                EXPECT_NE(run.out.find("7 Trimmed Surface (Type 144) have been read."), std::string::npos) << run.out;
                EXPECT_NE(run.out.find("Surfaces successfully stitched."), std::string::npos) << run.out;
            } else {
                EXPECT_NE(run.out.find("1 Manifold Solid B-Rep Objects (Type 186) have been read."), std::string::npos)
                    << run.out;
            }
            EXPECT_EQ(run.out.find("failed Body Checking"), std::string::npos) << run.out;

            const XchgSolidMeasure m =
                XchgMeasureStep(shapes.File(name + ".brep"), dir.File("solid.step"), c.newModel ? 39.37 : 1.0);
            ASSERT_TRUE(m.read);
            std::ostringstream said;
            said.precision(12);
            said << "solids " << m.solids << " volume " << m.volume << " kernel " << m.kernel;
            for (const XchgFaceMeasure& f : m.faces)
                said << "\nface kernel " << f.kernel << " ours " << f.ours << " pieces " << f.pieces;
            EXPECT_EQ(m.solids, 1) << said.str();
            EXPECT_NEAR(m.volume, m.kernel, 1e-7 * m.kernel) << said.str();
            ASSERT_EQ(m.faces.size(), 7u) << said.str();
            for (const XchgFaceMeasure& f : m.faces) EXPECT_NEAR(f.ours, f.kernel, 1e-7 * f.kernel) << said.str();
        }
    }
}

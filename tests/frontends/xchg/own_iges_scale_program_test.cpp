// A sphere of radius 10 that gmsh's OpenCASCADE kernel made from .geo text, written as IGES in
// both forms (trimmed surfaces, and the B-rep form of a manifold solid) and read by the program's
// own reader into models of three geometry scale factors (1, the default 39.37 and 1000 model
// units per metre of the engines): the file's numbers are model units, as the Primitives dialog
// takes them, so Solid Properties reports the sphere's own volume and area, a primitive sphere
// of radius 10 taken from it leaves the lens's volume out, and the STEP file written of it holds
// the radius in millimetres at that scale, which gmsh measures and the program's STEP import
// reads back at the same scale to the same volume.
#include <IGESControl_Controller.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/frontends/xchg/xchg_test_util.h"
#include "tests/frontends/xchg/xchg_kit_iges.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// The figures Solid Properties printed, in order.
std::vector<double> Figures(const std::string& out, const std::string& label)
{
    std::vector<double> v;
    for (size_t at = out.find(label); at != std::string::npos; at = out.find(label, at + 1))
        v.push_back(std::strtod(out.c_str() + at + label.size(), nullptr));
    return v;
}
}  // namespace

TEST(OwnIgesScale, SolidsComeInAtTheModelsScaleLikePrimitivesAndStepFiles)
{
    IGESControl_Controller::Init();
    TempFolder shapes;
    std::ofstream(shapes.File("s.geo")) << "SetFactory(\"OpenCASCADE\");\nSphere(1) = {0, 0, 0, 10};\n";
    ASSERT_EQ(RunBuiltProgram("/usr/bin/gmsh", shapes.path, {"-0", "s.geo", "-o", "s.brep"}).status, 0);
    const double sphere = 4 * M_PI / 3 * 1000, area = 4 * M_PI * 100;
    // The primitive of radius 10 about (10, 0, 0) takes a lens of two caps of height 5.
    const double left = sphere - 2 * M_PI * 25 * (30 - 5) / 3;
    const struct {
        const char* scale;
        bool fileModel;  // a model the fixture tool made (its scale factor never set: 1)
        double unitsPerMetre;
    } SCALES[] = {{"1", true, 1.0}, {"39.37", false, 39.37}, {"1000", false, 1000.0}};
    for (const auto& sc : SCALES) {
        for (int form : {0, 1}) {
            SCOPED_TRACE(std::string("scale ") + sc.scale + (form ? ", B-rep form" : ", trimmed surfaces"));
            TempFolder dir;
            ASSERT_TRUE(XchgWriteKitIges(shapes.File("s.brep"), dir.File("s.igs"), form));
            std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\nAMMGeomScale=" << sc.scale << "\n";
            std::vector<std::string> args = {"-P", "run.prg"};
            if (sc.fileModel) {
                ASSERT_EQ(BuildModelFromText("title \"Scale\"\n", dir.File("m.mod")), "");
                args.insert(args.begin(), "m.mod");
            }
            // The trimmed form's sphere is one sheet (solid 1); the B-rep form's is sewn into
            // solid 4 and the primitive, made after it, takes the first free ID.
            std::ofstream prg(dir.File("run.prg"));
            prg << "#DELAY(1)\n{FIG}s.igs<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n";
            if (form == 0) {
                prg << "{~1720}<@11701>1<OK>#OPT(N)\n{FTG}<@14005><SP><OK><@12503><SP><OK>out.step<OK>\n";
            } else {
                prg << "{~1720}<@11701>4<OK>#OPT(N)\n{ESP}<@14005><SP><@10171>10<@10501>10<OK>\n"
                       "{~1720}<@11701>1<OK>#OPT(N)\n{~1286}<@11701>4<OK><@11701>1<@11702>3<OK>\n"
                       "{~1720}<@11701>4<OK>#OPT(N)\n{FTG}<@14005><SP><OK><@12503><SP><OK>out.step<OK>\n";
            }
            prg << "#ECHO(written)\n";
            prg.close();
            const TarkoRun run = RunTarko(dir.path, args);
            ASSERT_EQ(run.status, 0) << run.out << run.err;
            ASSERT_NE(run.out.find("written"), std::string::npos) << run.out;
            EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
            const std::vector<double> volumes = Figures(run.out, "Volume = "), areas = Figures(run.out, "Surface Area = ");
            const xchg_test::Measure m = xchg_test::MeasureFile(dir.File("out.step"));
            const double mm = 1000.0 / sc.unitsPerMetre;  // millimetres per model unit
            if (form == 0) {
                ASSERT_EQ(areas.size(), 1u) << run.out;
                EXPECT_NEAR(areas[0], area, 1e-4 * area) << run.out;
                // gmsh measures the written sheet 0.1 % over the sphere's area at every scale.
                EXPECT_NEAR(m.area, area * mm * mm, 2e-3 * area * mm * mm);
                continue;
            }
            // The IGES solid, the primitive, and what the primitive left of the IGES solid.
            ASSERT_EQ(volumes.size(), 3u) << run.out;
            EXPECT_NEAR(volumes[0], sphere, 1e-4 * sphere) << run.out;
            EXPECT_NEAR(volumes[1], sphere, 1e-4 * sphere) << run.out;
            EXPECT_NEAR(volumes[2], left, 1e-4 * left) << run.out;
            EXPECT_NEAR(areas[0], area, 1e-4 * area) << run.out;
            EXPECT_EQ(m.volumes, 1);
            EXPECT_NEAR(m.volume, left * mm * mm * mm, 1e-6 * left * mm * mm * mm);

            // Read back through the STEP import at the model's scale factor.
            ASSERT_EQ(BuildModelFromText("title \"Back\"\n", dir.File("back.mod")), "");
            std::ofstream(dir.File("back.prg")) << "#DELAY(1)\n{FIG}out.step<OK><@10002>" << sc.scale
                                                << "<OK>#OPT(Y)\n{~1720}<@11701>1<OK>#OPT(N)\n#ECHO(read)\n";
            const TarkoRun back = RunTarko(dir.path, {"back.mod", "-P", "back.prg"});
            ASSERT_NE(back.out.find("read"), std::string::npos) << back.out << back.err;
            const std::vector<double> again = Figures(back.out, "Volume = ");
            ASSERT_EQ(again.size(), 1u) << back.out;
            EXPECT_NEAR(again[0], left, 1e-4 * left) << back.out;
        }
    }
}

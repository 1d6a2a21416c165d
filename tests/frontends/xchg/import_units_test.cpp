// Solids imported through File > Import > Geometry land at the size a user expects: the engines
// hold metres, so the default scale factor (39.37) gives inches and a scale factor of 1000 gives
// millimetres. Each shape gmsh wrote (STEP, and IGES the kit wrote from gmsh's shape) is read by the
// program, measured by Solid Properties, counted by dbtool, and written back as STEP for gmsh to
// measure against its own figures.
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <TopoDS_Shape.hxx>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/frontends/xchg/xchg_test_util.h"
#include "tests/support/tarko_child.h"

namespace {

using xchg_test::Measure;
using xchg_test::MeasureFile;
const std::string IMPORT_UNITS_BIN = TARKO_BINARY_DIR;

struct GmshFigures {
    int faces = 0;
    double volume = 0, area = 0;
};

// The number after label in the first line of text that holds it (0 when none).
double After(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label);
    return at == std::string::npos ? 0.0 : std::strtod(text.c_str() + at + label.size(), nullptr);
}

int SolidFaces(const TempFolder& dir, const std::string& model)
{
    const TarkoRun dump = RunBuiltProgram(IMPORT_UNITS_BIN + "/tools/dbtool", dir.path, {"dump", model, "--solids"});
    std::istringstream lines(dump.out);
    int faces = 0;
    for (std::string line; std::getline(lines, line);) faces += line.rfind("face ", 0) == 0 ? 1 : 0;
    return faces;
}

}  // namespace

TEST(ImportUnits, SolidsOfGmshAtTheDefaultScaleAndAtScale1000)
{
    TempFolder dir;
    const TarkoRun made = RunBuiltProgram("/usr/bin/python3", dir.path, {xchg_test::SCRIPT, "parts", dir.path});
    ASSERT_EQ(made.status, 0) << made.err;
    std::map<std::string, GmshFigures> gmsh;
    std::istringstream lines(made.out);
    for (std::string line; std::getline(lines, line);) {
        char name[16];
        GmshFigures g;
        if (std::sscanf(line.c_str(), "%15s %d %lf %lf", name, &g.faces, &g.volume, &g.area) == 4) gmsh[name] = g;
    }
    ASSERT_EQ(gmsh.size(), 3u) << made.out;
    // The same shapes as IGES solids (B-rep entities), written in millimetres by the kit.
    IGESControl_Controller::Init();
    for (const auto& [name, figures] : gmsh) {
        TopoDS_Shape shape;
        BRep_Builder b;
        ASSERT_TRUE(BRepTools::Read(shape, dir.File(name + ".brep").c_str(), b)) << name;
        IGESControl_Writer w("MM", 1);
        w.AddShape(shape);
        w.ComputeModel();
        ASSERT_TRUE(w.Write(dir.File(name + ".igs").c_str())) << name;
    }
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(IMPORT_UNITS_BIN + "/tools/dbtool", dir.path, {"load", "empty.mod", "empty.txt"}).status,
              0);

    const struct {
        const char* name;
        int faces;  // in the model: a closed face is split at its seam when the part is read
    } SHAPES[] = {{"block", 6}, {"hole", 8}, {"bracket", 9}};
    const struct {
        const char* scaleField;  // typed into the read options, empty for the default
        double unit;             // model units per millimetre
    } SCALES[] = {{"", 39.37 / 1000.0}, {"<@10002>1000", 1.0}};
    for (const auto& s : SHAPES) {
        for (const char* format : {"step", "igs"}) {
            for (const auto& sc : SCALES) {
                SCOPED_TRACE(std::string(s.name) + "." + format + " scale " + (*sc.scaleField ? "1000" : "default"));
                const GmshFigures& g = gmsh[s.name];
                const std::string model = std::string(s.name) + "_" + format + (*sc.scaleField ? "_1000" : "") + ".mod";
                std::filesystem::copy_file(dir.File("empty.mod"), dir.File(model),
                                           std::filesystem::copy_options::overwrite_existing);
                // STEP goes to the STEP front end; IGES to the IGES front end through "Alternate...".
                const std::string read = std::string(format) == "step"
                                             ? "{FIG}" + std::string(s.name) + ".step<OK>" + sc.scaleField + "<OK>"
                                             : "{FIG}" + std::string(s.name) + ".igs<OK><@12001><PUSH><OK>";
                std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n"
                                                   << read << "#OPT(Y)\n"
                                                   << "{~1720}<@11701>1<OK>#OPT(N)\n"
                                                      "{FTG}<@14005><SP><OK><@12503><SP><OK>out.step<OK>\n"
                                                      "{FS}\n#ECHO(written)\n";
                // The IGES front end's options have no scale: the preference gives it.
                std::filesystem::remove(dir.File("TARKO.INI"));
                if (std::string(format) == "igs" && *sc.scaleField)
                    std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\nAMMGeomScale=1000\n";
                std::filesystem::remove(dir.File("out.step"));
                const TarkoRun run = RunTarko(dir.path, {model, "-P", "run.prg"});
                ASSERT_EQ(run.status, 0) << run.out << run.err;
                ASSERT_NE(run.out.find("written"), std::string::npos) << run.out;
                EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
                // Solid Properties prints five or six figures.
                const double volume = After(run.out, "Volume = "), area = After(run.out, "Surface Area = ");
                const double v = g.volume * sc.unit * sc.unit * sc.unit, a = g.area * sc.unit * sc.unit;
                EXPECT_NEAR(volume, v, 1e-4 * v) << run.out;
                EXPECT_NEAR(area, a, 1e-4 * a) << run.out;
                EXPECT_EQ(SolidFaces(dir, model), s.faces);
                // Written back as STEP (millimetres), the solid is gmsh's own to 1e-6.
                const Measure m = MeasureFile(dir.File("out.step"));
                EXPECT_EQ(m.volumes, 1);
                EXPECT_NEAR(m.volume, g.volume, 1e-6 * g.volume);
                EXPECT_NEAR(m.area, g.area, 1e-6 * g.area);
            }
        }
    }
}

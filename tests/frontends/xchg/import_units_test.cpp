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

// The shapes of xchg_shapes.py's mode (parts or revolved) with gmsh's figures by name, each also
// written by the kit as NAME.igs in millimetres: faces as trimmed surfaces (brepForm 0, the
// writer's default) or as B-rep entities (1); beside them an empty model, empty.mod. Empty when a
// step failed.
std::map<std::string, GmshFigures> KitIgesShapes(const TempFolder& dir, const char* mode, int brepForm)
{
    std::map<std::string, GmshFigures> gmsh;
    const TarkoRun made = RunBuiltProgram("/usr/bin/python3", dir.path, {xchg_test::SCRIPT, mode, dir.path});
    if (made.status != 0) return gmsh;
    std::istringstream lines(made.out);
    for (std::string line; std::getline(lines, line);) {
        char name[16];
        GmshFigures g;
        if (std::sscanf(line.c_str(), "%15s %d %lf %lf", name, &g.faces, &g.volume, &g.area) == 4) gmsh[name] = g;
    }
    IGESControl_Controller::Init();
    for (const auto& [name, figures] : gmsh) {
        TopoDS_Shape shape;
        BRep_Builder b;
        IGESControl_Writer w("MM", brepForm);
        if (!BRepTools::Read(shape, dir.File(name + ".brep").c_str(), b) || !w.AddShape(shape)) return {};
        w.ComputeModel();
        if (!w.Write(dir.File(name + ".igs").c_str())) return {};
    }
    std::ofstream(dir.File("empty.txt")) << "";
    if (RunBuiltProgram(IMPORT_UNITS_BIN + "/tools/dbtool", dir.path, {"load", "empty.mod", "empty.txt"}).status != 0)
        return {};
    return gmsh;
}

struct OwnRead {
    TarkoRun run;
    int sheets = 0;
    double area = 0;  // Solid Properties' total over every surface
};

// NAME.igs read by the own reader (Read Surfaces on) into a copy of empty.mod, its surfaces'
// total area measured and the model saved: the run, the sheets in the model and the area.
OwnRead ReadWithOwnReader(const TempFolder& dir, const std::string& name)
{
    OwnRead r;
    const std::string model = name + ".mod";
    std::filesystem::copy_file(dir.File("empty.mod"), dir.File(model), std::filesystem::copy_options::overwrite_existing);
    // The kit writes its arcs through reflecting matrices, which the reader warns about.
    std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIG}" << name
                                       << ".igs<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n"
                                          "{~1719}<@11701>1<@11702>9999<OK>\n{FS}\n#ECHO(read)\n";
    r.run = RunTarko(dir.path, {model, "-P", "run.prg"});
    const TarkoRun dump = RunBuiltProgram(IMPORT_UNITS_BIN + "/tools/dbtool", dir.path, {"dump", model, "--solids"});
    std::istringstream solids(dump.out);
    for (std::string line; std::getline(solids, line);) r.sheets += line.rfind("solid ", 0) == 0 ? 1 : 0;
    r.area = After(r.run.out, "Total Area = ");
    return r;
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
    // The shapes as IGES solids (B-rep entities), written in millimetres by the kit.
    std::map<std::string, GmshFigures> gmsh = KitIgesShapes(dir, "parts", 1);
    ASSERT_EQ(gmsh.size(), 3u);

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

// The program's own IGES reader (Read Surfaces on) on what the kit's default writer makes: every
// face a trimmed surface on a plane or a surface of revolution, bounded by composite curves. One
// sheet per gmsh face, the same total area; one broken entity is named and the rest still read.
TEST(ImportUnits, OwnIgesReaderReadsPlanesAndSurfacesOfRevolution)
{
    TempFolder dir;
    std::map<std::string, GmshFigures> gmsh = KitIgesShapes(dir, "parts", 0);
    ASSERT_EQ(gmsh.size(), 3u);
    // The block with its first trimmed surface (DE 3, the 30 x 10 face at x = 0) broken: its surface
    // pointer is not a number.
    std::string block = xchg_test::Slurp(dir.File("block.igs"));
    // At the start of a parameter line: the global section's time stamp may hold "144," too.
    const size_t line = block.find("\n144,");
    ASSERT_NE(line, std::string::npos);
    const size_t first = line + 1;
    const size_t comma = block.find(',', first + 4);
    block.replace(first + 4, comma - first - 4, std::string(comma - first - 4, 'X'));
    std::ofstream(dir.File("broken.igs"), std::ios::binary) << block;

    const struct {
        const char* file;
        const char* shape;
        int sheets;
    } CASES[] = {{"block", "block", 6}, {"hole", "hole", 7}, {"bracket", "bracket", 9}, {"broken", "block", 0}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.file);
        const OwnRead r = ReadWithOwnReader(dir, c.file);
        ASSERT_NE(r.run.out.find("read"), std::string::npos) << r.run.out << r.run.err;
        EXPECT_EQ(r.sheets, c.sheets) << r.run.out;
        if (std::string(c.file) == "broken") {
            // The face that was not made is named, the run ends in an error, and nothing of the
            // file is kept.
            EXPECT_NE(r.run.out.find("Unable to Convert Entity 3 (Type 144)"), std::string::npos) << r.run.out;
            EXPECT_NE(r.run.out.find("Surfaces of the file not made: 1 "), std::string::npos) << r.run.out;
            EXPECT_NE(r.run.out.find("The file was not read whole: nothing of it is kept"), std::string::npos)
                << r.run.out;
            EXPECT_EQ(r.run.status, 2) << r.run.out;
        } else {
            EXPECT_EQ(r.run.out.find("Unable to Convert"), std::string::npos) << r.run.out;
            EXPECT_EQ(r.run.status, 0) << r.run.out;
            EXPECT_NEAR(r.area, gmsh[c.shape].area, 1e-3 * gmsh[c.shape].area) << r.run.out;
        }
    }
}

// The own reader on the kit's surfaces of revolution whose generatrix lies in the surface's own
// matrix (a sphere off the origin, the capsule's second hemisphere, the hollow sphere's inner
// face, the torus's circle) and whose boundary runs round the whole surface (a sphere's seam
// twice, the torus's four sides): every face comes in at the kernel's area. The first was not
// converted, the hemisphere and the inner sphere were lost, and the outer sphere and the torus came
// in with a fifth of their area or none, without a word.
TEST(ImportUnits, OwnIgesReaderReadsWholeSurfacesOfRevolution)
{
    TempFolder dir;
    std::map<std::string, GmshFigures> gmsh = KitIgesShapes(dir, "revolved", 0);
    ASSERT_EQ(gmsh.size(), 4u);
    for (const auto& [name, g] : gmsh) {
        SCOPED_TRACE(name);
        const OwnRead r = ReadWithOwnReader(dir, name);
        EXPECT_EQ(r.run.status, 0) << r.run.out;
        EXPECT_EQ(r.run.out.find("Unable to Convert"), std::string::npos) << r.run.out;
        EXPECT_EQ(r.sheets, g.faces) << r.run.out;
        EXPECT_NEAR(r.area, g.area, 1e-3 * g.area) << r.run.out;
    }
}

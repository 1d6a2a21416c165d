// A lofted part (a B-spline side through three circles, closed by two plane caps) that the
// geometry kit made and wrote as IGES, as trimmed surfaces and as its side's untrimmed B-spline
// surface alone, in each unit the global section can name,
// read by the program's own reader into a new model (File New, the default scale 39.37 or a
// settings file's 1000) and into a model the fixture tool made (scale 1), by File > Import and by
// the start switch -IGES. The file's numbers are model units whatever unit it names, so every face
// the program writes as STEP is the face the kit reads of the file in that file's unit, to 1e-7.
// Into a new model the B-spline side came in 39.37 times too large in each direction with
// "No Errors": the surface was made of the file's numbers and never brought to the engine's.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeCircle.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <gp_Ax2.hxx>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/frontends/xchg/xchg_kit_areas.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {
const char* LOFT_READ = "<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n";

// The loft, in millimetres times grow: circles of radius 5, 3 and 4 at heights 0, 10 and 20, the
// middle one 2 off the axis.
TopoDS_Shape Loft(double grow)
{
    BRepOffsetAPI_ThruSections loft(Standard_True, Standard_False);
    const double rings[3][3] = {{0, 0, 5}, {2, 10, 3}, {0, 20, 4}};
    for (const auto& r : rings) {
        const gp_Ax2 at(gp_Pnt(r[0] * grow, 0, r[1] * grow), gp_Dir(0, 0, 1));
        const Handle(Geom_Circle) circle = GC_MakeCircle(at, r[2] * grow).Value();
        loft.AddWire(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle)).Wire());
    }
    loft.Build();
    return loft.Shape();
}

// The kit's reading of an IGES file, in the file's own unit, written as a B-rep file; false when
// it reads nothing.
bool KitReadsIges(const std::string& iges, const char* unit, const std::string& brep)
{
    Interface_Static::SetCVal("xstep.cascade.unit", unit);
    IGESControl_Reader reader;
    const bool read = reader.ReadFile(iges.c_str()) == IFSelect_RetDone && reader.TransferRoots() > 0;
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    return read && BRepTools::Write(reader.OneShape(), brep.c_str());
}

// The units of the global section's unit flag the kit writes, with millimetres per unit.
struct LoftUnit {
    const char* name;
    double mm;
};
constexpr LoftUnit LOFT_UNITS[] = {{"INCH", 25.4}, {"MM", 1.0},    {"FT", 304.8},   {"MI", 1609344.0},
                                   {"M", 1000.0}, {"KM", 1e6},    {"MIL", 0.0254}, {"UM", 0.001},
                                   {"CM", 10.0},  {"UIN", 2.54e-5}};
}  // namespace

TEST(OwnIgesLoft, BsplineFacesComeInAtTheFilesSizeInEveryModelUnitAndRoad)
{
    IGESControl_Controller::Init();
    // The model: a new one at the default scale or at a settings file's, or the fixture's; the
    // road: File > Import or the start switch.
    const struct {
        const char* model;
        const char* scale;  // the settings file's, empty for none
        double unitsPerMetre;
        bool startSwitch;
    } MODELS[] = {{"new", "", 39.37, false}, {"new", "1000", 1000.0, true}, {"fixture", "", 1.0, false},
                  {"fixture", "", 1.0, true}};
    size_t row = 0;
    for (const LoftUnit& unit : LOFT_UNITS) {
        row++;
        for (const bool trimmed : {true, false}) {
            // Each unit trimmed and untrimmed, each in one of the models and roads in turn: every
            // combination of model, road and surface is met across the units.
            const auto& m = MODELS[(row + (trimmed ? 0 : 1)) % 4];
            SCOPED_TRACE(std::string(unit.name) + (trimmed ? ", trimmed, " : ", untrimmed, ") + m.model +
                         " model" + (m.scale[0] != '\0' ? std::string(" at ") + m.scale : "") +
                         (m.startSwitch ? ", -IGES" : ", File Import"));
            TempFolder dir;
            {
                IGESControl_Writer w(unit.name, 0);
                const TopoDS_Shape loft = Loft(unit.mm);
                if (trimmed) {
                    ASSERT_TRUE(w.AddShape(loft));
                } else {
                    // The side: the loft's one face that is no plane.
                    TopExp_Explorer e(loft, TopAbs_FACE);
                    for (; e.More() && BRepAdaptor_Surface(TopoDS::Face(e.Current())).GetType() == GeomAbs_Plane;
                         e.Next()) {
                    }
                    ASSERT_TRUE(e.More());
                    ASSERT_TRUE(w.AddGeom(BRep_Tool::Surface(TopoDS::Face(e.Current()))));
                }
                w.ComputeModel();
                ASSERT_TRUE(w.Write(dir.File("loft.igs").c_str()));
            }
            ASSERT_TRUE(KitReadsIges(dir.File("loft.igs"), unit.name, dir.File("kit.brep")));
            if (m.scale[0] != '\0') std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\nAMMGeomScale=" << m.scale << "\n";
            std::ostringstream prg;
            std::vector<std::string> args;
            const bool fixture = std::string(m.model) == "fixture";
            if (fixture) {
                ASSERT_EQ(BuildModelFromText("title \"Loft\"\n", dir.File("m.mod")), "");
                args.push_back("m.mod");
            }
            if (m.startSwitch) {
                args.insert(args.end(), {"-IGES", "loft.igs"});
                prg << LOFT_READ + 4;
            } else {
                prg << "#DELAY(1)\n{FIG}loft.igs" << LOFT_READ;
            }
            prg << "#ECHO(imported)\n{FTG}<@14005><SP><OK><@12503><SP><OK>out.step<OK>\n#ECHO(written)\n";
            std::ofstream(dir.File("run.prg")) << prg.str();
            args.insert(args.end(), {"-P", "run.prg"});
            const TarkoRun run = RunTarko(dir.path, args);
            ASSERT_NE(run.out.find("written"), std::string::npos) << run.out << run.err;
            EXPECT_EQ(run.status, 0) << run.out << run.err;
            EXPECT_NE(run.out.find("No Errors"), std::string::npos) << run.out;
            EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;

            const XchgSolidMeasure got = XchgMeasureStep(dir.File("kit.brep"), dir.File("out.step"), m.unitsPerMetre);
            ASSERT_TRUE(got.read);
            std::ostringstream said;
            said.precision(12);
            said << "solids " << got.solids << " volume " << got.volume << " kernel " << got.kernel;
            for (const XchgFaceMeasure& f : got.faces)
                said << "\nface kernel " << f.kernel << " ours " << f.ours << " pieces " << f.pieces;
            ASSERT_EQ(got.faces.size(), trimmed ? 3u : 1u) << said.str();
            for (const XchgFaceMeasure& f : got.faces) EXPECT_NEAR(f.ours, f.kernel, 1e-7 * f.kernel) << said.str();
        }
    }
}

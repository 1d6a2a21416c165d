// A lofted part (a B-spline side through three circles, closed by two plane caps) that the
// geometry kit made and wrote as IGES, as trimmed surfaces, in the B-rep form (one solid) and as
// its side's untrimmed B-spline surface alone, in each unit the global section can name,
// read by the program's own reader into a new model (File New, the default scale 39.37 or a
// settings file's 1000) and into a model the fixture tool made (scale 1), by File > Import and by
// the start switch -IGES. The file's numbers are model units whatever unit it names, so every face
// the program writes as STEP is the face the kit reads of the file in that file's unit, to 1e-7.
// Into a new model the B-spline side came in 39.37 times too large in each direction with
// "No Errors": the surface was made of the file's numbers and never brought to the engine's.
#include <BRepAdaptor_Curve2d.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepLib.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <Bnd_Box2d.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <ShapeFix_Shape.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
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

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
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
        for (const int form : {0, 1, 2}) {
            // Each unit trimmed, untrimmed and in the B-rep form, each in one of the models and
            // roads in turn: every combination of model, road and form is met across the units.
            const bool trimmed = form == 0, brep = form == 2;
            const auto& m = MODELS[(row + form) % 4];
            SCOPED_TRACE(std::string(unit.name) + (trimmed ? ", trimmed, " : brep ? ", B-rep form, " : ", untrimmed, ") + m.model +
                         " model" + (m.scale[0] != '\0' ? std::string(" at ") + m.scale : "") +
                         (m.startSwitch ? ", -IGES" : ", File Import"));
            TempFolder dir;
            {
                IGESControl_Writer w(unit.name, brep ? 1 : 0);
                const TopoDS_Shape loft = Loft(unit.mm);
                if (trimmed || brep) {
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
            ASSERT_EQ(got.faces.size(), trimmed || brep ? 3u : 1u) << said.str();
            for (const XchgFaceMeasure& f : got.faces) EXPECT_NEAR(f.ours, f.kernel, 1e-7 * f.kernel) << said.str();
            // The B-rep form is one solid ("its faces do not close": its side's seam was two
            // edges that did not sew).
            if (brep) {
                EXPECT_EQ(got.solids, 1) << said.str();
                EXPECT_NEAR(got.volume, got.kernel, 1e-7 * got.kernel) << said.str();
            }
        }
    }
}

namespace {
// The file with one text of a section (parameters, the directory 'D' or the global section 'G')
// replaced, its columns kept, or ('-') the parameter line holding it left out; false when the text
// is not in that section.
bool LoftMutated(const std::string& from, const std::string& to, const std::string& was, const std::string& becomes,
                 char section = 'P')
{
    std::ifstream in(from);
    std::ostringstream out;
    std::string line;
    bool found = false;
    const char in_section = section == '-' ? 'P' : section;
    while (std::getline(in, line)) {
        const size_t at = line.size() >= 73 && line[72] == in_section ? line.find(was) : std::string::npos;
        if (!found && at != std::string::npos && section == '-') {
            found = true;
            continue;
        }
        if (!found && at != std::string::npos && at + becomes.size() <= 64) {
            std::string data = line.substr(0, 64);
            data.replace(at, was.size(), becomes);
            data.resize(64, ' ');
            line = data + line.substr(64);
            found = true;
        }
        out << line << "\n";
    }
    std::ofstream(to) << out.str();
    return found;
}

// The shape with the parameter curves of one hole of its cone face scaled by factor about their
// centre, its edges' model-space curves as they were: the file the writer makes of it gives that
// hole's boundary in the surface's parameters elsewhere than in model space.
TopoDS_Shape ConeHoleParametersScaled(const TopoDS_Shape& shape, double factor)
{
    const TopoDS_Shape copy = BRepBuilderAPI_Copy(shape).Shape();
    for (TopExp_Explorer ex(copy, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        if (BRepAdaptor_Surface(face).GetType() != GeomAbs_Cone) continue;
        const TopoDS_Wire outer = BRepTools::OuterWire(face);
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
            if (w.Current().IsSame(outer)) continue;
            Bnd_Box2d box;
            for (TopExp_Explorer e(w.Current(), TopAbs_EDGE); e.More(); e.Next())
                BndLib_Add2dCurve::Add(BRepAdaptor_Curve2d(TopoDS::Edge(e.Current()), face), 0.0, box);
            double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
            box.Get(u0, v0, u1, v1);
            const gp_Pnt2d centre(0.5 * (u0 + u1), 0.5 * (v0 + v1));
            for (TopExp_Explorer e(w.Current(), TopAbs_EDGE); e.More(); e.Next()) {
                const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
                double f = 0, l = 0;
                const Handle(Geom2d_Curve) on = BRep_Tool::CurveOnSurface(edge, face, f, l);
                BRep_Builder().UpdateEdge(edge, Handle(Geom2d_Curve)::DownCast(on->Scaled(centre, factor)), face,
                                          BRep_Tool::Tolerance(edge));
            }
            return copy;
        }
    }
    return copy;
}
}  // namespace

// The loft's trimmed form damaged in its geometry, one field at a time: a number written as text,
// a record cut after its first coordinate, and pointers at entries the file lacks (a trimmed
// surface's surface and inner boundary, a curve on a surface's model-space curve, a composite's
// member). Each refuses the file by naming the entity, with status 2 and never "No Errors", into
// a new model and into the fixture's model, which is left as it was. The text and the cut record
// read as 0 with nothing named; a pointer at nothing was taken (an inner boundary at nothing
// dropped every hole of its face).
TEST(OwnIgesLoft, DamagedGeometryIsRefusedByNameInEveryModel)
{
    IGESControl_Controller::Init();
    TempFolder dir;
    {
        IGESControl_Writer w("MM", 0);
        ASSERT_TRUE(w.AddShape(Loft(1.0)));
        w.ComputeModel();
        ASSERT_TRUE(w.Write(dir.File("loft.igs").c_str()));
    }
    {
        IGESControl_Writer w("MM", 1);
        ASSERT_TRUE(w.AddShape(Loft(1.0)));
        w.ComputeModel();
        ASSERT_TRUE(w.Write(dir.File("loft_brep.igs").c_str()));
    }
    // Analytic surfaces of revolution: a torus in both forms (a surface of revolution in trimmed
    // form, the torus entity in the B-rep form) and a sphere in the B-rep form.
    const TopoDS_Shape torus = BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 8, 2).Shape();
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(gp_Pnt(1, -2, 3), 5).Shape();
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(10, 20).Shape();
    // A sphere with a box bitten out across its seam, in trimmed form: its boundary runs up and
    // down the seam on both sides of the bite.
    const TopoDS_Shape bitten = BRepAlgoAPI_Cut(BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 8).Shape(),
                                                BRepPrimAPI_MakeBox(gp_Pnt(0, -3, -3), 10, 6, 6).Shape())
                                    .Shape();
    // A frustum with a hole across it whose one hole in the cone face has its parameter curves
    // shrunk half a percent about their centre: as long as its model-space curves within 1 %.
    const TopoDS_Shape shrunk = ConeHoleParametersScaled(
        BRepAlgoAPI_Cut(BRepPrimAPI_MakeCone(6, 2, 12).Shape(),
                        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-10, 0, 5), gp_Dir(1, 0, 0)), 1.5, 20).Shape())
            .Shape(),
        0.995);
    // A torus dimpled across its seam (the B-rep form's file is refused by name: its torus face's
    // sheet is not at the area its loop bounds).
    const TopoDS_Shape dimpled =
        BRepAlgoAPI_Cut(BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 10, 3).Shape(),
                        BRepPrimAPI_MakeSphere(gp_Pnt(13, 0, 0), 1.2).Shape())
            .Shape();
    for (const auto& [shape, form, name] :
         {std::tuple{torus, 0, "torus.igs"}, std::tuple{torus, 1, "torus_brep.igs"},
          std::tuple{dimpled, 1, "torus_dimpled_brep.igs"},
          std::tuple{sphere, 1, "sphere_brep.igs"}, std::tuple{cylinder, 1, "cylinder_brep.igs"},
          std::tuple{bitten, 0, "sphere_bitten.igs"}, std::tuple{shrunk, 0, "cone_shrunk.igs"}}) {
        IGESControl_Writer w("MM", form);
        ASSERT_TRUE(w.AddShape(shape));
        w.ComputeModel();
        ASSERT_TRUE(w.Write(dir.File(name).c_str()));
    }
    ASSERT_EQ(BuildModelFromText("title \"Kept\"\npoint 1 0 0 0\npoint 2 50 0 0\nline 1 1 2\n", dir.File("base.mod")),
              "");
    auto dump = [&]() {
        std::string out;
        for (const char* what : {"--entities", "--solids"})
            out += RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "m.mod", what}).out;
        return out;
    };
    // The side's trimmed surface (DE 3) on its B-spline surface (DE 5), its boundary (DE 7) of a
    // parameter composite (DE 9) of four lines (DE 11 to 17) and a model-space composite (DE 19).
    const struct {
        const char* what;
        const char* was;
        const char* becomes;
        const char* named;
        char section = 'P';
        const char* file = "loft.igs";
    } CASES[] = {
        {"a coordinate written as text", "110,1.,0.,0.,1.,1.,0.;", "110,1.,0.,0.,1.,X,0.;",
         "Unable to Convert Entity 13 (Type 110)"},
        {"a line cut after its first coordinate", "110,1.,0.,0.,1.,1.,0.;", "110,1.;",
         "Unable to Convert Entity 13 (Type 110)"},
        {"a knot written as text", "128,14,2,14,2,1,0,1,0,0,0.,", "128,14,2,14,2,1,0,1,0,0,Q.,",
         "Unable to Convert Entity 5 (Type 128)"},
        {"a trimmed surface on a surface the file lacks", "144,5,1,0,7;", "144,95,1,0,7;",
         "Unable to Convert Entity 3 (Type 144)"},
        {"an inner boundary the file lacks", "144,5,1,0,7;", "144,5,1,1,7,93;", "Unable to Convert Entity 3 (Type 144)"},
        {"a model-space curve the file lacks", "142,0,5,9,19,3;", "142,0,5,9,97,3;",
         "Unable to Convert Entity 7 (Type 142)"},
        {"a composite member the file lacks", "102,4,11,13,15,17;", "102,4,11,13,15,99;",
         "Unable to Convert Entity 9 (Type 102)"},
        // The trimmed surface's parameter pointer one on, at the B-spline surface's line: the
        // surface was read from it and the trimmed surface dropped.
        {"a parameter pointer at another entry's line", "     144       2", "     144       3",
         "Unable to Convert Entity 3 (Type 144)", 'D'},
        // Counts that disagree with the records and lines they count, and a record cut after its
        // surface: each read at status 0 with "No Errors".
        {"a composite of fewer members than it lists", "102,4,11,13,15,17;", "102,3,11,13,15,17;",
         "Unable to Convert Entity 9 (Type 102)"},
        {"a trimmed surface cut after its surface", "144,5,1,0,7;", "144,5;", "Unable to Convert Entity 3 (Type 144)"},
        {"a parameter line count of three for one line", "     144       0       0       1", "     144       0       0       3",
         "Unable to Convert Entity 3 (Type 144)", 'D'},
        {"a B-spline curve's parameter line left out", "1.,1.,1.,1.,1.,1.,1.,1.,1.,5.,-2.754538413E-15,0.,5.,", "",
         "Unable to Convert Entity 21 (Type 126)", '-'},
        {"a units flag no unit has", ",1.,2,2HMM,", ",1.,99,2HMM,", "its global section is missing, cut short or bad", 'G'},
        // Geometry that reads but does not fit together, each taken at status 0: a side of the
        // parameter boundary ending half a unit short of the next, a trimmed surface's matrix
        // field at an entry the file lacks, and the file's group (DE 1) with a member at nothing
        // or cut after its count.
        {"a boundary side ending short of the next", "110,1.,0.,0.,1.,1.,0.;", "110,1.,0.,0.,1.,0.5,0.;",
         "Trimmed Surface 3: its boundary 7 does not close in the surface's parameters (a gap of 0.5)"},
        {"a transformation matrix field at no entry", "     144       2       0       0       0       0       0",
         "     144       2       0       0       0       0      99", "its transformation matrix field 99 names no", 'D'},
        {"a group member the file lacks", "402,3,3,29,37;", "402,3,3,29,97;", "Unable to Convert Entity 1 (Type 402)"},
        {"a group cut after its count", "402,3,3,29,37;", "402,3;", "Unable to Convert Entity 1 (Type 402)"},
        // The B-rep form: the side face (DE 5) on its B-spline surface, its loop (DE 9) of four
        // parameter lines; the second ending half a unit short of the third was taken at the
        // undamaged area.
        {"a B-rep loop's parameter line ending short of the next", "110,1.,0.,0.,1.,1.,0.;", "110,1.,0.,0.,1.,0.5,0.;",
         "Face 5: its loop 9 does not close in the surface's parameters (a gap of 0.5)", 'P', "loft_brep.igs"},
        // A parameter line of a surface of revolution's boundary, and of a torus's and a sphere's
        // B-rep loop (parameters in degrees), ending half a unit short of the next: all three
        // were taken at the undamaged area with "No Errors".
        {"a revolved surface's boundary line ending short of the next", "110,0.,6.283185307,0.,-1.395147399E-15,0.,0.;",
         "110,0.,6.283185307,0.,0.5,0.,0.;",
         "Trimmed Surface 1: its boundary 11 does not close in the surface's parameters (a gap of 0.5)", 'P',
         "torus.igs"},
        {"a torus's B-rep loop line ending short of the next", "110,360.,360.,0.,0.,360.,0.;",
         "110,360.,360.,0.,0.5,360.,0.;",
         "Face 5: its loop 15 does not close in the surface's parameters (a gap of 0.0698132)", 'P', "torus_brep.igs"},
        {"a sphere's B-rep loop line ending short of the next", "110,0.,-90.,0.,360.,-90.,0.;",
         "110,0.,-90.,0.,359.5,-90.,0.;",
         "Face 5: its loop 15 does not close in the surface's parameters (a gap of 0.0436332)", 'P', "sphere_brep.igs"},
        // A B-rep cylinder's seam line ending 0.07 short of the next along the axis: its loop's
        // length had counted its 720 degrees as lengths, so that the gap passed at status 0.
        {"a B-rep cylinder's seam line ending short along the axis", "110,0.,20.,0.,0.,0.,0.;",
         "110,0.,20.,0.,0.,0.07,0.;", "does not close in the surface's parameters (a gap of 0.07)", 'P',
         "cylinder_brep.igs"},
        // The seam line of the surface of revolution's boundary moved by one or two whole turns
        // along the generatrix: its ends still meet their neighbours across the seam, but it runs
        // round the tube diagonally; both were taken at the undamaged area with "No Errors".
        {"a revolved surface's seam line moved by a whole turn", "110,0.,6.283185307,0.,-1.395147399E-15,0.,0.;",
         "110,6.283185307,6.283185307,0.,-1.395147399E-15,0.,0.;",
         "Trimmed Surface 1: its boundary 11 runs elsewhere in the surface's parameters than in model space", 'P',
         "torus.igs"},
        {"a revolved surface's seam line moved by two whole turns", "110,0.,6.283185307,0.,-1.395147399E-15,0.,0.;",
         "110,12.566370614,6.283185307,0.,-1.395147399E-15,0.,0.;",
         "Trimmed Surface 1: its boundary 11 runs elsewhere in the surface's parameters than in model space", 'P',
         "torus.igs"},
        // A seam line of the bitten sphere's boundary moved by a whole turn along the seam: it
        // meets its neighbours across the seam and runs as long, but back over the next piece;
        // taken with "No Errors" at a quarter of the sphere's area.
        {"a sphere's seam line moved by a whole turn along the seam", "110,-0.384396774,6.283185307,0.,-1.570796327,6.283185307,0.;",
         "110,-0.384396774,0.,0.,-1.570796327,0.,0.;", "(its pieces 27 and 29 run over one another)", 'P',
         "sphere_bitten.igs"},
        // The frustum's hole shrunk in the surface's parameters (the file as written): taken with
        // "No Errors" and the face 1 % small, made of the shrunk curves.
        {"a hole's parameter curves shrunk half a percent", "", "",
         "Trimmed Surface 3: its boundary 13 runs elsewhere in the surface's parameters than in model space (0.0079",
         'P', "cone_shrunk.igs"},
        // The dimpled torus with the first parameter piece of its torus face's loop moved 0.05
        // degrees at its start: its pieces then meet only loosely, the face's area went unjudged,
        // and the solid was taken with "No Errors" at 0.2 % of its volume.
        {"a dimpled torus face's parameter piece moved off its neighbour", "23.073918066,360.,0.,23.073918066,",
         "23.123918066,360.,0.,23.073918066,", "Face 7: the sheet made of it has the area 4.5375958, the file's is about",
         'P', "torus_dimpled_brep.igs"},
    };
    for (const auto& c : CASES) {
        for (const bool fixture : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (fixture ? ", fixture model" : ", new model"));
            ASSERT_TRUE(LoftMutated(dir.File(c.file), dir.File("broken.igs"), c.was, c.becomes, c.section));
            std::filesystem::copy_file(dir.File("base.mod"), dir.File("m.mod"),
                                       std::filesystem::copy_options::overwrite_existing);
            const std::string before = dump();
            // A file refused at its global section is refused before its options are asked.
            std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIG}broken.igs"
                                               << (c.section == 'G' ? "<OK>#OPT(OK)\n" : LOFT_READ) << "#ECHO(read)\n"
                                               << (fixture ? "{FS}\n" : "");
            const TarkoRun run = RunTarko(dir.path, fixture ? std::vector<std::string>{"m.mod", "-P", "run.prg"}
                                                            : std::vector<std::string>{"-P", "run.prg"});
            ASSERT_NE(run.out.find("read"), std::string::npos) << run.out << run.err;
            EXPECT_EQ(run.status, 2) << run.out;
            EXPECT_NE(run.out.find(c.named), std::string::npos) << run.out;
            EXPECT_EQ(run.out.find("No Errors"), std::string::npos) << run.out;
            // A file refused at its global section makes nothing to remove.
            if (c.section != 'G') EXPECT_NE(run.out.find("nothing of it is kept"), std::string::npos) << run.out;
            if (fixture) EXPECT_EQ(dump(), before) << run.out;
        }
    }
}

// A sphere turned into a B-spline surface, written in trimmed form, read into the fixture's
// model: at the kernel's area, or refused by name with status 2. The trim failed and left a sheet
// of no area, taken with "No Errors".
TEST(OwnIgesLoft, ABsplineSphereComesInAtItsAreaOrIsRefusedByName)
{
    IGESControl_Controller::Init();
    TempFolder dir;
    const TopoDS_Shape sphere =
        BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeSphere(gp_Pnt(1, -2, 3), 5).Shape()).Shape();
    ASSERT_TRUE(BRepTools::Write(sphere, dir.File("kit.brep").c_str()));
    {
        IGESControl_Writer w("MM", 0);
        ASSERT_TRUE(w.AddShape(sphere));
        w.ComputeModel();
        ASSERT_TRUE(w.Write(dir.File("sphere.igs").c_str()));
    }
    ASSERT_EQ(BuildModelFromText("title \"Sphere\"\n", dir.File("m.mod")), "");
    std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIG}sphere.igs" << LOFT_READ << "#ECHO(imported)\n"
                                       << "{FTG}<@14005><SP><OK><@12503><SP><OK>out.step<OK>\n#ECHO(written)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "run.prg"});
    ASSERT_NE(run.out.find("imported"), std::string::npos) << run.out << run.err;
    if (run.status != 0) {
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find("Failed to Create Trimmed Surface"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("No Errors"), std::string::npos) << run.out;
        return;
    }
    const XchgSolidMeasure got = XchgMeasureStep(dir.File("kit.brep"), dir.File("out.step"), 1.0);
    ASSERT_TRUE(got.read);
    ASSERT_FALSE(got.faces.empty());
    for (const XchgFaceMeasure& f : got.faces) EXPECT_NEAR(f.ours, f.kernel, 1e-7 * f.kernel) << run.out;
}

// Closed B-spline solids of the B-rep form, a torus turned B-spline, a profile of a B-spline
// curve revolved off its axis and one revolved about its axis (a vase), into a new model and the
// fixture's: at the kernel's volume and face areas, to 1e-7 (a row marked whole fails on a
// refusal; any other is refused by name with status 2). Their faces were each made at the file's
// area, and then sewn into a solid that lost half a face or turned one (a volume 4.5 % under the
// kernel's, or 34 % over, or none) with "No Errors". The torus was refused in a new model only
// ("sewn, its faces are not the file's"): there its loop of seams, imprinted on its own sheet,
// cut a sliver off a seam, and the face sewn in five pieces held 80 % of the volume.
TEST(OwnIgesLoft, ClosedBsplineSolidsComeInAtTheKernelsSizeOrAreRefusedByName)
{
    IGESControl_Controller::Init();
    TColgp_Array1OfPnt profile(1, 4);
    profile(1) = gp_Pnt(4, 0, 0);
    profile(2) = gp_Pnt(6, 0, 4);
    profile(3) = gp_Pnt(5, 0, 8);
    profile(4) = gp_Pnt(7, 0, 12);
    const Handle(Geom_BSplineCurve) side = GeomAPI_PointsToBSpline(profile).Curve();
    const TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(side),
                                                     BRepBuilderAPI_MakeEdge(gp_Pnt(7, 0, 12), gp_Pnt(9, 0, 12)),
                                                     BRepBuilderAPI_MakeEdge(gp_Pnt(9, 0, 12), gp_Pnt(9, 0, 0)),
                                                     BRepBuilderAPI_MakeEdge(gp_Pnt(9, 0, 0), gp_Pnt(4, 0, 0)))
                                 .Wire();
    // The vase: the profile closed by the axis, revolved (its side a surface of revolution of a
    // B-spline, refused as "its faces do not close").
    const TopoDS_Wire vase = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(side),
                                                     BRepBuilderAPI_MakeEdge(gp_Pnt(7, 0, 12), gp_Pnt(0, 0, 12)),
                                                     BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 12), gp_Pnt(0, 0, 0)),
                                                     BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0)))
                                 .Wire();
    const gp_Ax1 axis(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
    // Shapes grown about the origin by a factor.
    auto grown = [](const TopoDS_Shape& shape, double factor) {
        gp_Trsf t;
        t.SetScale(gp_Pnt(0, 0, 0), factor);
        return BRepBuilderAPI_Transform(shape, t, Standard_True).Shape();
    };
    // Turned about a slanted axis through the origin by an angle.
    auto turned = [](const TopoDS_Shape& shape, double angle) {
        gp_Trsf t;
        t.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 2, 3)), angle);
        return BRepBuilderAPI_Transform(shape, t, Standard_True).Shape();
    };
    // The flat B-spline faces of degree one raised to degree three both ways (the same map of
    // their parameters, so their edges' parameter curves hold).
    auto raised = [](const TopoDS_Shape& shape) {
        const TopoDS_Shape copy = BRepBuilderAPI_Copy(shape).Shape();
        for (TopExp_Explorer ex(copy, TopAbs_FACE); ex.More(); ex.Next()) {
            const TopoDS_Face& face = TopoDS::Face(ex.Current());
            TopLoc_Location at;
            const Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(face, at));
            if (s.IsNull() || s->UDegree() != 1 || s->VDegree() != 1) continue;
            const Handle(Geom_BSplineSurface) up = Handle(Geom_BSplineSurface)::DownCast(s->Copy());
            up->IncreaseDegree(3, 3);
            // The edges' parameter curves, kept, now on the raised surface.
            for (TopExp_Explorer ed(face, TopAbs_EDGE); ed.More(); ed.Next()) {
                const TopoDS_Edge& e = TopoDS::Edge(ed.Current());
                double f = 0, l = 0;
                const Handle(Geom2d_Curve) on = BRep_Tool::CurveOnSurface(e, s, at, f, l);
                if (!on.IsNull()) BRep_Builder().UpdateEdge(e, on, up, at, BRep_Tool::Tolerance(e));
            }
            BRep_Builder().UpdateFace(face, up, at, BRep_Tool::Tolerance(face));
        }
        return copy;
    };
    // A disc swept along a B-spline path, grown by a factor and turned B-spline: its caps are
    // flat B-spline faces.
    auto sweep = [&](double factor) {
        TColgp_Array1OfPnt path(1, 4);
        path(1) = gp_Pnt(0, 0, 0);
        path(2) = gp_Pnt(10, 2, 5);
        path(3) = gp_Pnt(20, -3, 12);
        path(4) = gp_Pnt(30, 0, 15);
        const Handle(Geom_BSplineCurve) c = GeomAPI_PointsToBSpline(path).Curve();
        gp_Pnt p0;
        gp_Vec d0;
        c->D1(c->FirstParameter(), p0, d0);
        const TopoDS_Wire circle =
            BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(GC_MakeCircle(gp_Ax2(p0, gp_Dir(d0)), 2.0).Value())).Wire();
        return BRepBuilderAPI_NurbsConvert(
                   grown(BRepOffsetAPI_MakePipe(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c)).Wire(),
                                                BRepBuilderAPI_MakeFace(circle).Face())
                             .Shape(),
                         factor))
            .Shape();
    };
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(-10, -10, -10), 20, 20, 20).Shape();
    const TopoDS_Shape voided = BRepAlgoAPI_Cut(block, BRepPrimAPI_MakeSphere(gp_Pnt(1, 1, 1), 5).Shape()).Shape();
    const struct {
        const char* what;
        TopoDS_Shape shape;
        bool whole;  // comes in: a refusal fails
        int form = 1;  // the writer's: 0 trimmed surfaces, 1 the B-rep form
        const char* named = "Failed to Create Solid 1";  // the refusal's words
        // Judged by the kit's measures of the shape written, not of its reading of the file
        // (which approximates the raised caps' curves and reads them 5e-6 over their discs).
        bool bySource = false;
        const char* unit = "MM";  // the file's
    } CASES[] = {
        {"torus", BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 8, 2).Shape())
                      .Shape(),
         true},
        {"revolved tube", BRepPrimAPI_MakeRevol(BRepBuilderAPI_MakeFace(wire).Face(), axis).Shape(), true},
        {"vase", BRepPrimAPI_MakeRevol(BRepBuilderAPI_MakeFace(vase).Face(), axis).Shape(), true},
        // A sphere off the origin turned B-spline, whose face's loop of seams runs round its
        // parameter box: refused in the fixture's model ("Failed to Create Face 5").
        {"sphere", BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeSphere(gp_Pnt(1, -2, 3), 5).Shape()).Shape(), true},
        // The same sphere and a block with a B-spline spherical void, as trimmed surfaces: from a
        // radius of about 5 the kit's projection of the meridian onto the sphere failed outright
        // in the fixture's model, which made the sheet of nothing ("has no area").
        {"sphere, trimmed surfaces",
         BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeSphere(gp_Pnt(1, -2, 3), 5).Shape()).Shape(), true, 0},
        {"block with a spherical void, trimmed surfaces", BRepBuilderAPI_NurbsConvert(voided).Shape(), true, 0},
        // Bodies of analytic faces far beyond the engine's box, refused by name as B-spline ones
        // are: a torus stitched "successfully" wrote a STEP file nothing read, a block's spherical
        // void came out turned in the files written of it (+26 % volume, status 0).
        {"analytic torus grown 1e5 times, trimmed surfaces",
         grown(BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 8, 2).Shape(), 1e5), false, 0,
         "Failed to Create Trimmed Surface 1: its surface 3 lies outside of Parasolid Box"},
        {"block with a spherical void grown 1e4 times", grown(voided, 1e4), false, 1, "lies outside of Parasolid Box"},
        // A B-spline sphere beyond the box: its surface skipped, the face's refusal says why (the
        // trimmed surface's boundary was named as not closing by a gap that was its seam).
        {"sphere grown 1e4 times, trimmed surfaces",
         grown(BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeSphere(gp_Pnt(1, -2, 3), 5).Shape()).Shape(), 1e4), false, 0,
         "Failed to Create Trimmed Surface 1: its surface 3 lies outside of Parasolid Box"},
        {"sphere grown 1e4 times",
         grown(BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeSphere(gp_Pnt(1, -2, 3), 5).Shape()).Shape(), 1e4), false, 1,
         "Failed to Create Face 5: its surface 7 lies outside of Parasolid Box"},
        // The loft turned B-spline: its flat caps on planes of degree one bounded by circles of
        // degree 14 came in 4e-7 and 5.6e-6 over their areas (their curves in the planes'
        // parameters were the kit's approximations of degree 9).
        {"loft turned B-spline, flat caps", BRepBuilderAPI_NurbsConvert(Loft(1.0)).Shape(), true},
        // The same tilted, and with its caps raised to degree three: a tilted cap's corners,
        // written to ten digits, missed a parallelogram by more than the exact map allowed
        // (-1.6e-6), and a raised cap was no such map at all (+5.6e-6).
        // A cone as trimmed surfaces: its surface of revolution turns from 360 to 720 degrees,
        // whose sheet the engine refused as beyond its surface's range.
        {"cone, trimmed surfaces", BRepPrimAPI_MakeCone(6, 2, 12).Shape(), true, 0},
        // A sphere with a hole through it as trimmed surfaces: its boundary steps a whole turn
        // along each pole, so its area was never judged, and the sheet the engine made of it came
        // in 7.6 % over at status 0; refused by name now.
        {"sphere with a hole through it, trimmed surfaces",
         BRepAlgoAPI_Cut(BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 8).Shape(),
                         BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-10, 0, 0), gp_Dir(1, 0, 0)), 3, 20).Shape())
             .Shape(),
         false, 0, "the sheet made of it has the area"},
        // A cylinder with a sphere on its side as trimmed surfaces: the sphere's patches run
        // along its poles, a step in the angle there refused as a gap; read before that check at
        // 9.7 % over its area. The file's area of them is told now, and the engine's sheet of
        // them stands some 5e-7 off it: refused by name, never read wrong.
        {"cylinder with a sphere on its side, trimmed surfaces",
         BRepAlgoAPI_Fuse(BRepPrimAPI_MakeCylinder(6, 20).Shape(), BRepPrimAPI_MakeSphere(gp_Pnt(6, 0, 10), 3).Shape())
             .Shape(),
         false, 0, "the sheet made of it has the area"},
        // A sphere with a hole round its pole, off its axis, as trimmed surfaces: its sheet was
        // right but measured 6.4e-6 small (the area's integration misled by the face closing over
        // its pole), and refused.
        {"sphere with a hole round its pole, trimmed surfaces",
         BRepAlgoAPI_Cut(BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 8).Shape(),
                         BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0.9, 0.3, 5), gp_Dir(0, 0, 1)), 1.2, 20).Shape())
             .Shape(),
         true, 0},
        // A frustum with a spherical dimple on its seam: the dimple's sheet of its model-space
        // curves stands 5.3e-7 off its area, that of its parameter curves 1 % over it: refused by
        // name, never read wrong.
        // A frustum with a hole across it as trimmed surfaces: the hole's wall, a surface of
        // revolution of a line cut in two at its seam's opposite, came out of a new model's STEP
        // file at twice its area (+15.6 % in all, status 0): its boundary's half-way vertex stood
        // a hair beside that cut, and the reader dropped the sliver edge between them.
        {"frustum with a hole across it, trimmed surfaces",
         BRepAlgoAPI_Cut(BRepPrimAPI_MakeCone(6, 2, 12).Shape(),
                         BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, -10, 5), gp_Dir(0, 1, 0)), 1.5, 20).Shape())
             .Shape(),
         true, 0},
        {"frustum with a dimple on its seam, trimmed surfaces",
         BRepAlgoAPI_Cut(BRepPrimAPI_MakeCone(6, 2, 12).Shape(), BRepPrimAPI_MakeSphere(gp_Pnt(4.5, 0, 6), 1.5).Shape())
             .Shape(),
         false, 0, "the sheet made of it has the area"},
        // A sphere bitten by a box across its seam, tilted and off the origin, in inches: the kit's
        // projection of the bite's arcs onto the sphere (a surface of revolution in the engine)
        // walked without end and the read never ended; the face's sheet now stands off its area,
        // refused by name.
        {"sphere bitten across its seam, tilted, in inches",
         [&] {
             gp_Trsf at;
             at.SetTranslation(gp_Vec(130, -70, 210));
             return BRepBuilderAPI_Transform(
                        turned(BRepAlgoAPI_Cut(BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 8).Shape(),
                                               BRepPrimAPI_MakeBox(gp_Pnt(0, -3, -3), 10, 6, 6).Shape())
                                   .Shape(),
                               0.9),
                        at, Standard_True)
                 .Shape();
         }(),
         false, 1, "the sheet made of it has the area", false, "INCH"},
        // A cone wedge from its apex grown 30 times: right in the engine, it was written to STEP
        // on a surface of revolution, whose apex the kit's reader mends, where the file's
        // coordinates run to some 1e4 mm (the fixture's model, a metre a unit), into a face up to
        // 1.7e-4 over its area.
        {"apex cone wedge grown 30 times",
         grown(BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(2, -1, 4), gp_Dir(1, 1, 1)), 0, 5, 8, 4.0).Shape(), 30), true},
        // A tee of two cylinders in inches (radius 6 inches): the kit writes the lengths along a
        // cylinder's side in its parameters in millimetres, 25.4 times those of its edges, and
        // the sheets made of them did not close ("its faces do not close").
        {"cylinder tee in inches",
         grown(BRepAlgoAPI_Cut(BRepPrimAPI_MakeCylinder(6, 20).Shape(),
                               BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-10, 0, 10), gp_Dir(1, 0, 0)), 2, 20).Shape())
                   .Shape(),
               25.4),
         true, 1, "Failed to Create Solid 1", false, "INCH"},
        // The swept disc at 1e-3 of its size: its flat B-spline caps came in 6.9e-5 small at
        // status 0 (the B-spline faces' acceptance of 1e-4 let them through; a flat one is exact
        // or refused).
        {"swept disc turned B-spline, at 1e-3 of its size", sweep(1e-3), false, 1,
         "the sheet made of it has the area"},
        {"loft turned B-spline and tilted, flat caps", turned(BRepBuilderAPI_NurbsConvert(Loft(1.0)).Shape(), 0.9), true},
        {"loft turned B-spline, flat caps of degree three", raised(BRepBuilderAPI_NurbsConvert(Loft(1.0)).Shape()), true,
         1, "Failed to Create Solid 1", true},
    };
    for (const auto& c : CASES) {
        for (const bool fixture : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (fixture ? ", fixture model" : ", new model"));
            TempFolder dir;
            {
                IGESControl_Writer w(c.unit, c.form);
                ASSERT_TRUE(w.AddShape(c.shape));
                w.ComputeModel();
                ASSERT_TRUE(w.Write(dir.File("part.igs").c_str()));
            }
            if (c.bySource) ASSERT_TRUE(BRepTools::Write(c.shape, dir.File("kit.brep").c_str()));
            else ASSERT_TRUE(KitReadsIges(dir.File("part.igs"), c.unit, dir.File("kit.brep")));
            std::vector<std::string> args;
            if (fixture) {
                ASSERT_EQ(BuildModelFromText("title \"Part\"\n", dir.File("m.mod")), "");
                args.push_back("m.mod");
            }
            std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIG}part.igs" << LOFT_READ << "#ECHO(imported)\n"
                                               << "{FTG}<@14005><SP><OK><@12503><SP><OK>out.step<OK>\n#ECHO(written)\n";
            args.insert(args.end(), {"-P", "run.prg"});
            const TarkoRun run = RunTarko(dir.path, args);
            ASSERT_NE(run.out.find("imported"), std::string::npos) << run.out << run.err;
            if (run.status != 0) {
                EXPECT_FALSE(c.whole) << run.out;
                EXPECT_EQ(run.status, 2) << run.out;
                EXPECT_NE(run.out.find(c.named), std::string::npos) << run.out;
                EXPECT_EQ(run.out.find("does not close"), std::string::npos) << run.out;
                EXPECT_EQ(run.out.find("No Errors"), std::string::npos) << run.out;
                continue;
            }
            EXPECT_TRUE(c.whole) << run.out;
            const XchgSolidMeasure got = XchgMeasureStep(dir.File("kit.brep"), dir.File("out.step"), fixture ? 1.0 : 39.37);
            ASSERT_TRUE(got.read);
            EXPECT_EQ(got.solids, c.form);
            if (c.form == 1) EXPECT_NEAR(got.volume, got.kernel, 1e-7 * got.kernel) << run.out;
            for (const XchgFaceMeasure& f : got.faces) EXPECT_NEAR(f.ours, f.kernel, 1e-7 * f.kernel) << run.out;
        }
    }
}

// A B-spline sheet with two round holes, whose holes the file gives as whole circles in the
// surface's parameters (and B-spline curves in model space), in both forms into a new model and
// the fixture's: at the kernel's area, to 1e-6. The circles made no parameter curve, the sheet
// was made without its holes and refused by its area ("Failed to Create Trimmed Surface 1").
TEST(OwnIgesLoft, ABsplineSheetWithTwoHolesComesInWithItsHoles)
{
    IGESControl_Controller::Init();
    TColgp_Array2OfPnt net(1, 5, 1, 5);
    for (int i = 1; i <= 5; i++)
        for (int j = 1; j <= 5; j++) net(i, j) = gp_Pnt(5.0 * (i - 1), 5.0 * (j - 1), 1.5 * std::sin(i) * std::cos(j));
    const Handle(Geom_BSplineSurface) surface = GeomAPI_PointsToBSplineSurface(net).Surface();
    double u0, u1, v0, v1;
    surface->Bounds(u0, u1, v0, v1);
    TopoDS_Face sheet = BRepBuilderAPI_MakeFace(surface, u0, u1, v0, v1, 1e-7).Face();
    for (const auto& hole : {std::array<double, 3>{0.3, 0.4, 0.1}, std::array<double, 3>{0.7, 0.6, 0.12}}) {
        const gp_Pnt2d at(u0 + (u1 - u0) * hole[0], v0 + (v1 - v0) * hole[1]);
        const TopoDS_Edge edge =
            BRepBuilderAPI_MakeEdge(Handle(Geom2d_Circle)(new Geom2d_Circle(gp_Ax2d(at, gp_Dir2d(1, 0)), hole[2] * (u1 - u0))),
                                    surface);
        BRepLib::BuildCurves3d(edge);
        TopoDS_Wire wire = BRepBuilderAPI_MakeWire(edge).Wire();
        wire.Reverse();
        BRepBuilderAPI_MakeFace add(sheet);
        add.Add(wire);
        sheet = add.Face();
    }
    ShapeFix_Shape fix(sheet);
    fix.Perform();
    for (const int form : {0, 1}) {
        for (const bool fixture : {false, true}) {
            SCOPED_TRACE(std::string(form == 0 ? "trimmed form" : "B-rep form") + (fixture ? ", fixture model" : ", new model"));
            TempFolder dir;
            {
                IGESControl_Writer w("MM", form);
                ASSERT_TRUE(w.AddShape(fix.Shape()));
                w.ComputeModel();
                ASSERT_TRUE(w.Write(dir.File("sheet.igs").c_str()));
            }
            ASSERT_TRUE(KitReadsIges(dir.File("sheet.igs"), "MM", dir.File("kit.brep")));
            std::vector<std::string> args;
            if (fixture) {
                ASSERT_EQ(BuildModelFromText("title \"Sheet\"\n", dir.File("m.mod")), "");
                args.push_back("m.mod");
            }
            std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIG}sheet.igs" << LOFT_READ << "#ECHO(imported)\n"
                                               << "{FTG}<@14005><SP><OK><@12503><SP><OK>out.step<OK>\n#ECHO(written)\n";
            args.insert(args.end(), {"-P", "run.prg"});
            const TarkoRun run = RunTarko(dir.path, args);
            ASSERT_NE(run.out.find("written"), std::string::npos) << run.out << run.err;
            EXPECT_EQ(run.status, 0) << run.out;
            EXPECT_NE(run.out.find("No Errors"), std::string::npos) << run.out;
            const XchgSolidMeasure got = XchgMeasureStep(dir.File("kit.brep"), dir.File("out.step"), fixture ? 1.0 : 39.37);
            ASSERT_TRUE(got.read);
            ASSERT_EQ(got.faces.size(), 1u);
            EXPECT_NEAR(got.faces[0].ours, got.faces[0].kernel, 1e-6 * got.faces[0].kernel) << run.out;
        }
    }
}

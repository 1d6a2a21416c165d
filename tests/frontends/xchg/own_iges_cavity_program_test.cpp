// Parts with cavities that the geometry kit made (a box with a box-shaped void, a hollow sphere,
// a block with two spherical voids), written by it as IGES trimmed surfaces, read by the
// program's own reader and stitched: each becomes one solid whose inner shells are its voids, at
// the kernel's volume, with every face at the kernel's area, and the script function answers
// true. Stitch made one solid per closed shell, the void filled (the hollow box 1600 + 288 for
// 1312), said "Surfaces successfully stitched." and answered true.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Circ.hxx>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/frontends/xchg/xchg_kit_areas.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {
TopoDS_Shape HollowBox()
{
    const TopoDS_Shape outer = BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 20, 10, 8).Shape();
    const TopoDS_Shape inner = BRepPrimAPI_MakeBox(gp_Pnt(5, 4, 5), 12, 6, 4).Shape();
    return BRepAlgoAPI_Cut(outer, inner).Shape();
}

TopoDS_Shape HollowSphere()
{
    return BRepAlgoAPI_Cut(BRepPrimAPI_MakeSphere(gp_Pnt(2, -1, 4), 10).Shape(),
                           BRepPrimAPI_MakeSphere(gp_Pnt(2, -1, 4), 6).Shape())
        .Shape();
}

TopoDS_Shape VoidedBlock()
{
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 30, 10, 10).Shape();
    const TopoDS_Shape first = BRepAlgoAPI_Cut(block, BRepPrimAPI_MakeSphere(gp_Pnt(8, 5, 5), 3).Shape()).Shape();
    return BRepAlgoAPI_Cut(first, BRepPrimAPI_MakeSphere(gp_Pnt(22, 5, 5), 3).Shape()).Shape();
}

// A disc of radius 2 swept along a B-spline spine: the kit writes its end circles as rational
// B-splines whose parameter range lies inside their knots. The caps were refused, their area
// measured on the curve as the program's record keeps it (7e-6 off the disc's).
TopoDS_Shape SweptDisc()
{
    TColgp_Array1OfPnt spine(1, 4);
    spine(1) = gp_Pnt(0, 0, 0);
    spine(2) = gp_Pnt(0, 0, 10);
    spine(3) = gp_Pnt(5, 0, 18);
    spine(4) = gp_Pnt(12, 0, 20);
    const Handle(Geom_BSplineCurve) along = GeomAPI_PointsToBSpline(spine).Curve();
    const gp_Circ rim(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 2);
    const TopoDS_Face disc = BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(rim)).Wire());
    BRepOffsetAPI_MakePipe pipe(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(along)).Wire(), disc);
    pipe.Build();
    return pipe.Shape();
}
}  // namespace

TEST(OwnIgesCavity, ShellsInsideShellsStitchIntoOneSolidWithItsVoids)
{
    IGESControl_Controller::Init();
    const struct {
        const char* name;
        TopoDS_Shape (*make)();
        bool newModel;  // read and stitched in one run of a new model, else a fixture's model
    } CASES[] = {{"hollow box", HollowBox, false},
                 {"hollow sphere", HollowSphere, false},
                 {"block with two voids", VoidedBlock, false},
                 {"hollow box, new model", HollowBox, true},
                 {"swept disc", SweptDisc, false}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const TopoDS_Shape shape = c.make();
        ASSERT_TRUE(BRepTools::Write(shape, dir.File("kernel.brep").c_str()));
        {
            IGESControl_Writer w("MM", 0);
            ASSERT_TRUE(w.AddShape(shape));
            w.ComputeModel();
            ASSERT_TRUE(w.Write(dir.File("part.igs").c_str()));
        }
        const char* read = "#DELAY(1)\n{FIG}part.igs<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n";
        const char* write = "{FTG}<@14005><SP><OK><@12503><SP><OK>solid.step<OK>\n#ECHO(written)\n";
        TarkoRun run;
        if (c.newModel) {
            std::ofstream(dir.File("all.prg"))
                << read << "{~1274}<@11701>1<@11702>9999<OK><OK>\n#ECHO(stitched)\n" << write;
            run = RunTarko(dir.path, {"-P", "all.prg"});
            ASSERT_NE(run.out.find("written"), std::string::npos) << run.out << run.err;
        } else {
            // Each leg a run of its own: the read, the stitch by the script function, the export.
            ASSERT_EQ(BuildModelFromText("title \"Cavity\"\n", dir.File("m.mod")), "");
            std::ofstream(dir.File("read.prg")) << read << "{FS}\n";
            const TarkoRun first = RunTarko(dir.path, {"m.mod", "-P", "read.prg"});
            ASSERT_EQ(first.status, 0) << first.out << first.err;
            std::ofstream(dir.File("stitch.bas")) << "r = zub_ListSelectAll(5, 5)\nPrint \"R=\" & zub_SolidStitch(5)\n"
                                                     "r = zub_FileSave()\n";
            run = RunTarko(dir.path, {"m.mod", "-P", "stitch.bas"});
            EXPECT_NE(run.out.find("R=-1"), std::string::npos) << run.out << run.err;
            std::ofstream(dir.File("write.prg")) << "#DELAY(1)\n" << write;
            const TarkoRun last = RunTarko(dir.path, {"m.mod", "-P", "write.prg"});
            ASSERT_EQ(last.status, 0) << last.out << last.err;
        }
        EXPECT_NE(run.out.find("Surfaces successfully stitched."), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Created 1 connected region."), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("passes Body Checking"), std::string::npos) << run.out;
        EXPECT_EQ(run.status, 0) << run.out;
        const XchgSolidMeasure m = XchgMeasureStep(dir.File("kernel.brep"), dir.File("solid.step"), c.newModel ? 39.37 : 1.0);
        ASSERT_TRUE(m.read);
        std::ostringstream said;
        said.precision(12);
        said << "solids " << m.solids << " volume " << m.volume << " kernel " << m.kernel;
        for (const XchgFaceMeasure& f : m.faces)
            said << "\nface kernel " << f.kernel << " ours " << f.ours << " pieces " << f.pieces;
        EXPECT_EQ(m.solids, 1) << said.str();
        EXPECT_NEAR(m.volume, m.kernel, 1e-7 * m.kernel) << said.str();
        for (const XchgFaceMeasure& f : m.faces) EXPECT_NEAR(f.ours, f.kernel, 1e-7 * f.kernel) << said.str();
    }
}

// Two boxes that touch on part of a face, written as one compound and stitched in the fixture's
// model: a solid that fails its body check is no success. Stitch said "Surfaces successfully
// stitched." and then "Solid 13 failed Body Checking".
TEST(OwnIgesCavity, AStitchedSolidThatFailsItsCheckIsNoSuccess)
{
    IGESControl_Controller::Init();
    TempFolder dir;
    TopoDS_Compound both;
    BRep_Builder builder;
    builder.MakeCompound(both);
    builder.Add(both, BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 10, 10).Shape());
    builder.Add(both, BRepPrimAPI_MakeBox(gp_Pnt(10, 0, 0), 5, 5, 5).Shape());
    {
        IGESControl_Writer w("MM", 0);
        ASSERT_TRUE(w.AddShape(both));
        w.ComputeModel();
        ASSERT_TRUE(w.Write(dir.File("part.igs").c_str()));
    }
    ASSERT_EQ(BuildModelFromText("title \"Touching\"\n", dir.File("m.mod")), "");
    std::ofstream(dir.File("all.prg")) << "#DELAY(1)\n{FIG}part.igs<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n"
                                          "{~1274}<@11701>1<@11702>9999<OK><OK>\n#ECHO(stitched)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "all.prg"});
    ASSERT_NE(run.out.find("stitched"), std::string::npos) << run.out << run.err;
    ASSERT_NE(run.out.find("failed Body Checking"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Surfaces successfully stitched."), std::string::npos) << run.out;
    EXPECT_EQ(run.status, 2) << run.out;
}

// The hollow box in the B-rep form, which comes in as one solid with its void, then stitched by
// the menu in the same run of the fixture's model: the solid's faces bound it already, so they
// are left out and named, the stitch is refused, and the export holds the one solid at the
// kernel's volume. Stitch copied its faces into sheets and sewed them into a second solid on the
// first one's faces (twice the volume in the export) with "Surfaces successfully stitched.".
TEST(OwnIgesCavity, StitchLeavesASolidOfTheBrepFormAsItIs)
{
    IGESControl_Controller::Init();
    TempFolder dir;
    const TopoDS_Shape shape = HollowBox();
    ASSERT_TRUE(BRepTools::Write(shape, dir.File("kernel.brep").c_str()));
    {
        IGESControl_Writer w("MM", 1);
        ASSERT_TRUE(w.AddShape(shape));
        w.ComputeModel();
        ASSERT_TRUE(w.Write(dir.File("part.igs").c_str()));
    }
    ASSERT_EQ(BuildModelFromText("title \"Cavity\"\n", dir.File("m.mod")), "");
    std::ofstream(dir.File("all.prg")) << "#DELAY(1)\n{FIG}part.igs<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n"
                                          "{~1274}<@11701>1<@11702>9999<OK><OK>\n#ECHO(stitched)\n"
                                          "{FTG}<@14005><SP><OK><@12503><SP><OK>solid.step<OK>\n#ECHO(written)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "all.prg"});
    ASSERT_NE(run.out.find("written"), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.out.find("is closed already: its 12 faces are left out of the stitch."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Not enough surfaces selected to stitch"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Surfaces successfully stitched."), std::string::npos) << run.out;
    EXPECT_EQ(run.status, 2) << run.out;
    const XchgSolidMeasure m = XchgMeasureStep(dir.File("kernel.brep"), dir.File("solid.step"));
    ASSERT_TRUE(m.read);
    EXPECT_EQ(m.solids, 1);
    EXPECT_NEAR(m.volume, m.kernel, 1e-7 * m.kernel);
}

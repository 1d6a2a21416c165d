// Parts of several faces that gmsh's OpenCASCADE kernel made from .geo text (a box, a tee of two
// boxes, three tees of two cylinders, a capsule), written in the trimmed-surface form of IGES and
// read by the program's own reader, from program files. Every trimmed face comes in as a sheet of
// its own, so Coincident Curves keeps their edges out (they are solid edges); Stitch at its default
// gap sews the sheets into one solid at the kernel's volume with each face at the kernel's area,
// whose faces surface-mesh with their nodes shared along every edge, and Solids from Elements
// fills that shell with the kernel's volume less the faceting.
// The cylinders' tee did not sew into one solid: a full circle bounding a face was taken over
// one radian of its turn and the second vertex put on a ring split the face it bounds, either of
// which sent the face to the imprint road, whose edges lay up to 7e-6 off the file's curves; and
// the model-space trimming curves were replaced by approximations of their projections. Each
// left edges two faces share further apart than the gap of 1e-6.
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <IGESControl_Controller.hxx>
#include <gp_Ax2.hxx>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/frontends/xchg/xchg_kit_areas.h"
#include "tests/frontends/xchg/xchg_kit_iges.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {
const std::string STITCH_JUDGE_SCRIPT = std::string(TARKO_SOURCE_DIR) + "/tests/frontends/xchg/iges_faces.py";


size_t CountText(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}
}  // namespace

TEST(OwnIgesStitch, SheetsSewIntoOneSolidThatMeshesClosed)
{
    IGESControl_Controller::Init();
    const struct {
        const char* name;
        const char* geo;
        double shortfall;  // the largest shortfall of the volume: the faceting of the curved faces at size 1
    } CASES[] = {
        {"box", "Box(1) = {1, 2, 3, 30, 20, 10};\n", 1e-9},
        {"tee",
         "Box(1) = {0, 0, 0, 40, 10, 10};\nBox(2) = {15, 0, 10, 10, 10, 30};\n"
         "BooleanUnion{ Volume{1}; Delete; }{ Volume{2}; Delete; }\n",
         1e-9},
        {"pipes",
         "Cylinder(1) = {-20, 0, 0, 40, 0, 0, 5};\nCylinder(2) = {0, 0, 0, 0, 0, 15, 3};\n"
         "BooleanUnion{ Volume{1}; Delete; }{ Volume{2}; Delete; }\n",
         0.01},
        {"capsule",
         "Cylinder(1) = {0, 0, 0, 0, 0, 10, 5};\nSphere(2) = {0, 0, 0, 5};\nSphere(3) = {0, 0, 10, 5};\n"
         "BooleanUnion{ Volume{1}; Delete; }{ Volume{2}; Volume{3}; Delete; }\n",
         0.015},
        {"cyltee",
         "Cylinder(1) = {-20, 0, 0, 40, 0, 0, 5};\nCylinder(2) = {0, 0, 0, 0, 0, 20, 4};\n"
         "BooleanUnion{ Volume{1}; Delete; }{ Volume{2}; Delete; }\n",
         0.01},
        {"pipetee",
         "Cylinder(1) = {-20, 0, 0, 40, 0, 0, 6};\nCylinder(2) = {0, 0, 0, 0, 0, 20, 3};\n"
         "BooleanUnion{ Volume{1}; Delete; }{ Volume{2}; Delete; }\n",
         0.01},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string name = c.name;
        std::ofstream(dir.File(name + ".geo")) << "SetFactory(\"OpenCASCADE\");\n" << c.geo;
        ASSERT_EQ(RunBuiltProgram("/usr/bin/gmsh", dir.path, {"-0", name + ".geo", "-o", name + ".brep"}).status, 0);
        ASSERT_TRUE(XchgWriteKitIges(dir.File(name + ".brep"), dir.File(name + ".igs"), 0));
        ASSERT_EQ(
            BuildModelFromText("title \"Sheets\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n", dir.File("m.mod")),
            "");
        std::ofstream(dir.File("stitch.prg"))
            << "#DELAY(1)\n{FIG}" << name << ".igs<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n"
            << "#ECHO(imported)\n"
               "{~1708}<@11701>1<@11702>9999<OK><@13001><ON><@13004><ON><OK>\n"
               "#ECHO(curves checked)\n"
               "{~1274}<@11701>1<@11702>9999<OK><OK>\n"
               "#ECHO(stitched)\n"
               "{FTG}<@14005><SP><OK><@12503><SP><OK>solid.step<OK>\n"
               "{~1329}<@10501>1<OK>\n"
               "{SGF}<@11701>1<@11702>999<OK><@14001><SP><OK>#OPT(Y)\n"
               "{~1361}<@11701>1<@11702>99999<OK><@19507>1<@13001><OFF><OK>\n"
               "{FTM}<@14001><SP><@19000>V<OK>\nsolid.nas<OK>\n<OK>\n<OK>\n<OK>\n"
               "#ECHO(deck done)\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "stitch.prg"});
        ASSERT_NE(run.out.find("deck done"), std::string::npos) << run.out << run.err;
        // Every curve of the sheets is a solid edge: the check takes none and changes nothing.
        const std::string checked =
            run.out.substr(run.out.find("imported"), run.out.find("curves checked") - run.out.find("imported"));
        EXPECT_NE(checked.find("Unable to check or merge solid curves. Removing from selection."), std::string::npos)
            << checked;
        EXPECT_NE(checked.find("No curves remaining to check or merge."), std::string::npos) << checked;
        // One closed solid out of all the sheets, at the default gap.
        EXPECT_NE(run.out.find("Surfaces successfully stitched."), std::string::npos) << run.out;
        EXPECT_EQ(CountText(run.out, "Created Solid "), 1u) << run.out;
        EXPECT_EQ(run.out.find("Created Sheet Solid"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("passes Body Checking"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Meshing Failed"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("free edges"), std::string::npos) << run.out;
        // The stitched solid at the kernel's volume, each face at the kernel's area (a face split
        // at its seam summing its pieces).
        const XchgSolidMeasure measured = XchgMeasureStep(dir.File(name + ".brep"), dir.File("solid.step"));
        ASSERT_TRUE(measured.read);
        EXPECT_EQ(measured.solids, 1);
        EXPECT_NEAR(measured.volume, measured.kernel, 1e-7 * measured.kernel);
        for (const XchgFaceMeasure& f : measured.faces)
            EXPECT_NEAR(f.ours, f.kernel, 1e-7 * f.kernel) << "pieces " << f.pieces;
        const TarkoRun judged =
            RunBuiltProgram("/usr/bin/python3", dir.path,
                            {STITCH_JUDGE_SCRIPT, "judge", dir.File(name + ".brep"), dir.File("solid.nas")});
        ASSERT_EQ(judged.status, 0) << judged.err;
        int tets = 0;
        double volume = 0, kernel = 0;
        ASSERT_EQ(std::sscanf(judged.out.c_str(), "tets %d volume %lf kernel %lf", &tets, &volume, &kernel), 3)
            << judged.out;
        EXPECT_GT(tets, 100) << judged.out;
        EXPECT_LE(volume, kernel * (1 + 1e-9)) << judged.out;
        EXPECT_GE(volume, kernel * (1 - c.shortfall)) << judged.out;
    }
}

// Sheets that sew into no closed solid (the box of the first case less one face) are no success:
// Stitch names the sheet it sewed as not closing, makes no solid and ends in an error. It said
// "Surfaces successfully stitched." of a sheet with free edges.
TEST(OwnIgesStitch, SheetsThatDoNotCloseAreNoSuccess)
{
    IGESControl_Controller::Init();
    TempFolder dir;
    std::ofstream(dir.File("open.geo")) << "SetFactory(\"OpenCASCADE\");\nBox(1) = {1, 2, 3, 30, 20, 10};\n"
                                           "Delete { Volume{1}; }\nDelete { Surface{6}; }\n";
    ASSERT_EQ(RunBuiltProgram("/usr/bin/gmsh", dir.path, {"-0", "open.geo", "-o", "open.brep"}).status, 0);
    ASSERT_TRUE(XchgWriteKitIges(dir.File("open.brep"), dir.File("open.igs"), 0));
    ASSERT_EQ(BuildModelFromText("title \"Open\"\n", dir.File("m.mod")), "");
    std::ofstream(dir.File("stitch.prg")) << "#DELAY(1)\n{FIG}open.igs<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n"
                                             "{~1274}<@11701>1<@11702>9999<OK><OK>\n#OPT(OK)\n#ECHO(stitched)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "stitch.prg"});
    ASSERT_NE(run.out.find("stitched"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.out.find("Surfaces successfully stitched."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("which does not close: no solid was made"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Created Solid "), std::string::npos) << run.out;
    EXPECT_EQ(run.status, 2) << run.out;
}

// Closed parts in the trimmed form, one sheet (a sphere off the origin, a torus) or several (a
// bracket with an inner fillet on a surface of revolution under a reflecting matrix), stitched by
// the script function: each becomes one solid at the kernel's volume with each face at its area,
// and the function answers true. Faces that make no solid (the box less its top) answer false
// beside the line that says why. The sphere's and the torus's sheets were refused ("at least two
// surfaces" of one, "Unable to stich" of the halves a torus stays closed in), the fillet came in
// on the other quarter of its cylinder so that the bracket's sheets did not close, and the
// function answered true for the sheet that did not close. A B-spline torus, read and stitched by
// the menu in one run of a new model (whose geometry the engine holds 39.37 times smaller), had
// its seams imprinted on its own sheet as slivers and stitched "successfully" at 55 % of its area
// and no volume.
TEST(OwnIgesStitch, ClosedTrimmedPartsBecomeSolidsAndTheScriptSaysSo)
{
    IGESControl_Controller::Init();
    const std::string shapes = std::string(TARKO_SOURCE_DIR) + "/tests/frontends/xchg/xchg_shapes.py";
    TempFolder made;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", made.path, {shapes, "parts", made.path}).status, 0);
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", made.path, {shapes, "revolved", made.path}).status, 0);
    std::ofstream(made.File("open.geo")) << "SetFactory(\"OpenCASCADE\");\nBox(1) = {1, 2, 3, 30, 20, 10};\n"
                                            "Delete { Volume{1}; }\nDelete { Surface{6}; }\n";
    ASSERT_EQ(RunBuiltProgram("/usr/bin/gmsh", made.path, {"-0", "open.geo", "-o", "open.brep"}).status, 0);
    ASSERT_TRUE(BRepTools::Write(
        BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 8, 2).Shape())
            .Shape(),
        made.File("bsplinetorus.brep").c_str()));
    // Tori turned B-spline off the origin and tilted: their seams' parameter lines, B-splines of
    // seven control points, were imprinted on the sheet in the new model's engine lengths and
    // bounded it wrongly (a face of no area read alone, the solid 54 % under or 5 % over the
    // kernel's stitched, with "No Errors").
    ASSERT_TRUE(BRepTools::Write(BRepBuilderAPI_NurbsConvert(
                                     BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(5, -3, 7), gp_Dir(1, 1, 0)), 6, 2.5).Shape())
                                     .Shape(),
                                 made.File("tiltedtorus.brep").c_str()));
    ASSERT_TRUE(BRepTools::Write(BRepBuilderAPI_NurbsConvert(
                                     BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(5, -3, 7), gp_Dir(0, 1, 1)), 10, 3).Shape())
                                     .Shape(),
                                 made.File("leaningtorus.brep").c_str()));
    const struct {
        const char* name;
        bool closes;
        bool newModel;  // read, stitched by the menu and written in one run of a new model
    } CASES[] = {{"sphere", true, false},
                 {"torus", true, false},
                 {"bracket", true, false},
                 {"open", false, false},
                 {"bsplinetorus", true, true},
                 {"tiltedtorus", true, true},
                 {"leaningtorus", true, true}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string name = c.name;
        ASSERT_TRUE(XchgWriteKitIges(made.File(name + ".brep"), dir.File(name + ".igs"), 0));
        if (c.newModel) {
            std::ofstream(dir.File("all.prg"))
                << "#DELAY(1)\n{FIG}" << name << ".igs<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n"
                << "{~1274}<@11701>1<@11702>9999<OK><OK>\n"
                << "{FTG}<@14005><SP><OK><@12503><SP><OK>solid.step<OK>\n#ECHO(written)\n";
            const TarkoRun run = RunTarko(dir.path, {"-P", "all.prg"});
            ASSERT_NE(run.out.find("written"), std::string::npos) << run.out << run.err;
            EXPECT_NE(run.out.find("Surfaces successfully stitched."), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("passes Body Checking"), std::string::npos) << run.out;
            EXPECT_EQ(run.status, 0) << run.out;
            const XchgSolidMeasure m = XchgMeasureStep(made.File(name + ".brep"), dir.File("solid.step"), 39.37);
            ASSERT_TRUE(m.read);
            EXPECT_EQ(m.solids, 1);
            EXPECT_NEAR(m.volume, m.kernel, 1e-7 * m.kernel);
            for (const XchgFaceMeasure& f : m.faces) EXPECT_NEAR(f.ours, f.kernel, 1e-7 * f.kernel) << "pieces " << f.pieces;
            continue;
        }
        ASSERT_EQ(BuildModelFromText("title \"Closed\"\n", dir.File("m.mod")), "");
        std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIG}" << name << ".igs<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n{FS}\n";
        const TarkoRun read = RunTarko(dir.path, {"m.mod", "-P", "read.prg"});
        ASSERT_EQ(read.status, 0) << read.out << read.err;
        std::ofstream(dir.File("stitch.bas")) << "r = zub_ListSelectAll(5, 5)\nPrint \"R=\" & zub_SolidStitch(5)\n"
                                                 "r = zub_FileSave()\n";
        std::ofstream(dir.File("write.prg")) << "#DELAY(1)\n{FTG}<@14005><SP><OK><@12503><SP><OK>solid.step<OK>\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "stitch.bas"});
        if (!c.closes) {
            EXPECT_NE(run.out.find("R=0"), std::string::npos) << run.out << run.err;
            EXPECT_NE(run.out.find("which does not close: no solid was made"), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("zub_SolidStitch refused the call."), std::string::npos) << run.out;
            EXPECT_EQ(run.status, 2) << run.out;
            continue;
        }
        EXPECT_NE(run.out.find("R=-1"), std::string::npos) << run.out << run.err;
        EXPECT_NE(run.out.find("Surfaces successfully stitched."), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("passes Body Checking"), std::string::npos) << run.out;
        EXPECT_EQ(run.status, 0) << run.out;
        ASSERT_EQ(RunTarko(dir.path, {"m.mod", "-P", "write.prg"}).status, 0);
        const XchgSolidMeasure m = XchgMeasureStep(made.File(name + ".brep"), dir.File("solid.step"));
        ASSERT_TRUE(m.read);
        EXPECT_EQ(m.solids, 1);
        EXPECT_NEAR(m.volume, m.kernel, 1e-7 * m.kernel);
        for (const XchgFaceMeasure& f : m.faces) EXPECT_NEAR(f.ours, f.kernel, 1e-7 * f.kernel) << "pieces " << f.pieces;
    }
}

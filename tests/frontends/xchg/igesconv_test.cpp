// igesconv run as a program: part files written as IGES and IGES read into part files, each
// judged by gmsh against its own reading of the original shape.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <gp_Ax2.hxx>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "core/records/iges_params_record.h"
#include "core/records/translator_params_record.h"
#include "tests/frontends/xchg/xchg_test_util.h"

namespace {

using namespace xchg_test;

// Runs igesconv and stepconv on one folder of shapes shared by the suite. The two programs report
// differently: stepconv returns 1 for success, while igesconv returns 0 for a good export, 1 for a
// failed one, and 0 for an import whether it worked or not.
class Igesconv : public ::testing::Test {
protected:
    static std::string dir;
    static void TearDownTestSuite() { RemoveFolder(dir); }
    // The folder must exist before the IGES files are written into it. A failed write ends this
    // function at once and leaves any later shape unwritten.
    static void SetUpTestSuite()
    {
        dir = MakeShapes();
        // The same shapes as IGES written by the kit itself (gmsh writes no IGES).
        IGESControl_Controller::Init();
        // A box of 1 by 2 by 3 has 6 faces and an area of 2 * (2 + 3 + 6) = 22.
        const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
        // The cylinder runs from z = -1 to z = 2, past both sides of the plate at 0 and 1, so the
        // cut goes right through and no cylinder end coincides with a plate face. The hole adds
        // one face to the plate's six.
        const TopoDS_Shape plate =
            BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(10, 6, 1).Shape(),
                            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(4, 3, -1), gp_Dir(0, 0, 1)), 1.5, 3).Shape())
                .Shape();
        // Both pairs deduce to the same type, the names as const char*, which the braced list
        // needs.
        for (const auto& [name, shape] : {std::pair{"box", box}, std::pair{"plate_hole", plate}}) {
            // Millimetres as the unit; mode 1 writes solids as B-rep entities, where 0 would write
            // separate faces.
            IGESControl_Writer w("MM", 1);
            w.AddShape(shape);
            w.ComputeModel();
            ASSERT_TRUE(w.Write((dir + "/" + name + ".igs").c_str()));
        }
    }
    std::string P(const std::string& name) const { return dir + "/" + name; }

    // Writes the record's raw bytes to path, closes the file with the end of the statement, then
    // starts the program with that path as its only argument.
    static int RunRecord(const char* program, const void* record, size_t size, const std::string& path)
    {
        std::ofstream(path, std::ios::binary)
            .write(static_cast<const char*>(record), static_cast<std::streamsize>(size));
        return RunProgram({program, path});
    }
    int Iges(bool importing, const std::string& in, const std::string& out, int32_t bodyType = 0)
    {
        IgesParams p;
        // Clears padding as well as fields, since the whole struct goes to the file.
        std::memset(&p, 0, sizeof p);
        p.direction = importing ? 1 : 0;
        std::snprintf(p.inputPath, sizeof p.inputPath, "%s", in.c_str());
        std::snprintf(p.outputPath, sizeof p.outputPath, "%s", out.c_str());
        std::snprintf(p.logPath, sizeof p.logPath, "%s", P("iges.log").c_str());
        p.readFreeCurves = p.readUntrimmed = p.readTrimmed = p.readSolids = 1;
        p.bodyType = bodyType;
        return RunRecord(TARKO_IGESCONV, &p, sizeof p, P("params.igp"));
    }
    int Step(bool importing, const std::string& in, const std::string& out)
    {
        StepParams p;
        std::memset(&p, 0, sizeof p);
        p.head.direction = importing ? 1 : 0;
        std::snprintf(p.head.inputPath, XLATE_PATH_SIZE, "%s", in.c_str());
        std::snprintf(p.head.outputPath, XLATE_PATH_SIZE, "%s", out.c_str());
        std::snprintf(p.head.logPath, XLATE_PATH_SIZE, "%s", P("step").c_str());
        p.advanced[0] = p.advanced[2] = 1;
        return RunRecord(TARKO_STEPCONV, &p, sizeof p, P("params.stp"));
    }
};
std::string Igesconv::dir;

TEST_F(Igesconv, ExportAndImportKeepFacesAndAreas)
{
    for (const std::string name : {"box", "plate_hole"}) {
        SCOPED_TRACE(name);
        const Measure original = MeasureFile(P(name + ".step"));
        // part file -> IGES, read by gmsh
        ASSERT_EQ(Step(true, P(name + ".step"), P(name + ".X_T")), 1);
        ASSERT_EQ(Iges(false, P(name + ".X_T"), P(name + "_out.igs")), 0);
        ASSERT_TRUE(Exists(P(name + "_out.igs")));
        EXPECT_NE(Slurp(P(name + "_out.igs")).find("TARKO Version 7.10"), std::string::npos);
        const std::string file = name + "_out.igs";  // the global section names the file itself
        // IGES writes a string as its length, an H and the text: box_out.igs has 11 characters and
        // appears as 11Hbox_out.igs. A name with its folder in front would not match.
        EXPECT_NE(Slurp(P(file)).find(std::to_string(file.size()) + "H" + file), std::string::npos);
        const Measure written = MeasureFile(P(name + "_out.igs"));
        EXPECT_EQ(written.faces, original.faces);
        // The tolerance is relative, one part in a million of the original area.
        EXPECT_NEAR(written.area, original.area, 1e-6 * original.area);
        // IGES written by the kit (gmsh) -> part file -> STEP, read by gmsh
        ASSERT_EQ(Iges(true, P(name + ".igs"), P(name + "_igs.X_T")), 0);
        // The import's status of 0 proves nothing, as a failed import returns it too; only the
        // file shows that it worked.
        ASSERT_TRUE(Exists(P(name + "_igs.X_T")));
        ASSERT_EQ(Step(false, P(name + "_igs.X_T"), P(name + "_igs_back.step")), 1);
        const Measure read = MeasureFile(P(name + "_igs_back.step"));
        EXPECT_EQ(read.faces, original.faces);
        EXPECT_NEAR(read.area, original.area, 1e-6 * original.area);
    }
}

// Covers an unreadable and a missing IGES file, then a broken part file. Neither import may leave
// the part file, so one check after both is enough.
TEST_F(Igesconv, FailuresLeaveNoOutput)
{
    std::ofstream(P("garbage.igs")) << "not an IGES file at all\n";
    std::ofstream(P("garbage.X_T")) << "TARKO_BODY;broken";
    ::unlink(P("none.X_T").c_str());
    EXPECT_EQ(Iges(true, P("garbage.igs"), P("none.X_T")), 0);
    EXPECT_EQ(Iges(true, P("missing.igs"), P("none.X_T")), 0);
    EXPECT_FALSE(Exists(P("none.X_T")));
    // an unreadable part file is the failure of export
    EXPECT_EQ(Iges(false, P("garbage.X_T"), P("none.igs")), 1);
    EXPECT_FALSE(Exists(P("none.igs")));
    EXPECT_NE(Slurp(P("iges.log")).find("Error: "), std::string::npos);
}

}  // namespace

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

#include <filesystem>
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

namespace {
// The file with one parameter text of an entity replaced (its columns kept); false when the text
// is not in the file.
bool Mutated(const std::string& from, const std::string& to, const std::string& was, const std::string& becomes)
{
    std::ifstream in(from);
    std::ostringstream out;
    std::string line;
    bool found = false;
    while (std::getline(in, line)) {
        const size_t at = line.size() >= 73 && line[72] == 'P' ? line.find(was) : std::string::npos;
        if (!found && at != std::string::npos && at < 64) {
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

std::string ModelText(const TempFolder& dir, const std::string& model)
{
    std::string out;
    for (const char* what : {"--entities", "--solids"})
        out += RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", model, what}).out;
    return out;
}
}  // namespace

// A field of any entity the reader takes out of its range, or against the others (degree, control
// points and knots; counts and the lists they count; pointers and the kinds they point at),
// refuses the file by naming the entity: status 2, never "No Errors", and the model as it was. A
// 144 whose outer boundary flag was 9 and a 126 of degree 99 with 61 control points came in with
// "No Errors" and their sheets. A file that is no text is named so once.
TEST(OwnIgesCrossTee, DamagedFieldsRefuseTheFileByName)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {CROSS_SCRIPT, "cross", dir.path}).status, 0);
    IGESControl_Controller::Init();
    ASSERT_TRUE(XchgWriteKitIges(dir.File("crosstee.brep"), dir.File("trimmed.igs"), 0));
    ASSERT_TRUE(XchgWriteKitIges(dir.File("crosstee.brep"), dir.File("brep.igs"), 1));
    ASSERT_EQ(BuildModelFromText("title \"Kept\"\npoint 1 0 0 0\npoint 2 50 0 0\nline 1 1 2\n", dir.File("base.mod")),
              "");
    const std::string before = ModelText(dir, "base.mod");
    ASSERT_NE(before.find("line 1"), std::string::npos) << before;
    auto refused = [&](const std::string& file, const std::string& named, bool asked, std::string* said = nullptr) {
        std::filesystem::copy_file(dir.File("base.mod"), dir.File("m.mod"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIG}" << file << (asked ? CROSS_READ : "<OK>#OPT(OK)\n")
                                           << "#ECHO(read)\n{FS}\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "run.prg"});
        ASSERT_NE(run.out.find("read"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(named), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("No Errors"), std::string::npos) << run.out;
        EXPECT_EQ(ModelText(dir, "m.mod"), before) << run.out;
        if (said != nullptr) *said = run.out;
    };
    // The trimmed form: the main cylinder's trimmed surface (DE 3) on its surface of revolution
    // (DE 5, of the axis DE 9 and the generatrix DE 11), its outer boundary (DE 13) of a B-spline
    // parameter curve (DE 15) and its inner one (DE 19) of a composite (DE 21) whose members
    // include B-splines of 62 control points (DE 29). The B-rep form: the main cylinder's face
    // (DE 7) of two loops, a B-spline edge curve of 62 control points (DE 31).
    const struct {
        const char* what;
        const char* file;
        const char* was;
        const char* becomes;
        const char* named;
    } CASES[] = {
        {"an outer boundary flag of 9", "trimmed.igs", "144,5,1,1,13,19;", "144,5,9,1,13,19;",
         "Unable to Convert Entity 3 (Type 144)"},
        {"more inner boundaries than listed", "trimmed.igs", "144,5,1,1,13,19;", "144,5,1,2,13,19;",
         "Unable to Convert Entity 3 (Type 144)"},
        {"a negative inner boundary count", "trimmed.igs", "144,5,1,1,13,19;", "144,5,1,-1,13,19;",
         "Unable to Convert Entity 3 (Type 144)"},
        {"a trimmed surface on a line", "trimmed.igs", "144,5,1,1,13,19;", "144,9,1,1,13,19;",
         "Unable to Convert Entity 3 (Type 144)"},
        {"an outer boundary that is no curve on a surface", "trimmed.igs", "144,5,1,1,13,19;", "144,5,1,1,15,19;",
         "Unable to Convert Entity 3 (Type 144)"},
        {"a curve on a surface created in way 7", "trimmed.igs", "142,0,5,15,17,3;", "142,7,5,15,17,3;",
         "Unable to Convert Entity 13 (Type 142)"},
        {"a preferred representation of 6", "trimmed.igs", "142,0,5,15,17,3;", "142,0,5,15,17,6;",
         "Unable to Convert Entity 13 (Type 142)"},
        {"a curve on a surface of no curve", "trimmed.igs", "142,0,5,15,17,3;", "142,0,5,0,0,3;",
         "Unable to Convert Entity 13 (Type 142)"},
        {"a curve on a line", "trimmed.igs", "142,0,5,15,17,3;", "142,0,11,15,17,3;",
         "Unable to Convert Entity 13 (Type 142)"},
        {"a B-spline of degree 99 and 61 control points", "trimmed.igs", "126,61,6,1,0,1,0,", "126,60,99,1,0,1,0,",
         "Unable to Convert Entity 29 (Type 126)"},
        {"a B-spline property flag of 2", "trimmed.igs", "126,116,6,1,1,1,0,", "126,116,6,2,1,1,0,",
         "Unable to Convert Entity 15 (Type 126)"},
        {"a B-spline of degree 0", "trimmed.igs", "126,116,6,1,1,1,0,", "126,116,0,1,1,1,0,",
         "Unable to Convert Entity 15 (Type 126)"},
        {"a composite of more members than listed", "trimmed.igs", "102,8,23,", "102,9,23,",
         "Unable to Convert Entity 21 (Type 102)"},
        {"a composite member that is no curve", "trimmed.igs", "102,8,23,", "102,8,13,",
         "Unable to Convert Entity 21 (Type 102)"},
        {"a surface of revolution turned backwards", "trimmed.igs", "120,9,11,-3.552713679E-15,6.283185307;",
         "120,9,11,3.,1.;", "Unable to Convert Entity 5 (Type 120)"},
        {"a generatrix that is no curve", "trimmed.igs", "120,9,11,", "120,9,3,", "Unable to Convert Entity 5 (Type 120)"},
        {"a B-rep edge curve of degree 99 and 61 control points", "brep.igs", "126,61,6,0,0,1,0,0.,0.,0.,0.,0.,0.,0.,0.100740884",
         "126,60,99,0,0,1,0,0.,0.,0.,0.,0.,0.,0.,0.100740884", "Unable to Convert Entity 31 (Type 126)"},
        {"a face of more loops than listed", "brep.igs", "510,9,2,1,17,55;", "510,9,3,1,17,55;",
         "Unable to Convert Entity 7 (Type 510)"},
        // Counts one short of the values their records hold, and a matrix cut after its first
        // value: each read what the count said and took the rest as nothing, or a cut matrix as
        // one of zeros.
        {"a face of fewer loops than listed", "brep.igs", "510,9,2,1,17,55;", "510,9,1,1,17,55;",
         "Unable to Convert Entity 7 (Type 510)"},
        {"a composite of fewer members than listed", "trimmed.igs", "102,8,23,", "102,7,23,",
         "Unable to Convert Entity 21 (Type 102)"},
        {"a B-spline of one control point fewer than listed", "trimmed.igs", "126,116,6,1,1,1,0,", "126,115,6,1,1,1,0,",
         "Unable to Convert Entity 15 (Type 126)"},
        {"a transformation matrix cut after its first value", "trimmed.igs", "124,1.,", "124,1.;", "(Type 124)"},
        // A vertex of the B-rep form moved half a unit off the ends of its edges' curves: the
        // faces were made of the curves and the vertex never looked at.
        {"a vertex off its edges", "brep.igs", "502,7,4.,", "502,7,4.5,", "an edge of it does not run between its vertices"},
        // The main cylinder's radius half a unit off its face's vertices (a sphere's centre moved
        // so came in at status 0).
        {"a cylinder off its face's vertices", "brep.igs", "192,11,13,5.,15;", "192,11,13,5.5,15;",
         "Face 7: a vertex of it lies off its surface"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Mutated(dir.File(c.file), dir.File("broken.igs"), c.was, c.becomes));
        refused("broken.igs", c.named, true);
    }
    // Bytes that are no text: refused before the options are asked, and said once.
    std::ofstream(dir.File("zeros.igs"), std::ios::binary) << std::string(4096, '\0');
    std::string out;
    refused("zeros.igs", "Not a text file", false, &out);
    EXPECT_EQ(out.find("Not a text file"), out.rfind("Not a text file")) << out;
}

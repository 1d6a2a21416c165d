// Solids the kit wrote in the B-rep form of IGES (a manifold solid over shells, faces, loops, edge
// and vertex lists and plane, cylinder, cone, sphere and torus surfaces), read by the program's own
// reader from program files: each comes in as one solid whose faces have the kernel's areas (a
// face the program splits at its seam sums its pieces) and whose volume is the kernel's, as the
// kit measures the STEP file the program writes of it; its faces surface-mesh at size 1 with their
// nodes shared along their edges, and Solids from Elements fills them with tetrahedra whose volume
// is the kernel's less the faceting (a sphere off the origin, a capsule, a hollow sphere, a fat and
// a thin torus, a tee of two boxes, a truncated cone, a block with a hole, a filleted bracket, two
// tees of two cylinders). The reader passed the form over; the cylinder tees came in as faces that
// did not sew ("its faces do not close"). A file whose topology
// is broken names each face and solid it could not make and ends in an error.
#include <IGESControl_Controller.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "tests/frontends/xchg/xchg_kit_areas.h"
#include "tests/frontends/xchg/xchg_kit_iges.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {
const std::string BREP_SOLID_SRC = TARKO_SOURCE_DIR;
const std::string BREP_FACES_SCRIPT = BREP_SOLID_SRC + "/tests/frontends/xchg/iges_brep_faces.py";
const std::string BREP_SHAPES_SCRIPT = BREP_SOLID_SRC + "/tests/frontends/xchg/iges_faces.py";
const std::string BREP_PARTS_SCRIPT = BREP_SOLID_SRC + "/tests/frontends/xchg/xchg_shapes.py";


const char* BREP_READ = "<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n";
}  // namespace

TEST(OwnIgesBrepSolid, SolidsComeInWholeAndMeshIntoTetrahedra)
{
    TempFolder shapes;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", shapes.path, {BREP_SHAPES_SCRIPT, "make", shapes.path}).status, 0);
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", shapes.path, {BREP_FACES_SCRIPT, "make", shapes.path}).status, 0);
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", shapes.path, {BREP_PARTS_SCRIPT, "parts", shapes.path}).status, 0);
    IGESControl_Controller::Init();
    // The tetrahedra's volume against the kernel's: the faceting of the curved faces at size 1 takes
    // from a convex face (a torus's tube of radius 3 as a polygon of some 19 sides, -1.8 %) and
    // adds at a hole or an inner fillet.
    const struct {
        const char* shape;
        int faces;  // the kernel's
        double below, above;
    } CASES[] = {{"sphere", 1, 0.01, 1e-9}, {"capsule", 3, 0.015, 1e-9}, {"hollow", 2, 0.01, 1e-9},
                 {"fat", 1, 0.01, 1e-9},    {"thin", 1, 0.025, 1e-9},    {"tee", 10, 1e-9, 1e-9},
                 {"cone", 3, 0.01, 1e-9},   {"hole", 7, 1e-9, 0.002},    {"bracket", 9, 1e-9, 0.002},
                 {"cyltee", 5, 0.01, 1e-9}, {"pipetee", 5, 0.01, 1e-9}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.shape);
        TempFolder dir;
        const std::string name = c.shape;
        ASSERT_TRUE(XchgWriteKitIges(shapes.File(name + ".brep"), dir.File(name + ".igs"), 1));
        ASSERT_EQ(BuildModelFromText("title \"Faces\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n",
                                     dir.File("m.mod")),
                  "");
        std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIG}" << name << ".igs" << BREP_READ
                                           << "{FTG}<@14005><SP><OK><@12503><SP><OK>solid.step<OK>\n"
                                              "{~1329}<@10501>1<OK>\n"
                                              "{SGF}<@11701>1<@11702>999<OK><@14001><SP><OK>#OPT(Y)\n"
                                              "{~1361}<@11701>1<@11702>99999<OK><@19507>1<@13001><OFF><OK>\n"
                                              "{FTM}<@14001><SP><@19000>V<OK>\nsolid.nas<OK>\n<OK>\n<OK>\n<OK>\n"
                                              "#ECHO(deck done)\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "run.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        ASSERT_NE(run.out.find("deck done"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Database Update Completed. No Errors."), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("1 Manifold Solid B-Rep Objects (Type 186) have been read."), std::string::npos)
            << run.out;
        EXPECT_EQ(run.out.find("Entities Not Read: 1 of Type 1"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Meshing Failed"), std::string::npos) << run.out;

        const XchgSolidMeasure measured = XchgMeasureStep(shapes.File(name + ".brep"), dir.File("solid.step"));
        ASSERT_TRUE(measured.read);
        std::ostringstream said;
        said.precision(12);
        said << "solids " << measured.solids << " volume " << measured.volume << " kernel " << measured.kernel;
        for (const XchgFaceMeasure& f : measured.faces)
            said << "\nface kernel " << f.kernel << " ours " << f.ours << " pieces " << f.pieces;
        const std::string table = said.str();
        EXPECT_EQ(measured.solids, 1) << table;
        EXPECT_NEAR(measured.volume, measured.kernel, 1e-7 * measured.kernel) << table;
        for (const XchgFaceMeasure& f : measured.faces) EXPECT_NEAR(f.ours, f.kernel, 1e-7 * f.kernel) << table;
        EXPECT_EQ(int(measured.faces.size()), c.faces) << table;

        const TarkoRun judged = RunBuiltProgram("/usr/bin/python3", dir.path,
                                                {BREP_SHAPES_SCRIPT, "judge", shapes.File(name + ".brep"),
                                                 dir.File("solid.nas")});
        ASSERT_EQ(judged.status, 0) << judged.err;
        int tets = 0;
        double volume = 0, kernel = 0;
        ASSERT_EQ(std::sscanf(judged.out.c_str(), "tets %d volume %lf kernel %lf", &tets, &volume, &kernel), 3)
            << judged.out;
        EXPECT_GT(tets, 100) << judged.out;
        EXPECT_LE(volume, kernel * (1 + c.above)) << judged.out;
        EXPECT_GE(volume, kernel * (1 - c.below)) << judged.out;
    }
}

namespace {
// The file with one parameter text of an entity replaced (its columns kept); false when the text
// is not in the file.
bool Broken(const std::string& from, const std::string& to, const std::string& was, const std::string& becomes)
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
}  // namespace

TEST(OwnIgesBrepSolid, BrokenTopologyIsNamedAndEndsInAnError)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {BREP_SHAPES_SCRIPT, "make", dir.path}).status, 0);
    IGESControl_Controller::Init();
    ASSERT_TRUE(XchgWriteKitIges(dir.File("capsule.brep"), dir.File("capsule.igs"), 1));
    // The capsule's parameter data: the cylinder's face (DE 7) on its surface (DE 9) with its loop
    // (DE 17) over the edge list (DE 19), the shell (DE 5) of the three faces.
    const struct {
        const char* what;
        const char* was;
        const char* becomes;
        const char* named;  // what the reader says of it
    } CASES[] = {
        {"a loop over an edge list the file lacks", "508,4,0,19,", "508,4,0,97,",
         "Face 7: a loop or edge it names is missing"},
        {"an edge of the list past its end", "508,4,0,19,1,", "508,4,0,19,9,", "Face 7: a loop or edge it names is missing"},
        {"an edge list of a negative count", "504,5,", "504,-5,", "Unable to Convert Entity 19 (Type 504)"},
        {"an edge list of a count past any file", "504,5,", "504,99999999,", "Unable to Convert Entity 19 (Type 504)"},
        {"a loop use neither edge nor vertex", "508,4,0,", "508,4,7,", "Unable to Convert Entity 17 (Type 508)"},
        {"a face on a surface the file lacks", "510,9,", "510,3,", "Underlying Surface 3 not available."},
        {"a cylinder of no radius", "192,11,13,5.,", "192,11,13,0.,", "Unable to Convert Entity 9 (Type 192)"},
        {"a shell of a face the file lacks", "514,3,7,", "514,3,99,", "Failed to Create Solid 3: faces of it"},
    };
    std::ofstream(dir.File("empty.txt")) << "";
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Broken(dir.File("capsule.igs"), dir.File("broken.igs"), c.was, c.becomes));
        ASSERT_EQ(BuildModelFromText("title \"Broken\"\n", dir.File("m.mod")), "");
        std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIG}broken.igs" << BREP_READ << "#ECHO(read)\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "run.prg"});
        ASSERT_NE(run.out.find("read"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(c.named), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Failed to Create Solid 3"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Created Solid 3"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("No Errors"), std::string::npos) << run.out;
    }
}

namespace {
const std::string BREP_SOLID_BIN = TARKO_BINARY_DIR;

// The model's points, curves and solids as dbtool dumps them.
std::string ModelDump(const TempFolder& dir, const std::string& model)
{
    std::string out;
    for (const char* what : {"--entities", "--solids"}) {
        const TarkoRun r = RunBuiltProgram(BREP_SOLID_BIN + "/tools/dbtool", dir.path, {"dump", model, what});
        out += r.out;
    }
    return out;
}

std::vector<std::string> FileLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

// A file cut short in any of its sections, or with a pointer, count, index or flag out of range,
// ends in an error that names what could not be made, never says "No Errors", and leaves the
// model as it was: the points and line it held before, and no sheet, point or curve of the file
// (each damaged file used to leave the sheets and curves read before the damage, and a file cut
// in its parameter section read nothing and ended with "No Errors" and status 0).
TEST(OwnIgesBrepSolid, CutOrDamagedFilesEndInAnErrorAndLeaveTheModelAsItWas)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {BREP_SHAPES_SCRIPT, "make", dir.path}).status, 0);
    IGESControl_Controller::Init();
    ASSERT_TRUE(XchgWriteKitIges(dir.File("capsule.brep"), dir.File("brep.igs"), 1));
    ASSERT_TRUE(XchgWriteKitIges(dir.File("capsule.brep"), dir.File("trimmed.igs"), 0));
    ASSERT_EQ(BuildModelFromText("title \"Kept\"\npoint 1 0 0 0\npoint 2 50 0 0\nline 1 1 2\n", dir.File("base.mod")),
              "");
    const std::string before = ModelDump(dir, "base.mod");
    ASSERT_NE(before.find("line 1"), std::string::npos) << before;
    // A file refused before its options are asked answers only the box of the error.
    auto refused = [&](const std::string& file, const std::string& named, bool asked = true) {
        std::filesystem::copy_file(dir.File("base.mod"), dir.File("m.mod"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{FIG}" << file << (asked ? BREP_READ : "<OK>#OPT(OK)\n")
                                           << "#ECHO(read)\n{FS}\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "run.prg"});
        ASSERT_NE(run.out.find("read"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(named), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("No Errors"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Created Solid"), std::string::npos) << run.out;
        EXPECT_EQ(ModelDump(dir, "m.mod"), before) << run.out;
    };
    // The capsule in the B-rep form: its solid (DE 3) of the shell (DE 5) of three faces, the
    // cylinder's face (DE 7) on its surface (DE 9) with its loop (DE 17) over the edge list (DE 19)
    // and the vertex list (DE 25); a sphere's face (DE 47) on its surface (DE 49) at point DE 51.
    const struct {
        const char* what;
        const char* was;
        const char* becomes;
        const char* named;
    } CASES[] = {
        {"a loop over an edge list the file lacks", "508,4,0,19,", "508,4,0,97,",
         "Face 7: a loop or edge it names is missing"},
        {"an edge of the list past its end", "508,4,0,19,1,", "508,4,0,19,9,", "Face 7: a loop or edge it names is missing"},
        {"an edge list of a negative count", "504,5,", "504,-5,", "Unable to Convert Entity 19 (Type 504)"},
        {"an edge list of a count past any file", "504,5,", "504,99999999,", "Unable to Convert Entity 19 (Type 504)"},
        {"an edge's vertex index past its list", "504,5,21,25,1,", "504,5,21,25,9,", "Face 7: a vertex it names is missing"},
        {"an edge's vertex list the file lacks", "504,5,21,25,", "504,5,21,97,", "Face 7: a vertex it names is missing"},
        {"an edge of no curve", "504,5,21,", "504,5,0,", "Unable to Convert Entity 19 (Type 504)"},
        {"an edge's curve the file lacks", "504,5,21,", "504,5,9999,", "Unable to Convert Entity 19 (Type 504)"},
        {"a loop use neither edge nor vertex", "508,4,0,", "508,4,7,", "Unable to Convert Entity 17 (Type 508)"},
        {"a loop use's orientation flag of 5", "508,4,0,19,1,0,", "508,4,0,19,1,5,", "Unable to Convert Entity 17 (Type 508)"},
        {"a loop of a negative count", "508,4,", "508,-4,", "Unable to Convert Entity 17 (Type 508)"},
        {"a loop's vertex use past its list", "59,1,25,3,", "59,1,25,9,", "Face 47: a vertex it names is missing"},
        {"an outer-loop flag of 7", "510,9,1,1,", "510,9,1,7,", "Unable to Convert Entity 7 (Type 510)"},
        {"a face on a surface the file lacks", "510,9,", "510,3,", "Underlying Surface 3 not available."},
        {"a face of a negative loop count", "510,9,1,", "510,9,-1,", "Unable to Convert Entity 7 (Type 510)"},
        {"a cylinder of no radius", "192,11,13,5.,", "192,11,13,0.,", "Unable to Convert Entity 9 (Type 192)"},
        {"a sphere about a point the file lacks", "196,51,", "196,97,", "Underlying Surface 49 not available."},
        {"a vertex list of a negative count", "502,4,", "502,-4,", "Unable to Convert Entity 25 (Type 502)"},
        {"a shell of a face the file lacks", "514,3,7,", "514,3,99,", "Failed to Create Solid 3: faces of it"},
        {"a shell's orientation flag of 4", "514,3,7,1,", "514,3,7,4,", "Unable to Convert Entity 5 (Type 514)"},
        {"a solid's orientation flag of 6", "186,5,1,", "186,5,6,", "Unable to Convert Entity 3 (Type 186)"},
        // Counts that disagree with the values of their records, and records cut after their
        // counts: each was read as far as the count went (or its missing values as 0) with "No
        // Errors".
        {"a vertex list of more vertices than it holds", "502,4,", "502,5,", "Unable to Convert Entity 25 (Type 502)"},
        {"a vertex list cut after its count", "502,4,", "502,4;", "Unable to Convert Entity 25 (Type 502)"},
        {"a loop of fewer edges than it holds", "508,4,", "508,3,", "Unable to Convert Entity 17 (Type 508)"},
        {"a face of fewer loops than it holds", "510,9,1,", "510,9,0,", "Unable to Convert Entity 7 (Type 510)"},
        {"a shell of fewer faces than it holds", "514,3,", "514,2,", "Unable to Convert Entity 5 (Type 514)"},
        {"a direction cut before its values", "123,", "123;", "(Type 123)"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Broken(dir.File("brep.igs"), dir.File("broken.igs"), c.was, c.becomes));
        refused("broken.igs", c.named);
    }
    // Cut after lines at ten places in each section (each line of a shorter one): the start,
    // global and directory sections of one form, the parameter sections of both.
    for (const char* form : {"brep.igs", "trimmed.igs"}) {
        const std::vector<std::string> lines = FileLines(dir.File(form));
        for (const char section : {'S', 'G', 'D', 'P'}) {
            if (section != 'P' && std::string(form) == "trimmed.igs") continue;
            size_t first = lines.size(), count = 0;
            for (size_t k = 0; k < lines.size(); k++)
                if (lines[k].size() > 72 && lines[k][72] == section) first = std::min(first, k), count++;
            ASSERT_GT(count, 0u) << section;
            std::set<size_t> keeps;
            for (size_t k = 0; k < 10; k++) keeps.insert(first + (count * k) / 10);
            for (const size_t keep : keeps) {
                SCOPED_TRACE(std::string(form) + " cut in " + section + " after line " + std::to_string(keep));
                std::ofstream cut(dir.File("cut.igs"));
                for (size_t k = 0; k < keep; k++) cut << lines[k] << "\n";
                cut.close();
                // The options are asked once the global section is read whole.
                refused("cut.igs", "Error Reading File", (section == 'D' && keep > first) || section == 'P');
            }
        }
    }
}

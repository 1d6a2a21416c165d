// Every File Import and Export road of geometry, each leg a program file in its own process, against
// the one rule of a run's status: a block gmsh wrote in STEP comes in and goes out as STEP, IGES and
// the solid engine's transmit file, each read back, and as VRML, with status 0 and no "Errors have
// Occurred"; a text of another kind given to each reader ends 2 with the line that says so and
// nothing of it in the model. STL: two facets come in and go out whole; a facet cut by the file's
// end or coordinates read as 0 are named losses (status 2); a text without a facet is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/entity_types.h"
#include "tests/support/tarko_child.h"

namespace {

const char* const GR_LETTER = "This is a letter, not a model.\nIt has two lines of prose, 1 2 3.\n";

struct GrRoad {
    const char* name;
    const char* file;
    const char* exportKeys;  // from the block's model, "@F" the file; null where no writer serves it
    const char* importKeys;  // into a new model; null where no reader serves it
    const char* refusalLine;  // the reader's line for a letter
};

const std::vector<GrRoad>& GrRoads()
{
    static const std::vector<GrRoad> roads = {
        {"Step", "gr.step", "{FTG}<@14005><SP><OK><@12503><SP><OK>@F<OK>\n", "{FIG}@F<OK><@10002>1000<OK>#OPT(Y)\n",
         "Error: cannot read the STEP file gr.step"},
        {"Iges", "gr.igs", "{FTG}<@14006><SP><OK>@F<OK><@12503><SP><OK>\n", "{FIG}@F<OK><OK>#OPT(Y)\n",
         "Invalid Data in File (This is a letter, not a model.)."},
        {"Transmit", "gr.x_t", "{FTG}<@14001><SP><OK><@12503><SP><OK>@F<OK>\n", "{FIG}@F<OK><OK>#OPT(Y)\n",
         "Unable to read Parasolid file. Transmit file is corrupted."},
        {"Vrml", "gr.wrl", "{FTG}<@14004><SP><OK><@14002><SP><OK>@F<OK>\n", nullptr, nullptr},
    };
    return roads;
}

std::string GrWith(std::string keys, const std::string& file)
{
    for (size_t at = keys.find("@F"); at != std::string::npos; at = keys.find("@F")) keys.replace(at, 2, file);
    return keys;
}

// A program file's run on a model, ending with a line of its own; keys that went astray fail it.
TarkoRun GrRun(const TempFolder& dir, const std::string& mod, const std::string& keys)
{
    std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n" << keys << "#ECHO(road done)\n";
    TarkoRun run = RunTarko(dir.path, {mod, "-P", "run.prg"});
    EXPECT_NE(run.out.find("road done"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.out.find("Unable to set focus"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    return run;
}

// The records of a type in a model file (dbtool's dump), 0 when it holds none.
int GrRecords(const TempFolder& dir, const std::string& mod, int type)
{
    const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", mod});
    const std::string key = "type " + std::to_string(type) + ": ";
    const size_t at = dump.out.find(key);
    return at == std::string::npos ? 0 : std::atoi(dump.out.c_str() + at + key.size());
}

// An empty model (new.mod) and, read from gmsh's STEP block, the model of the block (block.mod).
class GeometryRoadStatus : public ::testing::TestWithParam<size_t> {
protected:
    TempFolder dir;
    void SetUp() override
    {
        const TarkoRun made = RunBuiltProgram(
            "/usr/bin/python3", dir.path,
            {"-c", "import gmsh\ngmsh.initialize()\ngmsh.option.setNumber('General.Terminal', 0)\n"
                   "gmsh.model.occ.addBox(0, 0, 0, 10, 20, 30)\ngmsh.model.occ.synchronize()\n"
                   "gmsh.write('block.step')\ngmsh.finalize()\n"});
        if (made.status != 0) GTEST_SKIP() << "gmsh wrote no STEP block: " << made.err;
        std::ofstream(dir.File("empty.txt")) << "";
        ASSERT_EQ(RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                                  {"load", "new.mod", "empty.txt"})
                      .status,
                  0);
        std::filesystem::copy_file(dir.File("new.mod"), dir.File("block.mod"));
        const TarkoRun in = GrRun(dir, "block.mod", "{FIG}block.step<OK><@10002>1000<OK>#OPT(Y)\n{FS}\n");
        ASSERT_EQ(in.status, 0) << in.out;
        ASSERT_EQ(GrRecords(dir, "block.mod", DBT_SOLID), 1);
    }
};

TEST_P(GeometryRoadStatus, WholeEndsZeroAndATextOfAnotherKindEndsTwo)
{
    const GrRoad& road = GrRoads()[GetParam()];
    SCOPED_TRACE(road.name);
    {
        const TarkoRun out = GrRun(dir, "block.mod", GrWith(road.exportKeys, road.file));
        EXPECT_EQ(out.status, 0) << out.out;
        EXPECT_EQ(out.out.find("Errors have Occurred"), std::string::npos) << out.out;
        ASSERT_TRUE(std::filesystem::is_regular_file(dir.File(road.file)));
    }
    if (road.importKeys == nullptr) return;
    std::filesystem::copy_file(dir.File("new.mod"), dir.File("back.mod"));
    const TarkoRun in = GrRun(dir, "back.mod", GrWith(road.importKeys, road.file) + "{FS}\n");
    EXPECT_EQ(in.status, 0) << in.out;
    EXPECT_EQ(in.out.find("Errors have Occurred"), std::string::npos) << in.out;
    EXPECT_EQ(GrRecords(dir, "back.mod", DBT_SOLID), 1);

    std::ofstream(dir.File(road.file)) << GR_LETTER;
    std::filesystem::copy_file(dir.File("new.mod"), dir.File("letter.mod"));
    const TarkoRun letter = GrRun(dir, "letter.mod", GrWith(road.importKeys, road.file) + "{FS}\n");
    EXPECT_EQ(letter.status, 2) << letter.out;
    EXPECT_NE(letter.out.find(road.refusalLine), std::string::npos) << letter.out;
    EXPECT_NE(letter.out.find("Errors have Occurred"), std::string::npos) << letter.out;
    EXPECT_EQ(GrRecords(dir, "letter.mod", DBT_SOLID), 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, GeometryRoadStatus, ::testing::Range<size_t>(0, GrRoads().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return GrRoads()[info.param].name; });

// STL files in and out: what each run says and the status it ends with.
TEST(StlRoadStatus, FacetsWholeEndZeroLossesAndRefusalsEndTwoWithTheirLines)
{
    const std::string facet = "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n";
    const std::string second =
        "facet normal 0 0 1\nouter loop\nvertex 1 0 0\nvertex 1 1 0\nvertex 0 1 0\nendloop\nendfacet\n";
    const struct {
        const char* what;
        std::string text;
        int status, elements;
        const char* line;  // null: none but the counts
    } cases[] = {
        {"two facets", "solid part\n" + facet + second + "endsolid part\n", 0, 2, nullptr},
        {"a facet the end cuts", "solid part\n" + facet + "facet normal 0 0 1\nouter loop\nvertex 1 0 0\n", 2, 1,
         "STL file gr.stl ends inside its last facet: that facet not read"},
        {"coordinates read as 0", "solid part\n" + facet + "facet normal 0 0 1\nouter loop\nvertex 1 0\n"
                                  "vertex 1 1 x\nvertex 0 1 0\nendloop\nendfacet\n",
         2, 2, "STL file gr.stl has 2 vertex coordinate(s) missing or no finite number: read as 0"},
        {"a letter", GR_LETTER, 2, 0, "STL file gr.stl not read: it holds no facet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        std::ofstream(dir.File("empty.txt")) << "";
        ASSERT_EQ(
            RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"load", "m.mod", "empty.txt"})
                .status,
            0);
        std::ofstream(dir.File("gr.stl")) << c.text;
        const TarkoRun in = GrRun(dir, "m.mod", "{FIG}gr.stl<OK><OK>\n{FS}\n");
        EXPECT_EQ(in.status, c.status) << in.out;
        EXPECT_EQ(in.out.find("Errors have Occurred") != std::string::npos, c.status == 2) << in.out;
        if (c.line != nullptr) EXPECT_NE(in.out.find(c.line), std::string::npos) << in.out;
        EXPECT_EQ(GrRecords(dir, "m.mod", DBT_ELEMENT), c.elements);
        if (c.status != 0) continue;
        // What came in whole goes out whole: every triangle written, nothing said against it.
        const TarkoRun out = GrRun(dir, "m.mod", "{FTG}<@14003><SP><OK>out.stl<OK><@12503><SP><OK>\n");
        EXPECT_EQ(out.status, 0) << out.out;
        EXPECT_EQ(out.out.find("Errors have Occurred"), std::string::npos) << out.out;
        std::ifstream f(dir.File("out.stl"));
        int facets = 0;
        for (std::string line; std::getline(f, line);) facets += line.find("facet normal") != std::string::npos;
        EXPECT_EQ(facets, 2);
    }
}

}  // namespace

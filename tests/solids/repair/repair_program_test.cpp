// Solid repair and curves from surfaces through their menu rows, headless from program files: a
// 2 x 4 x 1 block explodes into six sheets, which stitch back (gap tolerance from its dialog) into
// one solid that passes the geometry check of the Cleanup dialog, its volume judged from the stored
// facets; two overlapping cylinders intersected with Update Surfaces off leave program lines where
// their sides meet and no wire body; a plate gets a mid-sheet from Single in Solid and an offset
// sheet, which Midsurface Cleanup moves to a layer of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tarko_child.h"

namespace {
const std::string REPAIR_PROGRAM_BIN = TARKO_BINARY_DIR;

// Runs the program on a new empty model m.mod in the folder; the run must end cleanly with every
// dialog answered and the program's closing echo printed.
TarkoRun RepairProgramRunOnEmptyModel(const TempFolder& dir, const std::string& program, const char* echo)
{
    std::ofstream(dir.File("empty.txt")) << "";
    EXPECT_EQ(RunBuiltProgram(REPAIR_PROGRAM_BIN + "/tools/dbtool", dir.path, {"load", "m.mod", "empty.txt"}).status,
              0);
    std::ofstream(dir.File("run.prg")) << program;
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "run.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(echo), std::string::npos) << run.out;
    return run;
}
}  // namespace

TEST(RepairProgram, BlockExplodedStitchedAndCheckedFromTheMenu)
{
    TempFolder dir;
    const TarkoRun run = RepairProgramRunOnEmptyModel(dir,
                                                      "#DELAY(1)\n"
                                                      "{ESP}<@14002><SP><@10501>2<@10502>4<@10503>1<OK>\n"
                                                      "{~1143}<@11701>1<@11702>1<OK>\n"
                                                      "{~1274}<@11701>1<@11702>100<OK><@11001>1e-5<OK>\n"
                                                      "{~1288}<@11701>1<@11702>100<OK><@13003><ON><OK>\n"
                                                      "{FS}\n#ECHO(repair done)\n",
                                                      "repair done");
    EXPECT_NE(run.out.find("Exploded Solid 1 into 6 surfaces."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Surfaces successfully stitched."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("passes Geometry Checking"), std::string::npos) << run.out;

    const TarkoRun dump =
        RunBuiltProgram(REPAIR_PROGRAM_BIN + "/tools/dbtool", dir.path, {"dump", "m.mod", "--solids"});
    std::ofstream(dir.File("m.solids")) << dump.out;
    const std::string line =
        RunBuiltProgram("/usr/bin/python3", dir.path,
                        {std::string(TARKO_SOURCE_DIR) + "/tests/solids/parts/solid_volumes.py", dir.File("m.solids")})
            .out;
    // One solid, of the block's volume.
    ASSERT_EQ(line.find('\n'), line.size() - 1) << line;
    const size_t bar = line.rfind('|');
    ASSERT_NE(bar, std::string::npos) << line;
    EXPECT_NEAR(std::stod(line.substr(bar + 1)), 8.0, 1e-6) << line;
}

TEST(RepairProgram, IntersectWithUpdateSurfacesOffLeavesProgramLinesWhereTwoCylindersMeet)
{
    TempFolder dir;
    // Cylinders of radius 1 and height 1 about (0, 0) and (1, 0); Intersect repeats until Esc.
    RepairProgramRunOnEmptyModel(dir,
                                 "#DELAY(1)\n"
                                 "{ESP}<@14101><SP><@14003><SP><@10171>0<@10172>0<@10501>1<@10503>1<OK>\n"
                                 "{ESP}<@14101><SP><@14003><SP><@10171>1<@10172>0<@10501>1<@10503>1<OK>\n"
                                 "{~1264}<@11701>1<OK><@11701>2<OK><Esc>\n"
                                 "{FS}\n#ECHO(intersected)\n",
                                 "intersected");
    const TarkoRun dump = RunBuiltProgram(REPAIR_PROGRAM_BIN + "/tools/dbtool", dir.path, {"dump", "m.mod"});
    EXPECT_NE(dump.out.find("type 39: 2 records"), std::string::npos) << dump.out;  // the wire bodies went
    const TarkoRun entities =
        RunBuiltProgram(REPAIR_PROGRAM_BIN + "/tools/dbtool", dir.path, {"dump", "m.mod", "--entities"});
    std::map<int, std::vector<double>> points;
    std::vector<std::pair<int, int>> lines;
    std::istringstream in(entities.out);
    std::string word;
    for (std::string row; std::getline(in, row);) {
        std::istringstream r(row);
        r >> word;
        if (word == "point") {
            int id = 0;
            std::vector<double> p(3);
            r >> id >> p[0] >> p[1] >> p[2];
            points[id] = p;
        } else if (word == "line") {
            int id = 0, a = 0, b = 0;
            r >> id >> a >> b;
            lines.emplace_back(a, b);
        }
    }
    // The sides meet along x = 0.5, y = +-sqrt(3)/2, from z = 0 to 1.
    ASSERT_EQ(lines.size(), 2u) << entities.out;
    double ySum = 0;
    for (const auto& [a, b] : lines) {
        const std::vector<double>&p = points[a], &q = points[b];
        ASSERT_EQ(p.size(), 3u);
        ASSERT_EQ(q.size(), 3u);
        for (const std::vector<double>* e : {&p, &q}) {
            EXPECT_NEAR((*e)[0], 0.5, 1e-9);
            EXPECT_NEAR(std::fabs((*e)[1]), std::sqrt(0.75), 1e-9);
        }
        EXPECT_NEAR(std::fabs(q[2] - p[2]), 1.0, 1e-9);
        ySum += p[1];
    }
    EXPECT_NEAR(ySum, 0.0, 1e-9);
}

TEST(RepairProgram, SingleInSolidOffsetAndCleanupOfAPlateFromTheMenu)
{
    TempFolder dir;
    // A 100 x 50 x 2 block (its bottom face is surface 5, its top 6); the mid-sheet between them,
    // the top offset by 1, then Cleanup over every surface. Single and Offset repeat until Esc.
    const TarkoRun run = RepairProgramRunOnEmptyModel(
        dir,
        "#DELAY(1)\n"
        "{ESP}<@14101><SP><@14002><SP><@10171>0<@10172>0<@10501>100<@10502>50<@10503>2<OK>\n"
        "{~1131}<@11701>6<OK><@11701>5<OK><Esc>\n"
        "{~1293}<@11701>6<@11702>6<OK><@11001>1<OK><Esc>\n"
        "{~1138}<@11701>1<@11702>100<OK>\n"
        "{FS}\n#ECHO(mid rows done)\n",
        "mid rows done");
    EXPECT_NE(run.out.find("Removable surfaces being moved to Layer"), std::string::npos) << run.out;

    // Per face of the stored solids: its layer and the heights of its facet vertices.
    const TarkoRun dump =
        RunBuiltProgram(REPAIR_PROGRAM_BIN + "/tools/dbtool", dir.path, {"dump", "m.mod", "--solids"});
    std::map<int, int> layer;
    std::map<int, std::vector<double>> heights;
    int solids = 0;
    std::istringstream in(dump.out);
    for (std::string row; std::getline(in, row);) {
        std::istringstream r(row);
        std::string word;
        r >> word;
        if (word == "solid") {
            ++solids;
        } else if (word == "face") {
            int id = 0, l = 0;
            r >> id >> word >> l;
            layer[id] = l;
        } else if (word == "vertex") {
            int face = 0, index = 0;
            double x = 0, y = 0, z = 0;
            r >> face >> index >> x >> y >> z;
            heights[face].push_back(z);
        }
    }
    EXPECT_EQ(solids, 3) << dump.out;
    ASSERT_EQ(layer.size(), 8u) << dump.out;
    // The picked faces went to the construction layer; the mid-sheet (face 7) lies at z = 1 and
    // stays; the offset sheet (face 8) lies at z = 3 and, not being a mid-sheet, was moved.
    EXPECT_EQ(layer[5], 9999);
    EXPECT_EQ(layer[6], 9999);
    for (double z : heights[7]) EXPECT_NEAR(z, 1.0, 1e-9);
    for (double z : heights[8]) EXPECT_NEAR(z, 3.0, 1e-9);
    EXPECT_FALSE(heights[7].empty());
    EXPECT_FALSE(heights[8].empty());
    EXPECT_EQ(layer[7], layer[1]);
    EXPECT_NE(layer[8], layer[7]);
}

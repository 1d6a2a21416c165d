// Tools, Check, Coincident Nodes headless from a program file on a jittered cloud, with List on and
// off: the same nodes survive both ways, each reported pair is listed once, and the survivors are
// those a k-d tree pair search (scipy) and the sweep rule give: nearer the lowest-ID node first,
// equal distances by ID, the one met first keeps the pair; nodes of one element stay apart.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/node_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

constexpr double TOLERANCE = 1.0;

// A 6 x 6 x 6 grid of spacing 100000 and 900 copies of random grid nodes, each moved up to 0.6 on
// every axis: copies of one node may lie closer than the tolerance to each other or not, so that
// the order of the sweep decides who survives, and at these distances from the anchor a 32-bit
// distance no longer tells the copies apart. The first 40 copies share a triangle with their
// grid node and a far one: those pairs are held apart (and listed as such).
std::string CloudText(std::vector<double>* xyz, std::vector<std::array<int, 3>>* triangles)
{
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> jitter(-0.6, 0.6);
    constexpr int GRID = 6;
    std::uniform_int_distribution<int> pick(0, GRID * GRID * GRID - 1);
    for (int i = 0; i < GRID; ++i)
        for (int j = 0; j < GRID; ++j)
            for (int k = 0; k < GRID; ++k) xyz->insert(xyz->end(), {1e5 * i, 1e5 * j, 1e5 * k});
    std::string t = "material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n";
    for (int c = 0; c < 900; ++c) {
        const int base = pick(rng);
        const size_t at = 3 * static_cast<size_t>(base);
        xyz->insert(xyz->end(), {(*xyz)[at] + jitter(rng), (*xyz)[at + 1] + jitter(rng), (*xyz)[at + 2] + jitter(rng)});
        const int copy = static_cast<int>(xyz->size() / 3);
        if (c < 40) triangles->push_back({base + 1, copy, base == 0 ? 2 : 1});
    }
    char line[160];
    for (size_t n = 0; n < xyz->size() / 3; ++n) {
        std::snprintf(line, sizeof line, "node %zu %.17g %.17g %.17g\n", n + 1, (*xyz)[3 * n], (*xyz)[3 * n + 1],
                      (*xyz)[3 * n + 2]);
        t += line;
    }
    for (size_t e = 0; e < triangles->size(); ++e) {
        const auto& n = (*triangles)[e];
        t += "element " + std::to_string(e + 1) + " PLATE Tria3 1 " + std::to_string(n[0]) + " " +
             std::to_string(n[1]) + " " + std::to_string(n[2]) + "\n";
    }
    return t;
}

// The survivors by the sweep rule over scipy's pairs, one ID a line: pairs whose two nodes share
// a triangle are not merged.
const char* kReference = R"(import sys, numpy as np
from scipy.spatial import cKDTree
xyz = np.loadtxt(sys.argv[1]).reshape(-1, 3)
tol = float(sys.argv[2])
apart = set()
for line in open(sys.argv[4]):
    t = [int(v) - 1 for v in line.split()]
    for a in t:
        for b in t:
            apart.add((a, b))
ids = np.arange(1, len(xyz) + 1)
pairs = cKDTree(xyz).query_pairs(tol * (1 - 1e-12), output_type='ndarray')
near = [[] for _ in ids]
for a, b in pairs:
    near[a].append(b); near[b].append(a)
key = np.sqrt(((xyz - xyz[0]) ** 2).sum(axis=1))
order = sorted(range(len(ids)), key=lambda i: (key[i], ids[i]))
taken = [False] * len(ids)
for a in order:
    if taken[a]: continue
    for b in near[a]:
        if (a, b) not in apart:
            taken[b] = True
open(sys.argv[3], 'w').write('\n'.join(str(ids[i]) for i in range(len(ids)) if not taken[i]) + '\n')
)";

std::vector<int32_t> Survivors(const std::string& model)
{
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    std::vector<int32_t> out;
    if (!ModelDirect_Open(model.c_str(), &s)) return out;
    for (int32_t id : Db_Ids(DBT_NODE)) out.push_back(id);
    ModelDirect_Reset();
    return out;
}

}  // namespace

TEST(CoincidentProgram, ListOnOrOffKeepsTheSameSurvivors)
{
    std::vector<double> xyz;
    std::vector<std::array<int, 3>> triangles;
    const std::string cloud = CloudText(&xyz, &triangles);
    const int count = static_cast<int>(xyz.size() / 3);
    std::vector<int32_t> survivors[2];
    for (int list = 0; list < 2; ++list) {
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(cloud, dir.File("cloud.mod")), "");
        std::ofstream(dir.File("check.prg"), std::ios::binary)
            << "{~1709}<@11701>1<@11702>" << count << "<OK>#OPT(N)<@10501>" << TOLERANCE
            << "<@13001><ON><@13002><OFF><@13003><OFF><@13004>" << (list != 0 ? "<ON>" : "<OFF>") << "<OK>\r\n"
            << "{FS}\r\n#ECHO(program done)\r\n";
        const TarkoRun run = RunTarko(dir.path, {"cloud.mod", "-P", "check.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
        if (list != 0) {
            // Every reported pair once, in one order only.
            const std::regex line("Node +([0-9]+) Coincident with Node +([0-9]+)");
            std::set<std::pair<int, int>> seen;
            int lines = 0;
            for (std::sregex_iterator it(run.out.begin(), run.out.end(), line), end; it != end; ++it) {
                const int a = std::stoi((*it)[1]), b = std::stoi((*it)[2]);
                ++lines;
                EXPECT_TRUE(seen.insert({std::min(a, b), std::max(a, b)}).second) << a << " with " << b;
            }
            EXPECT_GT(lines, 600) << run.out.substr(0, 2000);
        }
        survivors[list] = Survivors(dir.File("cloud.mod"));
    }
    ASSERT_FALSE(survivors[0].empty());
    EXPECT_EQ(survivors[0], survivors[1]);

    TempFolder dir;
    {
        std::ofstream xyzFile(dir.File("xyz.txt"));
        xyzFile.precision(17);
        for (double v : xyz) xyzFile << v << "\n";
        std::ofstream(dir.File("reference.py")) << kReference;
        std::ofstream elems(dir.File("triangles.txt"));
        for (const auto& n : triangles) elems << n[0] << " " << n[1] << " " << n[2] << "\n";
    }
    const TarkoRun ref = RunBuiltProgram("/usr/bin/python3", dir.path,
                                         {dir.File("reference.py"), dir.File("xyz.txt"), std::to_string(TOLERANCE),
                                          dir.File("survivors.txt"), dir.File("triangles.txt")});
    ASSERT_EQ(ref.status, 0) << ref.out << ref.err;
    std::ifstream in(dir.File("survivors.txt"));
    std::vector<int32_t> expected;
    for (int32_t id; in >> id;) expected.push_back(id);
    EXPECT_LT(static_cast<int>(expected.size()), count);
    EXPECT_EQ(survivors[0], expected);
}

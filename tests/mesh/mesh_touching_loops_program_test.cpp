// Touching solids whose shared face is bounded by loops of two curves, tet-meshed headless from a
// program file (Mesh > Geometry > Solids, sized with adjacent matching): the faces are linked, the
// two face meshes are one mesh node for node, and the two solids' tetrahedra meet on it with no
// free face between them once coincident nodes are merged (numpy and scipy judge).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "platform/cfb/cfb.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* const TOUCHING_MODEL = "title \"Touching\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n";

// Both solids sized at 0.4 with the sizing dialog's defaults (adjacent matching is on for several
// solids), their faces meshed and kept, then the tetrahedra.
const char* const TOUCHING_MESH = "{~1340}<@11701>1<@11702>2<OK><@10501>0.4<OK>"
                                  "<@19507>1<@12004><PUSH><@13008><OFF><OK><OK>\n{FS}\n#ECHO(tet done)\n";

// Reads "n id x y z", "f face a b c" and "t a b c d" lines and prints "faces twins free top bottom
// common": the faces meshed at z = 0, 1 when their two meshes are one, the tetrahedron faces at
// z = 0 used once after merging nodes within 1e-6, and the z = 0 nodes of the tetrahedra above,
// below and of both.
const char* const TOUCHING_JUDGE = R"(import sys, collections
import numpy as np
from scipy.spatial import cKDTree
ids, xyz, tris, tets = [], [], collections.defaultdict(list), []
for line in open(sys.argv[1]):
    w = line.split()
    if w[0] == 'n': ids.append(int(w[1])); xyz.append([float(v) for v in w[2:5]])
    elif w[0] == 'f': tris[int(w[1])].append([int(v) for v in w[2:5]])
    elif w[0] == 't': tets.append([int(v) for v in w[1:5]])
xyz = np.array(xyz)
at = {i: k for k, i in enumerate(ids)}
tree = cKDTree(xyz)
same = {i: min(ids[j] for j in tree.query_ball_point(xyz[at[i]], 1e-6)) for i in ids}
flat = lambda nodes: all(abs(xyz[at[i]][2]) < 1e-9 for i in nodes)
faces = [f for f, el in tris.items() if all(flat(t) for t in el)]
mesh = lambda f: sorted(tuple(sorted(same[i] for i in t)) for t in tris[f])
twins = int(len(faces) == 2 and mesh(faces[0]) == mesh(faces[1]))
used = collections.Counter()
sides = {True: set(), False: set()}
for t in tets:
    above = all(xyz[at[i]][2] > -1e-9 for i in t)
    sides[above].update(same[i] for i in t if flat([i]))
    for f in ((0, 1, 2), (0, 1, 3), (1, 2, 3), (0, 2, 3)):
        used[tuple(sorted(same[t[k]] for k in f))] += 1
free = sum(1 for f, n in used.items() if n == 1 and flat(f))
print(len(faces), twins, free, len(sides[True]), len(sides[False]), len(sides[True] & sides[False]))
)";

struct TouchingJudged {
    long faces = -1, twins = -1, freeFaces = -1, top = -1, bottom = -1, common = -1;
};

bool WriteTouchingMesh(const MeshSnapshot& m, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    for (const auto& [id, n] : m.nodes) std::fprintf(f, "n %d %.17g %.17g %.17g\n", id, n.x, n.y, n.z);
    for (const auto& [id, e] : m.elements) {
        if (e.topology == TOPO_TRIA3) std::fprintf(f, "f %d %d %d %d\n", e.attachTo, e.node[0], e.node[1], e.node[2]);
        else if (e.topology == TOPO_TETRA4 || e.topology == TOPO_TETRA10)
            std::fprintf(f, "t %d %d %d %d\n", e.node[0], e.node[1], e.node[2], e.node[4]);
    }
    return std::fclose(f) == 0;
}

TouchingJudged RunTouching(const TempFolder& dir, const std::string& solids, std::string* log)
{
    TouchingJudged j;
    if (BuildModelFromText(TOUCHING_MODEL, dir.File("touching.mod")) != "") return j;
    std::ofstream(dir.File("touching.prg")) << "#DELAY(1)\n" << solids << TOUCHING_MESH;
    const TarkoRun run = RunTarko(dir.path, {"touching.mod", "-P", "touching.prg"});
    *log = run.out + run.err;
    if (run.status != 0 || run.out.find("tet done") == std::string::npos) return j;
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    if (!ModelDirect_Open(dir.File("touching.mod").c_str(), &s)) return j;
    const MeshSnapshot m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    if (!WriteTouchingMesh(m, dir.File("touching.txt"))) return j;
    std::ofstream(dir.File("judge.py")) << TOUCHING_JUDGE;
    const std::string out = MeshTest_Shell("/usr/bin/python3 " + dir.File("judge.py") + " " + dir.File("touching.txt"));
    *log += out;
    if (std::sscanf(out.c_str(), "%ld %ld %ld %ld %ld %ld", &j.faces, &j.twins, &j.freeFaces, &j.top, &j.bottom,
                    &j.common) != 6)
        j.faces = -1;
    return j;
}

const std::string TOUCHING_SCRIPT = std::string(TARKO_SOURCE_DIR) + "/tests/mesh/touching_cylinders.py";

}  // namespace

// Two solids of radius 1 stacked at z = 0, from the Primitives dialog (the upper one drawn
// upwards, the lower one downwards) or from gmsh's STEP files. Every circle of these engines is
// cut in two halves, so a whole circle as one curve cannot be made here. On the turned cylinder
// only the vertex at x = 1 meets a vertex of the upper face: the upper face's two half circles
// form one closed run from it. On the split pair the vertices at 1 and 2 lie inside each other's
// arcs, so the arcs are cut at the other face's vertex before they take its mesh locations.
TEST(TouchingLoopsProgram, SharedFacesOfTwoCurveLoopsMeshAlikeAndTheSolidsConnect)
{
    const struct {
        const char* what;
        const char* solids;
    } CASES[] = {
        {"two half circles", "{ESP}<@14003><SP><@10501>1<@10503>3<OK>\n"
                             "{ESP}<@14003><SP><@14101><SP><@14202><SP><@10501>1<@10503>2<OK>\n"},
        // A block 2 x 1 taken away from y = -1 to 0 leaves half cylinders: an arc and a line.
        {"arc and line", "{ESP}<@14003><SP><@10501>1<@10503>3<OK>\n"
                         "{ESP}<@14002><SP><@14103><SP><@14201><SP><@10171>-1<@10172>-1<@10501>2<@10502>1"
                         "<@10503>3<OK>\n"
                         "{ESP}<@14003><SP><@14101><SP><@14202><SP><@10501>1<@10503>2<OK>\n"
                         "{ESP}<@14002><SP><@14103><SP><@10171>-1<@10172>-1<@10501>2<@10502>1<@10503>2<OK>\n"},
        // Holes of radius 0.4 through both: each face has two loops of two half circles.
        {"two loops", "{ESP}<@14003><SP><@10501>1<@10503>3<OK>\n"
                      "{ESP}<@14003><SP><@14103><SP><@14201><SP><@10501>0.4<@10503>3<OK>\n"
                      "{ESP}<@14003><SP><@14101><SP><@14202><SP><@10501>1<@10503>2<OK>\n"
                      "{ESP}<@14003><SP><@14103><SP><@10501>0.4<@10503>2<OK>\n"},
        {"half circles on a turned cylinder", "{FIG}top.step<OK><@10002>1000<OK>#OPT(Y)\n"
                                              "{FIG}under_turned.step<OK><@10002>1000<OK>#OPT(Y)\n"},
        {"arcs split apart", "{FIG}top_split.step<OK><@10002>1000<OK>#OPT(Y)\n"
                             "{FIG}under_split.step<OK><@10002>1000<OK>#OPT(Y)\n"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        ASSERT_EQ(MeshTest_Shell("/usr/bin/python3 " + TOUCHING_SCRIPT + " make " + dir.path + " >/dev/null 2>&1 && echo made"),
                  "made\n");
        std::string log;
        const TouchingJudged j = RunTouching(dir, c.solids, &log);
        EXPECT_NE(log.find("Linking Surfaces"), std::string::npos) << log;
        ASSERT_EQ(j.faces, 2) << "the two faces at z = 0\n" << log;
        EXPECT_EQ(j.twins, 1) << "the two face meshes are one\n" << log;
        EXPECT_EQ(j.freeFaces, 0) << "no tetrahedron face left free between the solids\n" << log;
        EXPECT_GT(j.common, 0) << log;
        EXPECT_EQ(j.top, j.common) << log;
        EXPECT_EQ(j.bottom, j.common) << log;
    }
}

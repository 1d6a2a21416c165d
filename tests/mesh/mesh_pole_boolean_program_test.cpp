// A sphere less a cylinder whose wall runs through the sphere's pole, made from a program file with
// the Primitives dialog: written as a STEP file, gmsh measures the solid the subtraction left;
// tet-meshed, the tetrahedra fill it. The sphere is split at its poles; the kit's Boolean of those
// faces left the cylinder's faces inside the untouched sphere, and splitting the merged result
// again along meridians through the pole gave a broken solid that gmsh reads as no volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "platform/cfb/cfb.h"
#include "tests/frontends/xchg/xchg_test_util.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/mesh/tet_program.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {
const std::string POLE_BOOLEAN_BIN = TARKO_BINARY_DIR;

// The part of the cylinder (radius 0.3 about x = 0.3, from z = 0 up) inside the unit sphere:
// the disc's integral of the sphere's height, by scipy's dblquad.
const double POLE_REMOVED = 0.262568417879768;

// The part of a cylinder of radius 0.3 whose axis is a from the centre, from z = 0 up, inside the
// unit sphere: the disc's integral of the sphere's height, in polar coordinates about the disc's
// centre (Simpson's rule across the radius, the trapezoidal rule round it, where the height is
// periodic and smooth).
double RemovedByTheCylinder(double a)
{
    constexpr int RADII = 400, ANGLES = 256;
    constexpr double R = 0.3;
    double sum = 0;
    for (int i = 0; i <= RADII; i++) {
        const double r = R * i / RADII, weight = i == 0 || i == RADII ? 1 : i % 2 ? 4 : 2;
        double round = 0;
        for (int k = 0; k < ANGLES; k++) {
            const double t = 2 * M_PI * k / ANGLES;
            round += std::sqrt(1 - (a * a + 2 * a * r * std::cos(t) + r * r));
        }
        sum += weight * r * round * (2 * M_PI / ANGLES);
    }
    return sum * (R / RADII) / 3;
}

// The sphere and the cylinder (its axis through x, y) from the Primitives dialog, the cylinder
// taken from the sphere.
std::string PoleCut(const char* x, const char* y)
{
    return std::string("{ESP}<@14005><SP><@10501>1<OK>\n{ESP}<@14003><SP><@14103><SP><@14201><SP><@10171>") + x +
           "<@10172>" + y + "<@10501>0.3<@10503>2<OK>\n";
}

struct PoleTets {
    long tets = 0, negative = 0, facesNotOnce = 0, freeFaces = 0, faces = 0, folded = 0;
    double volume = 0, minAngle = 180;  // the face triangles' smallest angle in degrees
};

// The tetrahedra (corners 0, 1, 2 and 4 of their node slots) against the kept face triangles
// (and the face triangles' smallest angle): how many are not positive, how many face triangles are not the face of exactly one
// tetrahedron, how many tetrahedron faces are free but not face triangles, and their volume; and
// how many of the sphere's face triangles face the other way from the rest of them (a triangle
// folded over its neighbours, which tetgen's intersection check does not always see).
PoleTets JudgeTets(const MeshSnapshot& m)
{
    PoleTets j;
    using Face = std::array<int32_t, 3>;
    std::map<Face, int> used, shell;
    auto key = [](int32_t a, int32_t b, int32_t c) {
        Face f{a, b, c};
        std::sort(f.begin(), f.end());
        return f;
    };
    auto at = [&](int32_t id) {
        const NodeRecord& n = m.nodes.at(id);
        return std::array<double, 3>{n.x, n.y, n.z};
    };
    long outward = 0, inward = 0;
    for (const auto& [id, e] : m.elements) {
        if (e.topology == TOPO_TRIA3) {
            shell[key(e.node[0], e.node[1], e.node[2])]++;
            const auto a = at(e.node[0]), b = at(e.node[1]), c = at(e.node[2]);
            for (const auto& [p, q, r] : {std::array{a, b, c}, std::array{b, c, a}, std::array{c, a, b}}) {
                double dq = 0, lq = 0, lr = 0;
                for (int k = 0; k < 3; k++) {
                    dq += (q[k] - p[k]) * (r[k] - p[k]);
                    lq += (q[k] - p[k]) * (q[k] - p[k]);
                    lr += (r[k] - p[k]) * (r[k] - p[k]);
                }
                j.minAngle =
                    std::min(j.minAngle, std::acos(std::clamp(dq / std::sqrt(lq * lr), -1.0, 1.0)) * 180 / M_PI);
            }
            bool sphere = true;
            for (const auto& p : {a, b, c}) sphere = sphere && std::fabs(std::hypot(p[0], p[1], p[2]) - 1) < 1e-6;
            if (!sphere) continue;
            double u[3], v[3];
            for (int k = 0; k < 3; k++) u[k] = b[k] - a[k], v[k] = c[k] - a[k];
            const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            const double out = n[0] * (a[0] + b[0] + c[0]) + n[1] * (a[1] + b[1] + c[1]) + n[2] * (a[2] + b[2] + c[2]);
            outward += out > 0;
            inward += out <= 0;
            continue;
        }
        if (e.topology != TOPO_TETRA4 && e.topology != TOPO_TETRA10) continue;
        const int32_t c[4] = {e.node[0], e.node[1], e.node[2], e.node[4]};
        const auto a = at(c[0]), b = at(c[1]), p = at(c[2]), d = at(c[3]);
        double u[3], v[3], w[3];
        for (int k = 0; k < 3; k++) u[k] = b[k] - a[k], v[k] = p[k] - a[k], w[k] = d[k] - a[k];
        const double six = u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
                           u[2] * (v[0] * w[1] - v[1] * w[0]);
        j.tets++;
        j.negative += six <= 0;
        j.volume += six / 6;
        used[key(c[0], c[1], c[2])]++;
        used[key(c[0], c[1], c[3])]++;
        used[key(c[1], c[2], c[3])]++;
        used[key(c[0], c[2], c[3])]++;
    }
    j.folded = std::min(outward, inward);
    j.faces = static_cast<long>(shell.size());
    for (const auto& [f, n] : shell) j.facesNotOnce += n != 1 || used[f] != 1;
    for (const auto& [f, n] : used) j.freeFaces += n == 1 && shell.count(f) == 0;
    return j;
}

// The face triangles as a surface for tetgen, which reports whether any two of them intersect.
std::string CheckFacesWithTetgen(const MeshSnapshot& m, const TempFolder& dir)
{
    std::FILE* f = std::fopen(dir.File("faces.smesh").c_str(), "w");
    if (f == nullptr) return "";
    std::map<int32_t, int> index;
    std::fprintf(f, "%zu 3 0 0\n", m.nodes.size());
    for (const auto& [id, n] : m.nodes) {
        const int k = static_cast<int>(index.size()) + 1;
        index[id] = k;
        std::fprintf(f, "%d %.17g %.17g %.17g\n", k, n.x, n.y, n.z);
    }
    long triangles = 0;
    for (const auto& [id, e] : m.elements) triangles += e.topology == TOPO_TRIA3;
    std::fprintf(f, "%ld 0\n", triangles);
    for (const auto& [id, e] : m.elements)
        if (e.topology == TOPO_TRIA3)
            std::fprintf(f, "3 %d %d %d\n", index[e.node[0]], index[e.node[1]], index[e.node[2]]);
    std::fprintf(f, "0\n0\n");
    std::fclose(f);
    return MeshTest_Shell("cd " + dir.path + " && tetgen -d faces.smesh 2>&1");
}

}  // namespace

TEST(PoleBooleanProgram, CylinderThroughThePoleIsTakenFromTheSphere)
{
    const double exact = (4 * M_PI / 3 - POLE_REMOVED) * 1e9;  // mm^3 in the STEP file
    TempFolder dir;
    std::ofstream(dir.File("empty.txt")) << "title \"Pole\"\n";
    ASSERT_EQ(RunBuiltProgram(POLE_BOOLEAN_BIN + "/tools/dbtool", dir.path, {"load", "m.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("make.prg")) << "#DELAY(1)\n"
                                        << PoleCut("0.3", "0") << "{FTG}<@14005><SP><OK><@12503><SP><OK>cut.step<OK>\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "make.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const xchg_test::Measure m = xchg_test::MeasureFile(dir.File("cut.step"));
    EXPECT_EQ(m.volumes, 1) << run.out;
    EXPECT_NEAR(m.volume, exact, 1e-6 * exact) << run.out;
}

// The solid tet-meshed from the program file (Mesh > Geometry > Solids, the face meshes kept) on
// both engines at two sizes, with the hole across the seam, beside it and along it on either side. The sphere's
// face is whole, from pole to pole, and the hole runs through one pole. The walk through that pole
// took the other parameter the short way round, across the hole, or moved the loop's last point
// by one period too few, so that the two walks of the seam crossed or lay on one line; the plane
// the face was meshed in drew the far pole as a point on a circle: the face was refused as a
// crossing boundary or as one that cannot be decomposed. With the wall along the seam's other
// side, the smoothing in the face's parameters (where the far pole is a line) moved nodes next
// to the pole across their neighbours' edges on the face, while every triangle kept its turn in
// the parameters: the face mesh folded there. Now the face mesh is closed, does not fold or
// cross itself, every tetrahedron is positive, every face triangle is the face of one
// tetrahedron, and the volume is the solid's less its faceting: a facet of edge h lies at most
// h^2 / 6 under the unit sphere, and the solid's area is about three times its volume.
// With the wall a millionth off the pole the kit joins the pole and the wall's ends in one vertex
// of that tolerance: on the first engine the projection of that vertex onto the faces that hold
// the pole failed (the sphere's quarters beyond it have no parameters for it but the pole's), and
// onto the cylinder's face it answered the far side of the cylinder; on the second engine the
// curves that meet there end that tolerance apart and their nodes were not merged: the faces
// were refused, or the face meshes did not close. Next to the far pole of a whole sphere's face
// a cut's first division lay a thousandth of the size from the pole (a face triangle of 0.36
// degrees): no face triangle has an angle under 10 degrees.
TEST(PoleBooleanProgram, SphereLessTheCylinderThroughItsPoleIsTetMeshed)
{
    const struct {
        const char* where;
        double x, y;
    } HOLES[] = {{"across the seam", 0.3, 0},
                 {"beside the seam", -0.3, 0},
                 {"along the seam", 0, 0.3},
                 {"along the seam's other side", 0, -0.3},
                 {"across the seam, the pole just inside the hole", 0.3 - 1e-6, 0},
                 {"beside the seam, the pole just outside the hole", -0.3 - 1e-6, 0}};
    for (const auto& hole : HOLES)
        for (const char* engine : {"", "{~1110}<@14003><ON><OK>\n"})
            for (const char* size : {"0.2", "0.3"}) {
                char x[32], y[32];
                std::snprintf(x, sizeof x, "%.17g", hole.x);
                std::snprintf(y, sizeof y, "%.17g", hole.y);
                SCOPED_TRACE(std::string(hole.where) + (*engine ? ", second engine" : ", first engine") + " at " +
                             size);
                const double exact = 4 * M_PI / 3 - RemovedByTheCylinder(std::hypot(hole.x, hole.y));
                TempFolder dir;
                MeshSnapshot m;
                const std::string failed =
                    TetProgram_Mesh(dir, std::string(engine) + PoleCut(x, y), size, "<@13008><OFF>", &m);
                if (!failed.empty()) {
                    ADD_FAILURE() << failed;
                    continue;
                }
                const PoleTets j = JudgeTets(m);
                if (j.tets == 0) {
                    ADD_FAILURE() << "no tetrahedra";
                    continue;
                }
                EXPECT_EQ(j.negative, 0);
                EXPECT_EQ(j.facesNotOnce, 0) << "of " << j.faces << " face triangles";
                EXPECT_EQ(j.freeFaces, 0);
                EXPECT_EQ(j.folded, 0);
                EXPECT_GT(j.minAngle, 10);
                const double h = std::atof(size);
                EXPECT_LT(j.volume, exact);
                EXPECT_GT(j.volume, exact * (1 - h * h / 2)) << exact - j.volume;
                EXPECT_NE(CheckFacesWithTetgen(m, dir).find("No faces are intersecting."), std::string::npos);
            }
}

// A cone of radius 1 and height 2 less a sphere of radius 0.5 about its apex (the workplane moved
// up to the apex for the sphere), tet-meshed from the program file on both engines. The cone's
// wall is split along two straight lines from the sphere to the base, which kept the size's
// elements while the small circle round the sphere was divided finely by the angle check: the
// triangles between them had angles of 20 degrees at size 0.4 (gmsh about 29). The solid is the
// cone less the sphere's sector of the cone's half angle, 2 pi / 3 r^3 (1 - 2 / sqrt 5).
TEST(PoleBooleanProgram, ConeLessASphereAtItsApexKeepsItsFaceAngles)
{
    const double exact = M_PI * 2 / 3 - 2 * M_PI / 3 * 0.125 * (1 - 2 / std::sqrt(5.0));
    for (const char* engine : {"", "{~1110}<@14003><ON><OK>\n"})
        for (const char* size : {"0.25", "0.4"}) {
            SCOPED_TRACE(std::string(*engine ? "second engine" : "first engine") + " at " + size);
            TempFolder dir;
            MeshSnapshot m;
            const std::string failed = TetProgram_Mesh(
                dir,
                std::string(engine) +
                    "{ESP}<@14004><SP><@10501>1<@10502>0<@10503>2<OK>\n{~2201}<@12004><PUSH><@10501>2<OK><ESC>\n"
                    "{ESP}<@14005><SP><@14103><SP><@10171>0<@10172>0<@10501>0.5<OK>\n",
                size, "<@13008><OFF>", &m);
            if (!failed.empty()) {
                ADD_FAILURE() << failed;
                continue;
            }
            const PoleTets j = JudgeTets(m);
            ASSERT_GT(j.tets, 0);
            EXPECT_EQ(j.negative, 0);
            EXPECT_EQ(j.facesNotOnce, 0) << "of " << j.faces << " face triangles";
            EXPECT_EQ(j.freeFaces, 0);
            EXPECT_GT(j.minAngle, 25);
            const double h = std::atof(size);
            EXPECT_LT(j.volume, exact);
            EXPECT_GT(j.volume, exact * (1 - h * h / 2)) << exact - j.volume;
        }
}

// With the wall a ten-thousandth off the pole, on either side, the kit answers the subtraction
// with the sphere alone (only imprinted with the wall's edges, or its faces broken up), as if the
// cylinder were not there. The second engine reports a failed Boolean instead of making a solid
// without the hole.
TEST(PoleBooleanProgram, WallJustOffThePoleIsARefusedBoolean)
{
    for (const char* x : {"0.3001", "0.2999"}) {
        SCOPED_TRACE(x);
        TempFolder dir;
        std::ofstream(dir.File("empty.txt")) << "title \"Pole\"\n";
        ASSERT_EQ(RunBuiltProgram(POLE_BOOLEAN_BIN + "/tools/dbtool", dir.path, {"load", "m.mod", "empty.txt"}).status,
                  0);
        std::ofstream(dir.File("make.prg")) << "#DELAY(1)\n{~1110}<@14003><ON><OK>\n" << PoleCut(x, "0");
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "make.prg"});
        EXPECT_NE(run.out.find("the operation failed"), std::string::npos) << run.out;
    }
}

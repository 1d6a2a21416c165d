// Two meshing roads a user takes, each timed as whole processes through the program's own commands
// (build/tarko, headless, from a program file) against the program that does the same work, the two
// in turn, five runs each, in one run of this benchmark:
// - Solids from Elements on a closed torus shell of 31,222 face triangles (4-node tetrahedra, the
//   options' other defaults) against the tetgen program on a .smesh of the same triangles with the
//   switches the mesher library sets (plc, surface kept, radius-edge 2, smallest dihedral angle 10
//   degrees, the volume bound of growth ratio 1.5, two optimisation passes of all three schemes on
//   every tetrahedron with a dihedral angle above 140 degrees). Goal: within 1.2 times.
// - A 100 x 100 plate with 10 x 10 round holes of radius 2 (a STEP face gmsh's OpenCASCADE kernel
//   wrote, imported once beforehand) meshed in triangles on the default road at default size 1 and
//   saved, against gmsh -2 -clmax 1 -nt 1 on the same STEP file writing its mesh. Goal: within 2 times.
// - A 200 x 100 x 4 plate with 16 x 10 round holes of radius 2.5 (a STEP solid gmsh's OpenCASCADE
//   kernel wrote, imported once beforehand) meshed in 10-node tetrahedra at size 4 with "Midside
//   Nodes on Surfaces" on, against the same run with it off (the midside nodes on their chords).
//   Goal: within 2 times.
// - The same of a tube 200 long, radii 50 and 44, with 16 x 6 radial holes of radius 5 (a STEP solid
//   written as the plate's), whose holes' loops on the cylindrical faces are B-spline curves in the
//   faces' parameters. Goal: within 2 times.
// - The same at size 2 of a tube of radii 6 and 3.5 swept along a B-spline through (0, 0, 0),
//   (30, 10, 0), (60, -10, 20) and (90, 0, 30), whose walls are B-spline surfaces, and at size 3 of
//   a 40 x 40 block 8 deep whose top is one B-spline face filled through four B-spline curves.
//   Goal: within 2 times each.
// - The same of a lofted tube 100 long (outer sections radius 40, an ellipse 50 by 30 and radius 35;
//   inner ones 5 less), with 2 x 6 radial holes of radius 3 (a STEP solid written as the plate's),
//   whose faces are B-spline surfaces, where the nearest points are searched for, not found in
//   closed form. Goal: within 2 times.
// The setup (the models, the import, the files) is not timed; an untimed run of each of ours saves
// its mesh, whose counts are given beside the peer's. Each road's line gives the medians of the wall
// times and the median of the pair-by-pair ratios (ours over the peer's).
//   user_roads_vs_peers [runs]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/proc/process.h"
#include "bench/tetgen_peer.h"
#include "tests/mesh/tet_shells.h"

namespace {

constexpr int TORUS_U = 233, TORUS_V = 67;  // 2 x 233 x 67 = 31,222 triangles
constexpr double PLATE_SIZE = 1.0;

std::string g_dir, g_tarko, g_dbtool;

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs argv in the benchmark's folder, its output into log; the wall seconds, or -1 when it could
// not start or did not end with status 0.
double Timed(const std::vector<std::string>& args, const std::string& log)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);  // the child reopens stdout: nothing buffered may go with it
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        std::FILE* out = std::freopen(log.c_str(), "w", stdout);
        if (out == nullptr || dup2(fileno(stdout), 2) < 0 || chdir(g_dir.c_str()) != 0) _exit(97);
        execvp(argv[0], argv.data());
        _exit(98);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

bool Copy(const std::string& from, const std::string& to)
{
    std::error_code ec;
    return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
}

std::string Path(const std::string& name) { return g_dir + "/" + name; }

// Records of a type in a saved model, from dbtool's summary line "type N: C records".
long Records(const std::string& model, int type)
{
    if (Timed({g_dbtool, "dump", model}, Path("dump.log")) < 0) return -1;
    std::ifstream in(Path("dump.log"));
    const std::string head = "type " + std::to_string(type) + ": ";
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, head.size(), head) == 0) return std::atol(line.c_str() + head.size());
    return 0;
}

struct Pairing {
    std::vector<double> ours, peer, ratio;
    bool failed = false;
};

// Runs ours (after restoring its model from pristine) and the peer in turn.
Pairing Alternate(int runs, const std::string& pristine, const std::string& model,
                  const std::vector<std::string>& oursArgs, const std::vector<std::string>& peerArgs)
{
    Pairing p;
    for (int r = 0; r < runs + 1 && !p.failed; r++) {
        if (!Copy(pristine, model)) p.failed = true;
        const double a = Timed(oursArgs, Path("ours.log"));
        const double b = Timed(peerArgs, Path("peer.log"));
        if (a < 0 || b < 0) p.failed = true;
        if (r == 0) continue;  // the first pair warms the caches and is not counted
        p.ours.push_back(a), p.peer.push_back(b), p.ratio.push_back(b > 0 ? a / b : 0);
    }
    return p;
}

const char* MODEL_HEAD = "title \"Roads\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\nproperty 2 PLATE 1 1\n";

// Solids from Elements on the torus shell (written by SolidsFromElements) with midside nodes, against
// the tetgen program with the same switches and -o2.
bool ParabolicSolidsFromElements(int runs)
{
    const TriShell s = TorusShell(2.0, 0.6, TORUS_U, TORUS_V);
    const std::string select = "#DELAY(1)\n{~1361}<@11701>1<@11702>" + std::to_string(s.triangles.size()) +
                               "<OK><@19507>1<@13001><ON><OK>\n";
    std::ofstream(Path("solids10.prg")) << select << "#ECHO(tet done)\n";
    std::ofstream(Path("solids10_saved.prg")) << select << "{FS}\n#ECHO(tet done)\n";
    const Pairing p = Alternate(runs, Path("torus.mod"), Path("run.mod"), {g_tarko, "run.mod", "-P", "solids10.prg"},
                                {"tetgen", TetgenPeer_Switches(s) + "o2", "shell.smesh"});
    long peerTets = 0, peerCorners = 0, peerNodes = 0;
    {
        std::ifstream ele(Path("shell.1.ele")), node(Path("shell.1.node"));
        ele >> peerTets >> peerCorners;
        node >> peerNodes;
    }
    long ourTets = -1, ourNodes = -1;
    if (Copy(Path("torus.mod"), Path("run.mod")) &&
        Timed({g_tarko, "run.mod", "-P", "solids10_saved.prg"}, Path("ours.log")) >= 0) {
        ourTets = Records(Path("run.mod"), 8);
        ourNodes = Records(Path("run.mod"), 7);
    }
    std::printf("tet10_from_elements triangles=%zu ours_tets=%ld ours_nodes=%ld tetgen_tets=%ld tetgen_nodes=%ld "
                "tetgen_nodes_per_tet=%ld ours_s=%.3f tetgen_s=%.3f ratio=%.3f%s\n",
                s.triangles.size(), ourTets, ourNodes, peerTets, peerNodes, peerCorners, Median(p.ours),
                Median(p.peer), Median(p.ratio), p.failed ? " (a run failed)" : "");
    return !p.failed && ourTets > 0 && peerCorners == 10;
}

bool SolidsFromElements(int runs)
{
    const TriShell s = TorusShell(2.0, 0.6, TORUS_U, TORUS_V);
    {
        std::ofstream f(Path("torus.txt"));
        f.precision(17);
        f << MODEL_HEAD;
        for (size_t i = 0; i < s.points.size(); i++)
            f << "node " << i + 1 << " " << s.points[i][0] << " " << s.points[i][1] << " " << s.points[i][2] << "\n";
        for (size_t i = 0; i < s.triangles.size(); i++)
            f << "element " << i + 1 << " PLOT_PLANAR Tria3 0 " << s.triangles[i][0] + 1 << " "
              << s.triangles[i][1] + 1 << " " << s.triangles[i][2] + 1 << "\n";
    }
    if (!TetgenPeer_WriteSmesh(s, Path("shell.smesh"))) return false;
    if (Timed({g_dbtool, "load", Path("torus.mod"), Path("torus.txt")}, Path("load.log")) < 0) return false;
    const std::string select = "#DELAY(1)\n{~1361}<@11701>1<@11702>" + std::to_string(s.triangles.size()) +
                               "<OK><@19507>1<@13001><OFF><OK>\n";
    std::ofstream(Path("solids.prg")) << select << "#ECHO(tet done)\n";
    std::ofstream(Path("solids_saved.prg")) << select << "{FS}\n#ECHO(tet done)\n";
    const std::string switches = TetgenPeer_Switches(s);
    const Pairing p = Alternate(runs, Path("torus.mod"), Path("run.mod"), {g_tarko, "run.mod", "-P", "solids.prg"},
                                {"tetgen", switches, "shell.smesh"});
    long peerTets = 0;
    std::ifstream(Path("shell.1.ele")) >> peerTets;
    long ourTets = -1;
    if (Copy(Path("torus.mod"), Path("run.mod")) &&
        Timed({g_tarko, "run.mod", "-P", "solids_saved.prg"}, Path("ours.log")) >= 0)
        ourTets = Records(Path("run.mod"), 8);
    std::printf("solids_from_elements triangles=%zu ours_tets=%ld tetgen_tets=%ld ours_s=%.3f tetgen_s=%.3f "
                "ratio=%.3f%s (goal 1.2)\n",
                s.triangles.size(), ourTets, peerTets, Median(p.ours), Median(p.peer), Median(p.ratio),
                p.failed ? " (a run failed)" : "");
    return !p.failed && ourTets > 0;
}

// Triangles in a gmsh format-4 mesh file: the element blocks of type 2.
long GmshTriangles(const std::string& msh)
{
    std::ifstream in(msh);
    std::string line;
    while (std::getline(in, line) && line != "$Elements") {
    }
    long blocks = 0, total = 0;
    if (!std::getline(in, line)) return -1;
    std::istringstream(line) >> blocks;
    for (long b = 0; b < blocks && std::getline(in, line); b++) {
        long dim = 0, tag = 0, type = 0, count = 0;
        std::istringstream(line) >> dim >> tag >> type >> count;
        if (type == 2) total += count;
        for (long i = 0; i < count && std::getline(in, line); i++) {
        }
    }
    return total;
}

bool ManyHoleFace(int runs)
{
    std::ofstream(Path("plate.geo")) << "SetFactory(\"OpenCASCADE\");\n"
                                        "Rectangle(1) = {0, 0, 0, 100, 100};\n"
                                        "For i In {0:9}\n  For j In {0:9}\n"
                                        "    Disk(2 + 10 * i + j) = {5 + 10 * i, 5 + 10 * j, 0, 2};\n"
                                        "  EndFor\nEndFor\n"
                                        "BooleanDifference{ Surface{1}; Delete; }{ Surface{2:101}; Delete; }\n";
    if (Timed({"gmsh", "plate.geo", "-0", "-format", "step", "-o", "plate.step"}, Path("step.log")) < 0) return false;
    std::ofstream(Path("head.txt")) << MODEL_HEAD;
    if (Timed({g_dbtool, "load", Path("plate.mod"), Path("head.txt")}, Path("load.log")) < 0) return false;
    std::ofstream(Path("import.prg")) << "#DELAY(1)\n{FIG}plate.step<OK><@10002>1000<OK>#OPT(Y)\n{FS}\n";
    if (Timed({g_tarko, "plate.mod", "-P", "import.prg"}, Path("import.log")) < 0) return false;
    char size[32];
    std::snprintf(size, sizeof size, "%g", PLATE_SIZE);
    std::ofstream(Path("face.prg")) << "#DELAY(1)\n{~1329}<@10501>" << size
                                    << "<OK>\n{SGF}<@11701>1<@11702>99<OK><@19507>2<@14001><SP><OK>#OPT(Y)\n{FS}\n";
    const Pairing p = Alternate(runs, Path("plate.mod"), Path("face.mod"), {g_tarko, "face.mod", "-P", "face.prg"},
                                {"gmsh", "plate.step", "-2", "-clmax", size, "-nt", "1", "-o", "plate.msh"});
    const long ours = Records(Path("face.mod"), 8), peer = GmshTriangles(Path("plate.msh"));
    const double perTriangle = ours > 0 && peer > 0 ? Median(p.ratio) * static_cast<double>(peer) / ours : 0;
    std::printf("many_hole_face holes=100 size=%s ours_triangles=%ld gmsh_triangles=%ld ours_s=%.3f gmsh_s=%.3f "
                "ratio=%.3f per_triangle=%.3f%s (goal 2)\n",
                size, ours, peer, Median(p.ours), Median(p.peer), Median(p.ratio), perTriangle,
                p.failed ? " (a run failed)" : "");
    return !p.failed && ours > 0;
}

// Tet10 of a solid of many holes with its midside nodes moved onto the faces, against the same
// mesh with them on their chords; the solid from gmsh's script as a STEP file, imported once.
bool MidsideOnManyHoles(int runs, const std::string& name, const std::string& geo, const char* what, int size = 4)
{
    std::ofstream(Path(name + ".geo")) << geo;
    if (Timed({"gmsh", name + ".geo", "-0", "-format", "step", "-o", name + ".step"}, Path("step.log")) < 0)
        return false;
    std::ofstream(Path("head10.txt")) << "title \"Holes\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID_PARABOLIC 1\n";
    if (Timed({g_dbtool, "load", Path(name + ".mod"), Path("head10.txt")}, Path("load.log")) < 0) return false;
    std::ofstream(Path(name + "_import.prg")) << "#DELAY(1)\n{FIG}" << name << ".step<OK><@10002>1000<OK>#OPT(Y)\n{FS}\n";
    if (Timed({g_tarko, name + ".mod", "-P", name + "_import.prg"}, Path("import.log")) < 0) return false;
    for (const char* on : {"ON", "OFF"})
        std::ofstream(Path(name + "_" + on + ".prg"))
            << "#DELAY(1)\n{~1340}<@10501>" << size << "<OK><@19507>1<@12004><PUSH><@13011><" << on
            << "><OK><OK>\n{FS}\n";
    const Pairing p = Alternate(runs, Path(name + ".mod"), Path(name + "_run.mod"),
                                {g_tarko, name + "_run.mod", "-P", name + "_ON.prg"},
                                {"/bin/sh", "-c", "cp " + name + ".mod " + name + "_chord.mod && '" + g_tarko + "' " +
                                                      name + "_chord.mod -P " + name + "_OFF.prg"});
    const long elements = Records(Path(name + "_run.mod"), 8);
    std::printf("midside_on_surfaces %s size=%d tet10=%ld surfaces_s=%.3f chords_s=%.3f ratio=%.3f%s (goal 2)\n",
                what, size, elements, Median(p.ours), Median(p.peer), Median(p.ratio),
                p.failed ? " (a run failed)" : "");
    return !p.failed && elements > 0;
}

// The plate of 160 holes through its flat faces.
bool MidsideOnPlate(int runs)
{
    return MidsideOnManyHoles(runs, "holes",
                              "SetFactory(\"OpenCASCADE\");\n"
                              "Box(1) = {0, 0, 0, 200, 100, 4};\n"
                              "For i In {0:15}\n  For j In {0:9}\n"
                              "    Cylinder(2 + 10 * i + j) = {10 + 12 * i, 10 + 9 * j, -1, 0, 0, 6, 2.5};\n"
                              "  EndFor\nEndFor\n"
                              "BooleanDifference{ Volume{1}; Delete; }{ Volume{2:161}; Delete; }\n",
                              "holes=160");
}

// A tube of 96 radial holes: each hole's loop on the tube's cylindrical faces is a B-spline curve
// in the face's parameters, which the points' classification on those faces walks.
bool MidsideOnTube(int runs)
{
    return MidsideOnManyHoles(runs, "tube",
                              "SetFactory(\"OpenCASCADE\");\n"
                              "Cylinder(1) = {0, 0, 0, 0, 0, 200, 50};\n"
                              "Cylinder(2) = {0, 0, -1, 0, 0, 202, 44};\n"
                              "BooleanDifference{ Volume{1}; Delete; }{ Volume{2}; Delete; }\n"
                              "For i In {0:15}\n  For j In {0:5}\n"
                              "    Cylinder(10 + 6 * i + j) = {0, 0, 20 + 32 * j, 60 * Cos(2 * Pi * (i + 0.5) / 16), "
                              "60 * Sin(2 * Pi * (i + 0.5) / 16), 0, 5};\n"
                              "  EndFor\nEndFor\n"
                              "BooleanDifference{ Volume{1}; Delete; }{ Volume{10:105}; Delete; }\n",
                              "tube_holes=96");
}

// A lofted tube of 12 radial holes: its faces are B-spline surfaces through the sections (the
// section curves, which the solid does not use, are left out of the file).
bool MidsideOnLoftedTube(int runs)
{
    return MidsideOnManyHoles(runs, "loft",
                              "SetFactory(\"OpenCASCADE\");\n"
                              "Circle(1) = {0, 0, 0, 40};\nCurve Loop(1) = {1};\n"
                              "Ellipse(2) = {0, 0, 50, 50, 30};\nCurve Loop(2) = {2};\n"
                              "Circle(3) = {0, 0, 100, 35};\nCurve Loop(3) = {3};\n"
                              "ThruSections(1) = {1, 2, 3};\n"
                              "Circle(101) = {0, 0, -1, 35};\nCurve Loop(101) = {101};\n"
                              "Ellipse(102) = {0, 0, 50, 45, 25};\nCurve Loop(102) = {102};\n"
                              "Circle(103) = {0, 0, 101, 30};\nCurve Loop(103) = {103};\n"
                              "ThruSections(2) = {101, 102, 103};\n"
                              "BooleanDifference{ Volume{1}; Delete; }{ Volume{2}; Delete; }\n"
                              "For i In {0:5}\n  For j In {0:1}\n"
                              "    Cylinder(10 + 2 * i + j) = {0, 0, 15 + 15 * j, 80 * Cos(2 * Pi * (i + 0.5 * j) / 6), "
                              "80 * Sin(2 * Pi * (i + 0.5 * j) / 6), 0, 3};\n"
                              "  EndFor\nEndFor\n"
                              "BooleanDifference{ Volume{1}; Delete; }{ Volume{10:21}; Delete; }\n"
                              "Recursive Delete { Curve{1:3, 101:103}; }\n",
                              "lofted_tube_holes=12");
}

// A tube swept along a B-spline: its walls are B-spline surfaces whose every loop runs round
// their parameter box.
bool MidsideOnSweptTube(int runs)
{
    return MidsideOnManyHoles(runs, "sweep",
                              "SetFactory(\"OpenCASCADE\");\n"
                              "Point(1) = {0, 0, 0};\nPoint(2) = {30, 10, 0};\nPoint(3) = {60, -10, 20};\n"
                              "Point(4) = {90, 0, 30};\nBSpline(1) = {1, 2, 3, 4};\nWire(1) = {1};\n"
                              "Disk(1) = {0, 0, 0, 6};\nDisk(2) = {0, 0, 0, 3.5};\n"
                              "BooleanDifference(3) = { Surface{1}; Delete; }{ Surface{2}; Delete; };\n"
                              "Rotate {{0, 1, 0}, {0, 0, 0}, Pi / 2} { Surface{3}; }\n"
                              "Rotate {{0, 0, 1}, {0, 0, 0}, Atan2(10, 30)} { Surface{3}; }\n"
                              "Extrude { Surface{3}; } Using Wire {1}\n"
                              "Recursive Delete { Surface{3}; Curve{1}; }\n",
                              "swept_tube", 2);
}

// A block whose top is one B-spline face filled through four B-spline curves, its sides swept
// from them.
bool MidsideOnSplinePatch(int runs)
{
    return MidsideOnManyHoles(runs, "patch",
                              "SetFactory(\"OpenCASCADE\");\n"
                              "For j In {0:4}\n  For i In {0:4}\n"
                              "    Point(1 + i + 5 * j) = {10 * i, 10 * j, 4 * Sin(i * 1.3) * Cos(j * 0.9)};\n"
                              "  EndFor\nEndFor\n"
                              "BSpline(1) = {1:5};\nBSpline(2) = {5, 10, 15, 20, 25};\nBSpline(3) = {25:21:-1};\n"
                              "BSpline(4) = {21, 16, 11, 6, 1};\nCurve Loop(1) = {1, 2, 3, 4};\nSurface(1) = {1};\n"
                              "Extrude {0, 0, -8} { Surface{1}; }\n",
                              "spline_patch", 3);
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char dir[] = "/tmp/user_roads_vs_peers_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    g_dir = dir;
    char self[4096];
    if (!Proc_ProgramPath(self, sizeof self)) return 1;
    const std::filesystem::path bin = std::filesystem::path(self).parent_path();
    g_tarko = (bin / "tarko").string();
    g_dbtool = (bin / "tools" / "dbtool").string();
    setenv("TARKO_HEADLESS", "1", 1);
    setenv("TEMP", dir, 1);
    setenv("XDG_CONFIG_HOME", (g_dir + "/.config").c_str(), 1);
    const bool solids = SolidsFromElements(runs);
    const bool parabolic = solids && ParabolicSolidsFromElements(runs);
    const bool face = ManyHoleFace(runs);
    const bool midside = MidsideOnPlate(runs);
    const bool tube = MidsideOnTube(runs);
    const bool swept = MidsideOnSweptTube(runs);
    const bool patch = MidsideOnSplinePatch(runs);
    const bool loft = MidsideOnLoftedTube(runs);
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
    return solids && parabolic && face && midside && tube && swept && patch && loft ? 0 : 1;
}

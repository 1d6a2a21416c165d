// The built program exports the frame through File Export: the translate dialog (ALGOR static or
// normal modes), No (or Yes) to renumbering, the file dialog, dialog 111 and the load-set
// selection. An independent record reader (algor_judge.py) checks the master control record, the
// node records, the element node lists and the loads; meshio, reading the same model written by
// the NASTRAN writer, agrees on coordinates, node sets and signed volumes; the model's entities
// are the same before and after.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/interfaces/algor/algor_fixture.h"
#include "tests/support/fixture_model.h"
#include "tests/support/local_system_loads.h"
#include "tests/support/tarko_child.h"

namespace {

std::string AlgorReadText(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> AlgorJudge(const std::string& folder, const std::string& file, std::string* err)
{
    const TarkoRun judge = RunBuiltProgram(
        "/usr/bin/python3", folder, {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/algor/algor_judge.py", file});
    *err = judge.status == 0 ? "" : "judge: " + judge.err;
    std::vector<std::string> lines;
    std::istringstream out(judge.out);
    std::string line;
    while (std::getline(out, line)) lines.push_back(line);
    return lines;
}

std::vector<std::string> Kind(const std::vector<std::string>& lines, const std::string& kind)
{
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(kind + " ", 0) == 0) out.push_back(l);
    return out;
}

TEST(AlgorEndToEnd, ProgramFileExportsTheFrameAndTheJudgeReadsIt)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(ALGOR_FRAME, dir.File("frame.mod")), "");
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const TarkoRun before = RunBuiltProgram(dbtool, dir.path, {"dump", "frame.mod", "--entities"});
    ASSERT_EQ(before.status, 0) << before.err;
    std::ofstream(dir.File("export_algor.prg")) << "{FTM}<@14006><SP><OK>\n#OPT(N)\nframe_algor<OK>\n<OK>\n"
                                                   "<@12503><SP><OK>\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "export_algor.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Errors have Occurred"), std::string::npos) << run.out;
    const std::string text = AlgorReadText(dir.File("frame_algor"));
    ASSERT_FALSE(text.empty()) << run.out << run.err;

    std::string err;
    const auto lines = AlgorJudge(dir.path, "frame_algor", &err);
    ASSERT_EQ(err, "") << text;
    ASSERT_FALSE(lines.empty());
    // 25 nodes and two orientation nodes; five groups; two load cases; static.
    EXPECT_EQ(lines[0], "control 27 5 2 0 0 386.4");
    const auto nodes = Kind(lines, "node");
    ASSERT_EQ(nodes.size(), 27u);
    EXPECT_EQ(nodes[0], "node 1 1 1 1 1 1 1 0.0 0.0 0.0 0.0");    // fixed by the active constraint set
    EXPECT_EQ(nodes[18], "node 19 1 1 1 1 1 1 0.0 0.0 0.0 0.0");  // a dummy for the gap
    EXPECT_EQ(nodes[22], "node 23 0 0 0 0 0 0 0.125 1.5 -6.25 0.0");
    EXPECT_EQ(nodes[25], "node 26 1 1 1 1 1 1 2.0 1.0 0.0 0.0");  // node 3 plus the orientation vector
    EXPECT_EQ(nodes[26], "node 27 1 1 1 1 1 1 3.0 0.0 1.0 0.0");
    const std::vector<std::string> groups = {"group 1 2", "group 2 2", "group 6 1", "group 5 2", "group 9 1"};
    EXPECT_EQ(Kind(lines, "group"), groups);
    const std::vector<std::string> elements = {"element 1 1 1 2",
                                               "element 1 2 2 3",
                                               "element 2 1 3 4 26",
                                               "element 2 2 4 5 27",
                                               "element 6 1 7 8 9 10",
                                               "element 5 1 11 12 13 14 15 16 17 18",
                                               "element 5 2 12 20 13 13 16 21 17 17",
                                               "element 9 1 13 20 22 25"};
    EXPECT_EQ(Kind(lines, "element"), elements);
    const std::vector<std::string> loads = {"load 3 1 15.0 0.0 -2.5 0.0 0.0 0.0", "load 25 1 0.0 0.0 0.0 0.0 3.0 0.0",
                                            "load 2 2 0.0 0.0 -1.0 0.0 0.0 0.0"};
    EXPECT_EQ(Kind(lines, "load"), loads);
    EXPECT_EQ(Kind(lines, "multipliers").size(), 2u);

    const TarkoRun after = RunBuiltProgram(dbtool, dir.path, {"dump", "frame.mod", "--entities"});
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, before.out);
}

// Nodal temperatures of a load set the option dialog did not take its temperatures from have no
// place in the file: the export names them with their count and their set.
TEST(AlgorEndToEnd, TemperaturesNotChosenAreNamed)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(std::string(ALGOR_FRAME) + "load 2 temperature 22 40\nload 2 temperature 23 45\n",
                                 dir.File("frame.mod")),
              "");
    std::ofstream(dir.File("export.prg")) << "{FTM}<@14006><SP><OK>\n#OPT(N)\nframe_algor<OK>\n<OK>\n"
                                             "<@12503><SP><OK>\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "export.prg"});
    ASSERT_NE(run.out.find("exported"), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.out.find("Skipping 2 Nodal Temperature(s) of Load Set 2: not written"), std::string::npos) << run.out;
}

// The same frame through the NASTRAN writer, read by meshio: coordinates, element node sets and
// signed volumes agree with what the record reader finds in the ALGOR file.
TEST(AlgorEndToEnd, MeshioOnTheNastranDeckAgreesWithTheAlgorFile)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(ALGOR_FRAME, dir.File("frame.mod")), "");
    std::ofstream(dir.File("export.prg")) << "{FTM}<@14006><SP><OK>\n#OPT(N)\nframe_algor<OK>\n<OK>\n"
                                             "<@12503><SP><OK>\n";
    ASSERT_EQ(RunTarko(dir.path, {"frame.mod", "-P", "export.prg"}).status, 0);
    const TarkoRun nas =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path, {"frame.mod", "frame.dat"});
    ASSERT_EQ(nas.status, 0) << nas.err;
    std::ofstream(dir.File("compare.py"))
        << "import meshio, subprocess, sys\n"
           "import numpy as np\n"
           "m = meshio.read('frame.dat', file_format='nastran')\n"
           "out = subprocess.run([sys.executable, sys.argv[1], 'frame_algor'], capture_output=True, text=True,\n"
           "                     check=True).stdout.split('\\n')\n"
           "xyz = {}\n"
           "for l in out:\n"
           "    w = l.split()\n"
           "    if w and w[0] == 'node': xyz[int(w[1])] = np.array([float(v) for v in w[8:11]])\n"
           "def tet(a, b, c, d): return np.dot(np.cross(b - a, c - a), d - a) / 6.0\n"
           "def volume(nodes):\n"
           "    p = [xyz[n] for n in nodes]\n"
           "    if len(p) == 4: return tet(*p)\n"
           "    if len(p) == 6: p = [p[0], p[1], p[2], p[2], p[3], p[4], p[5], p[5]]\n"
           "    if len(p) != 8: return 0.0\n"
           "    # six tetrahedra around the diagonal 0-6; degenerate ones add nothing\n"
           "    t = [(0, 1, 2, 6), (0, 2, 3, 6), (0, 3, 7, 6), (0, 7, 4, 6), (0, 4, 5, 6), (0, 5, 1, 6)]\n"
           "    return sum(tet(p[a], p[b], p[c], p[d]) for a, b, c, d in t)\n"
           "ids = sorted(xyz)[:23]\n"
           "ids = [i for i in ids if i not in (19, 24)] + [25]\n"
           "assert len(m.points) == len(ids), (len(m.points), ids)\n"
           "bad = [i for i, p in zip(ids, m.points) if np.max(np.abs(p - xyz[i])) > 1e-9]\n"
           "algor = []\n"
           "for l in out:\n"
           "    w = l.split()\n"
           "    if not w or w[0] != 'element': continue\n"
           "    nodes = [int(v) for v in w[3:]]\n"
           "    if w[1] == '2': nodes = nodes[:2]\n"
           "    if w[1] == '5' and nodes[2] == nodes[3]: nodes = nodes[0:3] + nodes[4:7]\n"
           "    algor.append((tuple(sorted(set(nodes))), round(volume(nodes), 9)))\n"
           "mesh = []\n"
           "for b in m.cells:\n"
           "    for c in b.data:\n"
           "        nodes = [ids[k] for k in c]\n"
           "        mesh.append((tuple(sorted(set(nodes))), round(volume(nodes), 9)))\n"
           "print('points', len(m.points), 'bad', bad)\n"
           "print('cells agree' if sorted(algor) == sorted(mesh) else 'cells differ %s %s' % (sorted(algor), "
           "sorted(mesh)))\n"
           "print('volumes', sorted(v for s, v in algor if v != 0))\n";
    const TarkoRun judge =
        RunBuiltProgram("/usr/bin/python3", dir.path,
                        {"compare.py", std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/algor/algor_judge.py"});
    ASSERT_EQ(judge.status, 0) << judge.err;
    EXPECT_EQ(judge.out, "points 23 bad []\ncells agree\nvolumes [0.166666667, 0.5, 1.0]\n");
}

// Normal modes in the translate dialog with four frequencies and no Sturm check in dialog 111;
// Yes to renumbering: nodes 1 to 23, no dummies, and No to saving the changed model (15069).
TEST(AlgorEndToEnd, ModesWithRenumberingEndWithTheEigenvalueControl)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(ALGOR_FRAME, dir.File("frame.mod")), "");
    std::ofstream(dir.File("modes.prg")) << "{FTM}<@14006><SP><@19001>2<OK>\n#OPT(Y)\nmodes_algor<OK>\n"
                                            "<@11403>4<@13005><SP><OK>\n#OPT(N)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "modes.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Renumbering Node(s)..."), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("to fill gaps"), std::string::npos) << run.out;
    std::string err;
    const auto lines = AlgorJudge(dir.path, "modes_algor", &err);
    ASSERT_EQ(err, "") << AlgorReadText(dir.File("modes_algor"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "control 25 5 0 4 1 386.4");
    EXPECT_EQ(Kind(lines, "load").size(), 0u);
    const std::vector<std::string> tail = {"multipliers 0.0 0.0 0.0 0.0", "modal 1 16 1e-05 0.0 0 0.0"};
    EXPECT_EQ(Kind(lines, "multipliers")[0], tail[0]);
    EXPECT_EQ(Kind(lines, "modal"), std::vector<std::string>{tail[1]});
}

// The file written by File Export read back into an empty model through File Import: the frame's
// eight elements, its two load cases as load sets, the orientation nodes turned into vectors on Yes.
TEST(AlgorEndToEnd, ExportedFileImportedIntoAnEmptyModel)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(ALGOR_FRAME, dir.File("frame.mod")), "");
    ASSERT_EQ(BuildModelFromText("", dir.File("empty.mod")), "");
    std::ofstream(dir.File("export.prg")) << "{FTM}<@14006><SP><OK>\n#OPT(N)\nframe_algor<OK>\n<OK>\n"
                                             "<@12503><SP><OK>\n";
    ASSERT_EQ(RunTarko(dir.path, {"frame.mod", "-P", "export.prg"}).status, 0);
    std::ofstream(dir.File("read_algor.prg"))
        << "#DELAY(1)\n{FIM}<@14006><SP><OK>frame_algor<OK>#OPT(Y)\n{FS}\n#ECHO(imported)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "read_algor.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("imported"), std::string::npos) << run.out;
    // Each group numbers its elements from 1: the groups after the first say where theirs went.
    EXPECT_EQ(run.out.find("Group 1: Element"), std::string::npos) << run.out;
    for (const char* moved : {"Group 2: Element 1 to 2 of the file numbered 3 to 4.",
                              "Group 3: Element 1 to 1 of the file numbered 5 to 5.",
                              "Group 5: Element 1 to 1 of the file numbered 8 to 8."})
        EXPECT_NE(run.out.find(moved), std::string::npos) << moved << "\n" << run.out;
    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "empty.mod", "--entities"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    std::istringstream in(dump.out);
    std::string line;
    int elements = 0, nodes = 0;
    std::vector<std::string> sets;
    while (std::getline(in, line)) {
        if (line.rfind("element ", 0) == 0) ++elements;
        if (line.rfind("node ", 0) == 0) ++nodes;
        if (line.rfind("loadset ", 0) == 0) sets.push_back(line);
    }
    EXPECT_EQ(elements, 8) << dump.out;
    EXPECT_EQ(nodes, 25) << dump.out;  // the frame's 23 and the two dummies that filled its gaps
    const std::vector<std::string> wantSets = {"loadset 1 title=\"ALGOR Load Case 1\"",
                                               "loadset 2 title=\"ALGOR Load Case 2\""};
    EXPECT_EQ(sets, wantSets) << dump.out;
    EXPECT_NE(dump.out.find("element 6 SOLID Brick8 "), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("element 7 SOLID Wedge6 "), std::string::npos) << dump.out;
}

// The enforced displacements of an ALGOR file: the boundary element group (type 7), each record a
// node, its direction node and the displacement along the unit vector from the one to the other,
// read by this test from the free-format node and boundary records.
std::map<int, std::array<double, 3>> AlgorBoundaryDisplacements(const std::string& file)
{
    std::vector<std::vector<std::string>> records;
    std::istringstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        std::istringstream f(line);
        std::string field;
        while (std::getline(f, field, ',')) fields.push_back(field);
        records.push_back(fields);
    }
    std::map<int, std::array<double, 3>> at, out;
    const int nodes = records.size() > 1 ? std::atoi(records[1][0].substr(0, 5).c_str()) : 0;
    for (int k = 0; k < nodes && 2 + k < static_cast<int>(records.size()); ++k) {
        const auto& r = records[2 + k];
        if (r.size() >= 10)
            at[std::atoi(r[0].c_str())] = {std::atof(r[7].c_str()), std::atof(r[8].c_str()), std::atof(r[9].c_str())};
    }
    for (size_t k = 2 + nodes; k + 2 < records.size(); ++k) {
        const std::string& head = records[k][0];
        if (head.size() != 10 || std::atoi(head.substr(0, 5).c_str()) != 7) continue;
        const int count = std::atoi(head.substr(5).c_str());
        for (int e = 0; e < count && k + 2 + e < records.size(); ++e) {
            const auto& r = records[k + 2 + e];
            if (r.size() < 11 || std::atoi(r[5].c_str()) != 1) continue;  // translations only
            const auto& n = at[std::atoi(r[0].c_str())];
            const auto& d = at[std::atoi(r[1].c_str())];
            const double u[3] = {d[0] - n[0], d[1] - n[1], d[2] - n[2]};
            const double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
            for (int i = 0; i < 3; ++i) out[std::atoi(r[0].c_str())][i] += std::atof(r[8].c_str()) * u[i] / l;
        }
    }
    return out;
}

// Enforced displacements a script gives in a rotated rectangular, a cylindrical and a spherical
// system: with "Enf. Disp." chosen in the option dialog each goes out as a boundary element whose
// vector is the closed form's (to its seven decimals); left unchosen, they are named with their
// count and no boundary group is written (the dialog starts with them chosen from the active set).
TEST(AlgorEndToEnd, EnforcedDisplacementsInLocalSystemsAreBoundaryElementsOrNamed)
{
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "chosen" : "not chosen");
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(LocalLoadStarModel(200000, 7.85e-9, 100, 833.3, 833.3, 1406, true),
                                     dir.File("star.mod")),
                  "");
        std::ofstream(dir.File("loads.bas")) << LocalLoadScript(true);
        std::ofstream(dir.File("export.prg")) << "#RUN(loads.bas)\n{FTM}<@14006><SP><OK>\n#OPT(N)\nstar_algor<OK>\n"
                                              << (chosen ? "<@13006><ON><@19510>1<OK>\n" : "<@13006><OFF><OK>\n")
                                              << "<@12503><SP><OK>\n#ECHO(exported)\n";
        const TarkoRun run = RunTarko(dir.path, {"star.mod", "-P", "export.prg"});
        ASSERT_NE(run.out.find("exported"), std::string::npos) << run.out << run.err;
        const std::string file = AlgorReadText(dir.File("star_algor"));
        const bool named =
            run.out.find("Skipping 3 Enforced Displacement(s) and Rotation(s) of Load Set 1: not written") !=
            std::string::npos;
        EXPECT_EQ(named, !chosen) << run.out;
        const auto moved = AlgorBoundaryDisplacements(file);
        if (chosen) ExpectLocalLoadVectors(moved, 5e-6, 0, file);
        else EXPECT_TRUE(moved.empty()) << file;
    }
}

}  // namespace

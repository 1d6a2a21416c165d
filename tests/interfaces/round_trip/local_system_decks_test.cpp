// Enforced displacements and nodal forces a script gives in a rotated rectangular, a cylindrical and
// a spherical system, exported through File Export by a program file to every deck that carries
// them (NASTRAN, ABAQUS, Vandor, LS-DYNA, MARC, SAP4): each deck's cards, read by this test's own
// parsers, give each node the global vector the components make with the system's axes there, to
// 1e-6 of its length.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/support/fixture_model.h"
#include "tests/support/local_system_loads.h"
#include "tests/support/tarko_child.h"
#include "tests/support/text_file.h"
#include "tests/support/shared_data.h"

namespace {

using Vectors = std::map<int, std::array<double, 3>>;

// The forces: at three more tips, in the same three systems (values a script's singles hold whole).
const LocalLoadCase FORCE_CASES[3] = {{5, 3, {80, -60, 20}, {12.5, -20, 7.25}},
                                      {6, 4, {-50, -45, 35}, {-15, 30, 8}},
                                      {7, 5, {-30, 70, -80}, {25, -10, 6}}};

// The star of LocalLoadStarModel with the three force tips, the enforced tips held (NASTRAN
// enforces values only on constrained freedoms).
std::string Model()
{
    std::ostringstream t;
    t << "title Star\nmaterial 1 E=200000 nu=0.3 rho=7.85e-9\nproperty 1 BEAM 1 100 833.3 833.3 0 1406\n"
         "csys 3 rect 0 0 0 0 0 30\ncsys 4 cyl 0 0 0 0 0 0\ncsys 5 sph 0 0 0 0 0 0\nnode 1 0 0 0\n";
    std::vector<LocalLoadCase> all(std::begin(LOCAL_LOAD_CASES), std::end(LOCAL_LOAD_CASES));
    all.insert(all.end(), std::begin(FORCE_CASES), std::end(FORCE_CASES));
    for (const LocalLoadCase& c : all)
        t << "node " << c.node << " " << c.position[0] << " " << c.position[1] << " " << c.position[2] << "\n";
    for (const LocalLoadCase& c : all)
        t << "element " << c.node - 1 << " BEAM Line2 1 1 " << c.node << " orient=0,0,1\n";
    t << "constraintset 1 title=Root\nconstraint 1 1 111111\n";
    for (const LocalLoadCase& c : LOCAL_LOAD_CASES) t << "constraint 1 " << c.node << " 111000\n";
    return t.str();
}

// LocalLoadScript's enforced displacements, then the forces through the same call.
std::string Script()
{
    std::string s = LocalLoadScript();
    std::ostringstream f;
    for (const LocalLoadCase& c : FORCE_CASES)
        f << "    r = zub_ListClear(1): r = zub_ListAdd(1, " << c.node << ")\n    lv.x = " << c.local[0]
          << ": lv.y = " << c.local[1] << ": lv.z = " << c.local[2] << "\n    If zub_LoadNodal(1, 1, " << c.csys
          << ", lv, 0, ld) = 0 Then Print \"load refused\"\n";
    s.insert(s.rfind("End Sub"), f.str());
    return s;
}

// Components given in system csys at a force case's node, made global.
std::array<double, 3> Global(int node, int csys, const double v[3])
{
    if (csys == 0) return {v[0], v[1], v[2]};
    for (const LocalLoadCase& c : FORCE_CASES)
        if (c.node == node) {
            LocalLoadCase at = c;
            at.csys = csys;
            for (int i = 0; i < 3; ++i) at.local[i] = v[i];
            double g[3];
            LocalLoadGlobalVector(at, g);
            return {g[0], g[1], g[2]};
        }
    ADD_FAILURE() << "a load in system " << csys << " at node " << node;
    return {0, 0, 0};
}

double Number(std::string text)
{
    std::string t;
    for (char ch : text)
        if (ch != ' ') t += ch;
    // A fixed-field exponent without its letter: "-5.538-3".
    for (size_t i = 1; i < t.size(); ++i)
        if ((t[i] == '-' || t[i] == '+') && t[i - 1] != 'E' && t[i - 1] != 'e') {
            t.insert(i, "E");
            break;
        }
    return std::strtod(t.c_str(), nullptr);
}

std::vector<std::string> Split(const std::string& line, char by)
{
    std::vector<std::string> w;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, by);) w.push_back(f);
    return w;
}

// NASTRAN: SPCD (small or large fields) in the node's output system, global here; FORCE in its CID.
void ParseNastran(const std::string& deck, Vectors* enforced, Vectors* forces)
{
    std::vector<std::string> lines = Split(deck, '\n');
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string& l = lines[k];
        const bool large = l.size() > 8 && l.find('*') < 8 && l[0] != '*';
        auto field = [&](int i) {  // field i from 1 of the card, over its continuation
            const int width = large ? 16 : 8, per = large ? 4 : 8;
            const std::string& line = lines[k + (i - 1) / per];
            const size_t at = 8 + static_cast<size_t>((i - 1) % per) * width;
            return at < line.size() ? line.substr(at, width) : std::string();
        };
        if (l.rfind("SPCD", 0) == 0) {
            const int node = std::atoi(field(2).c_str()), c = std::atoi(field(3).c_str());
            ASSERT_TRUE(c >= 1 && c <= 3) << l;
            (*enforced)[node][c - 1] = Number(field(4));
        } else if (l.rfind("FORCE", 0) == 0) {
            const int node = std::atoi(field(2).c_str()), cid = std::atoi(field(3).c_str());
            const double f = Number(field(4));
            const double v[3] = {f * Number(field(5)), f * Number(field(6)), f * Number(field(7))};
            const std::array<double, 3> g = Global(node, cid, v);
            for (int i = 0; i < 3; ++i) (*forces)[node][i] += g[i];
        }
    }
}

// ABAQUS: "*BOUNDARY, TYPE=DISPLACEMENT" lines "node, dof, , value" and *CLOAD "node, dof, value",
// global components.
void ParseAbaqus(const std::string& deck, Vectors* enforced, Vectors* forces)
{
    Vectors* into = nullptr;
    bool withBlank = false;
    for (const std::string& l : Split(deck, '\n')) {
        if (l.rfind("*", 0) == 0) {
            into = l.rfind("*BOUNDARY, TYPE=DISPLACEMENT", 0) == 0 ? enforced : l.rfind("*CLOAD", 0) == 0 ? forces
                                                                                                           : nullptr;
            withBlank = into == enforced;
            continue;
        }
        const std::vector<std::string> w = Split(l, ',');
        if (!into || w.size() < (withBlank ? 4u : 3u)) continue;
        const int dof = std::atoi(w[1].c_str());
        if (dof >= 1 && dof <= 3) (*into)[std::atoi(w[0].c_str())][dof - 1] += Number(w[withBlank ? 3 : 2]);
    }
}

// Vandor: DND and FND lines, at nodes of the global system.
void ParseVandor(const std::string& deck, Vectors* enforced, Vectors* forces)
{
    for (const std::string& l : Split(deck, '\n')) {
        const std::vector<std::string> w = Split(l, ',');
        if (w.size() < 4 || (w[0] != "DND" && w[0] != "FND")) continue;
        std::string axis;
        for (char ch : w[2])
            if (ch != ' ') axis += ch;
        const char* names = w[0] == "DND" ? "UX UY UZ" : "FX FY FZ";
        const size_t at = std::string(names).find(axis);
        if (axis.size() == 2 && at != std::string::npos)
            (*(w[0] == "DND" ? enforced : forces))[std::atoi(w[1].c_str())][at / 3] = Number(w[3]);
    }
}

// LS-DYNA: *BOUNDARY_PRESCRIBED_MOTION_NODE "node, dof, vad, curve, value" in global directions and
// *LOAD_NODE_POINT "node, dof, curve, value, cid" (a rectangular CID gives components in it).
void ParseDyna(const std::string& deck, Vectors* enforced, Vectors* forces)
{
    std::string block;
    for (const std::string& l : Split(deck, '\n')) {
        if (l.rfind("*", 0) == 0) {
            block = l;
            continue;
        }
        if (l.rfind("$", 0) == 0) continue;
        const std::vector<std::string> w = Split(l, ',');
        if (block == "*BOUNDARY_PRESCRIBED_MOTION_NODE" && w.size() >= 5) {
            const int dof = std::atoi(w[1].c_str());
            ASSERT_TRUE(dof >= 1 && dof <= 3) << l;
            (*enforced)[std::atoi(w[0].c_str())][dof - 1] = Number(w[4]);
        } else if (block == "*LOAD_NODE_POINT" && w.size() >= 5) {
            const int node = std::atoi(w[0].c_str()), dof = std::atoi(w[1].c_str()), cid = std::atoi(w[4].c_str());
            ASSERT_TRUE(dof >= 1 && dof <= 3) << l;
            double v[3] = {0, 0, 0};
            v[dof - 1] = Number(w[3]);
            const std::array<double, 3> g = Global(node, cid, v);
            for (int i = 0; i < 3; ++i) (*forces)[node][i] += g[i];
        }
    }
}

// MARC: FIXED DISP and POINT LOAD blocks: the count, then per node a line of values, a line of
// freedoms and the node, at nodes of the global system.
void ParseMarc(const std::string& deck, Vectors* enforced, Vectors* forces)
{
    const std::vector<std::string> lines = Split(deck, '\n');
    for (size_t k = 0; k < lines.size(); ++k) {
        Vectors* into = lines[k] == "FIXED DISP" ? enforced : lines[k] == "POINT LOAD" ? forces : nullptr;
        if (!into || k + 1 >= lines.size()) continue;
        const int count = std::atoi(lines[++k].c_str());
        for (int n = 0; n < count && k + 3 < lines.size(); ++n) {
            const std::vector<std::string> values = Split(lines[k + 1], ','), dofs = Split(lines[k + 2], ',');
            const int node = std::atoi(lines[k + 3].c_str());
            k += 3;
            for (size_t j = 0; j < dofs.size() && j < values.size(); ++j) {
                const int d = std::atoi(dofs[j].c_str());
                if (d >= 1 && d <= 3) (*into)[node][d - 1] = Number(values[j]);
            }
        }
    }
}

// SAP4, by its columns: the node cards after the heading and the control card; the boundary
// elements (group 7), each a node, its direction node and the displacement along the direction from
// the one to the other; then the concentrated loads of load case 1 (node, case, six values).
void ParseSap(const std::string& deck, Vectors* enforced, Vectors* forces)
{
    const std::vector<std::string> lines = Split(deck, '\n');
    ASSERT_GT(lines.size(), 2u);
    auto col = [](const std::string& l, size_t at, size_t n) { return at < l.size() ? l.substr(at, n) : ""; };
    const int count = std::atoi(col(lines[1], 0, 5).c_str());
    std::map<int, std::array<double, 3>> at;
    for (int k = 0; k < count && 2 + k < static_cast<int>(lines.size()); ++k) {
        const std::string& l = lines[2 + k];
        at[std::atoi(col(l, 0, 5).c_str())] = {Number(col(l, 35, 10)), Number(col(l, 45, 10)), Number(col(l, 55, 10))};
    }
    size_t k = 2 + count;
    while (k < lines.size() && !(lines[k].size() == 10 && std::atoi(col(lines[k], 0, 5).c_str()) == 7)) ++k;
    ASSERT_LT(k, lines.size()) << "no boundary group";
    const int elements = std::atoi(col(lines[k], 5, 5).c_str());
    k += 2;
    for (int e = 0; e < elements && k < lines.size(); ++e, ++k) {
        const std::string& l = lines[k];
        const int node = std::atoi(col(l, 0, 5).c_str()), direction = std::atoi(col(l, 5, 5).c_str());
        ASSERT_EQ(std::atoi(col(l, 25, 5).c_str()), 1) << l;  // a translation
        const double d = Number(col(l, 40, 10));
        for (int i = 0; i < 3; ++i) (*enforced)[node][i] += d * (at[direction][i] - at[node][i]);
    }
    for (; k < lines.size() && lines[k].size() > 10; ++k)
        if (std::atoi(col(lines[k], 5, 5).c_str()) == 1)
            (*forces)[std::atoi(col(lines[k], 0, 5).c_str())] = {
                Number(col(lines[k], 10, 10)), Number(col(lines[k], 20, 10)), Number(col(lines[k], 30, 10))};
}

// A deck that carries the loads: File Export's keys after the script, the deck, the run's status
// (0: each deck means the vectors given, in whatever axes it writes them) and its card parser.
struct ExportRow {
    const char* format;
    const char* keys;
    const char* deck;
    int status;
    std::function<void(const std::string&, Vectors*, Vectors*)> parse;
};

const std::vector<ExportRow>& ExportRows()
{
    static const std::vector<ExportRow> rows = {
        {"NASTRAN", "{FTM}<@14001><SP><@19000>C<OK>\nstar.inp<OK>\n<OK>\n<OK>\n<OK>\n", "star.inp", 0, ParseNastran},
        {"ABAQUS", "{FTM}<@14016><SP><OK>\nstar.inp<OK>\n<@13001><SP><@19511>1<OK>\n<@14002><SP><OK>\n\n<Esc>\n",
         "star.inp", 0, ParseAbaqus},
        {"Vandor", "{FTM}<@14007><SP><OK>\nstar.gfm<OK>\n<OK>\n<@12503><SP><OK>\n", "star.gfm", 0, ParseVandor},
        {"LS-DYNA", "{FTM}<@14031><SP><OK>\nstar.dyn<OK>\n<OK>\n", "star.dyn", 0, ParseDyna},
        {"MARC",
         "{FTM}<@14032><SP><OK>\nstar.dat<OK>\n<OK>\n<@13001><ON><@19511>1<@13002><ON><@19508>1<OK>\n<Esc>\n",
         "star.dat", 0, ParseMarc},
        {"SAP4", "{FTM}<@14018><SP><OK>\n#OPT(N)\nstar.sap<OK>\n<@13006><ON><@19510>1<OK>\n<OK><@19508>1<OK><Esc>\n",
         "star.sap", 0, ParseSap},
    };
    return rows;
}

// Runs the program file of the keys before and the row's export on the star, and judges the deck.
void ExpectDeckVectors(const ExportRow& row, const std::string& extraFile, const std::string& extraText,
                       const std::string& before)
{
    SCOPED_TRACE(row.format);
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(Model(), dir.File("star.mod")), "");
    std::ofstream(dir.File(extraFile)) << extraText;
    std::ofstream(dir.File("export.prg")) << before << row.keys << "#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"star.mod", "-P", "export.prg"});
    ASSERT_EQ(run.status, row.status) << run.out << run.err;
    ASSERT_EQ(run.out.find("load refused"), std::string::npos) << run.out;
    const std::string deck = ReadTextFile(dir.File(row.deck));
    Vectors enforced, forces;
    row.parse(deck, &enforced, &forces);
    ExpectLocalLoadVectors(enforced, 1e-6, 0, deck);
    ExpectLoadVectors(FORCE_CASES, 3, forces, 1e-6, 0, deck);
}

TEST(LocalSystemDecks, EveryDeckCarriesTheGlobalVectorsOfLoadsInLocalSystems)
{
    for (const ExportRow& row : ExportRows()) ExpectDeckVectors(row, "loads.bas", Script(), "#RUN(loads.bas)\n");
}

// The NASTRAN deck solved by the COSMIC solver: each enforced tip moves by its vector, and each
// force tip as a cantilever's closed form says (the beams meet only at the clamped root, their
// bending is the same about both axes, and a bar without shear factors has no shear flexibility):
// (F.a) a L / EA + (F - (F.a) a) L^3 / 3EI. The forces reach the solver in the systems of their
// FORCE cards, whose CORD2 points carry the systems' axes.
TEST(LocalSystemDecks, TheCosmicSolverMovesEachTipAsTheClosedFormsSay)
{
    const std::string solver = Shared_Path("judges/nastran95/run");
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(Model(), dir.File("star.mod")), "");
    std::ofstream(dir.File("loads.bas")) << Script();
    std::ofstream(dir.File("export.prg")) << "#RUN(loads.bas)\n" << ExportRows()[0].keys;
    const TarkoRun run = RunTarko(dir.path, {"star.mod", "-P", "export.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const TarkoRun solved = RunBuiltProgram(solver, dir.path, {"star.inp"});
    ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
    const std::string listing = ReadTextFile(dir.File("star.out")) + ReadTextFile(dir.File("star.inp"));
    ASSERT_EQ(listing.find("FATAL"), std::string::npos) << listing;
    const size_t table = listing.find("D I S P L A C E M E N T   V E C T O R");
    ASSERT_NE(table, std::string::npos) << listing;
    Vectors moved;
    for (const std::string& line : Split(listing.substr(table), '\n')) {
        int point;
        char type[4];
        double t[3];
        if (std::sscanf(line.c_str(), "%d %3s %lf %lf %lf", &point, type, &t[0], &t[1], &t[2]) == 5 &&
            std::string(type) == "G" && moved.count(point) == 0)
            moved[point] = {t[0], t[1], t[2]};
    }
    ExpectLocalLoadVectors(moved, 1e-6, 0, listing);
    const double E = 200000, A = 100, I = 833.3;
    for (const LocalLoadCase& c : FORCE_CASES) {
        double f[3];
        LocalLoadGlobalVector(c, f);
        const double L = std::sqrt(c.position[0] * c.position[0] + c.position[1] * c.position[1] +
                                   c.position[2] * c.position[2]);
        const double a[3] = {c.position[0] / L, c.position[1] / L, c.position[2] / L};
        const double along = f[0] * a[0] + f[1] * a[1] + f[2] * a[2];
        double want[3], length = 0;
        for (int i = 0; i < 3; ++i) {
            want[i] = along * a[i] * L / (E * A) + (f[i] - along * a[i]) * L * L * L / (3 * E * I);
            length += want[i] * want[i];
        }
        length = std::sqrt(length);
        ASSERT_EQ(moved.count(c.node), 1u) << listing;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(moved.at(c.node)[i], want[i], 1e-6 * length)
                << "force tip " << c.node << " in system " << c.csys << ", component " << i;
    }
}

// A radial enforced displacement in a cylindrical system makes a global Z of exactly 0 at a node of
// the global system. ABAQUS prescribes a motion without a constraint: the deck holds that freedom at
// 0 (it left it out, and the tipped beam swung down 0.013 under CalculiX).
TEST(LocalSystemDecks, AbaqusHoldsTheZeroComponentsOfAPrescribedMotion)
{
    TempFolder dir;
    std::string model = Model();
    // The tips free: only the root is held.
    for (const LocalLoadCase& c : LOCAL_LOAD_CASES) {
        const std::string line = "constraint 1 " + std::to_string(c.node) + " 111000\n";
        model.erase(model.find(line), line.size());
    }
    ASSERT_EQ(BuildModelFromText(model, dir.File("star.mod")), "");
    std::ofstream(dir.File("loads.bas"))
        << "Type LoadVals\n x As Single\n y As Single\n z As Single\n value As Single\n fn As Long\n"
           " phase As Single\n phasefn As Long\nEnd Type\n"
           "Type LoadDir\n bx As Double\n by As Double\n bz As Double\n tx As Double\n ty As Double\n"
           " tz As Double\n u As Double\n curve As Long\n surface As Long\nEnd Type\n"
           "Sub Main\n    Dim lv As LoadVals, ld As LoadDir, r As Long\n    r = zub_LoadCreateSet(1, \"Enforced\")\n"
           "    r = zub_ListClear(1): r = zub_ListAdd(1, 3)\n    lv.x = 0.01: lv.y = 0: lv.z = 0\n"
           "    If zub_LoadNodal(3, 1, 4, lv, 0, ld) = 0 Then Print \"load refused\"\n"
           "End Sub\n";
    std::ofstream(dir.File("export.prg"))
        << "#RUN(loads.bas)\n{FTM}<@14016><SP><OK>\nstar.inp<OK>\n<@13001><SP><@19511>1<OK>\n<@14002><SP><OK>\n\n"
           "<Esc>\n";
    const TarkoRun run = RunTarko(dir.path, {"star.mod", "-P", "export.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_EQ(run.out.find("load refused"), std::string::npos) << run.out;
    const std::string deck = ReadTextFile(dir.File("star.inp"));
    std::map<int, double> prescribed;  // by freedom, at node 3
    bool motion = false;
    for (const std::string& l : Split(deck, '\n')) {
        if (l.rfind("*", 0) == 0) motion = l.rfind("*BOUNDARY, TYPE=DISPLACEMENT", 0) == 0;
        const std::vector<std::string> w = Split(l, ',');
        if (motion && w.size() == 4 && std::atoi(w[0].c_str()) == 3) prescribed[std::atoi(w[1].c_str())] = Number(w[3]);
    }
    const double t = std::atan2(70.0, -40.0);
    ASSERT_EQ(prescribed.size(), 3u) << deck;
    EXPECT_NEAR(prescribed[1], 0.01 * std::cos(t), 1e-8) << deck;
    EXPECT_NEAR(prescribed[2], 0.01 * std::sin(t), 1e-8) << deck;
    EXPECT_EQ(prescribed[3], 0.0) << deck;
}

// The same loads in a Vandor file, one DND or FND line per component of the active system (a
// spherical system's second and third Vandor DOFs are the third and minus the second of this
// one), read by File Import into the star and exported: each node's loads of one component each
// make one global vector (two SPCD cards of one freedom, one from each, were taken by the solver
// as the last alone).
TEST(LocalSystemDecks, AVandorFilesLoadsReachEveryDeckAsTheirGlobalVectors)
{
    std::ostringstream gfm;
    gfm << "ACTSET,LC,1\n";
    auto lines = [&](const LocalLoadCase& c, const char* command, const char* const labels[3]) {
        const bool spherical = c.csys == 5;
        const double v[3] = {c.local[0], spherical ? c.local[2] : c.local[1], spherical ? -c.local[1] : c.local[2]};
        gfm << "ACTSET,CS," << c.csys << "\n";
        for (int i = 0; i < 3; ++i) gfm << command << "," << c.node << "," << labels[i] << "," << v[i] << "\n";
    };
    const char* const dofs[3] = {"UX", "UY", "UZ"};
    const char* const forces[3] = {"FX", "FY", "FZ"};
    for (const LocalLoadCase& c : LOCAL_LOAD_CASES) lines(c, "DND", dofs);
    for (const LocalLoadCase& c : FORCE_CASES) lines(c, "FND", forces);
    // LS-DYNA refuses a prescribed motion of some components of a spherical system (named).
    for (const ExportRow& row : ExportRows())
        if (std::string(row.format) != "LS-DYNA")
            ExpectDeckVectors(row, "loads.vnd", gfm.str(), "{FIM}<@14007><SP><OK>loads.vnd<OK>\n");
}

}  // namespace

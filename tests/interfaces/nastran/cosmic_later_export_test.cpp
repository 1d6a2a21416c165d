// A COSMIC deck read once writes back the same deck from every later run: imported and saved by one
// run of the program, which writes it by File, Export; written again by nasdeck and by File, Export
// in a new run, each leg its own process. The three decks are one deck (but their ID and date
// lines), and NASTRAN-95 (../shared/judges/nastran95) solves it as it solved the original: a
// free-free beam on its SUPORT keeps its rigid roots, a Givens plate its OMIT1 reduction, a bar of
// isoparametric bricks its CIHEX1 form, a modal deck its own extraction card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/interfaces/nastran/cosmic_road.h"
#include "tests/support/shared_data.h"

namespace {

// A bulk data line of 8-column fields.
std::string LaterCard(const std::vector<std::string>& fields)
{
    std::string line;
    for (const std::string& f : fields) line += f + std::string(f.size() < 8 ? 8 - f.size() : 0, ' ');
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

std::string Head(const char* title, const char* sol, const char* requests)
{
    return std::string("ID LATER,DECK\nAPP DISPLACEMENT\nSOL ") + sol + "\nTIME 5\nCEND\nTITLE = " + title + "\n" +
           requests + "DISP = ALL\nBEGIN BULK\n";
}

// A beam of ten bars along X held in its plane, free in it but for a SUPORT of one grid's plane
// freedoms: three rigid roots, then its bending modes.
std::string SuportBeam()
{
    std::string d = Head("FREE-FREE BEAM ON ITS SUPORT", "3,0", "METHOD = 1\n");
    for (int i = 0; i <= 10; ++i)
        d += LaterCard({"GRID", std::to_string(i + 1), "", std::to_string(i) + ".", "0.", "0.", "", "345"});
    for (int i = 1; i <= 10; ++i)
        d += LaterCard({"CBAR", std::to_string(i), "1", std::to_string(i), std::to_string(i + 1), "0.", "0.", "1.", "1"});
    d += LaterCard({"PBAR", "1", "1", "0.01", "1.-5", "1.-5", "2.-5"});
    d += LaterCard({"MAT1", "1", "1.+7", "", "0.3", "0.1"});
    d += LaterCard({"SUPORT", "1", "126"});
    d += LaterCard({"EIGR", "1", "INV", "0.", "20.", "6", "5", "", "", "+E1"}) + "+E1     MAX\n";
    return d + "ENDDATA\n";
}

// A plate clamped along one edge whose rotations are omitted: Givens takes the reduced problem (its
// massless rotations would stop it).
std::string OmitPlate()
{
    std::string d = Head("PLATE MODES BY GIVENS ON ITS OMIT1 REDUCTION", "3,0", "SPC = 1\nMETHOD = 3\n");
    const int n = 5;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            d += LaterCard({"GRID", std::to_string(j * n + i + 1), "", std::to_string(i * 0.25).substr(0, 4),
                            std::to_string(j * 0.25).substr(0, 4), "0.", "", "6"});
    int e = 1;
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const int a = j * n + i + 1;
            d += LaterCard({"CQUAD4", std::to_string(e++), "1", std::to_string(a), std::to_string(a + 1),
                            std::to_string(a + n + 1), std::to_string(a + n)});
        }
    d += LaterCard({"PSHELL", "1", "1", ".01", "1", "", "1"});
    d += LaterCard({"MAT1", "1", "7.+10", "", ".3", "2700."});
    d += LaterCard({"SPC1", "1", "123456", "1", "2", "3", "4", "5"});
    d += LaterCard({"OMIT1", "45", "6", "THRU", "25"});
    d += LaterCard({"EIGR", "3", "GIV", "0.", "200.", "", "4", "", "", "+E"}) + "+E      MASS\n";
    return d + "ENDDATA\n";
}

// A cantilever of 10 by 2 by 2 isoparametric bricks under a tip load.
std::string IhexBar()
{
    std::string d = Head("ISOPARAMETRIC BRICK BAR", "1,0", "SPC = 1\nLOAD = 10\n");
    d += "GRDSET                                                  456\n";
    const int nx = 10, ny = 2, nz = 2;
    auto id = [&](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
    auto half = [](int v) { return v % 2 == 0 ? std::to_string(v / 2) + "." : std::to_string(v / 2) + ".5"; };
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i)
                d += LaterCard({"GRID", std::to_string(id(i, j, k)), "", std::to_string(i) + ".", half(j), half(k)});
    int e = 1;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i, ++e) {
                const int c[8] = {id(i, j, k),         id(i + 1, j, k),         id(i + 1, j + 1, k),
                                  id(i, j + 1, k),     id(i, j, k + 1),         id(i + 1, j, k + 1),
                                  id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)};
                const std::string cont = "+H" + std::to_string(e);
                d += LaterCard({"CIHEX1", std::to_string(e), "7", std::to_string(c[0]), std::to_string(c[1]),
                                std::to_string(c[2]), std::to_string(c[3]), std::to_string(c[4]),
                                std::to_string(c[5]), cont});
                d += LaterCard({cont, std::to_string(c[6]), std::to_string(c[7])});
            }
    d += LaterCard({"PIHEX", "7", "3"});
    d += LaterCard({"MAT1", "3", "1000.", "", ".3"});
    std::vector<std::string> spc = {"SPC1", "1", "123"};
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j) spc.push_back(std::to_string(id(0, j, k)));
    std::vector<std::string> first(spc.begin(), spc.begin() + 9), rest = {"+S1"};
    first.push_back("+S1");
    rest.insert(rest.end(), spc.begin() + 9, spc.end());
    d += LaterCard(first) + LaterCard(rest);
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            d += LaterCard({"FORCE", "10", std::to_string(id(nx, j, k)), "", "1.", "0.", "0.", "-1."});
    return d + "ENDDATA\n";
}

// The deck without its lines that name the file or the hour it was written.
std::string WithoutIdAndDate(const std::string& path)
{
    std::istringstream in(RoadRead(path));
    std::string out, line;
    while (std::getline(in, line))
        if (line.rfind("ID ", 0) != 0 && line.find("Date       :") == std::string::npos) out += line + "\n";
    return out;
}

}  // namespace

TEST(CosmicLaterExport, EveryLaterRunWritesTheDeckTheImportRunWrote)
{
    struct Row {
        const char* name;
        std::string deck;
        const char* type;       // the Translate dialog's analysis type (nasdeck's too)
        const char* present[2];  // cards the deck written back holds
        const char* absent;      // and a text it must not hold
    } rows[] = {
        {"SUPORT beam", SuportBeam(), "2", {"SUPORT         1     126", nullptr}, "SPC  ="},
        {"OMIT1 plate", OmitPlate(), "2", {"OMIT           6      45", "EIGR           3     GIV"}, "SPC            2"},
        {"CIHEX1 bar", IhexBar(), "1", {"CIHEX1 ", "PIHEX"}, "CHEXA1"},
        {"modal deck", RoadRead(std::string(TARKO_FIXTURES) + "/nastran/cosmic_plate_modes.nid"), "2",
         {"EIGR           9     INV", nullptr}, "FEER"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempFolder dir;
        std::ofstream(dir.File("deck.nid")) << r.deck;
        std::ofstream(dir.File("original.inp")) << r.deck;
        std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
        ASSERT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("trip.mod")), "");
        const std::string exportLeg = std::string("{FTM}<@14001><SP><@19000>C<@19001>") + r.type +
                                      "<OK>\n%s<OK>\n<OK>\n<OK>\n<OK>\n<OK>\n<OK>\n#ECHO(written back)\n";
        auto exportTo = [&](const char* deck) {
            char text[256];
            std::snprintf(text, sizeof text, exportLeg.c_str(), deck);
            return std::string(text);
        };
        // The run of the import: import, save, export.
        std::ofstream(dir.File("import.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n{FS}\n"
                                              << exportTo("first.inp");
        const TarkoRun first = RunTarko(dir.path, {"trip.mod", "-P", "import.prg"});
        ASSERT_NE(first.out.find("written back"), std::string::npos) << first.out << first.err;
        EXPECT_EQ(first.status, 0) << first.out << first.err;
        // nasdeck, then File, Export in a new run: each in a process of its own.
        const TarkoRun tool = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                                              {"trip.mod", "later.inp", "14", "0", r.type});
        EXPECT_EQ(tool.status, 0) << tool.err;
        std::ofstream(dir.File("again.prg")) << "#DELAY(1)\n" << exportTo("again.inp");
        const TarkoRun again = RunTarko(dir.path, {"trip.mod", "-P", "again.prg"});
        ASSERT_NE(again.out.find("written back"), std::string::npos) << again.out << again.err;

        const std::string deck = WithoutIdAndDate(dir.File("first.inp"));
        for (const char* text : r.present)
            if (text) EXPECT_NE(deck.find(text), std::string::npos) << text << "\n" << deck;
        EXPECT_EQ(deck.find(r.absent), std::string::npos) << r.absent << "\n" << deck;
        EXPECT_EQ(WithoutIdAndDate(dir.File("later.inp")), deck);
        EXPECT_EQ(WithoutIdAndDate(dir.File("again.inp")), deck);
        if (!RoadSolverPresent()) {
            std::printf("%s\n", Shared_Needs(SHARED_NASTRAN95_EXE, "NASTRAN-95; this deck not solved").c_str());
            continue;
        }
        // One deck: the original's and nasdeck's solves judge all three.
        const std::string original = RoadSolve(dir, "original.inp"), later = RoadSolve(dir, "later.inp");
        const TarkoRun cmp = RunBuiltProgram("/usr/bin/python3", dir.path,
                                             {RoadScript("cosmic_listing.py"), "compare", original, later, "1e-4"});
        EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err;
        EXPECT_EQ(cmp.out.find("compared 0 displacement components (largest 0) and 0 eigenvalues"), std::string::npos)
            << cmp.out;
    }
}

// A bar of some 770 linear tetrahedra meshed by gmsh, made a model by dbtool: written in the
// COSMIC dialect by nasdeck and by File, Export in runs of their own, the two decks are one, and
// NASTRAN-95's tip deflection is CalculiX's on the same mesh to 1e-4 (a resequencing that spoils the
// decomposition gives a tenth of it); the deck turns the resequencing off.
TEST(CosmicLaterExport, TetrahedralBarSolvesToCalculixsTip)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    if (!std::ifstream("/usr/bin/gmsh").good() || !std::ifstream("/usr/bin/ccx").good())
        GTEST_SKIP() << "gmsh or CalculiX is missing (tools/setup.sh)";
    TempFolder dir;
    std::ofstream(dir.File("bar.geo")) << "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 10, 1, 1};\n"
                                          "Mesh.CharacteristicLengthMax = 0.28;\nMesh.CharacteristicLengthMin = 0.28;\n";
    ASSERT_EQ(RunBuiltProgram("/usr/bin/gmsh", dir.path, {"-3", "bar.geo", "-o", "bar.msh", "-format", "msh2"}).status,
              0);
    const TarkoRun made = RunBuiltProgram("/usr/bin/python3", dir.path,
                                          {RoadScript("cosmic_tet_bar.py"), "bar.msh", "bar.txt", "ccx.inp"});
    ASSERT_EQ(made.status, 0) << made.err;
    std::istringstream madeOut(made.out);
    int grids = 0;
    madeOut >> grids;
    std::vector<int> tip;
    for (int g; madeOut >> g;) tip.push_back(g);
    ASSERT_GT(grids, 600);
    ASSERT_FALSE(tip.empty());
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("bar.txt"), dir.File("bar.mod")), "");
    const TarkoRun tool = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                                          {"bar.mod", "bar.inp", "14", "0", "1"});
    ASSERT_EQ(tool.status, 0) << tool.err;
    std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n{FTM}<@14001><SP><@19000>C<@19001>1<OK>\nagain.inp<OK>\n"
                                             "<OK>\n<OK>\n<OK>\n<OK>\n<OK>\n#ECHO(written back)\n";
    const TarkoRun again = RunTarko(dir.path, {"bar.mod", "-P", "export.prg"});
    ASSERT_NE(again.out.find("written back"), std::string::npos) << again.out << again.err;
    EXPECT_EQ(WithoutIdAndDate(dir.File("again.inp")), WithoutIdAndDate(dir.File("bar.inp")));
    EXPECT_EQ(RoadRead(dir.File("bar.inp")).rfind("NASTRAN BANDIT=-1\r\n", 0), 0u);

    RunBuiltProgram("/usr/bin/ccx", dir.path, {"-i", "ccx"});
    std::ifstream dat(dir.File("ccx.dat"));
    std::string line;
    double ccx = 0.0;
    int ccxRows = 0;
    while (std::getline(dat, line)) {
        int node = 0;
        double ux = 0, uy = 0, uz = 0;
        if (std::sscanf(line.c_str(), "%d %lf %lf %lf", &node, &ux, &uy, &uz) == 4) ccx += uz, ++ccxRows;
    }
    ASSERT_EQ(ccxRows, static_cast<int>(tip.size()));
    const TarkoRun disp = RunBuiltProgram("/usr/bin/python3", dir.path,
                                          {RoadScript("cosmic_listing.py"), "displacements", RoadSolve(dir, "bar.inp")});
    ASSERT_EQ(disp.status, 0) << disp.out;
    std::istringstream rows(disp.out);
    double nas = 0.0;
    int nasRows = 0;
    for (int p = 0, c = 0; rows >> p >> c;) {
        double v = 0.0;
        rows >> v;
        if (c == 3 && std::find(tip.begin(), tip.end(), p) != tip.end()) nas += v, ++nasRows;
    }
    ASSERT_EQ(nasRows, static_cast<int>(tip.size()));
    EXPECT_NEAR(nas / nasRows, ccx / ccxRows, 1e-4 * std::abs(ccx / ccxRows));
}

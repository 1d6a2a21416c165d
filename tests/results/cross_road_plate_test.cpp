// One membrane plate (three skewed quadrilaterals, two triangles, a uniform tension along X)
// solved by the COSMIC solver (../shared/judges/nastran95) and by the CalculiX road
// (tools/peers/ccx_solve.py), both read into one model: every vector ID means the same on both
// roads (translations, plate stresses of triangles, von Mises, plate components once turned into
// the material axes), the plate components carry the axes each solver gives them in (the first
// edge and the diagonal bisector differ on the skewed quadrilaterals), Envelope and Linear over
// the two roads' sets are refused by name where those axes differ and made where they agree, and
// Force Balance lists the listing's own rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/preferences.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/shell.h"
#include "core/util/line_reader.h"
#include "interfaces/nastran/nas_f06.h"
#include "interfaces/neutral/neutral_file.h"
#include "results/output_combine.h"
#include "results/output_listings.h"
#include "results/output_store.h"
#include "results/output_transform.h"
#include "results/cmd/solver_messages_cmd.h"
#include "results/solver_messages.h"
#include "tests/support/scratch_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

const std::string kCosmic = Shared_Path("judges/nastran95/run");
const std::string kRoad = std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py";

struct Grid {
    int32_t id;
    double x, y;
};
const Grid kGrids[] = {{1, 0, 0}, {2, 10, 0}, {3, 20, 0}, {4, 0, 5}, {5, 11, 6},
                       {6, 20, 5}, {7, 0, 10}, {8, 10, 10}, {9, 20, 10}};
struct Plate {
    int32_t id, n[4];  // n[3] 0: a triangle
};
const Plate kPlates[] = {{1, {1, 2, 5, 4}}, {2, {2, 3, 6, 5}}, {3, {4, 5, 8, 7}}, {4, {5, 6, 9, 0}}, {5, {5, 9, 8, 0}}};
// The right edge pulled by 100 * thickness 0.1 per length; the left edge held along X, grid 1 along Y.
const std::pair<int32_t, double> kLoads[] = {{3, 25.0}, {6, 50.0}, {9, 25.0}};

std::string CosmicDeck()
{
    std::string d = "ID SKEW,PLATE\nAPP DISP\nSOL 1,1\nTIME 5\nCEND\nTITLE = SKEW\nSPC = 1\nLOAD = 9\nDISP = ALL\n"
                    "STRESS = ALL\nGPFORCE = ALL\nBEGIN BULK\n";
    char card[120];
    for (const Grid& g : kGrids) {
        std::snprintf(card, sizeof card, "GRID    %-8d        %-8.1f%-8.1f0.0             3456\n", g.id, g.x, g.y);
        d += card;
    }
    for (const Plate& p : kPlates) {
        std::snprintf(card, sizeof card, "%-8s%-8d1       %-8d%-8d%-8d", p.n[3] ? "CQUAD4" : "CTRIA3", p.id, p.n[0],
                      p.n[1], p.n[2]);
        d += card;
        if (p.n[3]) d += std::to_string(p.n[3]);
        d += "\n";
    }
    d += "PSHELL  1       1       0.1\nMAT1    1       1.0+5           0.3\nSPC1    1       1       1       4       7\n"
         "SPC1    1       2       1\n";
    for (auto [g, f] : kLoads) {
        std::snprintf(card, sizeof card, "FORCE   9       %-8d        %-8.1f1.0     0.0     0.0\n", g, f);
        d += card;
    }
    return d + "ENDDATA\n";
}

std::string AbaqusDeck()
{
    std::ostringstream d;
    d << "*HEADING\nSKEW\n*NODE\n";
    for (const Grid& g : kGrids) d << g.id << ", " << g.x << ", " << g.y << ", 0.\n";
    for (const Plate& p : kPlates) {
        d << "*ELEMENT, TYPE=" << (p.n[3] ? "S4" : "S3") << ", ELSET=PLATE\n" << p.id;
        for (int32_t k = 0; k < (p.n[3] ? 4 : 3); k++) d << ", " << p.n[k];
        d << "\n";
    }
    d << "*SHELL SECTION, ELSET=PLATE, MATERIAL=M1\n0.1\n*MATERIAL, NAME=M1\n*ELASTIC\n100000., 0.3\n"
         "*NSET, NSET=NALL, GENERATE\n1, 9, 1\n*BOUNDARY\n1, 1, 2\n4, 1, 1\n7, 1, 1\nNALL, 3, 6\n"
         "*STEP\n*STATIC\n*CLOAD\n";
    for (auto [g, f] : kLoads) d << g << ", 1, " << f << "\n";
    d << "*NODE PRINT, NSET=NALL\nU\n*EL PRINT, ELSET=PLATE\nS\n*END STEP\n";
    return d.str();
}

class CrossRoadTest : public ScratchModelTest {
protected:
    void SetUp() override
    {
        Pref_Reset();
        Pref_ReadAll(true, false);
        Txt_ResetReader();
        Nas_F06Reset();
        Neu_Reset();
        Out_SolverMessagesReset();
        Shell_ResetHooks();
        Output_TransformReset();
        OpenScratchModel("xroad", 8000);
        for (const Grid& g : kGrids) {
            NodeRecord n{};
            n.x = g.x, n.y = g.y;
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, g.id, &n));
        }
        std::vector<uint8_t> property(static_cast<size_t>(Db_RecordSize(DBT_PROPERTY)), 0);
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 1, property.data()));
        for (const Plate& p : kPlates) {
            ElementRecord e{};
            e.elemType = ELEM_PLATE;
            e.topology = p.n[3] ? TOPO_QUAD4 : TOPO_TRIA3;
            e.property = 1;
            for (int32_t k = 0; k < 4; k++) e.node[k] = p.n[k];
            ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, p.id, &e));
        }
    }
    void TearDown() override
    {
        Nas_F06Reset();
        Shell_ResetHooks();
        Txt_ResetReader();
        Output_TransformReset();
        CloseScratchModel();
        Pref_Reset();
    }

    // Both roads solved and read: set 1 the listing, set 2 the CalculiX road. False (a skip
    // said) where a judge is missing.
    bool SolveBoth(std::string* listing)
    {
        if (!std::filesystem::exists(kCosmic)) return false;
        if (std::system("command -v ccx > /dev/null 2>&1") != 0) return false;
        std::ofstream(dir + "/skew.inp") << CosmicDeck();
        RunBuiltProgram("/bin/sh", dir, {kCosmic, "skew.inp"});
        std::ifstream in(dir + "/skew.out");
        std::stringstream s;
        s << in.rdbuf();
        *listing = s.str();
        EXPECT_EQ(listing->find("FATAL"), std::string::npos) << *listing;
        uint8_t unattended = 1;
        EXPECT_TRUE(Nas_ReadF06(&unattended, 14, (dir + "/skew.out").c_str()));
        std::filesystem::create_directory(dir + "/ccx");
        std::ofstream(dir + "/ccx/skew.inp") << AbaqusDeck();
        const TarkoRun road = RunBuiltProgram("/usr/bin/python3", dir + "/ccx", {kRoad, "skew.inp"});
        EXPECT_EQ(road.status, 0) << road.out << road.err;
        NeutralReadOptions r{};
        r.output = 1;
        EXPECT_TRUE(Neu_ReadFile((dir + "/ccx/skew.neu").c_str(), &r));
        return true;
    }

    static double Value(int32_t set, int32_t vector, int32_t entity)
    {
        const int32_t ds = Out_GetVectorDataSet(set, vector);
        float v = 0;
        return ds != 0 && Out_GetValue(ds, entity, &v) ? v : NAN;
    }
    static uint8_t Axes(int32_t set, int32_t vector)
    {
        OutputVectorRecord r{};
        return Out_ReadVector(set, vector, &r) ? r.plateAxes : 255;
    }
    static int32_t VectorTitled(int32_t set, const char* title)
    {
        for (int32_t v = Out_FirstVectorFrom(set, 1); !Id_IsNone(v); v = Out_FirstVectorFrom(set, v + 1)) {
            OutputVectorRecord r{};
            if (Out_ReadVector(set, v, &r) && std::string(r.title) == std::string(title).substr(0, OUTPUT_TITLE_CHARS))
                return v;
        }
        return 0;
    }
    static std::vector<std::string> LinesFrom(int32_t first)
    {
        std::vector<std::string> out;
        for (int32_t n = first; n <= Msg_LineCount(); n++) out.push_back(Line(n));
        return out;
    }
    // Whether the lines from the first on say the text (a long message goes on in the next line).
    static bool Said(int32_t first, const std::string& text)
    {
        std::string all;
        for (const std::string& l : LinesFrom(first)) all += l + " ";
        return all.find(text) != std::string::npos;
    }
};

TEST_F(CrossRoadTest, EveryVectorMeansTheSameOnBothRoads)
{
    std::string listing;
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    if (!SolveBoth(&listing)) GTEST_SKIP() << "no ccx (CalculiX) or NASTRAN-95 did not solve the plate";
    OutputSetRecord one{}, two{};
    ASSERT_TRUE(Out_ReadSet(1, &one));
    ASSERT_TRUE(Out_ReadSet(2, &two));
    EXPECT_EQ(one.sourceCode, OSRC_COSMIC_NASTRAN);

    // Translations at every grid, von Mises at the top of every plate, and the components of
    // the triangles (whose axes are the first edge on both roads).
    struct Row {
        int32_t vector;
        bool triangles;  // only the triangles: components in the axes of each road
        double tolerance;
    };
    const Row rows[] = {{2, false, 2e-6}, {3, false, 2e-6}, {7033, false, 0.5}, {7020, true, 0.5},
                        {7021, true, 0.5}, {7023, true, 0.5}};
    for (const Row& row : rows) {
        const bool nodal = row.vector < 3000;
        for (int32_t id = 1; id <= (nodal ? 9 : 5); id++) {
            if (row.triangles && kPlates[id - 1].n[3] != 0) continue;
            const double a = Value(1, row.vector, id), b = Value(2, row.vector, id);
            EXPECT_NEAR(a, b, row.tolerance) << "vector " << row.vector << " at " << id;
        }
    }
    EXPECT_NEAR(Value(1, 2, 3), 0.02, 1e-6);
    EXPECT_NEAR(Value(1, 7033, 3), 100.0, 0.01);

    // The quadrilaterals' components: the first edge on the listing, the diagonal bisector on the
    // CalculiX road; on quadrilateral 3 (first edge 5.19 degrees from X, bisector 3.3 degrees) the
    // shears differ by a third.
    for (int32_t v : {7020, 7021, 7023, 7033}) {
        EXPECT_EQ(Axes(1, v), v == 7033 ? OUT_PLATE_AXES_ELEMENT : OUT_PLATE_AXES_FIRST_EDGE) << v;
        EXPECT_EQ(Axes(2, v), OUT_PLATE_AXES_ELEMENT) << v;
    }
    const double edge = 5.194428907734806 * M_PI / 180;
    EXPECT_NEAR(Value(1, 7023, 3), -100 * std::sin(edge) * std::cos(edge), 0.05);
    EXPECT_GT(std::fabs(Value(1, 7023, 3) - Value(2, 7023, 3)), 2.0);

    // Envelope and Linear of the two whole sets: refused by name, as their plate components are
    // in different axes; the refusal takes the command back whole: the target set its first pass
    // made is gone and its ID is free again.
    for (int32_t mode : {OUT_COMBINE_ENVELOPE, OUT_COMBINE_LINEAR}) {
        const int32_t nextFree = Db_Header()->nextFreeId[DBT_OUTPUT_SET];
        CombineOptions o{};
        o.mode = mode;
        o.operation = mode == OUT_COMBINE_LINEAR ? OUT_OP_LINEAR : OUT_OP_MAX;
        o.entireSet = 1;
        o.factor = 1.0;
        o.sourceSet = 1;
        ASSERT_TRUE(Output_CombineVectors(&o));
        const int32_t target = o.targetSet, first = Msg_LineCount() + 1;
        ASSERT_TRUE(Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, target));
        o.sourceSet = 2;
        EXPECT_FALSE(Output_CombineVectors(&o));
        EXPECT_TRUE(Said(first, "refused: vector 7020 of output set 2 holds plate components in the element axes "
                                "(first edge of triangles, diagonal bisector of quadrilaterals), and vector 7020 of "
                                "output set " +
                                    std::to_string(target) + " holds plate components in the axes of the element's "
                                                             "first edge."))
            << ::testing::PrintToString(LinesFrom(first));
        EXPECT_TRUE(o.refused);
        EXPECT_FALSE(Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, target));
        EXPECT_EQ(Db_CountRecords(DBT_OUTPUT_VECTOR, target), 0);
        EXPECT_EQ(Db_Header()->nextFreeId[DBT_OUTPUT_SET], nextFree);
    }

    // A linear combination of the translations alone (listing less road) is made: near zero.
    CombineOptions difference{};
    difference.mode = OUT_COMBINE_LINEAR;
    difference.operation = OUT_OP_LINEAR;
    difference.sourceVector = 2;
    difference.factor = 1.0;
    difference.sourceSet = 1;
    ASSERT_TRUE(Output_CombineVectors(&difference));
    difference.sourceSet = 2;
    difference.factor = -1.0;
    ASSERT_TRUE(Output_CombineVectors(&difference));
    for (int32_t g = 1; g <= 9; g++) EXPECT_NEAR(Value(difference.targetSet, difference.targetVector, g), 0, 2e-6) << g;

    // Turned into the material axes (material angle 0: the first edge), the two roads agree on
    // every plate, the skewed quadrilaterals too, without a question for the listing's vectors.
    ASSERT_TRUE(Output_TransformPlate({1, 2, 3, 4, 5}, true, false, 1, 0));
    ASSERT_TRUE(Output_TransformPlate({1, 2, 3, 4, 5}, true, false, 2, 0));
    for (const char* title : {"Top Trans. X-Normal Stress", "Top Trans. Y-Normal Stress", "Top Trans. XY-Stress"}) {
        const int32_t a = VectorTitled(1, title), b = VectorTitled(2, title);
        ASSERT_NE(a, 0) << title;
        ASSERT_NE(b, 0) << title;
        EXPECT_EQ(Axes(1, a), OUT_PLATE_AXES_MATERIAL);
        EXPECT_EQ(Axes(2, b), OUT_PLATE_AXES_MATERIAL);
        for (int32_t e = 1; e <= 5; e++) EXPECT_NEAR(Value(1, a, e), Value(2, b, e), 0.5) << title << " at " << e;
        // Their envelope is made: the vectors say the same axes.
        CombineOptions o{};
        o.mode = OUT_COMBINE_ENVELOPE;
        o.operation = OUT_OP_ABSMAX;
        o.sourceSet = 1;
        o.sourceVector = a;
        ASSERT_TRUE(Output_CombineVectors(&o)) << title;
        o.sourceSet = 2;
        o.sourceVector = b;
        EXPECT_TRUE(Output_CombineVectors(&o)) << title;
    }
    EXPECT_NEAR(Value(2, VectorTitled(2, "Top Trans. XY-Stress"), 3), Value(1, 7023, 3), 0.5);
    // Each vector the transform made has one ID on both roads, fixed by what it holds: the same
    // title under the same ID in both sets, and each quantity's title under one ID only.
    std::map<std::string, int32_t> idOfTitle;
    int32_t made = 0;
    for (int32_t q = 0; q < 8; q++)
        for (int32_t j = 0; j < 3; j++) {
            const int32_t v = Out_TransformPlateId(q, 0, j);
            OutputVectorRecord a{}, b{};
            const bool inA = Out_ReadVector(1, v, &a), inB = Out_ReadVector(2, v, &b);
            if (!inA && !inB) continue;
            ++made;
            if (inA && inB) EXPECT_STREQ(a.title, b.title) << v;
            const auto at = idOfTitle.emplace(inA ? a.title : b.title, v).first;
            EXPECT_EQ(at->second, v) << at->first;
        }
    EXPECT_GE(made, 3);
    // Done again, the transform replaces its vectors under the same IDs.
    const int32_t before = Db_CountRecords(DBT_OUTPUT_VECTOR, 1);
    ASSERT_TRUE(Output_TransformPlate({1, 2, 3, 4, 5}, true, false, 1, 0));
    EXPECT_EQ(Db_CountRecords(DBT_OUTPUT_VECTOR, 1), before);

    // Force Balance of the listing's set: each row as the listing prints it.
    std::map<std::pair<int32_t, std::string>, std::pair<double, double>> printed;
    std::istringstream lines(listing);
    bool balance = false;
    for (std::string l; std::getline(lines, l);) {
        if (l.find("G R I D   P O I N T   F O R C E   B A L A N C E") != std::string::npos) balance = true;
        if (l.find("S T R E S S E S") != std::string::npos || l.find("D I S P L A C E") != std::string::npos)
            balance = false;
        int32_t grid = 0, element = 0;
        char kind[16];
        double t1, t2;
        const char* p = l.c_str() + (!l.empty() && (l[0] == '0' || l[0] == ' ') ? 1 : 0);
        if (!balance) continue;
        if (std::sscanf(p, "%d %d %15s %lf %lf", &grid, &element, kind, &t1, &t2) == 5)
            printed[{grid, "Elem " + std::to_string(element)}] = {t1, t2};
        else if (std::sscanf(p, "%d %15s %lf %lf", &grid, kind, &t1, &t2) == 4) {
            const std::string k = kind;
            const char* ours = k == "*TOTALS*" ? "** TOTAL **" : k == "APP-LOAD" ? "Applied Load" : k == "F-OF-SPC" ? "Constraint" : nullptr;
            if (ours) printed[{grid, ours}] = {t1, t2};
        }
    }
    ASSERT_EQ(printed.size(), 9u + 18u + 3u + 3u);  // totals, element shares, loads, constraints
    const int32_t first = Msg_LineCount() + 1;
    Lst_ListForceBalance({1}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0);
    size_t matched = 0;
    for (const std::string& l : LinesFrom(first)) {
        int32_t grid = 0;
        double t1, t2;
        if (l.size() < 24 || std::sscanf(l.c_str(), "%d", &grid) != 1) continue;
        std::string what = l.substr(8, 15);
        what.erase(0, what.find_first_not_of(' '));
        if (std::sscanf(l.c_str() + 24, "%lf %lf", &t1, &t2) != 2) continue;
        const auto it = printed.find({grid, what});
        if (it == printed.end()) continue;
        ++matched;
        EXPECT_NEAR(t1, it->second.first, 1e-4) << l;
        EXPECT_NEAR(t2, it->second.second, 1e-4) << l;
    }
    EXPECT_EQ(matched, printed.size()) << ::testing::PrintToString(LinesFrom(first));
}

}  // namespace

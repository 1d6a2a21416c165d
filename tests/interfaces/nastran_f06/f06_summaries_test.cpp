// Listings of random, response-spectrum and design optimization runs: X-Y summaries as vectors of
// the summary set, PSD and response-spectrum curves and design histories as functions.
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/analysis_codes.h"
#include "core/records/function_record.h"
#include "tests/interfaces/nastran_f06/f06_fixture.h"

namespace {

struct Function {
    std::string title;
    int32_t type;
    std::vector<std::pair<double, double>> points;  // in key order
};

// Every function of the model by ID, with its points.
std::map<int32_t, Function> Functions()
{
    std::map<int32_t, Function> out;
    for (int32_t id : Db_Ids(DBT_FUNCTION)) {
        FunctionRecord f{};
        int32_t at = id;
        if (!Db_Read(at, &f)) continue;
        Function& fn = out[id];
        fn.title = std::string(f.title, strnlen(f.title, sizeof f.title));
        fn.type = f.funcType;
        for (int32_t p : Db_Ids(DBT_FUNCTION_POINT, id)) {
            FunctionPointRecord r{};
            int32_t pid = p;
            if (Db_Read(pid, &r, id)) fn.points.emplace_back(r.x, r.y);
        }
    }
    return out;
}

const Function* Named(const std::map<int32_t, Function>& fns, const std::string& title)
{
    for (const auto& [id, f] : fns)
        if (f.title == title) return &f;
    return nullptr;
}

}  // namespace

TEST_F(F06ReadTest, XyPsdSummaryRowsCurvesAndKinds)
{
    AddNode(10, 0, 0, 0);
    AddNode(11, 1, 0, 0);
    ElementRecord plate{};
    plate.elemType = 17;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 5, &plate));
    Nas_F06PresetAnswer(15152, 1);
    Read(Fixture("xy_psd.f06"));
    const auto sets = Sets();
    ASSERT_EQ(sets.size(), 1u);
    const auto& [set, info] = *sets.begin();
    EXPECT_EQ(info.title, "X-Y Plot Summary");
    EXPECT_EQ(info.type, ATYPE_RANDOM);
    EXPECT_TRUE(Printed("Reading XY PLOT SUMMARY Data..."));
    // Displacement T3 (code 5): sub-kind 2, vectors 1521 to 1528; the values' order puts Y max
    // before X at Y min.
    EXPECT_EQ(VectorTitle(set, 1521), "T3 Translation RMS");
    const double t3[8] = {1.5e-2, 40.0, 20.0, 2000.0, 1e-9, 3e-4, 2000.0, 150.0};
    for (int32_t k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(Value(set, 1521 + k, 10), t3[k]) << "vector " << 1521 + k;
    EXPECT_EQ(VectorTitle(set, 1526), "T3 Translation Ymax");
    // A plate stress curve of element type 17, code 7: sub-kind 34.
    EXPECT_FLOAT_EQ(Value(set, 87341, 5), 2.0);
    EXPECT_EQ(VectorType(set, 87341), 4);
    // A row of an unknown kind is skipped, not stored under the row before's kind.
    EXPECT_TRUE(std::isnan(Value(set, 87341, 10)));
    // Acceleration T1 of the third row: sub-kind 6.
    EXPECT_FLOAT_EQ(Value(set, 1561, 11), 0.25);
    // Only the first summary was followed by its curve.
    const auto fns = Functions();
    ASSERT_EQ(fns.size(), 1u);
    const Function& psd = fns.begin()->second;
    EXPECT_EQ(psd.title, "DISP3 PSD Node 10");
    EXPECT_EQ(psd.type, FUNC_VS_FREQUENCY);
    const std::vector<std::pair<double, double>> points = {{20.0, 1e-9}, {150.0, 3e-4}, {2000.0, 2e-6}};
    EXPECT_EQ(psd.points, points);
}

TEST_F(F06ReadTest, XyPsdQuestionAndDialects)
{
    // No to the PSD question: the summary is read, its curve is not.
    Nas_F06PresetAnswer(15152, 0);
    Read(Fixture("xy_psd.f06"));
    EXPECT_TRUE(Functions().empty());
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_FLOAT_EQ(Value(Sets().begin()->first, 1521, 10), 1.5e-2);

    // A summary title without "P S D F" is passed over in the KZW and JEL dialects; the VYR and
    // COSMIC dialects read every summary. JEL component codes are raised by 2: 1 is T1.
    struct Case {
        int32_t code;
        const char* title;
        int32_t component;
        int32_t vector;  // RMS vector; 0 none
    } cases[] = {{0, "A U T O", 3, 0}, {26, "A U T O", 1, 0}, {14, "A U T O", 3, 1501}, {26, "P S D F", 1, 1501}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        DeleteOutput();
        const std::string text =
            "1    RUN    NASTRAN   PAGE 1\n     RUN\n0     X Y - O U T P U T   S U M M A R Y   ( " +
            std::string(c.title) + " )\n  PLOT CURVE FRAME\n  TYPE TYPE NO.\n  PSDF DISP  1   10( " +
            std::to_string(c.component) + ")  1.0  2.0  3.0  4.0  5.0  6.0  7.0  8.0\n END\n";
        Read(Write("dialect.f06", text), c.code);
        const auto sets = Sets();
        ASSERT_EQ(sets.size(), c.vector != 0 ? 1u : 0u);
        if (c.vector != 0) {
            EXPECT_FLOAT_EQ(Value(sets.begin()->first, c.vector, 10), 1.0);
        }
    }
}

TEST_F(F06ReadTest, ResponseSpectraTitledWithTheirDampings)
{
    Read(Fixture("spectra.f06"));
    const auto fns = Functions();
    ASSERT_EQ(fns.size(), 2u);
    // Two different damping values (the third repeats the first) for two curves.
    const Function* abs = Named(fns, "ABSDISP1 10 0.02");
    const Function* rel = Named(fns, "RELDISP4 10 0.05");
    ASSERT_NE(abs, nullptr) << fns.begin()->second.title;
    ASSERT_NE(rel, nullptr) << fns.rbegin()->second.title;
    EXPECT_EQ(abs->points, (std::vector<std::pair<double, double>>{{1.0, 2.0}, {10.0, 20.0}}));
    EXPECT_EQ(rel->points, (std::vector<std::pair<double, double>>{{1.0, 4.0}, {10.0, 40.0}}));
    EXPECT_TRUE(Sets().empty());
}

TEST_F(F06ReadTest, DesignCycleHistoryAsFunctions)
{
    Read(Fixture("design_history.f06"));
    const auto fns = Functions();
    ASSERT_EQ(fns.size(), 6u);
    const Function* approx = Named(fns, "APPR DESIGN OBJECTIVE");
    const Function* exact = Named(fns, "EXACT DESIGN OBJECTIVE");
    const Function* error = Named(fns, "FRAC ERROR OF APPROX");
    const Function* constraint = Named(fns, "MAX VALUE OF CONSTRAINT");
    ASSERT_TRUE(approx && exact && error && constraint);
    // The exact objective and the constraint start with the initial values at x 0.
    ASSERT_EQ(exact->points.size(), 7u);
    EXPECT_EQ(exact->points[0], std::make_pair(0.0, 100.0));
    EXPECT_EQ(exact->points[6], std::make_pair(6.0, 88.0));
    EXPECT_EQ(constraint->points[0], std::make_pair(0.0, 0.2));
    ASSERT_EQ(approx->points.size(), 6u);
    EXPECT_EQ(approx->points[0], std::make_pair(1.0, 99.0));
    EXPECT_EQ(error->points[5], std::make_pair(6.0, 0.06));
    // Six cycles: seven columns in two blocks, the second one after a page break.
    const Function* v1 = Named(fns, "Design Variable V1");
    const Function* thk = Named(fns, "Design Variable THK");
    ASSERT_TRUE(v1 && thk);
    ASSERT_EQ(v1->points.size(), 7u);
    for (int32_t k = 0; k < 7; ++k) {
        EXPECT_EQ(v1->points[static_cast<size_t>(k)].first, k);
        EXPECT_NEAR(v1->points[static_cast<size_t>(k)].second, 1.0 - 0.1 * k, 1e-9);
    }
    ASSERT_EQ(thk->points.size(), 7u);
    EXPECT_NEAR(thk->points[6].second, 1.4, 1e-9);
}

TEST_F(F06ReadTest, OptimizationSummariesJoinAcrossTables)
{
    Read(Fixture("optimization.f06"));
    const auto fns = Functions();
    ASSERT_EQ(fns.size(), 6u);
    // Tables of 7, 7 and 4 columns: x 0 to 6, 7 to 13 and 14 to 17.
    const Function* objective = Named(fns, "ANALYSIS DESIGN OBJECTIVE");
    ASSERT_NE(objective, nullptr);
    ASSERT_EQ(objective->points.size(), 18u);
    for (size_t k = 0; k < 18; ++k) EXPECT_EQ(objective->points[k].first, static_cast<double>(k));
    EXPECT_EQ(objective->points[13].second, 87.0);
    const Function* violations = Named(fns, "NUMBER OF VIOLATIONS");
    ASSERT_NE(violations, nullptr);
    EXPECT_EQ(violations->points[0], std::make_pair(0.0, 3.0));
    const Function* v1 = Named(fns, "Design Variable V1");
    ASSERT_NE(v1, nullptr);
    ASSERT_EQ(v1->points.size(), 18u);
    EXPECT_NEAR(v1->points[17].second, 1.0 - 0.01 * 17, 1e-9);
    // A design variable missing from a later table keeps the points of the first.
    const Function* v2 = Named(fns, "Design Variable V2");
    ASSERT_NE(v2, nullptr);
    EXPECT_EQ(v2->points.size(), 7u);
}

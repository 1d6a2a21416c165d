// Copy, linear combination and envelope over three sets (with a numpy recomputation), the pass
// rules that numpy does not show (Skip, components, the summary set), and Compare's listing.
#include <cmath>
#include <cstring>
#include <fstream>

#include "results/output_combine.h"
#include "core/settings.h"
#include "core/util/txt_format.h"
#include "results/output_compare.h"
#include "tests/results/out_cmd_fixture.h"

namespace {

class CombineTest : public OutCmdTest {
protected:
    // Three sets with a nodal vector 1 over nodes 1..12, each missing a few nodes.
    void ThreeSets()
    {
        MakeRange(DBT_NODE, 1, 12);
        for (int32_t s = 1; s <= 3; s++) {
            ASSERT_EQ(Out_CreateSet(0, 0, 0.0, ("Case" + std::to_string(s)).c_str()), s);
            std::vector<std::pair<int32_t, double>> v;
            for (int32_t n = 1; n <= 12; n++)
                if ((n + s) % 5 != 0) v.push_back({n, std::round(std::sin(n * 1.3 + s * 2.1) * 1000) / 100});
            Put(s, 1, OTYPE_DISPLACEMENT, v);
        }
    }
};

TEST_F(CombineTest, LinearAndEnvelopeOfThreeSetsMatchNumpy)
{
    ThreeSets();
    TempFolder dir;
    {
        std::ofstream out(dir.File("sets.txt"));
        out.precision(9);
        for (int32_t s = 1; s <= 3; s++)
            for (auto [n, v] : Values(s, 1)) out << s << " " << n << " " << v << "\n";
    }
    const double factors[3] = {1.0, -2.5, 0.5};
    CombineOptions linear{};
    linear.mode = OUT_COMBINE_LINEAR;
    linear.operation = OUT_OP_LINEAR;
    linear.entireSet = 1;
    for (int32_t s = 1; s <= 3; s++) {
        linear.sourceSet = s;
        linear.factor = factors[s - 1];
        ASSERT_TRUE(Output_CombineVectors(&linear));
    }
    EXPECT_EQ(linear.targetSet, 4);
    OutputSetRecord title{};
    ASSERT_TRUE(Out_ReadSet(4, &title));
    EXPECT_STREQ(title.title, "LINEAR COMBINATION");
    int32_t envelopeSet[3] = {};
    for (int32_t op = OUT_OP_MAX; op <= OUT_OP_ABSMAX; op++) {
        CombineOptions o{};
        o.mode = OUT_COMBINE_ENVELOPE;
        o.operation = op;
        o.entireSet = 1;
        o.setInfo = 1;
        for (int32_t s = 1; s <= 3; s++) {
            o.sourceSet = s;
            ASSERT_TRUE(Output_CombineVectors(&o));
        }
        envelopeSet[op - OUT_OP_MAX] = o.targetSet;
        EXPECT_EQ(o.summarySet, o.targetSet + 1);
        ASSERT_TRUE(Out_ReadSet(o.summarySet, &title));
        EXPECT_STREQ(title.title, "ENVELOPE SET SUMMARY");
        // The summary vector and the target are finished: their ranges are set.
        EXPECT_LT(Vector(o.summarySet, 1).maxValue, 1e30f);
        EXPECT_LT(Vector(o.targetSet, 1).maxValue, 1e30f);
    }
    const auto lines =
        Numpy(dir, "rows = [l.split() for l in open('sets.txt')]\n"
                   "by = {}\n"
                   "for s, n, v in rows: by.setdefault(int(n), []).append((int(s), np.float32(float(v))))\n"
                   "f = {1: 1.0, 2: -2.5, 3: 0.5}\n"
                   "for n in sorted(by):\n"
                   "    xs = by[n]\n"
                   "    lin = np.float32(0)\n"
                   "    for s, v in xs: lin = np.float32(float(v) * f[s] + float(lin))\n"
                   "    vals = np.array([v for s, v in xs])\n"
                   "    ids = [s for s, v in xs]\n"
                   "    print('lin', n, repr(float(lin)))\n"
                   "    k = int(np.argmax(vals)); print('max', n, float(vals[k]), ids[k])\n"
                   "    k = int(np.argmin(vals)); print('min', n, float(vals[k]), ids[k])\n"
                   "    k = int(np.argmax(np.abs(vals))); print('abs', n, float(vals[k]), ids[k])\n");
    int32_t checked = 0;
    for (const auto& l : lines) {
        const int32_t n = std::stoi(l[1]);
        const double want = std::stod(l[2]);
        if (l[0] == "lin") {
            EXPECT_TRUE(OutNear(Value(4, 1, n), want)) << n << " " << Value(4, 1, n) << " " << want;
        } else {
            const int32_t k = l[0] == "max" ? 0 : l[0] == "min" ? 1 : 2;
            EXPECT_TRUE(OutNear(Value(envelopeSet[k], 1, n), want)) << l[0] << " " << n;
            EXPECT_EQ(Value(envelopeSet[k] + 1, 1, n), std::stod(l[3])) << l[0] << " summary " << n;
        }
        checked++;
    }
    EXPECT_EQ(checked, 4 * 12);
}

TEST_F(CombineTest, PassRulesOfCopyEnvelopeAndSingleVectors)
{
    MakeRange(DBT_NODE, 1, 4);
    for (int32_t s = 1; s <= 3; s++) Out_CreateSet(0, 0, 0.0, "s");
    Put(1, 1, OTYPE_DISPLACEMENT, {{1, 4.0}, {2, 1.0}});
    Put(2, 1, OTYPE_DISPLACEMENT, {{1, -5.0}, {2, 9.0}, {3, 7.0}});
    Put(3, 1, OTYPE_DISPLACEMENT, {{1, 4.0}, {2, 2.0}});
    // Copy set 1, then set 2 with Skip: entities that the first pass copied keep their values.
    CombineOptions copy{};
    copy.mode = OUT_COMBINE_COPY;
    copy.entireSet = 1;
    copy.sourceSet = 1;
    ASSERT_TRUE(Output_CombineVectors(&copy));
    copy.sourceSet = 2;
    copy.operation = OUT_OP_SKIP;
    ASSERT_TRUE(Output_CombineVectors(&copy));
    EXPECT_EQ(Values(copy.targetSet, 1), (std::map<int32_t, double>{{1, 4.0}, {2, 1.0}, {3, 7.0}}));
    // Max absolute value keeps the sign (-5 replaces 4); an equal later value does not replace
    // the earlier set in the summary.
    CombineOptions env{};
    env.mode = OUT_COMBINE_ENVELOPE;
    env.operation = OUT_OP_ABSMAX;
    env.entireSet = 1;
    env.setInfo = 1;
    for (int32_t s : {1, 2, 3}) {
        env.sourceSet = s;
        ASSERT_TRUE(Output_CombineVectors(&env));
    }
    EXPECT_EQ(Value(env.targetSet, 1, 1), -5.0);
    EXPECT_EQ(Value(env.summarySet, 1, 1), 2.0);
    CombineOptions max{};
    max.mode = OUT_COMBINE_ENVELOPE;
    max.operation = OUT_OP_MAX;
    max.entireSet = 1;
    max.setInfo = 1;
    for (int32_t s : {1, 3}) {
        max.sourceSet = s;
        ASSERT_TRUE(Output_CombineVectors(&max));
    }
    EXPECT_EQ(Value(max.summarySet, 1, 1), 1.0) << "4 in set 3 equals 4 in set 1";
    // A single-vector linear combination keeps adding into one target vector from 300000.
    CombineOptions lin{};
    lin.mode = OUT_COMBINE_LINEAR;
    lin.operation = OUT_OP_LINEAR;
    lin.factor = 2.0;
    lin.targetSet = 1;
    lin.sourceVector = 1;
    for (int32_t s : {1, 2}) {
        lin.sourceSet = s;
        ASSERT_TRUE(Output_CombineVectors(&lin));
    }
    EXPECT_EQ(lin.targetVector, 300000);
    EXPECT_EQ(Values(1, 300000), (std::map<int32_t, double>{{1, -2.0}, {2, 20.0}, {3, 14.0}}));
    // A missing single source vector ends the pass with success and writes nothing.
    lin.sourceVector = 77;
    EXPECT_TRUE(Output_CombineVectors(&lin));
}

// A linear combination of whole sets passes over their derived vectors and has the clean-up
// rebuild them: those it cannot rebuild (here derived vectors of no family) are named once with
// their count and every ID, and the combined vector is there.
TEST_F(CombineTest, LinearNamesTheDerivedVectorsItCannotRebuild)
{
    ThreeSets();
    for (int32_t s = 1; s <= 2; s++) {
        for (int32_t v : {777, 779}) {
            Put(s, v, OTYPE_STRESS, {{1, 2.0}, {2, 3.0}});
            OutputVectorRecord r = Vector(s, v);
            r.calc = 1;
            ASSERT_TRUE(Out_WriteVector(s, v, &r));
        }
    }
    CombineOptions linear{};
    linear.mode = OUT_COMBINE_LINEAR;
    linear.operation = OUT_OP_LINEAR;
    linear.entireSet = 1;
    for (int32_t s = 1; s <= 2; s++) {
        linear.sourceSet = s;
        linear.factor = 1.0;
        ASSERT_TRUE(Output_CombineVectors(&linear));
    }
    ASSERT_TRUE(Output_CombineClose(&linear));
    EXPECT_TRUE(Out_VectorExists(linear.targetSet, 1));
    EXPECT_FALSE(Out_VectorExists(linear.targetSet, 777));
    int32_t said = 0;
    for (const std::string& l : Lines())
        said += l.find("2 derived vector(s) of the source sets could not be rebuilt and are not in output set 4 "
                       "(vector(s) 777, 779).") != std::string::npos;
    EXPECT_EQ(said, 1);
}

// Every derived vector of a linear combination of whole sets (principal values and their
// angles, maximum shear, von Mises, the octahedral shear) holds what the combined components
// give: the sum's set against a set made of the summed components and cleaned up the same way.
TEST_F(CombineTest, LinearRebuildsEveryDerivedVectorFromTheCombinedComponents)
{
    MakeRange(DBT_ELEMENT, 1, 3);
    const bool principal = Core_Settings().ComputePrinStress;
    Core_Settings().ComputePrinStress = true;
    const int32_t solid[6] = {60010, 60011, 60012, 60013, 60014, 60015};
    const int32_t plate[3] = {7020, 7021, 7023};
    const double factor[2] = {1.0, -0.5};
    auto component = [](int32_t s, int32_t k, int32_t e) { return std::round(100 * std::sin(1.7 * k + 2.3 * s + e)); };
    // Sets 1 and 2 the sources, set 3 what their sum's components are.
    for (int32_t s = 0; s < 3; s++) {
        ASSERT_EQ(Out_CreateSet(0, 0, 0.0, "Case"), s + 1);
        for (int32_t k = 0; k < 9; k++) {
            std::vector<std::pair<int32_t, double>> v;
            for (int32_t e = 1; e <= 3; e++)
                v.push_back({e, s < 2 ? component(s, k, e) : factor[0] * component(0, k, e) + factor[1] * component(1, k, e)});
            Put(s + 1, k < 6 ? solid[k] : plate[k - 6], OTYPE_STRESS, v);
        }
        // The principal angle and the fibre distance a reader stores beside the plate components.
        std::vector<std::pair<int32_t, double>> angle, fibre;
        for (int32_t e = 1; e <= 3; e++) {
            const double x = Values(s + 1, 7020).at(e), y = Values(s + 1, 7021).at(e), xy = Values(s + 1, 7023).at(e);
            angle.push_back({e, 0.5 * std::atan2(2 * xy, x - y) * 180 / M_PI});
            fibre.push_back({e, -0.005 * e});
        }
        Put(s + 1, 7029, OTYPE_STRESS, angle);
        Put(s + 1, 6043, OTYPE_STRESS, fibre);
        ASSERT_TRUE(Out_RunCleanup(s + 1, true, true, true));
        // A reader's own title of a derived vector, which the combination keeps.
        OutputVectorRecord major = Vector(s + 1, 7026);
        std::memset(major.title, 0, sizeof major.title);
        std::memcpy(major.title, "Plate Top MajorPrn Stress", 25);
        ASSERT_TRUE(Out_WriteVector(s + 1, 7026, &major));
        // The octahedral shear a reader stores beside the von Mises value.
        std::vector<std::pair<int32_t, double>> oct;
        for (auto [e, vm] : Values(s + 1, 60031)) oct.push_back({e, std::sqrt(2.0) / 3.0 * vm});
        Put(s + 1, 60033, OTYPE_STRESS, oct);
    }
    CombineOptions linear{};
    linear.mode = OUT_COMBINE_LINEAR;
    linear.operation = OUT_OP_LINEAR;
    linear.entireSet = 1;
    for (int32_t s = 0; s < 2; s++) {
        linear.sourceSet = s + 1;
        linear.factor = factor[s];
        ASSERT_TRUE(Output_CombineVectors(&linear));
    }
    ASSERT_TRUE(Output_CombineClose(&linear));
    int32_t derived = 0;
    for (int32_t v = Out_FirstVectorFrom(3, ID_MIN); !Id_IsNone(v); v = Out_FirstVectorFrom(3, v + 1)) {
        if (!Vector(3, v).calc && v != 60033) continue;
        ++derived;
        ASSERT_TRUE(Out_VectorExists(linear.targetSet, v)) << v;
        EXPECT_EQ(std::string(Vector(linear.targetSet, v).title), std::string(Vector(1, v).title)) << v;
        const auto want = Values(3, v), got = Values(linear.targetSet, v);
        ASSERT_EQ(got.size(), want.size()) << v;
        for (auto [e, value] : want) EXPECT_NEAR(got.at(e), value, 1e-4 * (1 + std::fabs(value))) << v << " at " << e;
    }
    EXPECT_GE(derived, 10);
    EXPECT_TRUE(Vector(3, 7029).calc && Vector(3, 6043).calc) << "the angle and the fibre distance are derived";
    EXPECT_EQ(std::string(Vector(linear.targetSet, 7026).title), "Plate Top MajorPrn Stress");
    for (const std::string& l : Lines()) EXPECT_EQ(l.find("could not be rebuilt"), std::string::npos) << l;
    Core_Settings().ComputePrinStress = principal;
}

TEST_F(CombineTest, ComponentsFollowTheirVectorUnlessAnEndPairIsEnveloped)
{
    MakeRange(DBT_NODE, 1, 2);
    Out_CreateSet(0, 0, 0.0, "s");
    Out_CreateSet(0, 0, 0.0, "t");
    Put(1, 1, OTYPE_DISPLACEMENT, {{1, 5.0}});
    Put(1, 2, OTYPE_DISPLACEMENT, {{1, 3.0}});
    Put(1, 3, OTYPE_DISPLACEMENT, {{1, 4.0}});
    OutputVectorRecord total = Vector(1, 1);
    total.component[0] = 2;
    total.component[1] = 3;
    total.component[2] = 1;
    total.compLayout = COMP_LAYOUT_FAMILY;
    ASSERT_TRUE(Out_WriteVector(1, 1, &total));
    ASSERT_TRUE(Output_CombineOneVector(true, OUT_OP_LINEAR, 2.0, 1, 1, 2, 300000, 0));
    const OutputVectorRecord made = Vector(2, 300000);
    EXPECT_EQ(made.component[0], 300001);
    EXPECT_EQ(made.component[1], 300002);
    EXPECT_EQ(made.component[2], 300000) << "the slot naming the source names the target";
    EXPECT_EQ(Value(2, 300001, 1), 6.0);
    EXPECT_EQ(Value(2, 300002, 1), 8.0);
    total.compLayout = COMP_LAYOUT_END_PAIR;
    ASSERT_TRUE(Out_WriteVector(1, 1, &total));
    ASSERT_TRUE(Output_CombineOneVector(true, OUT_OP_MAX, 1.0, 1, 1, 2, 400000, 0));
    EXPECT_FALSE(Out_VectorExists(2, 400001)) << "components of an end pair are not enveloped";
    EXPECT_FALSE(Output_CombineOneVector(true, OUT_OP_MAX, 1.0, 1, 99, 2, 400000, 0)) << "missing source";
}

TEST_F(CombineTest, CompareListsLargestDifferencePercentageAndDot)
{
    MakeRange(DBT_NODE, 1, 6);
    Out_CreateSet(0, 0, 0.0, "A");
    Out_CreateSet(0, 0, 0.0, "B");
    Put(1, 1, OTYPE_DISPLACEMENT, {{1, 1.0}, {2, -2.0}, {3, 3.5}, {4, 0.0}, {5, 2.0}});
    Put(2, 1, OTYPE_DISPLACEMENT, {{1, 1.0}, {2, -1.0}, {3, 4.0}, {4, 0.0}, {6, 1.5}});
    Put(1, 2, OTYPE_DISPLACEMENT, {{1, 0.0}, {2, 0.0}});
    Put(2, 2, OTYPE_DISPLACEMENT, {{1, 0.0}, {2, 0.0}});
    Put(1, 5, OTYPE_DISPLACEMENT, {{1, 2.0}});
    TempFolder dir;
    const auto lines = Numpy(dir, "x = np.array([1, -2, 3.5, 0, 2, 0.]); y = np.array([1, -1, 4, 0, 0, 1.5])\n"
                                  "d = np.abs(x - y); r = np.maximum(np.abs(x), np.abs(y))\n"
                                  "p = np.where(r > 1e-15, 100 * d / np.where(r > 0, r, 1), 0)\n"
                                  "print(int(np.argmax(d)) + 1, d.max(), int(np.argmax(p)) + 1, p.max(),"
                                  " x.dot(y) / np.linalg.norm(x) / np.linalg.norm(y))\n");
    ASSERT_EQ(lines.size(), 1u);
    const int32_t before = Msg_LineCount();
    EXPECT_FALSE(Output_CompareVectors(true, 10.0, 1, 1, 2, 1));
    std::string close;
    for (const std::string& l : Lines())
        if (l.find("MxDiff") != std::string::npos) close = l;
    char want[128];
    std::snprintf(want, sizeof want, " ID %-8dMxDiff %-12s ID %-8dMxPct %-12s Dot", std::stoi(lines[0][0]),
                  Txt_FormatReal(std::stod(lines[0][1]), 12, 6), std::stoi(lines[0][2]),
                  Txt_FormatReal(std::stod(lines[0][3]), 12, 6));
    EXPECT_EQ(close.substr(0, std::strlen(want)), want) << close;
    EXPECT_NEAR(std::stod(close.substr(close.find("Dot") + 4)), std::stod(lines[0][4]), 1e-5);
    EXPECT_GT(Msg_LineCount(), before);
    // Zeros at percentage 0: header and a closing dot of "***"; equal vectors compare equal.
    EXPECT_TRUE(Output_CompareVectors(false, 0.0, 1, 2, 2, 2));
    EXPECT_NE(Lines().back().find("Dot ***"), std::string::npos) << Lines().back();
    // A vector that only one set has is reported, and the sets do not compare equal.
    CompareOptions o{};
    o.entireSet = 1;
    o.maxPercent = 1000.0;
    o.set1 = 1;
    o.set2 = 2;
    bool aborted = true;
    EXPECT_FALSE(Output_CompareRun(&o, &aborted));
    EXPECT_FALSE(aborted);
    bool reported = false;
    for (const std::string& l : Lines())
        reported = reported || l.find("Output Set 2, Vector 5 does not Exist.") != std::string::npos;
    EXPECT_TRUE(reported);
}

// Two sets whose vector of one ID differs in meaning: the envelope and the linear combination of
// the second set into the first's target are refused, naming both, and leave the target as it was;
// where the meanings agree the pass is made.
TEST_F(CombineTest, SetsWhoseVectorsDifferInMeaningAreRefusedByName)
{
    MakeRange(DBT_ELEMENT, 1, 3);
    const char* kFirstEdge = "plate components in the axes of the element's first edge";
    const char* kElement =
        "plate components in the element axes (first edge of triangles, diagonal bisector of quadrilaterals)";
    struct Case {
        int32_t vector;
        const char* title[2];
        uint8_t axes[2];
        const char* said[2];  // what the second and the first set hold; nullptr: the pass is made
    };
    const Case cases[] = {
        {60031, {"Solid OctShear Stress", "Solid VonMises Stress"}, {0, 0},
         {"the von Mises stress", "the octahedral shear stress"}},
        {7023, {"Plate Top XY Shear Stress", "Plate Top XY Shear Stress"}, {1, 0}, {kElement, kFirstEdge}},
        {7033, {"Plate Top VonMises Stress", "Plate Top VonMises Stress"}, {1, 0}, {}},  // no axes in it
        {7023, {"Plate Top XY Shear Stress", "Plate Top XY Shear Stress"}, {2, 2}, {}},
    };
    for (const Case& c : cases) {
        for (int32_t mode : {OUT_COMBINE_ENVELOPE, OUT_COMBINE_LINEAR}) {
            int32_t set[2];
            for (int32_t k = 0; k < 2; k++) {
                set[k] = Out_CreateSet(0, 0, 0.0, "Case");
                ASSERT_GT(set[k], 0);
                Put(set[k], c.vector, OTYPE_STRESS, {{1, 10.0 * (k + 1)}, {2, -3.0 * (k + 1)}});
                OutputVectorRecord r = Vector(set[k], c.vector);
                std::snprintf(r.title, sizeof r.title, "%s", c.title[k]);
                r.plateAxes = c.axes[k];
                ASSERT_TRUE(Out_WriteVector(set[k], c.vector, &r));
            }
            CombineOptions o{};
            o.mode = mode;
            o.operation = mode == OUT_COMBINE_LINEAR ? OUT_OP_LINEAR : OUT_OP_MAX;
            o.entireSet = 1;
            o.factor = 1.0;
            o.sourceSet = set[0];
            ASSERT_TRUE(Output_CombineVectors(&o));
            const size_t before = Lines().size();
            const int32_t target = o.targetSet;
            o.sourceSet = set[1];
            const bool refused = c.said[0] != nullptr;
            EXPECT_EQ(Output_CombineVectors(&o), !refused) << c.vector;
            // A refused pass takes the command back whole: the set its first pass made is gone.
            if (refused) EXPECT_FALSE(Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, target)) << c.vector << " " << mode;
            else EXPECT_EQ(Value(target, c.vector, 1), mode == OUT_COMBINE_LINEAR ? 30.0 : 20.0) << c.vector << " " << mode;
            std::string after;
            for (size_t k = before; k < Lines().size(); k++) after += Lines()[k] + " ";
            if (refused) {
                const std::string v = std::to_string(c.vector);
                const std::string line = std::string(mode == OUT_COMBINE_LINEAR ? "Linear combination" : "Envelope") +
                                         " refused: vector " + v + " of output set " + std::to_string(set[1]) +
                                         " holds " + c.said[0] + ", and vector " + v + " of output set " +
                                         std::to_string(target) + " holds " + c.said[1] + ".";
                EXPECT_NE(after.find(line), std::string::npos) << after << "\n" << line;
            } else {
                EXPECT_EQ(after.find("refused"), std::string::npos) << after;
            }
        }
    }
}

}  // namespace

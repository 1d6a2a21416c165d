// Complex conversion and expansion, Fill and Calculate with equations (against Python's own
// evaluation of the same equations), and output from loads against numpy sums.
#include <cmath>
#include <fstream>

#include "core/model_header.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "results/output_calculate.h"
#include "results/output_complex.h"
#include "results/output_from_loads.h"
#include "tests/results/out_cmd_fixture.h"

namespace {

class ComplexCalcTest : public OutCmdTest {};

// The vectors of a pair are told apart by multiples of 1000000 added to the base ID: magnitude 1,
// phase 1000001, real 2000001, imaginary 3000001. The test converts one way in the first set, back
// in a second, and expands both kinds of pair.
TEST_F(ComplexCalcTest, ConversionRoundTripAndExpansionOverPhases)
{
    MakeRange(DBT_NODE, 1, 5);
    const int32_t set = Out_CreateSet(0, 0, 0.0, "c");
    OutputSetRecord sr{};
    ASSERT_TRUE(Out_ReadSet(set, &sr));
    // The set was created with value 0, so 12.5 has to be stored before the expansion, whose
    // titles are built from it ("Freq 12.5, Phase 90.").
    ASSERT_TRUE(Out_UpdateSet(set, 12.5, "c"));
    // Node 2 has no magnitude, and the phases -135 and 200 cover a negative angle and one beyond
    // 180 degrees.
    const double mag[5] = {2.0, 0.0, 5.0, 3.25, 1.0}, ph[5] = {90.0, 0.0, 30.0, -135.0, 200.0};
    std::vector<std::pair<int32_t, double>> m, p;
    for (int32_t n = 0; n < 5; n++) {
        m.push_back({n + 1, mag[n]});
        p.push_back({n + 1, ph[n]});
    }
    Put(set, 1, OTYPE_DISPLACEMENT, m);
    Put(set, 1000001, OTYPE_DISPLACEMENT, p);
    int32_t count = 0;
    ASSERT_TRUE(Output_ConvertComplex(true, set, 1, nullptr, &count));
    EXPECT_EQ(count, 1);
    // Node 1 has magnitude 2 at 90 degrees, so its real part is 2*cos(90) = 0 and its imaginary
    // part 2*sin(90) = 2.
    EXPECT_NEAR(Value(set, 2000001, 1), 0.0, 1e-6);
    EXPECT_NEAR(Value(set, 3000001, 1), 2.0, 1e-6);
    EXPECT_EQ(Value(set, 2000001, 2), 0.0);
    // Converting again reports the existing pair; back from real/imaginary in another set.
    ASSERT_TRUE(Output_ConvertComplex(true, set, 1, nullptr, &count));
    EXPECT_EQ(count, 1);
    EXPECT_NE(LastLine().find("Converted Output Already Exists for Vector 2000001."), std::string::npos) << LastLine();
    const int32_t back = Out_CreateSet(0, 0, 0.0, "b");
    Put(back, 2000001, OTYPE_DISPLACEMENT, {});
    // Only the real and imaginary vectors are copied. The first set already holds 1 and 1000001,
    // so a conversion back there would not show that the two are computed.
    for (int32_t block : {2, 3}) {
        OutputVectorRecord r = Vector(set, block * 1000000 + 1);
        ASSERT_TRUE(Out_WriteVector(back, block * 1000000 + 1, &r));
    }
    ASSERT_TRUE(Output_ConvertComplex(false, back, 2000001, nullptr, &count));
    for (int32_t n = 0; n < 5; n++) {
        EXPECT_NEAR(Value(back, 1, n + 1), mag[n], 1e-5) << n;
        if (mag[n] > 0) {
            // An angle may come back a whole turn away, for example 200 as -160. The remainder of
            // the difference -360 by 360 is 0, so both forms pass.
            EXPECT_NEAR(std::remainder(Value(back, 1000001, n + 1) - ph[n], 360.0), 0.0, 1e-4) << n;
        }
    }
    EXPECT_EQ(Value(back, 1000001, 2), 0.0) << "magnitude 0 has phase 0";
    // Expansion of the real/imaginary pair of the first set at 0..330 step 30: 12 new sets.
    TempFolder dir;
    {
        // The inner block closes the stream, which flushes the file before numpy reads it. Nine
        // significant digits are enough to carry a single-precision value through text unchanged.
        std::ofstream out(dir.File("ri.txt"));
        out.precision(9);
        for (int32_t n = 1; n <= 5; n++)
            out << n << " " << Value(set, 2000001, n) << " " << Value(set, 3000001, n) << "\n";
    }
    ComplexExpandOptions e{0, set, 2000001, 0.0, 360.0, 30.0, 0};
    // The second set is the newest one, so the expansion is expected to number its sets directly
    // after it.
    const int32_t highest = back;
    ASSERT_TRUE(Output_ExpandComplexSets(&e));
    EXPECT_EQ(e.firstNewSet, highest + 1);
    // The end phase 360 repeats phase 0 and gets no set of its own: steps 0 to 330 fill highest +
    // 1 to highest + 12.
    EXPECT_FALSE(Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, highest + 13));
    OutputSetRecord first{};
    // The set for step k is highest + 1 + k, so highest + 4 is k = 3, at 3 * 30 = 90 degrees.
    ASSERT_TRUE(Out_ReadSet(highest + 4, &first));
    EXPECT_STREQ(first.title, "Freq 12.5, Phase 90.");
    // re*cos(f) + im*sin(f) equals magnitude*cos(phase - f), the value at phase angle f.
    const auto lines = Numpy(dir, "for l in open('ri.txt'):\n"
                                  "    n, re, im = l.split(); re = float(re); im = float(im)\n"
                                  "    for k, f in enumerate(np.radians(np.arange(0, 360, 30))):\n"
                                  "        print(k, n, repr(re * np.cos(f) + im * np.sin(f)))\n");
    // Twelve phases times five nodes. Without this check an empty script output would let the loop
    // below pass unnoticed.
    ASSERT_EQ(lines.size(), 60u);
    for (const auto& l : lines)
        EXPECT_NEAR(Value(highest + 1 + std::stoi(l[0]), 1, std::stoi(l[1])), std::stod(l[2]), 2e-5)
            << l[0] << " " << l[1];
    // Magnitude 5 phase 30: 5 at phase 30, 0 at phase 120; Single Phase makes one set.
    ComplexExpandOptions single{0, set, 1000001, 120.0, 120.0, 360.0, 0};
    ASSERT_TRUE(Output_ExpandComplexSets(&single));
    EXPECT_NEAR(Value(single.firstNewSet, 1, 3), 0.0, 1e-5);
    EXPECT_FALSE(Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, single.firstNewSet + 1));
    EXPECT_NEAR(Value(highest + 2, 1, 3), 5.0 * std::cos(0.0), 1e-5) << "phase 30";
    // A vector without a partner is refused.
    Put(set, 7, OTYPE_DISPLACEMENT, {{1, 1.0}});
    ComplexExpandOptions none{0, set, 7, 0.0, 0.0, 360.0, 0};
    EXPECT_FALSE(Output_ExpandComplexSets(&none));
}

TEST_F(ComplexCalcTest, FillAndCalculateFollowTheirEquations)
{
    MakeRange(DBT_NODE, 1, 6);
    // The literal set numbers used below rely on these three sets getting IDs 1 to 3.
    for (int32_t s = 1; s <= 3; s++) Out_CreateSet(0, 0, 0.0, "s");
    // The fill equation would give 4.5 at node 2, so a surviving 100 shows that the old value was
    // kept.
    Put(1, 1, OTYPE_DISPLACEMENT, {{2, 100.0}});
    const std::vector<int32_t> ids = {1, 2, 3, 5};
    // Fill: No to the overwrite question keeps node 2's value and still fills the others.
    ASSERT_TRUE(Output_FillVector(1, 1, ids, "i", "2*!i+0.5", 0));
    // Calculate over sets 1 and 3 while 300000 exists in set 3 only.
    PutKind(3, 300000, {{1, 9.0}}, OUT_KIND_NODAL);
    const int32_t id =
        Output_CalculateSets({1, 3}, ids, OUT_KIND_NODAL, "calc", "node_id", "case", "!case*10+sqrt(!node_id)");
    // Both sets share one new ID, so it must be free in each of them. 300000 is free in set 1 but
    // taken in set 3, which moves the result to 300001.
    EXPECT_EQ(id, 300001);
    const OutputVectorRecord r = Vector(1, id);
    EXPECT_STREQ(r.title, "calc");
    EXPECT_EQ(r.calc, 1);
    // A maximum below 1e30 shows that the range was computed from the values and no longer holds
    // its huge unset start value.
    EXPECT_LT(r.maxValue, 1e30f);
    TempFolder dir;
    const auto lines =
        Numpy(dir, "from math import sqrt\n"
                   "for i in [1, 2, 3, 5]: print('fill', 1, i, repr(2 * i + 0.5))\n"
                   "for case in [1, 3]:\n"
                   "    for node_id in [1, 2, 3, 5]: print('calc', case, node_id, repr(case * 10 + sqrt(node_id)))\n");
    ASSERT_EQ(lines.size(), 12u);
    // Each row holds the kind, set, node and expected value. For set 3 and node 5 the calculation
    // gives 3*10 + sqrt(5), about 32.236.
    for (const auto& l : lines) {
        const int32_t s = std::stoi(l[1]), n = std::stoi(l[2]);
        if (l[0] == "fill" && n == 2) {
            EXPECT_EQ(Value(1, 1, 2), 100.0);
            continue;
        }
        EXPECT_TRUE(OutNear(Value(s, l[0] == "fill" ? 1 : id, n), std::stod(l[3]))) << l[0] << " " << s << " " << n;
    }
    // Bad names and IDs: a name with another character stores nothing; no free ID below 1e8.
    EXPECT_FALSE(Output_StoreIdVariable("a-b", 1.0));
    EXPECT_EQ(Output_CalculateVectorId({}), 0);
    // An equation that fails part-way (a division by zero at node 3) stops the loop; the values
    // before it stay and the vector is finished.
    Put(2, 5, OTYPE_DISPLACEMENT, {});
    // Nodes 1 and 2 give 1/2 and 1/1. Node 5 would give -0.5, but it comes after the failure at
    // node 3 and must stay without a value.
    Output_FillVector(2, 5, ids, "i", "1/(3-!i)", 1);
    EXPECT_EQ(Values(2, 5), (std::map<int32_t, double>{{1, 0.5}, {2, 1.0}}));
    EXPECT_LT(Vector(2, 5).maxValue, 1e30f);
}

TEST_F(ComplexCalcTest, FromLoadsSumsMatchNumpy)
{
    MakeRange(DBT_NODE, 1, 4);
    MakeRange(DBT_ELEMENT, 1, 3);
    LoadSetRecord ls;
    std::memset(&ls, 0, sizeof ls);
    ls.thermalBodyLoad = 1;
    ls.defaultTemperature = 21.0;
    int32_t at = 1;
    ASSERT_TRUE(Db_Write(at, &ls));
    // For kinds 1 and 2, dir holds one flag per component and a value counts only where its flag
    // is nonzero. For kind 42, dir[0] is the face number and v[0] the pressure.
    struct L {
        int32_t kind, entity;
        uint8_t dir[3];
        double v[3];
    };
    const L loads[] = {{1, 1, {1, 1, 1}, {1, 0, 0}},    {1, 1, {1, 1, 1}, {0, 2, 0}},   {1, 2, {0, 1, 0}, {5, -3, 7}},
                       {2, 2, {1, 0, 1}, {0.5, 9, -2}}, {1, 4, {1, 1, 1}, {1, 2, 2}},   {42, 1, {1, 0, 0}, {3, 0, 0}},
                       {42, 2, {3, 0, 0}, {-4, 0, 0}},  {42, 1, {1, 0, 0}, {0.5, 0, 0}}};
    int32_t lid = 0;
    TempFolder dir;
    std::ofstream list(dir.File("loads.txt"));
    for (const L& l : loads) {
        LoadRecord r;
        std::memset(&r, 0, sizeof r);
        r.kind = l.kind;
        r.entity = l.entity;
        for (int32_t k = 0; k < 3; k++) {
            r.dir[k] = l.dir[k];
            r.value[k] = l.v[k];
        }
        // Each load gets its own key, so several loads on one node or element are stored side by
        // side and can be summed.
        int32_t key = ++lid;
        ASSERT_TRUE(Db_Write(key, &r, 1));
        list << l.kind << " " << l.entity << " " << int(l.dir[0]) << " " << int(l.dir[1]) << " " << int(l.dir[2]) << " "
             << l.v[0] << " " << l.v[1] << " " << l.v[2] << "\n";
    }
    // The list must be flushed to disk before the script opens it.
    list.close();
    TemperatureRecord t;
    std::memset(&t, 0, sizeof t);
    t.temperature = 80.0;
    at = 3;
    ASSERT_TRUE(Db_Write(at, &t, 1));
    // Without an output set nothing is written.
    EXPECT_EQ(Output_FromLoads(1, 1, 16, {1, 2, 3, 4}), -1);
    EXPECT_EQ(Db_NextId(0, DBT_OUTPUT_VECTOR, DB_SEEK_AT_OR_AFTER, 1, ID_MIN, 1), ID_NONE_UP);
    const int32_t set = Out_CreateSet(0, 0, 0.0, "loads");
    // Node 4 is not listed.
    EXPECT_EQ(Output_FromLoads(set, 1, 16, {1, 2, 3}), 8);
    const auto lines =
        Numpy(dir, "acc = {}\n"
                   "for l in open('loads.txt'):\n"
                   "    k, e, a, b, c, x, y, z = l.split(); k, e = int(k), int(e)\n"
                   "    if k not in (1, 2) or e == 4: continue\n"
                   "    f = np.array([a, b, c], dtype=int) != 0; v = np.array([x, y, z], dtype=float) * f\n"
                   "    base = 0 if k == 1 else 4\n"
                   "    s = acc.setdefault(e, np.zeros(8))\n"
                   "    s[base + 1:base + 4] += v\n"
                   "    if f.any(): s[base] += np.linalg.norm(v)\n"
                   "for e, s in acc.items(): print(e, *map(repr, s))\n");
    const char* parts[8] = {"TOTAL", "X", "Y", "Z", "ROT.", "XR", "YR", "ZR"};
    for (int32_t k = 0; k < 8; k++)
        EXPECT_EQ(std::string(Vector(set, 300000 + k).title), std::string(parts[k]) + " FORCE Set 1");
    for (const auto& l : lines) {
        const int32_t e = std::stoi(l[0]);
        for (int32_t k = 0; k < 8; k++) {
            const double got = Value(set, 300000 + k, e);
            const double want = std::stod(l[1 + k]);
            // Value yields NaN where nothing is stored, which is accepted only if the expected sum
            // is 0. Node 1, for example, has no kind 2 load, so its last four sums are 0.
            if (std::isnan(got)) EXPECT_EQ(want, 0.0) << e << " " << parts[k];
            else EXPECT_TRUE(OutNear(got, want)) << e << " " << parts[k] << " " << got;
        }
    }
    EXPECT_EQ(Value(set, 300000, 1), 3.0) << "(1,0,0) and (0,2,0) sum their lengths";
    EXPECT_EQ(Value(set, 300000, 2), 3.0) << "only the Y flag counts";
    const OutputVectorRecord total = Vector(set, 300000);
    EXPECT_EQ(total.compLayout, COMP_LAYOUT_FAMILY);
    EXPECT_EQ(total.component[1], 300002);
    EXPECT_EQ(total.calc, 1);
    // Pressures on faces 1 and 3 keep F1 and F3 only.
    EXPECT_EQ(Output_FromLoads(set, 1, 256, {1, 2, 3}), 2);
    EXPECT_STREQ(Vector(set, 300008).title, "Pressure F1 Set 1");
    // Two pressures act on face 1 of element 1, and 3 + 0.5 = 3.5.
    EXPECT_EQ(Value(set, 300008, 1), 3.5);
    EXPECT_FALSE(Out_VectorExists(set, 300009));
    EXPECT_EQ(Value(set, 300010, 2), -4.0);
    // Temperatures: the load set's default fills nodes without one.
    EXPECT_EQ(Output_FromLoads(set, 1, 4096, {1, 3}), 1);
    // The temperature vector takes the lowest free ID, the gap that face 2 left between the
    // pressure vectors.
    const int32_t temp = 300009;
    EXPECT_STREQ(Vector(set, temp).title, "Temp Load Set 1");
    EXPECT_EQ(Values(set, temp), (std::map<int32_t, double>{{1, 21.0}, {3, 80.0}}));
}

}  // namespace

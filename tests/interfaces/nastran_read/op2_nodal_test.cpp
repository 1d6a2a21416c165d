// OUTPUT2 nodal blocks: cases and their output sets, vectors by table code, complex forms,
// rotation into global axes, heat transfer, and the tables that are passed over.
#include <cmath>

#include "core/analysis_codes.h"
#include "core/records/csys_record.h"
#include "tests/interfaces/nastran_read/op2_fixture.h"

namespace {

std::vector<uint32_t> ComplexNodal(const std::vector<int32_t>& grids)
{
    std::vector<uint32_t> d;
    for (int32_t g : grids) {
        d.push_back((uint32_t)(g * 10 + 1));
        d.push_back(1);
        for (int32_t c = 0; c < 6; c++) d.push_back(Op2Writer::F(Op2TestValue(g, c)));
        for (int32_t c = 0; c < 6; c++) d.push_back(Op2Writer::F(10.0f * (float)(c + 1)));
    }
    return d;
}

}  // namespace

TEST_F(Op2ReadTest, StaticSubcasesMakeOneSetEachAcrossBlocks)
{
    const std::vector<int32_t> grids = Op2Grids(11, 5);
    for (int32_t code : {0, 14}) {
        SCOPED_TRACE(code);
        Op2Writer w;
        w.Start();
        w.BeginBlock("OUGV1");
        w.Pair(Op2Writer::Ident(1, 1, 1, 0, 0, 0, 1, 8, "MY TITLE", "SUB ONE", "LABEL"), Op2RealNodal(grids));
        w.Pair(Op2Writer::Ident(1, 1, 2, 0, 0, 0, 1, 8), Op2RealNodal(grids, 2.0f));
        w.EndBlock();
        w.BeginBlock("OQG1");  // constraint forces of subcase 2 join its set
        w.Pair(Op2Writer::Ident(1, 3, 2, 0, 0, 0, 1, 8), Op2RealNodal(grids, 3.0f));
        w.EndBlock();
        w.BeginBlock("OQMG1");  // the same table code as multipoint forces
        w.Pair(Op2Writer::Ident(1, 3, 2, 0, 0, 0, 1, 8), Op2RealNodal(grids, 4.0f));
        w.EndBlock();
        const int32_t before = SetCount();
        Read(w, code);
        ASSERT_EQ(SetCount(), before + 2);
        const int32_t s1 = before + 1, s2 = before + 2;
        const char* mark = code == 0 ? "KZW/" : " ";
        EXPECT_EQ(SetTitle(s1), std::string(mark) + "NASTRAN Case 1");
        EXPECT_EQ(SetTitle(s2), std::string(mark) + "NASTRAN Case 2");
        EXPECT_EQ(Set(s1).analysisType, 1);
        EXPECT_EQ(Set(s1).sourceCode, code == 0 ? 4 : 14);
        const std::string notes = Set(s1).notes;
        EXPECT_NE(notes.find("From: "), std::string::npos);
        EXPECT_NE(notes.find("MY TITLE\r\nSUB ONE\r\nLABEL\r\n"), std::string::npos) << notes;
        ExpectDisplacements(s1, grids);
        ExpectDisplacements(s2, grids, 2.0f);
        EXPECT_EQ(VectorTitle(s1, 2), "T1 Translation");
        EXPECT_EQ(VectorTitle(s1, 8), "R3 Rotation");
        EXPECT_EQ(Value(s2, 52, 12), Op2TestValue(12, 0, 3.0f));
        EXPECT_EQ(VectorTitle(s2, 58), "R3 Constraint Moment");
        EXPECT_EQ(Value(s2, 152, 12), Op2TestValue(12, 0, 4.0f));
        EXPECT_EQ(VectorTitle(s2, 152), "T1 MultiPoint Force");
        EXPECT_FALSE(Out_VectorExists(s1, 52));
    }
}

TEST_F(Op2ReadTest, ModesBucklingFrequenciesAndTimesNameTheirSets)
{
    // Eigenvectors (table code 7) of modes 1 and 2 of subcase 1 and mode 1 of subcase 2, buckling
    // mode 5, frequencies 10, 20, 10.0000001 of subcase 1 and 10 of subcase 2, a PSD table at 10
    // and a heat transfer time. A frequency or time is a case of its subcase: its set is titled by
    // the subcase and the value.
    const std::vector<int32_t> grids = Op2Grids(1, 2);
    Op2Writer w;
    w.Start();
    w.BeginBlock("OPHIG");
    w.Pair(Op2Writer::Ident(2, 7, 1, 1, Op2Writer::F(3947.84f), 0, 1, 8), Op2RealNodal(grids));
    w.Pair(Op2Writer::Ident(2, 7, 1, 2, Op2Writer::F(-5.0f), 0, 1, 8), Op2RealNodal(grids));
    w.Pair(Op2Writer::Ident(2, 7, 2, 1, Op2Writer::F(3947.84f), 0, 1, 8), Op2RealNodal(grids));
    w.Pair(Op2Writer::Ident(8, 7, 1, 5, Op2Writer::F(2.5f), 0, 1, 8), Op2RealNodal(grids));
    w.EndBlock();
    w.BeginBlock("OUGV1");
    for (float f : {10.0f, 20.0f, 10.0000001f})
        w.Pair(Op2Writer::Ident(5, 1, 1, Op2Writer::F(f), 0, 0, 1, 8), Op2RealNodal(grids, f));
    // Subcase 2 at the first frequency: a case of its own, not the first subcase's again.
    w.Pair(Op2Writer::Ident(5, 1, 2, Op2Writer::F(10.0f), 0, 0, 1, 8), Op2RealNodal(grids, 7.0f));
    w.Pair(Op2Writer::Ident(6, 1, 1, Op2Writer::F(0.5f), 0, 0, 1, 8, "", "", "", 1), Op2RealNodal(grids));
    w.EndBlock();
    w.BeginBlock("OUGPSD1");
    w.Pair(Op2Writer::Ident(5, 1, 1, Op2Writer::F(10.0f), 0, 0, 1, 8), Op2RealNodal(grids));
    w.EndBlock();
    Read(w);
    ASSERT_EQ(SetCount(), 9);
    struct Want {
        int32_t set;
        const char* titleStart;
        int32_t analysis;
        double value;
    };
    const Want wants[] = {
        {1, "Mode 1, 9.99999", 2, std::sqrt(3947.84f) / 2 / 3.141592653589793},
        {2, "Mode 2, -5", 2, -5.0},
        {3, "Mode 1, 9.99999", 2, std::sqrt(3947.84f) / 2 / 3.141592653589793},
        {4, "Eigenvalue 5 2.5", 7, 2.5},
        {5, "Case 1 Freq 10", 4, 10.0},
        {6, "Case 1 Freq 20", 4, 20.0},
        {7, "Case 2 Freq 10", 4, 10.0},
        {8, "Case 1 Time 0.5", 21, 0.5},
        {9, "PSDF 1 Freq 10", 6, 10.0},
    };
    for (const Want& want : wants) {
        SCOPED_TRACE(want.set);
        const OutputSetRecord r = Set(want.set);
        EXPECT_EQ(std::string(r.title).rfind(want.titleStart, 0), 0u) << r.title;
        EXPECT_EQ(r.analysisType, want.analysis);
        EXPECT_NEAR(r.value, want.value, 1e-5);
    }
    // The third frequency is the first again: its values replaced those of 10.0.
    ExpectDisplacements(5, grids, 10.0000001f);
    ExpectDisplacements(6, grids, 20.0f);
    ExpectDisplacements(7, grids, 7.0f);
}

// A buckling run's file: static subcases 1 and 2, then in later blocks of the same names the
// buckling modes of subcases 2 and 3, and the constraint forces of a buckling mode that the solver
// writes as a real mode of its subcase. Each buckling mode is a set of its own, titled by its
// factor, never a later design cycle of a static subcase or of the same mode of another subcase.
TEST_F(Op2ReadTest, BucklingModesOfSeveralSubcasesFillSetsOfTheirOwn)
{
    const std::vector<int32_t> grids = Op2Grids(1, 3);
    Op2Writer w;
    w.Start();
    w.BeginBlock("OUGV1");
    w.Pair(Op2Writer::Ident(1, 1, 1, 0, 0, 0, 1, 8), Op2RealNodal(grids, 1.0f));
    w.Pair(Op2Writer::Ident(1, 1, 2, 0, 0, 0, 1, 8), Op2RealNodal(grids, 2.0f));
    w.EndBlock();
    w.BeginBlock("OUGV1");
    w.Pair(Op2Writer::Ident(8, 7, 2, 1, Op2Writer::F(2.060657f), 0, 1, 8), Op2RealNodal(grids, 3.0f));
    w.Pair(Op2Writer::Ident(8, 7, 2, 2, Op2Writer::F(3.126716f), 0, 1, 8), Op2RealNodal(grids, 4.0f));
    w.Pair(Op2Writer::Ident(8, 7, 3, 1, Op2Writer::F(0.866973f), 0, 1, 8), Op2RealNodal(grids, 5.0f));
    w.EndBlock();
    w.BeginBlock("OQG1");
    w.Pair(Op2Writer::Ident(2, 3, 2, 1, 0, 0, 1, 8), Op2RealNodal(grids, 6.0f));
    w.EndBlock();
    Read(w);
    ASSERT_EQ(SetCount(), 5);
    struct Want {
        const char* title;
        int32_t analysis;
        double value;
        float scale;
    };
    const Want wants[] = {
        {"KZW/NASTRAN Case 1", ATYPE_STATIC, 0.0, 1.0f},         {"KZW/NASTRAN Case 2", ATYPE_STATIC, 0.0, 2.0f},
        {"Eigenvalue 1 2.060657", ATYPE_BUCKLING, 2.060657, 3.0f}, {"Eigenvalue 2 3.126716", ATYPE_BUCKLING, 3.126716, 4.0f},
        {"Eigenvalue 1 0.866973", ATYPE_BUCKLING, 0.866973, 5.0f},
    };
    for (int32_t set = 1; set <= 5; set++) {
        const Want& want = wants[set - 1];
        SCOPED_TRACE(want.title);
        const OutputSetRecord r = Set(set);
        EXPECT_STREQ(r.title, want.title);
        EXPECT_EQ(r.analysisType, want.analysis);
        EXPECT_NEAR(r.value, want.value, 1e-6);
        ExpectDisplacements(set, grids, want.scale);
    }
    EXPECT_EQ(Value(3, 52, 2), Op2TestValue(2, 0, 6.0f));
    EXPECT_FALSE(Out_VectorExists(5, 52));
}

TEST_F(Op2ReadTest, ComplexTablesFillTheirOffsetVectors)
{
    const std::vector<int32_t> grids = Op2Grids(1, 3);
    Op2Writer w;
    w.Start();
    w.BeginBlock("OUGV1");
    w.Pair(Op2Writer::Ident(5, 1001, 1, Op2Writer::F(5.0f), 0, 0, 2, 14), ComplexNodal(grids));  // real/imaginary
    w.Pair(Op2Writer::Ident(5, 1001, 1, Op2Writer::F(6.0f), 0, 0, 3, 14), ComplexNodal(grids));  // magnitude/phase
    w.Pair(Op2Writer::Ident(5, 1001, 1, Op2Writer::F(7.0f), 0, 0, 0, 14), ComplexNodal(grids));  // no complex form
    w.EndBlock();
    w.BeginBlock("OUGPSD1");
    w.Pair(Op2Writer::Ident(5, 1001, 1, Op2Writer::F(5.0f), 0, 0, 2, 14), ComplexNodal(grids));
    w.EndBlock();
    Read(w);
    ASSERT_EQ(SetCount(), 4);
    EXPECT_EQ(Value(1, 2000003, 2), Op2TestValue(2, 1));
    EXPECT_EQ(Value(1, 3000003, 2), 20.0f);
    EXPECT_EQ(Value(1, 3000008, 3), 60.0f);
    EXPECT_EQ(VectorTitle(1, 3000003), "T2 Translation");
    EXPECT_FALSE(Out_VectorExists(1, 3));
    EXPECT_EQ(Value(2, 3, 2), Op2TestValue(2, 1));
    EXPECT_EQ(Value(2, 1000003, 2), 20.0f);
    EXPECT_EQ(Value(2, 1000008, 1), 60.0f);
    // Without a complex form the entries are still 14 words wide: only the first halves stay.
    ExpectDisplacements(3, grids);
    // The PSD table keeps only its first halves.
    EXPECT_EQ(Value(4, 2000003, 2), Op2TestValue(2, 1));
    EXPECT_FALSE(Out_VectorExists(4, 3000003));
}

TEST_F(Op2ReadTest, OutputSystemsTurnValuesIntoGlobalAxes)
{
    // Grid 101 at 30 degrees in cylindrical system 5; grid 102 has no output system.
    CsysRecord cyl;
    Ent_InitRecord(DBT_CSYS, &cyl);
    cyl.kind = CSYS_CYL;
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 5, &cyl));
    const double a = 30.0 / 57.29577951308232;
    PutNode(101, 2 * std::cos(a), 2 * std::sin(a), 1.0, 5);
    PutNode(102, 1, 0, 0);
    const std::vector<int32_t> grids = {101, 102};
    Op2Writer w;
    w.Start();
    for (const char* block : {"OUGV1", "OUGV1PAT"}) {
        w.BeginBlock(block);
        w.Pair(Op2Writer::Ident(1, 1, block[4] == '1' && block[5] == '\0' ? 11 : 12, 0, 0, 0, 1, 8),
               Op2RealNodal(grids));
        w.EndBlock();
    }
    w.BeginBlock("OUGV1");
    w.Pair(Op2Writer::Ident(5, 1001, 1, Op2Writer::F(3.0f), 0, 0, 2, 14), ComplexNodal(grids));
    w.Pair(Op2Writer::Ident(5, 1001, 1, Op2Writer::F(4.0f), 0, 0, 3, 14), ComplexNodal(grids));
    w.EndBlock();
    Read(w);
    ASSERT_EQ(SetCount(), 4);
    // Radial, tangential, axial components by hand: e_r = (cos, sin, 0), e_t = (-sin, cos, 0).
    auto global = [&](float r, float t, float z, int32_t i) {
        const double g[3] = {r * std::cos(a) - t * std::sin(a), r * std::sin(a) + t * std::cos(a), z};
        return g[i];
    };
    for (int32_t i = 0; i < 3; i++) {
        EXPECT_NEAR(Value(1, 2 + i, 101), global(Op2TestValue(101, 0), Op2TestValue(101, 1), Op2TestValue(101, 2), i),
                    1e-3);
        EXPECT_NEAR(Value(1, 6 + i, 101), global(Op2TestValue(101, 3), Op2TestValue(101, 4), Op2TestValue(101, 5), i),
                    1e-3);
        // Real and imaginary parts turn each as a vector.
        EXPECT_NEAR(Value(3, 3000002 + i, 101), global(10, 20, 30, i), 1e-3);
    }
    ExpectDisplacements(2, grids);  // the block that is never turned
    for (int32_t c = 0; c < 6; c++) EXPECT_EQ(Value(1, c < 3 ? 2 + c : 3 + c, 102), Op2TestValue(102, c));
    // Magnitude and phase: the turned vector's real and imaginary parts agree with the turned
    // real and imaginary parts.
    for (int32_t i = 0; i < 3; i++) {
        const double re[3] = {Op2TestValue(101, 0) * std::cos(10 / 57.29577951308232),
                              Op2TestValue(101, 1) * std::cos(20 / 57.29577951308232),
                              Op2TestValue(101, 2) * std::cos(30 / 57.29577951308232)};
        const double im[3] = {Op2TestValue(101, 0) * std::sin(10 / 57.29577951308232),
                              Op2TestValue(101, 1) * std::sin(20 / 57.29577951308232),
                              Op2TestValue(101, 2) * std::sin(30 / 57.29577951308232)};
        const double gr = global((float)re[0], (float)re[1], (float)re[2], i);
        const double gi = global((float)im[0], (float)im[1], (float)im[2], i);
        const double mag = Value(4, 2 + i, 101);
        const double ph = Value(4, 1000002 + i, 101) / 57.29577951308232;
        EXPECT_NEAR(mag * std::cos(ph), gr, 1e-3);
        EXPECT_NEAR(mag * std::sin(ph), gi, 1e-3);
    }
}

TEST_F(Op2ReadTest, HeatTransferAndPassedOverTables)
{
    Op2Writer w;
    w.Start();
    w.BeginBlock("OUGV1");
    // A temperature table: approach 6 with the heat-transfer flag; only word 3 is stored.
    w.Pair(Op2Writer::Ident(6, 1, 1, Op2Writer::F(1.0f), 0, 0, 1, 8, "", "", "", 1), Op2RealNodal(Op2Grids(1, 3)));
    // Table code 4 and a wrong entry width are passed over; the next table is read. (Subcase 1
    // would be the key of the first time, and join its set.)
    w.Pair(Op2Writer::Ident(1, 4, 2, 0, 0, 0, 1, 8), Op2RealNodal(Op2Grids(1, 3)));
    w.Pair(Op2Writer::Ident(1, 1, 2, 0, 0, 0, 1, 10), Op2RealNodal(Op2Grids(1, 3)));
    w.Pair(Op2Writer::Ident(1, 1, 2, 0, 0, 0, 1, 8), Op2RealNodal(Op2Grids(1, 3)));
    w.EndBlock();
    Read(w);
    ASSERT_EQ(SetCount(), 2);
    EXPECT_EQ(Set(1).analysisType, 21);
    EXPECT_EQ(VectorTitle(1, 31), "Temperature");
    EXPECT_EQ(Value(1, 31, 2), Op2TestValue(2, 0));
    EXPECT_FALSE(Out_VectorExists(1, 3));
    EXPECT_TRUE(Printed("Skipping Nodal Data Block (OType=11, Subtype=4, Set=2, Stride=8 )"));
    EXPECT_TRUE(Printed("Skipping Nodal Data Block (OType=11, Subtype=1, Set=2, Stride=10 )"));
    ExpectDisplacements(2, Op2Grids(1, 3));
}

TEST_F(Op2ReadTest, OddValuesAndASecondReadOfTheSameCases)
{
    std::vector<uint32_t> data = Op2RealNodal(Op2Grids(1, 4));
    data[2] = Op2Writer::F(std::nanf(""));
    data[8 + 2] = Op2Writer::F(-0.0f);
    data[16 + 2] = Op2Writer::F(INFINITY);
    data[24 + 2] = Op2Writer::F(-1e30f);
    // Ties: the first of equal extremes names the vector's extreme (-0 ties with +0).
    const float second[4] = {5.0f, 7.0f, 7.0f, -2.0f}, third[4] = {0.0f, -0.0f, 3.0f, 3.0f};
    for (int32_t g = 0; g < 4; g++) {
        data[(size_t)g * 8 + 3] = Op2Writer::F(second[g]);
        data[(size_t)g * 8 + 4] = Op2Writer::F(third[g]);
    }
    Op2Writer w;
    w.bigEndian = true;
    w.Start();
    w.BeginBlock("OUGV1");
    w.Pair(Op2Writer::Ident(1, 1, 1, 0, 0, 0, 1, 8), data);
    w.EndBlock();
    Read(w);
    ASSERT_EQ(SetCount(), 1);
    EXPECT_EQ(Value(1, 2, 1), 0.0f);
    EXPECT_FALSE(std::signbit(Value(1, 2, 2)));
    EXPECT_EQ(Value(1, 2, 3), INFINITY);
    EXPECT_EQ(Value(1, 2, 4), -1e30f);
    OutputVectorRecord v;
    ASSERT_TRUE(Out_ReadVector(1, 2, &v));
    EXPECT_FALSE(std::isnan(v.minValue) || std::isnan(v.maxValue));
    EXPECT_EQ(v.minValue, -1e30f);
    EXPECT_EQ(v.minId, 4);
    EXPECT_EQ(v.maxValue, INFINITY);
    EXPECT_EQ(v.maxId, 3);
    const struct {
        int32_t vector;
        float minValue, maxValue;
        int32_t minId, maxId;
    } ties[] = {{3, -2.0f, 7.0f, 4, 2}, {4, 0.0f, 3.0f, 1, 3}};
    for (const auto& t : ties) {
        SCOPED_TRACE(t.vector);
        ASSERT_TRUE(Out_ReadVector(1, t.vector, &v));
        EXPECT_EQ(v.minValue, t.minValue);
        EXPECT_EQ(v.minId, t.minId);
        EXPECT_EQ(v.maxValue, t.maxValue);
        EXPECT_EQ(v.maxId, t.maxId);
    }
    EXPECT_FALSE(std::signbit(Value(1, 4, 2)));
    // A second read of the same file makes a new set instead of adding to the first.
    Read(w);
    EXPECT_EQ(SetCount(), 2);
}

// An optimization writes the tables of its case again for every design cycle, each time in data
// blocks of the same names: each cycle is a set of its own, while tables of one case in one block
// or in blocks of other names (velocities after displacements) stay in the case's set.
TEST_F(Op2ReadTest, EveryDesignCycleOfACaseIsASetOfItsOwn)
{
    const std::vector<int32_t> grids = Op2Grids(1, 3);
    Op2Writer w;
    w.Start();
    for (float cycle : {1.0f, 2.0f, 3.0f}) {
        w.BeginBlock("OUGV1");
        w.Pair(Op2Writer::Ident(1, 1, 1, 0, 0, 0, 1, 8), Op2RealNodal(grids, cycle));
        w.EndBlock();
        w.BeginBlock("OQG1");
        w.Pair(Op2Writer::Ident(1, 3, 1, 0, 0, 0, 1, 8), Op2RealNodal(grids, 10.0f * cycle));
        w.EndBlock();
    }
    w.BeginBlock("OUGV1");  // velocities of the first cycle: another table, so no new cycle
    w.Pair(Op2Writer::Ident(1, 10, 1, 0, 0, 0, 1, 8), Op2RealNodal(grids, 7.0f));
    w.EndBlock();
    Read(w);
    ASSERT_EQ(SetCount(), 3);
    EXPECT_EQ(SetTitle(1), "KZW/NASTRAN Case 1");
    EXPECT_EQ(SetTitle(2), "C2 KZW/NASTRAN Case 1");
    EXPECT_EQ(SetTitle(3), "C3 KZW/NASTRAN Case 1");
    for (int32_t cycle = 1; cycle <= 3; cycle++) {
        SCOPED_TRACE(cycle);
        ExpectDisplacements(cycle, grids, (float)cycle);
        EXPECT_EQ(Value(cycle, 52, 2), Op2TestValue(2, 0, 10.0f * (float)cycle));
    }
    EXPECT_TRUE(Out_VectorExists(1, 12));
    EXPECT_FALSE(Out_VectorExists(2, 12));
}

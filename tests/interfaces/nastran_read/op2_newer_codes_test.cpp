// The table codes newer solvers write: multipoint forces under their own code (39, and 1039 in
// complex form), and random tables whose code carries the random form (4611 the PSD of
// accelerations, 4801 the RMS of displacements, 4903 the crossings of constraint forces). Each is
// read into the vectors of its quantity, not passed over as an unknown table.
#include "tests/interfaces/nastran_read/op2_fixture.h"

TEST_F(Op2ReadTest, NewerTableCodesFillTheVectorsOfTheirQuantity)
{
    const std::vector<int32_t> grids = Op2Grids(1, 3);
    Op2Writer w;
    w.Start();
    w.BeginBlock("OQMG1");
    w.Pair(Op2Writer::Ident(1, 39, 1, 0, 0, 0, 1, 8), Op2RealNodal(grids));
    w.EndBlock();
    struct Random {
        const char* block;
        int32_t code;
        float frequency;
        int32_t firstVector;  // the T1 vector of the quantity
    };
    const Random randoms[] = {
        {"OUGPSD1", 4611, 20.0f, 22},
        {"OUGRMS1", 4801, 0.0f, 2},
        {"OQGNO1", 4903, 0.0f, 52},
    };
    for (const Random& r : randoms) {
        w.BeginBlock(r.block);
        w.Pair(Op2Writer::Ident(5, r.code, 1, Op2Writer::F(r.frequency), 0, 0, 1, 8), Op2RealNodal(grids, 3.0f));
        w.EndBlock();
    }
    Read(w);
    EXPECT_FALSE(Printed("Skipping Nodal Data Block"));
    ASSERT_EQ(SetCount(), 4);
    static const int32_t kMpc[6] = {152, 153, 154, 156, 157, 158};
    for (int32_t c = 0; c < 6; c++) EXPECT_EQ(Value(1, kMpc[c], 2), Op2TestValue(2, c)) << c;
    for (int32_t s = 2; s <= 4; s++) {
        SCOPED_TRACE(SetTitle(s));
        const int32_t first = randoms[s - 2].firstVector;
        EXPECT_EQ(Value(s, first, 3), Op2TestValue(3, 0, 3.0f));
        EXPECT_EQ(Value(s, first + 5, 1), Op2TestValue(1, 4, 3.0f));  // R2
    }
}

// A steady heat-transfer run writes its temperatures as a static table flagged as heat transfer:
// they are temperatures, not the first translation.
TEST_F(Op2ReadTest, StaticHeatTransferTablesHoldTemperatures)
{
    const std::vector<int32_t> grids = Op2Grids(1, 3);
    Op2Writer w;
    w.Start();
    w.BeginBlock("OUG1");
    w.Pair(Op2Writer::Ident(1, 1, 1, 0, 0, 0, 1, 8, "", "", "", 1), Op2RealNodal(grids));
    w.EndBlock();
    Read(w);
    ASSERT_EQ(SetCount(), 1);
    EXPECT_EQ(Value(1, 31, 3), Op2TestValue(3, 0));
    EXPECT_FALSE(Out_VectorExists(1, 2));
}

// A nodal table long enough that the reader takes its entries a block at a time: every value lands
// on its grid, NaN and -0.0 come in as +0, and each vector's extremes name the first grid that
// holds them, wherever in the table they lie, as a walk over the values in order finds them.
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/interfaces/nastran_read/op2_fixture.h"

TEST_F(Op2ReadTest, ALongTableKeepsEveryValueAndTheFirstOfEqualExtremes)
{
    constexpr int32_t GRIDS = 1301;  // several blocks and a last one that is not whole
    const std::vector<int32_t> grids = Op2Grids(1, GRIDS);
    std::vector<uint32_t> data = Op2RealNodal(grids);
    // Column T2 (vector 3): the low -5 first at grid 900, again at 1200; the high 9 at 300 and at
    // 301; T3 (vector 4): the extremes at the last grid and the first; a NaN and a -0.0 in T1.
    const auto put = [&data](int32_t grid, int32_t column, float v) {
        data[(size_t)(grid - 1) * 8 + (size_t)column] = Op2Writer::F(v);
    };
    put(900, 3, -5.0f);
    put(1200, 3, -5.0f);
    put(300, 3, 9e6f);
    put(301, 3, 9e6f);
    put(GRIDS, 4, 1e7f);
    put(1, 4, -1e7f);
    put(513, 2, std::nanf(""));
    put(514, 2, -0.0f);
    Op2Writer w;
    w.Start();
    w.BeginBlock("OUGV1");
    w.Pair(Op2Writer::Ident(1, 1, 1, 0, 0, 0, 1, 8), data);
    w.EndBlock();
    Read(w);
    ASSERT_EQ(SetCount(), 1);

    const int32_t vectors[6] = {2, 3, 4, 6, 7, 8};  // T1 to R3, the entry's words 2 to 7
    for (int32_t column = 2; column <= 7; column++) {
        const int32_t vector = vectors[column - 2];
        SCOPED_TRACE(vector);
        // The extremes as a walk over the grids in order finds them.
        float low = INFINITY, high = -INFINITY;
        int32_t lowId = 0, highId = 0, wrong = 0;
        for (int32_t g : grids) {
            float written;
            const uint32_t word = data[(size_t)(g - 1) * 8 + (size_t)column];
            std::memcpy(&written, &word, 4);
            const float expected = written == written ? written + 0.0f : 0.0f;
            const float got = Value(1, vector, g);
            if ((got != expected || std::signbit(got) != std::signbit(expected)) && ++wrong < 5)
                ADD_FAILURE() << "grid " << g << ": " << got << " for " << expected;
            if (expected < low) low = expected, lowId = g;
            if (expected > high) high = expected, highId = g;
        }
        EXPECT_EQ(wrong, 0);
        OutputVectorRecord v;
        ASSERT_TRUE(Out_ReadVector(1, vector, &v));
        EXPECT_EQ(v.minValue, low);
        EXPECT_EQ(v.minId, lowId);
        EXPECT_EQ(v.maxValue, high);
        EXPECT_EQ(v.maxId, highId);
    }
    OutputVectorRecord t2;
    ASSERT_TRUE(Out_ReadVector(1, 3, &t2));
    EXPECT_EQ(t2.minId, 900);
    EXPECT_EQ(t2.maxId, 300);
}

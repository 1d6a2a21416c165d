// Element tables of random blocks under the codes newer solvers write: the code of the quantity
// behind the random form (4604 the PSD of element forces, 4805 the RMS of stresses, 4904 the
// crossings of forces). Their entries are those of the real table of the quantity and fill its
// vectors in the PSD, RMS and crossing sets; before, each table was passed over as unknown.
#include "tests/interfaces/nastran_read/op2_fixture.h"

namespace {

constexpr int32_t BAR_TYPE = 34, ROD_TYPE = 1;
constexpr int32_t BAR_PLANE1_MOMENT = 3000, BAR_AXIAL_FORCE = 3008, ROD_AXIAL_STRESS = 3183;

// One element entry: the element ID with its device code, then its values.
std::vector<uint32_t> Entry(int32_t element, const std::vector<float>& values)
{
    std::vector<uint32_t> e = {(uint32_t)(element * 10 + 1)};
    for (float v : values) e.push_back(Op2Writer::F(v));
    return e;
}

}  // namespace

TEST_F(Op2ReadTest, RandomElementTablesOfTheNewerCodesFillTheRealVectors)
{
    const struct {
        const char* block;
        int32_t code;
        float frequency;
        int32_t type;
        std::vector<float> values;
        int32_t vector;  // a vector the table fills, and the value it takes
        float expect;
    } tables[] = {
        {"OEFPSD1", 4604, 20.0f, BAR_TYPE, {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f}, BAR_AXIAL_FORCE, 7.5f},
        {"OESRMS1", 4805, 0.0f, ROD_TYPE, {11.0f, 0.0f, 12.0f, 0.0f}, ROD_AXIAL_STRESS, 11.0f},
        {"OEFNO1", 4904, 0.0f, BAR_TYPE, {21.0f, 22.0f, 23.0f, 24.0f, 25.0f, 26.0f, 27.0f, 28.0f}, BAR_PLANE1_MOMENT,
         21.0f},
    };
    Op2Writer w;
    w.Start();
    for (const auto& t : tables) {
        w.BeginBlock(t.block);
        std::vector<uint32_t> ident =
            Op2Writer::Ident(5, t.code, 1, Op2Writer::F(t.frequency), 0, 0, 1, 1 + (int32_t)t.values.size());
        ident[2] = (uint32_t)t.type;
        w.Pair(ident, Entry(7, t.values));
        w.EndBlock();
    }
    Read(w);
    EXPECT_FALSE(Printed("Skipping Elemental Data Block"));
    ASSERT_EQ(SetCount(), 3);
    for (int32_t s = 1; s <= 3; s++) {
        const auto& t = tables[s - 1];
        SCOPED_TRACE(SetTitle(s));
        EXPECT_EQ(Value(s, t.vector, 7), t.expect);
    }
    EXPECT_EQ(SetTitle(1), "PSDF 1 Freq 20.");
    EXPECT_EQ(SetTitle(2), "RMS Values");
    EXPECT_EQ(SetTitle(3), "Positive Crossings");
}

// A nonlinear run's file may hold a nonlinear stress table and a linear one of the same case and
// element: in whichever order they come, the linear values are kept in the vectors they share,
// the nonlinear table fills the rest, the values that gave way are counted by name, and each
// vector's range is that of the values it holds.
#include "interfaces/nastran/nas_result_ids.h"
#include "tests/interfaces/nastran_read/op2_fixture.h"

namespace {

// Word w of element e's entry; the nonlinear table's words are ten times larger.
float LinearFirstWord(int32_t e, int32_t w, bool nonlinear)
{
    return ((float)e * 100.0f + (float)w + 0.5f) * (nonlinear ? 10.0f : 1.0f);
}

std::vector<uint32_t> LinearFirstEntries(const std::vector<int32_t>& elements, int32_t width, bool nonlinear)
{
    std::vector<uint32_t> d;
    for (int32_t e : elements) {
        d.push_back((uint32_t)(e * 10 + 1));
        for (int32_t w = 1; w < width; w++) d.push_back(Op2Writer::F(LinearFirstWord(e, w, nonlinear)));
    }
    return d;
}

std::vector<uint32_t> LinearFirstIdent(int32_t type, int32_t width)
{
    std::vector<uint32_t> id = Op2Writer::Ident(1, 5, 1, 0, 0, 0, 1, width);
    id[2] = (uint32_t)type;
    return id;
}

bool LinearFirstPrintedSince(int32_t lines, const std::string& text)
{
    char buf[1024];
    for (int32_t n = lines + 1; n <= Msg_LineCount(); n++)
        if (Msg_ReadHistoryLine(n, buf) && std::string(buf).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST_F(Op2ReadTest, LinearTablesKeepTheirValuesWhereANonlinearTableHoldsTheSameElements)
{
    const int32_t kAxial = Nas_ElementVectorId(3183, NAS_NO_LAYER, NAS_NO_CORNER);
    const int32_t kTorsion = Nas_ElementVectorId(3186, NAS_NO_LAYER, NAS_NO_CORNER);
    const int32_t kTotalStrain = Nas_ElementVectorId(3434, NAS_NO_LAYER, NAS_NO_CORNER);
    for (bool nonlinearFirst : {true, false}) {
        SCOPED_TRACE(nonlinearFirst);
        Op2_PresetNonlinearAnswer(1);
        Op2Writer w;
        w.Start();
        // Nonlinear rods (type 89, 7 words) 4 and 5; linear rods (type 1, 5 words) 5 and 6.
        auto nonlinearBlock = [&] {
            w.BeginBlock("OESNLXR");
            w.Pair(LinearFirstIdent(89, 7), LinearFirstEntries({4, 5}, 7, true));
            w.EndBlock();
        };
        auto linearBlock = [&] {
            w.BeginBlock("OES1X1");
            w.Pair(LinearFirstIdent(1, 5), LinearFirstEntries({5, 6}, 5, false));
            w.EndBlock();
        };
        if (nonlinearFirst) nonlinearBlock();
        linearBlock();
        if (!nonlinearFirst) nonlinearBlock();
        const int32_t before = SetCount();
        const int32_t lines = Msg_LineCount();
        Read(w);
        Op2_PresetNonlinearAnswer(-1);
        const int32_t set = before + 1;
        EXPECT_EQ(SetCount(), before + 1);
        EXPECT_EQ(Value(set, kAxial, 5), LinearFirstWord(5, 1, false));
        EXPECT_EQ(Value(set, kTorsion, 5), LinearFirstWord(5, 3, false));
        EXPECT_EQ(Value(set, kAxial, 6), LinearFirstWord(6, 1, false));
        // Where no linear value is, and in the columns only the nonlinear table has.
        EXPECT_EQ(Value(set, kAxial, 4), LinearFirstWord(4, 1, true));
        EXPECT_EQ(Value(set, kTotalStrain, 5), LinearFirstWord(5, 3, true));
        // Element 5's axial and torsional stresses of the nonlinear table gave way.
        EXPECT_TRUE(LinearFirstPrintedSince(lines, "Skipping 2 nonlinear element values"));
        OutputVectorRecord axial;
        ASSERT_TRUE(Out_ReadVector(set, kAxial, &axial));
        // The range of what the vector holds, not of the values that gave way.
        EXPECT_EQ(axial.maxValue, LinearFirstWord(4, 1, true));
        EXPECT_EQ(axial.maxId, 4);
        EXPECT_EQ(axial.minValue, LinearFirstWord(5, 1, false));
        EXPECT_EQ(axial.minId, 5);
    }
}

TEST_F(Op2ReadTest, ANonlinearTableAloneIsStoredWhole)
{
    const int32_t kAxial = Nas_ElementVectorId(3183, NAS_NO_LAYER, NAS_NO_CORNER);
    Op2_PresetNonlinearAnswer(1);
    Op2Writer w;
    w.Start();
    w.BeginBlock("OESNLXR");
    w.Pair(LinearFirstIdent(89, 7), LinearFirstEntries({4, 5}, 7, true));
    w.EndBlock();
    const int32_t before = SetCount();
    const int32_t lines = Msg_LineCount();
    Read(w);
    Op2_PresetNonlinearAnswer(-1);
    EXPECT_EQ(Value(before + 1, kAxial, 5), LinearFirstWord(5, 1, true));
    EXPECT_FALSE(LinearFirstPrintedSince(lines, "nonlinear element values"));
}

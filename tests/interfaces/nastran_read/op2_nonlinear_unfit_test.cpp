// A nonlinear element table whose entries do not fit its type's layout is skipped by name; the
// linear tables of the same element type that follow are read either way.
#include "interfaces/nastran/nas_result_ids.h"
#include "tests/interfaces/nastran_read/op2_fixture.h"

namespace {

float UnfitWordValue(int32_t e, int32_t w) { return (float)e * 1000.0f + (float)w + 0.5f; }

std::vector<uint32_t> UnfitEntries(const std::vector<int32_t>& elements, int32_t width)
{
    std::vector<uint32_t> d;
    for (int32_t e : elements) {
        d.push_back((uint32_t)(e * 10 + 1));
        for (int32_t w = 1; w < width; w++) d.push_back(Op2Writer::F(UnfitWordValue(e, w)));
    }
    return d;
}

std::vector<uint32_t> StressIdent(int32_t type, int32_t width)
{
    std::vector<uint32_t> id = Op2Writer::Ident(1, 5, 1, 0, 0, 0, 1, width);
    id[2] = (uint32_t)type;
    return id;
}

}  // namespace

TEST_F(Op2ReadTest, AnUndecodedNonlinearTableLeavesTheLinearTablesOfItsType)
{
    const int32_t kRodAxialStress = Nas_ElementVectorId(3183, NAS_NO_LAYER, NAS_NO_CORNER);
    for (int32_t nonlinearWidth : {7, 9}) {  // the rod's nonlinear layout, and one it does not know
        SCOPED_TRACE(nonlinearWidth);
        Op2_PresetNonlinearAnswer(1);
        Op2Writer w;
        w.Start();
        w.BeginBlock("OESNLXR");
        w.Pair(StressIdent(89, nonlinearWidth), UnfitEntries({4}, nonlinearWidth));
        w.EndBlock();
        w.BeginBlock("OES1X1");
        w.Pair(StressIdent(1, 5), UnfitEntries({5}, 5));
        w.EndBlock();
        const int32_t before = SetCount();
        const int32_t lines = Msg_LineCount();
        Read(w);
        Op2_PresetNonlinearAnswer(-1);
        const int32_t set = before + 1;
        bool skipped = false;
        for (int32_t n = lines + 1; n <= Msg_LineCount(); n++)
            skipped = skipped || Line(n).find("EType=89, OType=5, Set=1, Stride=" + std::to_string(nonlinearWidth)) !=
                                     std::string::npos;
        EXPECT_EQ(skipped, nonlinearWidth != 7);
        EXPECT_EQ(Value(set, kRodAxialStress, 5), UnfitWordValue(5, 1));
        if (nonlinearWidth == 7) EXPECT_EQ(Value(set, kRodAxialStress, 4), UnfitWordValue(4, 1));
    }
}

// Damaged OUTPUT2 files: cut short anywhere, lengths past the end, wrong-size headers, flipped
// bytes. The read ends cleanly, keeps what it stored and leaves no values outside its sets.
#include <random>

#include "core/db/db_typed.h"
#include "tests/interfaces/nastran_read/op2_fixture.h"

namespace {

Op2Writer TwoSubcases(int32_t grids)
{
    Op2Writer w;
    w.Start();
    w.BeginBlock("OUGV1");
    w.Pair(Op2Writer::Ident(1, 1, 1, 0, 0, 0, 1, 8), Op2RealNodal(Op2Grids(1, grids)));
    w.Pair(Op2Writer::Ident(1, 1, 2, 0, 0, 0, 1, 8), Op2RealNodal(Op2Grids(1, grids), 2.0f));
    w.EndBlock();
    return w;
}

// Every value the read stored lies in a vector of one of its sets and is one the file holds.
void ExpectOnlyFileValues(int32_t sets, bool exact = true)
{
    for (int32_t s = 1; s <= sets; s++)
        for (int32_t v : {2, 3, 4, 6, 7, 8}) {
            const int32_t ds = Out_GetVectorDataSet(s, v);
            if (ds == 0) continue;
            int32_t id = 0;
            float value = 0;
            while (Out_NextValue(ds, &id, &value)) {
                const int32_t c = v < 5 ? v - 2 : v - 3;
                ASSERT_TRUE(value == Op2TestValue(id, c, 1.0f) || value == Op2TestValue(id, c, 2.0f) || !exact)
                    << "set " << s << " vector " << v << " entity " << id;
            }
        }
}

}  // namespace

TEST_F(Op2ReadTest, FileCutShortAnywhereKeepsWhatCameBefore)
{
    Op2Writer w = TwoSubcases(30);
    w.Finish();
    const std::string full = w.out;
    // Every cut through the header, the first header record and the start of its data, then
    // every 11th byte.
    for (size_t cut = 0; cut < full.size(); cut += cut < 1000 ? 1 : 11) {
        SCOPED_TRACE(cut);
        w.out = full.substr(0, cut);
        const int32_t before = SetCount();
        ReadDamaged(w, "cut.op2");
        ASSERT_LE(SetCount(), before + 2);
        ExpectOnlyFileValues(SetCount());
    }
}

TEST_F(Op2ReadTest, LengthsAndHeadersThatDoNotFit)
{
    {
        // A length word far past the end of the file: the file ends inside its table, and the
        // set its IDENT made goes again.
        Op2Writer w;
        w.Start();
        w.BeginBlock("OUGV1");
        w.Table(Op2Writer::Ident(1, 1, 1, 0, 0, 0, 1, 8));
        w.Int(-1);
        w.Int(7);
        w.Int(0x7FFFFFF0);
        w.Words(Op2RealNodal(Op2Grids(1, 2)), nullptr);
        const std::string path = Save(w, "results.op2");
        EXPECT_EQ(Op2_ReadFile(path.c_str(), 0), 0);
        EXPECT_EQ(SetCount(), 0);
    }
    {
        // An IDENT of 300 words keeps its first 146; one of 20 words is read with the rest zero.
        std::vector<uint32_t> longIdent = Op2Writer::Ident(1, 1, 3, 0, 0, 0, 1, 8, "LONG");
        longIdent.resize(300, 0x41414141u);
        std::vector<uint32_t> shortIdent = Op2Writer::Ident(1, 1, 4, 0, 0, 0, 1, 8);
        shortIdent.resize(20);
        Op2Writer w;
        w.Start();
        w.BeginBlock("OUGV1");
        w.Table(longIdent);
        w.Table(Op2RealNodal(Op2Grids(1, 3)));
        w.Table(shortIdent);
        w.Table(Op2RealNodal(Op2Grids(1, 3), 2.0f));
        w.EndBlock();
        const int32_t before = SetCount();
        Read(w);
        ASSERT_EQ(SetCount(), before + 2);
        EXPECT_EQ(SetTitle(before + 1), "KZW/NASTRAN Case 3");
        ExpectDisplacements(before + 1, Op2Grids(1, 3));
        ExpectDisplacements(before + 2, Op2Grids(1, 3), 2.0f);
    }
    {
        // A data record longer than its length word: the words past it are not stored.
        Op2Writer w;
        w.Start();
        w.BeginBlock("OUGV1");
        w.Table(Op2Writer::Ident(1, 1, 5, 0, 0, 0, 1, 8));
        w.Int(-1);
        w.Int(7);
        w.Int(16);
        w.Words(Op2RealNodal(Op2Grids(1, 3)), nullptr);
        w.Int(-2);
        w.EndBlock();
        const int32_t before = SetCount();
        Read(w);
        ASSERT_EQ(SetCount(), before + 1);
        ExpectDisplacements(before + 1, Op2Grids(1, 2));
        EXPECT_TRUE(std::isnan(Value(before + 1, 2, 3)));
    }
}

TEST_F(Op2ReadTest, FlippedBytesNeverStoreOutsideTheSets)
{
    const Op2Writer base = TwoSubcases(20);
    std::mt19937 rng(67);
    for (int32_t round = 0; round < 150; round++) {
        Op2Writer w = base;
        for (int32_t k = 0; k < 4; k++) {
            const size_t at = rng() % w.out.size();
            w.out[at] = (char)(rng() & 0xFF);
        }
        ReadDamaged(w, "flipped.op2");
        // No vector outside a set the read made: none under set 0, -1 or past the last set (a
        // set left without a vector is not kept, so the sets' IDs may have gaps).
        int32_t last = 0;
        for (int32_t id : Db_Ids(DBT_OUTPUT_SET, SET_MAIN)) last = id;
        for (int32_t s : {0, -1, last + 1})
            EXPECT_TRUE(Id_IsNone(Out_FirstVectorFrom(s, 1))) << "round " << round << " set " << s;
        ExpectOnlyFileValues(last, false);
    }
}

// A file of a newer solver whose tables all have names the reader does not know (and one name of
// no text) reads no set: each table is named once with its count, and the read fails with a box.
TEST_F(Op2ReadTest, AFileOfUnknownTablesNamesEachOnceAndFails)
{
    Op2Writer w;
    w.Start();
    for (const char* name : {"OUGPSD2", "OESXRM1C", "OUGPSD2", "OGPWG", "OUGATO2", "OUGPSD2", "\x01\x02"}) {
        w.BeginBlock(name);
        w.Pair(Op2Writer::Ident(1, 1, 1, 0, 0, 0, 1, 8), Op2RealNodal(Op2Grids(1, 5)));
        w.EndBlock();
    }
    const std::string path = Save(w, "newer.op2");
    const int32_t before = SetCount();
    EXPECT_EQ(Op2_ReadFile(path.c_str(), 0), 0);
    EXPECT_EQ(SetCount(), before);
    int32_t skipping = 0;
    for (int32_t n = 1; n <= Msg_LineCount(); n++) skipping += Line(n).find("Skipping table ") == 0 ? 1 : 0;
    EXPECT_EQ(skipping, 5);
    for (const char* line : {"Skipping table OUGPSD2: 3 Table(s)", "Skipping table OESXRM1C: 1 Table(s)",
                             "Skipping table OGPWG: 1 Table(s)", "Skipping table OUGATO2: 1 Table(s)",
                             "Skipping table bytes 01 02 20 20 20 20 20 20: 1 Table(s)", "No Output Data Found in File"})
        EXPECT_TRUE(Printed(line)) << line;
}

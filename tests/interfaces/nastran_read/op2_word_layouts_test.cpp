// OUTPUT2 files of the layouts solvers write besides the plain one: files of 8-byte words, files
// without a file header (the first record opens a data block), and files whose block names are
// followed by a record of the solver's version. Each is read as the same file of 4-byte words;
// a file cut inside a record, or holding records that are no whole 8-byte words, is refused.
#include "tests/interfaces/nastran_read/op2_fixture.h"

namespace {

// One word of a record as the solver meant it: an integer, a real or four characters.
struct TypedWord {
    enum Kind { INT, REAL, TEXT } kind;
    int64_t i;
    double d;
    char text[4];
};

TypedWord I(int64_t v) { return {TypedWord::INT, v, 0.0, {}}; }
TypedWord R(double v) { return {TypedWord::REAL, 0, v, {}}; }
std::vector<TypedWord> Text(const char* s, size_t words)
{
    std::vector<TypedWord> out;
    const size_t n = strlen(s);
    for (size_t w = 0; w < words; w++) {
        TypedWord t{TypedWord::TEXT, 0, 0.0, {' ', ' ', ' ', ' '}};
        for (size_t c = 0; c < 4 && 4 * w + c < n; c++) t.text[c] = s[4 * w + c];
        out.push_back(t);
    }
    return out;
}

enum Header { PLAIN_HEADER, NO_HEADER, VERSION_RECORDS };

// Writes files of typed records with 4-byte markers in 4- or 8-byte words.
struct TypedFile {
    int32_t wordBytes = 4;
    bool big = false;
    Header header = PLAIN_HEADER;
    std::string out;

    void Put(uint64_t v, int32_t bytes)
    {
        for (int32_t k = 0; k < bytes; k++) {
            const int32_t shift = big ? 8 * (bytes - 1 - k) : 8 * k;
            out += (char)(uint8_t)(v >> shift);
        }
    }
    void Record(const std::vector<TypedWord>& words)
    {
        const uint32_t bytes = (uint32_t)(words.size() * (size_t)wordBytes);
        Put(bytes, 4);
        for (const TypedWord& w : words) {
            if (w.kind == TypedWord::TEXT) {
                out.append(w.text, 4);
                if (wordBytes == 8) out.append("    ");
            } else if (w.kind == TypedWord::INT) {
                Put((uint64_t)w.i, wordBytes);
            } else if (wordBytes == 8) {
                uint64_t bits;
                memcpy(&bits, &w.d, 8);
                Put(bits, 8);
            } else {
                const float f = (float)w.d;
                uint32_t bits;
                memcpy(&bits, &f, 4);
                Put(bits, 4);
            }
        }
        Put(bytes, 4);
    }
    void Int(int64_t v) { Record({I(v)}); }
    void Name(const char* name)
    {
        Int(2);
        Record(Text(name, 2));
        if (header == VERSION_RECORDS) {
            Int(6);
            std::vector<TypedWord> info = Text("20210   0   ", 3);
            info.push_back(I(-100001));
            for (const TypedWord& t : Text(name, 2)) info.push_back(t);
            Record(info);
        }
    }
    void Start()
    {
        if (header == NO_HEADER) return;
        Int(3);
        Record({I(4), I(4), I(25)});
        Int(7);
        Record(Text("NASTRAN FORT TAPE ID CODE - ", 7));
        Name("XXXXXXXX");
        Int(-1);
        Int(0);
    }
    void BeginBlock(const char* name)
    {
        Name(name);
        Int(-1);
        Int(7);
        Record({I(101), I(0), I(0), I(8), I(0), I(0), I(0)});
        Int(-2);
        Int(1);
        Int(0);
        Int(2);
        Record(Text(name, 2));
        record = -3;
        Int(record--);
    }
    void Table(const std::vector<TypedWord>& words)
    {
        Int(1);
        Int(0);
        Int((int64_t)words.size());
        Record(words);
        Int(record--);
    }
    void EndBlock()
    {
        Int(1);
        Int(0);
        Int(0);
    }
    int64_t record = -3;
};

// The IDENT of a static subcase's displacements.
std::vector<TypedWord> StaticIdent(int32_t subcase)
{
    std::vector<TypedWord> id(146, I(0));
    id[0] = I(11);
    id[1] = I(1);
    id[3] = I(subcase);
    id[8] = I(1);
    id[9] = I(8);
    std::vector<TypedWord> title = Text("LAYOUTS", 96);
    std::copy(title.begin(), title.end(), id.begin() + 50);
    return id;
}

std::vector<TypedWord> Displacements(const std::vector<int32_t>& grids, float scale)
{
    std::vector<TypedWord> d;
    for (int32_t g : grids) {
        d.push_back(I(g * 10 + 1));
        d.push_back(I(1));
        for (int32_t c = 0; c < 6; c++) d.push_back(R(Op2TestValue(g, c, scale)));
    }
    return d;
}

// Two static subcases of displacements (the second holding negative values), then the
// end-of-file record.
TypedFile TwoSubcases(int32_t wordBytes, bool big, Header header, const std::vector<int32_t>& grids)
{
    TypedFile f;
    f.wordBytes = wordBytes;
    f.big = big;
    f.header = header;
    f.Start();
    f.BeginBlock("GEOM1");
    f.Table({I(4501), I(45), I(1), R(2.5)});
    f.EndBlock();
    f.BeginBlock("OUGV1");
    f.Table(StaticIdent(1));
    f.Table(Displacements(grids, 1.0f));
    f.Table(StaticIdent(2));
    f.Table(Displacements(grids, -2.0f));
    f.EndBlock();
    f.Int(0);
    return f;
}

class Op2WordLayoutTest : public Op2ReadTest {
protected:
    std::string Write(const std::string& bytes, const std::string& name)
    {
        const std::string path = dir + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        EXPECT_TRUE(f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
        if (f) fclose(f);
        return path;
    }
};

}  // namespace

TEST_F(Op2WordLayoutTest, EveryWordSizeAndHeaderFormReadsAsThePlainFile)
{
    struct Case {
        int32_t wordBytes;
        bool big;
        Header header;
    };
    const Case cases[] = {
        {4, false, PLAIN_HEADER}, {8, false, PLAIN_HEADER},   {8, true, PLAIN_HEADER},
        {4, false, NO_HEADER},    {4, true, NO_HEADER},       {8, false, NO_HEADER},
        {4, false, VERSION_RECORDS}, {4, true, VERSION_RECORDS}, {8, false, VERSION_RECORDS},
    };
    const std::vector<int32_t> grids = Op2Grids(7, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wordBytes) + "-byte words, " + (c.big ? "big" : "little") + "-endian, header " +
                     std::to_string(c.header));
        const TypedFile f = TwoSubcases(c.wordBytes, c.big, c.header, grids);
        const std::string path = Write(f.out, "layout.op2");
        const int32_t before = SetCount();
        ASSERT_NE(Op2_ReadFile(path.c_str(), 0), 0);
        ASSERT_EQ(SetCount(), before + 2);
        ExpectDisplacements(before + 1, grids, 1.0f);
        ExpectDisplacements(before + 2, grids, -2.0f);
        EXPECT_FALSE(Printed("Skipping table ?"));
        EXPECT_TRUE(Printed("Skipping table GEOM1: 1 Table(s)"));
    }
}

// Cut inside a record (its data or its end marker) or between records: the read is refused and
// takes back what it made. Records that do not hold whole 8-byte words are refused as well.
TEST_F(Op2WordLayoutTest, AnEightByteFileCutOrOfBrokenWordsIsRefused)
{
    const std::vector<int32_t> grids = Op2Grids(1, 3);
    const std::string whole = TwoSubcases(8, false, PLAIN_HEADER, grids).out;
    // After the second subcase's data record: its -6 length, the block's end (1, 0, 0) and the
    // end-of-file record, 16 bytes each. Cut inside that data record, inside its end marker, right
    // after it, inside the block's end, in the middle and inside the header.
    const size_t tail = 5 * 16;
    for (size_t cut : {whole.size() - tail - 100, whole.size() - tail - 3, whole.size() - tail, whole.size() - 20,
                       whole.size() / 2, (size_t)30}) {
        SCOPED_TRACE(cut);
        const int32_t before = SetCount();
        const std::string path = Write(whole.substr(0, cut), "cut.op2");
        EXPECT_EQ(Op2_ReadFile(path.c_str(), 0), 0);
        EXPECT_EQ(SetCount(), before);
    }
    // A record of 12 bytes among 8-byte words.
    std::string broken = whole;
    const std::string twelve = std::string("\x0c\0\0\0", 4) + std::string(12, '\0') + std::string("\x0c\0\0\0", 4);
    broken.insert(broken.size() - 16, twelve);
    const int32_t before = SetCount();
    EXPECT_EQ(Op2_ReadFile(Write(broken, "broken.op2").c_str(), 0), 0);
    EXPECT_EQ(SetCount(), before);
}

// The binary results file with a vendor word: files written here in either byte order read into
// the same sets, vectors, values and functions; vendor words give their program codes; lists are
// shared by the vectors after them; damaged files end the read and keep what came before.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/records/function_record.h"
#include "interfaces/nastran/nas_f06.h"
#include "tests/interfaces/nastran_f06/f06_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

// Writes a .tno image; bigEndian reverses every integer and double (texts stay as they are).
class TnoImage {
public:
    explicit TnoImage(bool bigEndian, const char* vendor = "JEL") : swap_(bigEndian)
    {
        I32(1);
        bytes_.insert(bytes_.end(), vendor, vendor + 3);
        bytes_.push_back(0);
    }
    TnoImage& I32(int32_t v) { return Raw(&v, 4); }
    TnoImage& F64(double v) { return Raw(&v, 8); }
    TnoImage& Text(const char* text)
    {
        char field[26] = {};
        std::memcpy(field, text, std::min<size_t>(std::strlen(text), sizeof field));
        bytes_.insert(bytes_.end(), field, field + sizeof field);
        return *this;
    }
    TnoImage& Ids(int32_t kind, std::vector<int32_t> ids)
    {
        I32(kind).I32(static_cast<int32_t>(ids.size()));
        for (int32_t id : ids) I32(id);
        return *this;
    }
    TnoImage& Set(double value, int32_t type, const char* title)
    {
        return I32(3).I32(0).F64(value).I32(type).Text(title);
    }
    TnoImage& Vector(int32_t id, int32_t location, int32_t outputType, const char* title, std::vector<double> values)
    {
        I32(4).I32(id).I32(location).I32(outputType);
        for (int32_t k = 0; k < 8; ++k) I32(k == 0 ? id : 0);
        I32(1).I32(0).I32(11).I32(12).F64(-5.0).F64(4.0).Text(title);
        for (double v : values) F64(v);
        return *this;
    }
    TnoImage& Function(int32_t type, const char* title, std::vector<std::pair<double, double>> points)
    {
        I32(5).I32(static_cast<int32_t>(points.size())).I32(type).Text(title);
        for (auto [x, y] : points) F64(x).F64(y);
        return *this;
    }
    std::string Bytes() const { return std::string(bytes_.begin(), bytes_.end()); }

private:
    TnoImage& Raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t k = 0; k < n; ++k) bytes_.push_back(swap_ ? b[n - 1 - k] : b[k]);
        return *this;
    }
    bool swap_;
    std::vector<uint8_t> bytes_;
};

class TnoReadTest : public F06ReadTest {
protected:
    static std::string FunctionTitle(int32_t id, int32_t* type)
    {
        FunctionRecord f{};
        int32_t at = id;
        if (!Db_Read(at, &f)) return "<none>";
        *type = f.funcType;
        return std::string(f.title, strnlen(f.title, sizeof f.title));
    }
    static double Point(int32_t func, int32_t key, bool y)
    {
        FunctionPointRecord p{};
        int32_t at = key;
        if (!Db_Read(at, &p, func)) return -999;
        return y ? p.y : p.x;
    }
    // The whole output as text, for comparing two reads.
    static std::string Dump()
    {
        std::string out;
        for (const auto& [id, s] : Sets()) {
            out += std::to_string(id) + " " + s.title + " " + std::to_string(s.type) + " " + std::to_string(s.source) +
                   " " + std::to_string(s.value) + "\n";
            for (int32_t v : {1, 2, 3183, 60010}) {
                OutputVectorRecord r{};
                if (!Out_ReadVector(id, v, &r)) continue;
                out += "  " + std::to_string(v) + " " + std::string(r.title, strnlen(r.title, 26)) + " " +
                       std::to_string(r.entityKind) + std::to_string(r.centroid) + std::to_string(r.compLayout) + " " +
                       std::to_string(r.minValue) + " " + std::to_string(r.maxValue) + " " + std::to_string(r.absMax) +
                       " " + std::to_string(r.minId) + " " + std::to_string(r.maxId) + " " +
                       std::to_string(r.component[0]);
                for (int32_t e = 1; e <= 40; ++e)
                    if (!std::isnan(Value(id, v, e)))
                        out += " " + std::to_string(e) + "=" + std::to_string(Value(id, v, e));
                out += "\n";
            }
        }
        for (int32_t f = 1; f <= 3; ++f) {
            int32_t type = -1;
            out += FunctionTitle(f, &type) + " " + std::to_string(type) + " " + std::to_string(Point(f, 1, false)) +
                   " " + std::to_string(Point(f, 2, true)) + "\n";
        }
        return out;
    }
    static TnoImage Sample(bool bigEndian)
    {
        TnoImage t(bigEndian);
        t.Ids(1, {1, 2, 3})
            .Set(0.5, 3, "First step")
            .Vector(2, 0, 1, "T1 Translation", {1.5, -2.5, 3.5})
            .Vector(3, 0, 1, "T2 Translation", {4.0, 5.0, 6.0})  // the same node list
            .Ids(2, {10, 20})
            .Vector(60010, 2, 4, "Solid X", {7.0, 8.0})
            .Set(1.0, 3, "Second step")
            .Vector(2, 0, 1, "T1 again", {9.0, 9.5, 10.0})
            .Function(1, "Load history", {{0.0, 1.0}, {1.0, 2.0}})
            .Function(3, "A title of exactly 26 char", {{5.0, 6.0}});
        return t;
    }
};

TEST_F(TnoReadTest, BothByteOrdersReadAlikeAndListsAreShared)
{
    Read(Write("little.tno", Sample(false).Bytes()), 26);
    const std::string little = Dump();
    const auto sets = Sets();
    ASSERT_EQ(sets.size(), 2u);
    const int32_t first = sets.begin()->first, second = std::next(sets.begin())->first;
    EXPECT_EQ(sets.at(first).source, 26);
    EXPECT_EQ(sets.at(first).type, 3);
    EXPECT_DOUBLE_EQ(sets.at(second).value, 1.0);
    EXPECT_DOUBLE_EQ(Value(first, 2, 2), -2.5);
    EXPECT_DOUBLE_EQ(Value(first, 3, 3), 6.0);
    EXPECT_DOUBLE_EQ(Value(first, 60010, 20), 8.0);
    EXPECT_DOUBLE_EQ(Value(second, 2, 1), 9.0);
    OutputVectorRecord v{};
    ASSERT_TRUE(Out_ReadVector(first, 60010, &v));
    EXPECT_EQ(v.entityKind, 8);
    EXPECT_EQ(v.centroid, 0);
    EXPECT_FLOAT_EQ(v.absMax, 5.0f);
    EXPECT_EQ(v.minId, 11);
    EXPECT_EQ(v.maxId, 12);
    int32_t type = 0;
    EXPECT_EQ(FunctionTitle(1, &type), "Load history");
    EXPECT_EQ(type, 1);
    EXPECT_DOUBLE_EQ(Point(1, 2, true), 2.0);
    EXPECT_EQ(FunctionTitle(2, &type), "A title of exactly 26 cha");  // no NUL: cut at 25

    DeleteOutput();
    Db_DeleteAllSets(DBT_FUNCTION_POINT);
    for (int32_t f = 1; f <= 2; ++f) {
        int32_t at = f;
        Db_Delete(DBT_FUNCTION, at);
    }
    Read(Write("big.tno", Sample(true).Bytes()), 26);
    EXPECT_EQ(Dump(), little);
}

TEST_F(TnoReadTest, VendorWordsAndBadHeaders)
{
    struct Case {
        std::string bytes;
        int32_t code;  // 0: refused
    } cases[] = {
        {TnoImage(false, "ZUB").Set(0, 1, "s").Bytes(), 1},
        {TnoImage(true, "KZW").Set(0, 1, "s").Bytes(), 4},
        {TnoImage(false, "JEL").Set(0, 1, "s").Bytes(), 26},
        {[] {
             std::string b = TnoImage(false, "JEL").Set(0, 1, "s").Bytes();
             b[7] = 'X';  // three letters and no NUL
             return b;
         }(),
         0},
        {[] {
             std::string b = TnoImage(false, "JEL").Set(0, 1, "s").Bytes();
             b[0] = 2;  // a byte-order mark that is neither 1 nor 1 reversed
             return b;
         }(),
         0},
        {"JEL", 0},  // short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        DeleteOutput();
        const int32_t before = CountPrinted("Import Aborted. Invalid File Header.");
        Read(Write("vendor.tno", c.bytes), 26);
        const auto sets = Sets();
        if (c.code == 0) {
            EXPECT_TRUE(sets.empty());
            EXPECT_EQ(CountPrinted("Import Aborted. Invalid File Header."), before + 1);
        } else {
            ASSERT_EQ(sets.size(), 1u);
            EXPECT_EQ(sets.begin()->second.source, c.code);
        }
    }
}

// Damage inside the file ends the read and keeps what was stored: a count past the end, a vector
// before any set, a truncated value block, a kind out of range, a vector ID outside every class.
TEST_F(TnoReadTest, DamagedBlocksEndTheReadAndKeepWhatCameBefore)
{
    const std::string good = TnoImage(false).Ids(1, {1}).Set(0.0, 1, "kept").Vector(2, 0, 1, "T1", {4.0}).Bytes();
    const std::string tail[] = {
        TnoImage(false).I32(1).I32(1000000000).I32(5).Bytes().substr(8),                // count past the end
        TnoImage(false).I32(1).I32(-3).Bytes().substr(8),                               // negative count
        TnoImage(false).Ids(1, {1, 2}).Vector(3, 0, 1, "T2", {1.0}).Bytes().substr(8),  // values cut short
        TnoImage(false).I32(9).I32(0).Set(0, 1, "never").Bytes().substr(8),             // kind out of range
        TnoImage(false).Vector(123456789, 0, 1, "odd", {1.0}).Bytes().substr(8),        // no class
        TnoImage(false).Function(1, "f", {{0, 1}}).Bytes().substr(8, 30),               // function cut
    };
    for (const std::string& t : tail) {
        DeleteOutput();
        Read(Write("damaged.tno", good + t), 26);
        const auto sets = Sets();
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_DOUBLE_EQ(Value(sets.begin()->first, 2, 1), 4.0);
        EXPECT_TRUE(std::isnan(Value(sets.begin()->first, 3, 1)));
    }
    DeleteOutput();
    Read(Write("noset.tno", TnoImage(false).Ids(1, {1}).Vector(2, 0, 1, "T1", {1.0}).Set(0, 1, "late").Bytes()), 26);
    EXPECT_TRUE(Sets().empty());
}

// End to end: File, Import, Analysis Results with the JEL dialect chosen in the Translate dialog
// and a .tno file named; the saved model holds its sets, vectors and function.
TEST(TnoEndToEnd, ResultsFileImportedFromAProgramFile)
{
    TempFolder dir;
    {
        TnoImage t(false);
        t.Ids(1, {1, 2, 3}).Set(0.5, 1, "From tno").Vector(2, 0, 1, "T1 Translation", {1.0, 2.0, 3.0});
        t.Function(1, "Curve", {{0.0, 1.0}, {2.0, 3.0}});
        std::ofstream(dir.File("run.tno"), std::ios::binary) << t.Bytes();
    }
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("base.txt")) << "node 1 0 0 0\nnode 2 1 0 0\nnode 3 0 1 0\n";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "tno.mod", "base.txt"}).status, 0);
    // No mesh: the command asks first; the dialect list's second entry is the JEL dialect.
    std::ofstream(dir.File("read_tno.prg"))
        << "#DELAY(1)\n{FIR}#OPT(Y)<@19000><DOWN><OK>run.tno<OK>\n{FS}\n#ECHO(tno read)\n";
    const TarkoRun run = RunTarko(dir.path, {"tno.mod", "-P", "read_tno.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("tno read"), std::string::npos) << run.out;
    const TarkoRun out = RunBuiltProgram(dbtool, dir.path, {"output", "tno.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("\"From tno\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("vector 1 2 kind 7 type 1 min -5 max 4 \"T1 Translation\""), std::string::npos) << out.out;
}

}  // namespace

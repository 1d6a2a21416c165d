// The ZYT dialect's results files, written here byte by byte: cases and modes shared across the
// nodal and element files, rotation into global axes, points that are not grids, element entries
// with corners, the questions, unsupported types skipped by their length, bad corner counts,
// cut entries, the messages file, and the finish of only the sets the read made.
#include <cmath>
#include <fstream>
#include <cstring>
#include <string>
#include <vector>

#include "core/records/csys_record.h"
#include "interfaces/nastran/zyt_reader.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "tests/interfaces/nastran_f06/f06_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

class ZytFile {
public:
    // withNodes: the nodal files' header carries the node count.
    explicit ZytFile(bool withNodes)
    {
        Text("ZYT RUN TITLE", 44);
        for (int32_t v : {2026, 12, 1, 2026, 12, 17}) I32(v);
        if (withNodes) I32(3);
    }
    ZytFile& I32(int32_t v) { return Raw(&v, 4); }
    ZytFile& F64(double v) { return Raw(&v, 8); }
    ZytFile& Text(const std::string& text, size_t width)
    {
        std::string t = text;
        t.resize(width, ' ');
        bytes_ += t;
        return *this;
    }
    // kindCode: 10 static, 20 modes, ...; label: its last 24 characters name the case.
    ZytFile& Case(int32_t kindCode, int32_t mode, const std::string& label, bool element, int32_t type = 0,
                  int32_t length = 0, int32_t corners = 0)
    {
        uint8_t head[200] = {};
        std::memcpy(head, &kindCode, 4);
        std::memcpy(head + 8, &type, 4);
        std::memcpy(head + 16, &mode, 4);
        std::memcpy(head + 40, &length, 4);
        std::memcpy(head + 44, &corners, 4);
        Raw(head, sizeof head);
        Text("LOAD TITLE", 128).Text("SUBTITLE TEXT", 128);
        Text(std::string(104, ' ') + label, 128);
        if (element) bytes_ += std::string(24, '\0');
        return *this;
    }
    ZytFile& Nodal(double value, int32_t point, int32_t type, std::vector<double> v)
    {
        F64(value).I32(point).I32(type);
        for (double x : v) F64(x);
        return *this;
    }
    ZytFile& EndNodal() { return Nodal(0, 0, 0, {0, 0, 0, 0, 0, 0}); }
    // An element entry: word, unused word, then the values; with blocks, 8 bytes before each block.
    ZytFile& Entry(int32_t element, std::vector<double> values)
    {
        I32(element * 10 + 1).I32(0);
        for (double v : values) F64(v);
        return *this;
    }
    ZytFile& Cornered(int32_t element, int32_t blocks, int32_t perPoint)
    {
        I32(element * 10 + 1).I32(0);
        for (int32_t b = 0; b < blocks; ++b) {
            F64(0);
            for (int32_t v = 0; v < perPoint; ++v) F64(100.0 * b + v + 1);
        }
        return *this;
    }
    ZytFile& EndEntries() { return I32(0); }
    const std::string& Bytes() const { return bytes_; }

private:
    ZytFile& Raw(const void* p, size_t n)
    {
        bytes_.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::string bytes_;
};

class ZytReadTest : public F06ReadTest {
protected:
    std::string Deck() const { return File("run.nas"); }
    void ReadGiven()
    {
        uint8_t given = 1;
        Nas_ReadZytResults(&given, Deck().c_str());
        EXPECT_EQ(given, 0);
    }
    static int32_t SetTitled(const std::string& title)
    {
        for (const auto& [id, s] : Sets())
            if (s.title == title) return id;
        return 0;
    }
};

// A static case and two modes across the displacement, load, constraint and stress files: the
// stress file adds its vectors to the mode's set; an output system rotates the grid's values; a
// scalar point is reported and passed over.
TEST_F(ZytReadTest, CasesAndModesAreSharedAcrossTheFiles)
{
    CsysRecord cyl{};
    cyl.kind = CSYS_CYL;
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 5, &cyl));
    AddNode(1, 0, 0, 0);
    AddNode(2, 0, 2, 0, 5);  // radial along global Y
    ZytFile dis(true);
    dis.Case(10, 0, "SUBCASE 1", false)
        .Nodal(0, 1, 1, {1, 2, 3, 4, 5, 6})
        .Nodal(0, 2, 1, {1, 0, 0, 0, 0, 0})
        .Nodal(0, 7, 2, {9, 9, 9, 9, 9, 9})
        .EndNodal();
    dis.Case(20, 3, "MODE", false).Nodal(12.5, 1, 1, {0.5, 0, 0, 0, 0, 0}).EndNodal();
    dis.Case(20, 4, "MODE", false).Nodal(20.0, 1, 1, {0.25, 0, 0, 0, 0, 0}).EndNodal();
    Write("run.dis", dis.Bytes());
    Write("run.lod",
          ZytFile(true).Case(10, 0, "SUBCASE 1", false).Nodal(0, 1, 1, {7, 0, 0, 0, 0, 0}).EndNodal().Bytes());
    Write("run.spc",
          ZytFile(true).Case(10, 0, "SUBCASE 1", false).Nodal(0, 1, 1, {0, 8, 0, 0, 0, 0}).EndNodal().Bytes());
    Write("run.str", ZytFile(false).Case(20, 3, "MODE", true, 1, 40).Entry(11, {1, 2, 3, 4}).EndEntries().Bytes());
    ReadGiven();
    const int32_t statics = SetTitled("ZYT/NASTRAN Case 1");
    const int32_t mode3 = SetTitled("Mode 3 12.5 Hz");
    ASSERT_NE(statics, 0);
    ASSERT_NE(mode3, 0) << Sets().size();
    EXPECT_NE(SetTitled("Mode 4 20. Hz"), 0);
    EXPECT_EQ(Sets().size(), 3u);
    EXPECT_EQ(Sets().at(statics).source, 11);
    EXPECT_EQ(Sets().at(mode3).type, 2);
    EXPECT_DOUBLE_EQ(Value(statics, 2, 1), 1.0);
    EXPECT_DOUBLE_EQ(Value(statics, 8, 1), 6.0);
    EXPECT_NEAR(Value(statics, 2, 2), 0.0, 1e-12);  // radial 1 of the cylindrical system is global Y
    EXPECT_NEAR(Value(statics, 3, 2), 1.0, 1e-12);
    EXPECT_TRUE(std::isnan(Value(statics, 2, 7)));
    EXPECT_TRUE(Printed("Output for Scalar Point 7 is not supported."));
    EXPECT_DOUBLE_EQ(Value(statics, 42, 1), 7.0);
    EXPECT_DOUBLE_EQ(Value(statics, 53, 1), 8.0);
    EXPECT_DOUBLE_EQ(Value(mode3, 2, 1), 0.5);
    EXPECT_DOUBLE_EQ(Value(mode3, 3183, 11), 1.0);
    EXPECT_DOUBLE_EQ(Value(mode3, 3187, 11), 4.0);
    OutputSetRecord r{};
    ASSERT_TRUE(Out_ReadSet(statics, &r));
    EXPECT_STREQ(r.notes, "LOAD TITLE\r\nSUBTITLE TEXT\r\n");
}

// Element entries with corners: plate forces of four and three corners, plate stresses with the
// corner question answered No, a tetrahedron's fourth block at corner 5 with direction cosines
// refused, and a shear panel stress entry that stores its first value only.
TEST_F(ZytReadTest, ElementEntriesWithCornersAndQuestions)
{
    ZytFile elf(false);
    elf.Case(10, 0, "SUBCASE 1", true, 6, 0, 4).Cornered(21, 5, 8).Cornered(22, 5, 8).EndEntries();
    elf.Case(10, 0, "SUBCASE 1", true, 6, 0, 3).Cornered(23, 4, 8).EndEntries();
    elf.Case(10, 0, "SUBCASE 1", true, 4).Entry(40, {5, 6}).EndEntries();  // shear forces: read, not stored
    elf.Case(10, 0, "SUBCASE 1", true, 1).Entry(41, {1.5, 2.5}).EndEntries();
    Write("run.elf", elf.Bytes());
    ZytFile str(false);
    str.Case(10, 0, "SUBCASE 1", true, 6, 0, 4).Cornered(21, 5, 16).EndEntries();
    str.Case(10, 0, "SUBCASE 1", true, 39, 0, 4).Cornered(31, 5, 20).EndEntries();
    str.Case(10, 0, "SUBCASE 1", true, 4).Entry(40, {7, 8, 9}).EndEntries();
    Write("run.str", str.Bytes());
    Win_Reset();
    WinNull_InputKeystroke('N', 0);  // plate corner stresses
    WinNull_InputKeystroke('N', 0);  // direction cosines
    WinNull_InputKeystroke('Y', 0);  // solid corner stresses
    ReadGiven();
    const int32_t set = SetTitled("ZYT/NASTRAN Case 1");
    ASSERT_NE(set, 0);
    struct Expect {
        int32_t vector, element;
        double value;
    } table[] = {
        {7206, 21, 1},
        {7215, 21, 8},
        {100406, 21, 101},
        {100406 + 150000, 21, 401},
        {7206, 22, 1},
        {100406 + 100000, 23, 301},
        {100406 + 150000, 23, NAN},
        {3036, 41, 1.5},
        {3038, 41, 2.5},
        {6044, 21, 1},
        {7420, 21, 2},
        {7031, 21, 16},
        {100620, 21, NAN},
        {60010, 31, 1},
        {60013, 31, 2},
        {60019, 31, NAN},
        {60027, 31, NAN},
        {70010, 31, 101},
        {70010 + 400, 31, 301},
        {70010 + 600, 31, NAN},
        {70010 + 800, 31, 401},
        {70031 + 800, 31, 408},
        {70019, 31, NAN},
        {6020, 40, 7},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(std::to_string(e.vector) + " " + std::to_string(e.element));
        if (std::isnan(e.value)) EXPECT_TRUE(std::isnan(Value(set, e.vector, e.element)));
        else EXPECT_DOUBLE_EQ(Value(set, e.vector, e.element), e.value);
    }
    EXPECT_EQ(VectorTitle(set, 100406 + 150000), "PltC4 X Membrane Force");
    EXPECT_EQ(VectorTitle(set, 70031 + 800), "SolidC5 VonMises Stress");
    EXPECT_EQ(Out_GetVectorDataSet(set, 60019), 0);
}

// An unsupported type is skipped by the case header's entry length and the next case is read; a
// bad corner count stops the read; a cut entry stores nothing of itself.
TEST_F(ZytReadTest, UnsupportedTypesBadCornersAndCutEntries)
{
    {
        ZytFile f(false);
        f.Case(10, 0, "SUBCASE 1", true, 77, 24).Entry(5, {1, 2}).Entry(6, {3, 4}).EndEntries();
        f.Case(10, 0, "SUBCASE 1", true, 11).Entry(9, {42}).EndEntries();
        Write("run.elf", f.Bytes());
        ReadGiven();
        EXPECT_TRUE(Printed("Output for unsupported element type 77. Unable to read this file."));
        EXPECT_DOUBLE_EQ(Value(SetTitled("ZYT/NASTRAN Case 1"), 3028, 9), 42.0);
    }
    {
        DeleteOutput();
        ZytFile f(false);
        f.Case(10, 0, "SUBCASE 2", true, 6, 0, 5).Cornered(1, 6, 8).EndEntries();
        f.Case(10, 0, "SUBCASE 3", true, 11).Entry(9, {42}).EndEntries();
        Write("run.elf", f.Bytes());
        ReadGiven();
        EXPECT_TRUE(Printed("Invalid Number of Corners (5) for Element Type 6. Unable to read this file."));
        EXPECT_EQ(SetTitled("ZYT/NASTRAN Case 3"), 0);
    }
    {
        DeleteOutput();
        std::string bytes = ZytFile(false)
                                .Case(10, 0, "SUBCASE 4", true, 34)
                                .Entry(8, std::vector<double>(8, 1.0))
                                .Entry(9, std::vector<double>(8, 2.0))
                                .Bytes();
        Write("run.elf", bytes.substr(0, bytes.size() - 20));
        ReadGiven();
        const int32_t set = SetTitled("ZYT/NASTRAN Case 4");
        EXPECT_DOUBLE_EQ(Value(set, 3000, 8), 1.0);
        EXPECT_TRUE(std::isnan(Value(set, 3000, 9)));
    }
}

// A deck with only its messages file prints them and says no results were found; the sets a
// read makes are finished.
TEST_F(ZytReadTest, MessagesOnlyAndFinishedSets)
{
    Write("run.err", "FIRST SOLVER LINE\nSECOND SOLVER LINE\n");
    ReadGiven();
    EXPECT_TRUE(Printed("Start of Messages for " + Deck()));
    EXPECT_TRUE(Printed("SECOND SOLVER LINE"));
    EXPECT_TRUE(Printed("No Output Files found for model " + Deck()));
    EXPECT_TRUE(Sets().empty());

    // the read's own sets are finished: displacements get their total
    AddNode(1, 0, 0, 0);
    Write("run.dis",
          ZytFile(true).Case(10, 0, "SUBCASE 1", false).Nodal(0, 1, 1, {3, 4, 0, 0, 0, 0}).EndNodal().Bytes());
    ReadGiven();
    const int32_t made = SetTitled("ZYT/NASTRAN Case 1");
    ASSERT_NE(made, 0);
    EXPECT_NEAR(Value(made, 1, 1), 5.0, 1e-9);
}

// End to end: File, Import, Analysis Results with the ZYT dialect, the deck chosen in the file
// dialog, Yes to the displacement file and its header, Cancel at the load file: the displacements
// stay, the loads are not read.
TEST(ZytEndToEnd, CancelAtTheSecondFileKeepsTheFirst)
{
    TempFolder dir;
    std::ofstream(dir.File("run.nas"), std::ios::binary) << "BEGIN BULK\nENDDATA\n";
    std::ofstream(dir.File("run.dis"), std::ios::binary)
        << ZytFile(true).Case(10, 0, "SUBCASE 1", false).Nodal(0, 1, 1, {3, 0, 0, 0, 0, 0}).EndNodal().Bytes();
    std::ofstream(dir.File("run.lod"), std::ios::binary)
        << ZytFile(true).Case(10, 0, "SUBCASE 1", false).Nodal(0, 1, 1, {7, 0, 0, 0, 0, 0}).EndNodal().Bytes();
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("base.txt")) << "node 1 0 0 0\nnode 2 1 0 0\n";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "zyt.mod", "base.txt"}).status, 0);
    // No mesh: the command asks first; the dialect list's fifth entry is the ZYT dialect.
    std::ofstream(dir.File("read_zyt.prg"))
        << "#DELAY(1)\n{FIR}#OPT(Y)<@19000><DOWN><DOWN><DOWN><DOWN><OK>run.nas<OK>#OPT(Y)#OPT(Y)#OPT(Esc)\n{FS}\n"
           "#ECHO(zyt read)\n";
    const TarkoRun run = RunTarko(dir.path, {"zyt.mod", "-P", "read_zyt.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("zyt read"), std::string::npos) << run.out;
    const TarkoRun out = RunBuiltProgram(dbtool, dir.path, {"output", "zyt.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("\"ZYT/NASTRAN Case 1\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("\"T1 Translation\""), std::string::npos) << out.out;
    EXPECT_EQ(out.out.find("\"T1 Applied Force\""), std::string::npos) << out.out;
}

}  // namespace

namespace {

// A companion that is not a ZYT results file (empty, cut inside its header, a text, zero bytes,
// random bytes, a negative node count) is refused with the reader's message and failure status;
// a good displacement file read before a refused load file is taken back with it.
TEST_F(ZytReadTest, AFileThatIsNotItsOwnIsRefused)
{
    std::string noise(4096, '\0');
    for (size_t k = 0; k < noise.size(); ++k) noise[k] = static_cast<char>((k * 2654435761u) >> 13);
    std::string negative = ZytFile(false).I32(-5).Bytes();
    const std::string good = ZytFile(true).Bytes();
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut header", good.substr(0, 40)},
        {"text", "This is a text file.\nIt holds no results.\nNone at all.\nNo, none.\nNot one.\n"},
        {"zero bytes", std::string(4096, '\0')},
        {"random bytes", noise},
        {"negative node count", negative},
    };
    AddNode(1, 0, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteOutput();
        std::remove(File("run.dis").c_str());
        std::remove(File("run.lod").c_str());
        Write("run.dis", c.bytes);
        uint8_t given = 1;
        EXPECT_FALSE(Nas_ReadZytResults(&given, Deck().c_str()));
        EXPECT_TRUE(Printed("File " + File("run.dis") + " is not a valid ZYT/NASTRAN Results File."));
        EXPECT_TRUE(Sets().empty());
        // The same bytes as the load file after a good displacement file: neither stays.
        Write("run.dis",
              ZytFile(true).Case(10, 0, "SUBCASE 1", false).Nodal(0, 1, 1, {3, 4, 0, 0, 0, 0}).EndNodal().Bytes());
        Write("run.lod", c.bytes);
        given = 1;
        EXPECT_FALSE(Nas_ReadZytResults(&given, Deck().c_str()));
        EXPECT_TRUE(Printed("File " + File("run.lod") + " is not a valid ZYT/NASTRAN Results File."));
        EXPECT_TRUE(Sets().empty());
    }
    // The good file alone still reads.
    DeleteOutput();
    std::remove(File("run.lod").c_str());
    uint8_t given = 1;
    EXPECT_TRUE(Nas_ReadZytResults(&given, Deck().c_str()));
    EXPECT_NE(SetTitled("ZYT/NASTRAN Case 1"), 0);
}

}  // namespace

// Neutral-file fields and framing: the exact bytes of the writers, the ID offset, the old colours,
// and reading files that are old, odd or broken.
#include "interfaces/neutral/neu_fields.h"

#include <algorithm>
#include <filesystem>

#include "core/util/deck_output.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "tests/interfaces/neutral/neutral_fixture.h"
#include "tests/support/full_device.h"

namespace {

// Writes with a writer state of its own and gives the file's bytes.
std::string Written(const std::string& path, bool binary, bool minimize, void (*body)())
{
    NeutralWriteContext c{};
    c.binary = binary;
    c.minimizeSize = minimize;
    c.targetVersion = 7.1;
    c.digits = 8;
    c.fieldWidth = 15;
    if (binary) c.file = std::fopen(path.c_str(), "wb");
    else OutFile_Open(path.c_str(), false);
    Neu_SetWriteState(&c);
    body();
    Neu_FlushText();
    if (binary) std::fclose(c.file);
    else OutFile_Close();
    Neu_SetWriteState(nullptr);
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST_F(NeutralTest, FieldsAreWrittenByteForByte)
{
    const std::string p = File("f.txt");
    EXPECT_EQ(Written(p, false, false, [] { Neu_WriteInt(12); }), "       12,");
    EXPECT_EQ(Written(p, false, true, [] { Neu_WriteInt(12); }), "12,");
    EXPECT_EQ(Written(p, false, false, [] { Neu_WriteBool(7); }), " 1,");
    EXPECT_EQ(Written(p, false, true, [] { Neu_WriteBool(1); }), "1,");
    EXPECT_EQ(Written(p, false, false, [] { Neu_WriteString(""); }), "<NULL>");
    EXPECT_EQ(Written(p, false, true, [] { Neu_WriteReal(1.5); }), "1.5,");
    EXPECT_EQ(Written(p, false, false,
                      [] {
                          Neu_BeginBlock(405);
                          Neu_EndBlock();
                      }),
              "   -1\r\n   405\r\n   -1\r\n");
    // A binary block without records: -1, ID, length 4, -1.
    const std::string empty = Written(p, true, false, [] {
        Neu_BeginBlock(405);
        Neu_EndBlock();
    });
    const char expected[16] = {'\xff', '\xff', '\xff', '\xff', '\x95', 1,      0,      0,
                               4,      0,      0,      0,      '\xff', '\xff', '\xff', '\xff'};
    EXPECT_EQ(empty, std::string(expected, 16));
}

TEST_F(NeutralTest, IdOffsetAndOldColours)
{
    NeutralReadContext c{};
    c.idOffset = 10;
    c.fileVersion = 7.1;
    Neu_SetReadState(&c);
    struct IdCase {
        bool csys;
        int32_t in, out;
        bool ok;
    } ids[] = {{false, 99999995, 99999995, false},
               {false, 5, 15, true},
               {true, 2, 2, true},
               {true, 3, 13, true},
               {false, 0, 0, true},
               {false, -1, -1, true}};
    for (const IdCase& k : ids) {
        int32_t id = k.in;
        EXPECT_EQ(Neu_ApplyIdOffset(k.csys, &id), k.ok) << k.in;
        EXPECT_EQ(id, k.out) << k.in;
    }
    EXPECT_EQ(c.offsetIncomplete, 1);
    struct ColourCase {
        double version;
        uint16_t in, out;
    } colours[] = {{2.5, 12, 104}, {2.5, 0, 0}, {2.5, 55, 104}, {3.5, 12, 74}, {4.0, 12, 12}, {3.0, 1, 124}};
    for (const ColourCase& k : colours) {
        c.fileVersion = k.version;
        uint16_t colour = k.in;
        Neu_ConvertOldColor(&colour);
        EXPECT_EQ(colour, k.out) << k.version << " " << k.in;
    }
    Neu_SetReadState(nullptr);
}

// Old layouts that the writer no longer makes, one block each.
TEST_F(NeutralTest, OldLayoutsAreRead)
{
    WriteText(File("old.neu"),
              "   -1\n   100\nOld model\n3.5,\n   -1\n"
              "   -1\n     5\n"
              "4, 0, 1,\n1., 2., 3.,\n0., 0., 90.,\n0.,\n0.,\n0.,\n   -1\n"
              "   -1\n     1\n"
              "1, 12,\nOld steel\n2.e11, 8.e10, 0.3, 0., 0.,\n7800., 0., 1.2e-5, 5., 0.,\n   -1\n"
              "   -1\n     2\n"
              "1, 3, 1, 9,\nOld plate\n0.02, 0., 0., 0., 0.,\n0., 0., 0., 0., 0.,\n0., 0.,\n"
              "2, 3, 1, 5,\nOld spring\n0., 4.5, 0., 0., 7.5,\n0., 0., 0., 0., 0.,\n0., 0.,\n   -1\n"
              "   -1\n     3\n"
              "1, 0, 0, 0, 0, 0, 0, 0, 0, 0., 0., 0.,\n"
              "2, 0, 0, 1, 1, 1, 0, 0, 0, 1., 0., 0.,\n"
              "3, 0, 0, 0, 0, 0, 0, 0, 0, 1., 1., 0.,\n"
              "4, 0, 0, 0, 0, 0, 0, 0, 0, 0., 1., 0.,\n   -1\n"
              "   -1\n     4\n"
              "1, 12, 1, 9, 4, 0,\n1, 2, 3, 4, 0, 0, 0, 0,\n"
              "2, 12, 2, 5, 0, 0,\n1, 2, 0, 0, 0, 0, 0, 0,\n   -1\n"
              "   -1\n   101\n1., 2., 3., 4., 5.,\n6., 7., 8., 9., 10.,\n11., 12., 13., 14., 15.,\n"
              "16., 17., 18., 19., 20.,\n21., 22., 23., 24., 25.,\n1.5,\n   -1\n"
              "   -1\n     7\n"
              "1,\nOld loads\n0, 2, 2, 20., 1, 0, 0,\n0., 0., -9.81,\n0., 0., 0.,\n0., 0., 0.,\n0., 0., 0.,\n"
              "0, 2, 0, 1, 500., 0.,\n5, 3, 0, 3, 8., 0.,\n-1,\n"
              "0, 1, 4, 1, 50., 0.,\n1, 1, 1, 1, 70., 0.,\n1, 1, 99999999, 0, 1., 0.,\n-1,\n   -1\n");
    ASSERT_TRUE(Read(File("old.neu")));
    CsysRecord c;
    ASSERT_TRUE(Get(DBT_CSYS, SET_MAIN, 4, &c));
    EXPECT_EQ(c.kind, CSYS_CYL);
    EXPECT_EQ(c.origin[2], 3.0);
    EXPECT_EQ(c.angles[2], 90.0);
    MaterialRecord m;
    ASSERT_TRUE(Get(DBT_MATERIAL, SET_MAIN, 1, &m));
    EXPECT_EQ(std::string(m.title), "Old steel");
    EXPECT_EQ(m.color, 74);  // 3.x colour 12 through the table
    EXPECT_EQ(m.value[0], 2.e11);
    EXPECT_EQ(m.value[49], 7800.0);
    PropertyRecord p;
    ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, 1, &p));
    EXPECT_EQ(p.propType, ELEM_PLATE);
    EXPECT_EQ(p.value[0], 0.02);
    // The old spring with values in directions 2 and 5: its own ID for direction 2, a new
    // property for direction 5, and its element copied for direction 5.
    ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, 2, &p));
    EXPECT_EQ(p.propType, ELEM_DOF_SPRING);
    EXPECT_EQ(p.value[0], 4.5);
    EXPECT_EQ(p.optionC, 2);
    ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, 3, &p));
    EXPECT_EQ(p.value[0], 7.5);
    EXPECT_EQ(p.optionC, 5);
    EXPECT_TRUE(Printed("Old format Spring and Damper Elements"));
    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 1, &e));
    EXPECT_EQ(e.elemType, ELEM_PLATE);
    EXPECT_EQ(e.topology, TOPO_QUAD4);
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 2, &e));
    EXPECT_EQ(e.property, 2);
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 3, &e));
    EXPECT_EQ(e.property, 3);
    NodeRecord n;
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 3, &n));
    EXPECT_EQ(n.y, 1.0);
    EXPECT_EQ(n.permConstraint[0], 0);  // a 3.x node has no layer and colour: the fields shift
    VariableRecord v;
    char name[20] = "A";
    int32_t vid = 0;
    ASSERT_TRUE(Expr_VariableId(name, &vid));
    ASSERT_TRUE(Get(DBT_VARIABLE, SET_MAIN, vid, &v));
    EXPECT_EQ(std::string(v.definition), "1");
    LoadRecord l;
    ASSERT_TRUE(Get(DBT_LOAD, 1, 1, &l));
    EXPECT_EQ(l.kind, 1);
    EXPECT_EQ(l.entity, 2);
    EXPECT_EQ(l.dir[1], 1);
    EXPECT_EQ(l.value[1], 500.0);
    ASSERT_TRUE(Get(DBT_LOAD, 1, 2, &l));
    EXPECT_EQ(l.kind, 8);  // type 5, component 4: the rotational half of old kind 3
    TemperatureRecord t;
    ASSERT_TRUE(Get(DBT_NODAL_TEMP, 1, 4, &t));
    EXPECT_EQ(t.temperature, 50.0);
    ASSERT_TRUE(Get(DBT_ELEM_TEMP, 1, 1, &t));
    EXPECT_EQ(t.temperature, 70.0);
    // A range with step 0 is refused with a line, not walked.
    EXPECT_TRUE(Printed("Temperatures 1 to 99999999 by 0 can not be read."));
}

namespace {
// The blocks of a text neutral file: the "-1" lines that open one.
size_t BlockCount(const std::string& text)
{
    size_t n = 0;
    for (size_t at = text.find("   -1\n"); at != std::string::npos; at = text.find("   -1\n", at + 1))
        if (at == 0 || text[at - 1] == '\n') ++n;
    return n / 2;
}
}  // namespace

// The writer's header gives the count of text blocks it wrote: a file of fewer after it (cut
// between two blocks, or one lost whole) is refused with nothing read; a header without the count
// (another program's, an older version's, a count that is no whole number) holds the file to none.
TEST_F(NeutralTest, AFileOfFewerBlocksThanItsHeaderGivesIsRefused)
{
    BuildModel();
    ASSERT_TRUE(Write(File("w.neu"), 7.1, false));
    ASSERT_TRUE(Write(File("w70.neu"), 7.0, false));
    // In LF line ends, which read as the file's CR LF do.
    const auto lf = [](std::string t) {
        t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
        return t;
    };
    const std::string whole = lf(Bytes(File("w.neu")));
    // The version line: after the block's number and the title.
    const size_t version = whole.find('\n', whole.find('\n', whole.find("   100\n")) + 1) + 1;
    const size_t count = whole.find(',', version) + 1;
    const size_t lineEnd = whole.find('\n', version);
    ASSERT_EQ(std::stol(whole.substr(count)), static_cast<long>(BlockCount(whole)));
    // The last block gone: the file ends after the one before it, at a line end.
    const std::string fewer = whole.substr(0, whole.rfind("   -1\n   -1\n") + 6);
    const std::string noCount = fewer.substr(0, count) + fewer.substr(lineEnd);
    const std::string notWhole = fewer.substr(0, count) + "12x," + fewer.substr(lineEnd);
    const std::string old = lf(Bytes(File("w70.neu")));
    const struct {
        const char* what;
        std::string text;
        bool read;
    } CASES[] = {
        {"whole", whole, true},
        {"without the count", noCount, true},
        {"a count that is no whole number", notWhole, true},
        {"an older version's file", old.substr(0, old.rfind("   -1\n   -1\n") + 6), true},
        {"the last block lost", fewer, false},  // last: the messages window keeps its lines
    };
    EXPECT_EQ(old.substr(0, old.find("   -1\n   -1\n")).find(",         "), std::string::npos)
        << "an older version's header gives no count";
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        FreshModel();
        WriteText(File("r.neu"), c.text);
        Read(File("r.neu"));
        EXPECT_EQ(Db_Header()->recordCount[DBT_NODE], c.read ? 30 : 0);
        EXPECT_EQ(Printed("itself included, and the file holds"), !c.read);
    }
}

// Broken files end their block, the after-read steps run and nothing is written past a record.
TEST_F(NeutralTest, BrokenFilesAreReadAsFarAsTheyGo)
{
    struct Case {
        const char* name;
        std::string text;
        int32_t nodes;  // nodes in the model afterwards
        const char* message;
    } cases[] = {
        {"unknown",
         "   -1\n   777\n1, 2,\n   -1\n   -1\n   403\n1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1., 2., 3., 0,\n   -1\n", 1,
         "Unknown Neutral File Packet Type 777"},
        {"truncated", "   -1\n   403\n1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1., 2., 3., 0,\n2, 0, 0,", 0,
         "the file is cut after 3 lines: its last line has no line end"},
        {"too old", "   -1\n   100\nx\n1.5,\n   -1\n   -1\n   403\n1, 0, 0, 0, 0,\n   -1\n", 0,
         "Neutral Files prior to Version 2"},
        {"nan version", "   -1\n   100\nx\nnan,\n   -1\n   -1\n   403\n1, 0, 0, 0, 0,\n   -1\n", 0, nullptr},
        {"huge counts", "   -1\n   402\n1, 0, 0, 17, 0, 0,\nP\n0, 0, 0, 0,\n32000,\n1, 2, 3,\n   -1\n", 0, nullptr},
        {"no terminator", "garbage\nmore\n", 0, nullptr},
        // A layer's title line lost: the next title is read where an ID belongs; the read ends there.
        {"line lost", "   -1\n   413\n1, 124,\nDefault\nSecond\n   -1\n   -1\n   403\n"
         "1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1., 2., 3., 0,\n   -1\n", 0,
         "the file has a bad field at line 5: block 413 holds something other than its layout's values there"},
        {"long line", "   -1\n   403\n" + std::string(3000, '7') + "\n   -1\n", 0, "Line Truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshModel();
        const std::string path = File(std::string(c.name) + ".neu");
        WriteText(path, c.text);
        Read(path);
        EXPECT_EQ(Db_Header()->recordCount[DBT_NODE], c.nodes);
        if (c.message != nullptr) {
            EXPECT_TRUE(Printed(c.message));
        }
    }
    // A binary file whose block length lies: the block is framed by its records, not the length.
    BuildModel();
    ASSERT_TRUE(Write(File("b.neu"), 7.1, true));
    std::string bytes = Bytes(File("b.neu"));
    ASSERT_GT(bytes.size(), 100u);
    bytes[NEU_MAGIC_BYTES + 8] = '\x80';  // block 100's length: far too long
    bytes[NEU_MAGIC_BYTES + 11] = '\x7f';
    WriteText(File("lie.neu"), bytes);
    FreshModel();
    Read(File("lie.neu"));
    EXPECT_EQ(Db_Header()->recordCount[DBT_NODE], 30);
    // Cut near the end: what was read stays, the read ends.
    WriteText(File("cut.neu"), bytes.substr(0, bytes.size() - 200));
    FreshModel();
    Read(File("cut.neu"));
    EXPECT_EQ(Db_Header()->recordCount[DBT_NODE], 30);
}

TEST_F(NeutralTest, AppendedPartsAreReadUnderTheirOwnVersion)
{
    BuildModel();
    ASSERT_TRUE(Write(File("a.neu"), 4.1, false));
    NeutralWriteOptions o = WriteOptions(7.1, false);
    o.append = 1;
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    n.nodeKind = NODE_KIND_SCALAR;
    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 31, &n));
    ASSERT_TRUE(Neu_WriteFile(File("a.neu").c_str(), 9, &o));
    FreshModel();
    ASSERT_TRUE(Read(File("a.neu")));
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 31, &n));
    EXPECT_EQ(n.nodeKind, NODE_KIND_SCALAR);  // 4.1 carries no node kind; the appended 7.1 part does
}

// The header's version decides what follows: a newer file is read only when the user agrees; a
// ".tno" file of binary results goes to the results reader instead of being read as neutral.
TEST_F(NeutralTest, NewerVersionsAskAndResultsFilesAreHandedOver)
{
    const std::string newer = "   -1\n   100\nx\n8.0,\n   -1\n   -1\n   403\n"
                              "1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1., 2., 3., 0,\n   -1\n";
    WriteText(File("newer.neu"), newer);
    Read(File("newer.neu"));  // nobody answers: No
    EXPECT_EQ(Db_Header()->recordCount[DBT_NODE], 0);
    Win_Reset();
    WinNull_InputKeystroke('Y', 0);
    Read(File("newer.neu"));
    EXPECT_EQ(Db_Header()->recordCount[DBT_NODE], 1);
    Win_Reset();

    static std::string handed;
    handed.clear();
    Neu_SetBinaryResultsReader([](const char* path) {
        handed = path;
        return true;
    });
    const std::string results = std::string("\0\0\0\0ZUB", 7) + std::string(40, '\0');
    WriteText(File("run.tno"), results);
    WriteText(File("run.neu"), results);
    EXPECT_TRUE(Read(File("run.tno")));
    EXPECT_EQ(handed, File("run.tno"));
    handed.clear();
    Read(File("run.neu"));  // the same bytes under another name are no results file
    EXPECT_TRUE(handed.empty());
    Neu_SetBinaryResultsReader(nullptr);
}

// A file that cannot be opened or written is reported in both forms and the write says so.
TEST_F(NeutralTest, WriteFailuresAreReportedInBothForms)
{
    BuildModel();
    const std::string full = FullDevicePath(dir);
    TEST_SKIP_WITHOUT_FULL_DEVICE(full);
    const std::string fullError = "Error Writing File " + full;
    struct Case {
        const char* path;
        bool binary;
        const char* message;
    } cases[] = {
        {"/nonexistent-folder/a.neu", false, "Unable to Open File /nonexistent-folder/a.neu"},
        {"/nonexistent-folder/a.neu", true, "Unable to Open File /nonexistent-folder/a.neu"},
        {full.c_str(), false, fullError.c_str()},
        {full.c_str(), true, fullError.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.binary ? " binary" : " text"));
        const int32_t before = Msg_LineCount();
        EXPECT_FALSE(Write(c.path, 7.1, c.binary));
        bool printed = false;
        for (int32_t i = before + 1; i <= Msg_LineCount(); ++i)
            printed = printed || Line(i).find(c.message) != std::string::npos;
        EXPECT_TRUE(printed);
    }
    EXPECT_TRUE(IsFullDevice(full)) << "the device was replaced";
}

}  // namespace

// Values written and read in runs are the bytes and values of the same values one by one, in both
// forms, with the ID offset applied, also where a run reaches across the end of the read-ahead.
TEST_F(NeutralTest, RunsOfValuesTravelAsTheValuesOneByOne)
{
    static const int32_t ids[5] = {0, 7, -1, 99999995, 2};
    static const double reals[3] = {-1.25e-7, 3.0, 1e300};
    static const uint8_t flags[6] = {0, 1, 7, 0, 255, 1};
    // In the binary form a lead of int32 values after the block's head (-1, ID, length) ends 8
    // bytes before the read-ahead's end, so that the run of five IDs lies across it, or 48 bytes
    // before, so that the IDs and the reals lie before it and the flags across it.
    static int32_t lead = 0;
    static bool withLead = false;
    const int32_t leadToEnd = static_cast<int32_t>((NEU_FILE_BUFFER - 20) / 4);
    for (const auto& [binary, leadCount] : {std::pair{false, 0}, std::pair{true, leadToEnd}, std::pair{true, leadToEnd - 10}}) {
        SCOPED_TRACE(testing::Message() << (binary ? "binary, lead " : "text, lead ") << leadCount);
        withLead = binary;
        lead = leadCount;
        Neu_FieldsReset();
        const std::string runs = Written(File("runs"), binary, false, [] {
            Neu_BeginBlock(405);
            for (int32_t i = 0; withLead && i < lead; ++i) Neu_WriteInt(i);
            Neu_WriteIds(ids, 5);
            Neu_WriteReals(reals, 3);
            Neu_WriteBools(flags, 6);
            Neu_EndBlock();
        });
        Neu_FieldsReset();
        const std::string singles = Written(File("singles"), binary, false, [] {
            Neu_BeginBlock(405);
            for (int32_t i = 0; withLead && i < lead; ++i) Neu_WriteInt(i);
            for (int32_t id : ids) Neu_WriteId(id);
            for (double v : reals) Neu_WriteReal(v);
            for (uint8_t f : flags) Neu_WriteBool(f);
            Neu_EndBlock();
        });
        EXPECT_TRUE(runs == singles);
        if (!binary) continue;
        for (bool asRuns : {false, true}) {
            SCOPED_TRACE(asRuns ? "runs" : "one by one");
            Neu_FieldsReset();
            NeutralReadContext c{};
            c.binary = 1;
            c.idOffset = 10;
            c.fileVersion = 7.1;
            c.file = std::fopen(File("runs").c_str(), "rb");
            ASSERT_NE(c.file, nullptr);
            Neu_SetReadState(&c);
            int32_t head[3] = {0, 0, 0};
            for (int32_t& v : head) ASSERT_TRUE(Neu_ReadInt(&v));
            EXPECT_EQ(head[1], 405);
            int32_t v = 0;
            bool leadOk = true;
            for (int32_t i = 0; i < lead; ++i) leadOk = Neu_ReadInt(&v) && v == i && leadOk;
            EXPECT_TRUE(leadOk);
            int32_t gotIds[5];
            double gotReals[3];
            uint8_t gotFlags[6];
            if (asRuns) {
                Neu_ReadIds(false, gotIds, 5);
                Neu_ReadReals(gotReals, 3);
                Neu_ReadBools(gotFlags, 6);
            } else {
                for (int32_t& id : gotIds) Neu_ReadId(false, &id);
                for (double& r : gotReals) Neu_ReadReal(&r);
                for (uint8_t& f : gotFlags) Neu_ReadBool(&f);
            }
            std::fclose(c.file);
            Neu_SetReadState(nullptr);
            EXPECT_EQ(std::vector<int32_t>(gotIds, gotIds + 5), (std::vector<int32_t>{0, 17, -1, 99999995, 12}));
            EXPECT_EQ(std::memcmp(gotReals, reals, sizeof reals), 0);
            EXPECT_EQ(std::vector<uint8_t>(gotFlags, gotFlags + 6), (std::vector<uint8_t>{0, 1, 1, 0, 1, 1}));
            EXPECT_EQ(c.offsetIncomplete, 1);  // 99999995 + 10 is out of range and kept
            EXPECT_EQ(c.truncated, 0);
        }
    }
}

// A binary block's end is found by looking at the next value and, when it is no -1, reading it
// again as the record's first value: wherever that value lies against the end of the read-ahead
// (within it, ending at it, across it, just past it), the values read are the file's, in order.
TEST_F(NeutralTest, ALookAtTheBlocksEndGivesBackTheValueWhereverItLies)
{
    const int64_t end = static_cast<int64_t>(NEU_FILE_BUFFER);
    for (const int64_t at : {int64_t{20}, end - 8, end - 4, end - 3, end - 2, end, end + 1}) {
        SCOPED_TRACE(testing::Message() << "first value at " << at);
        std::string bytes;
        auto put = [&bytes](int32_t v) {
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
        };
        put(-1);
        put(405);
        put(0);
        bytes.append(static_cast<size_t>(at - 12), '\x5A');
        for (int32_t v : {42, 0x01020304, -1}) put(v);
        const std::string path = File("peek.neu");
        {
            std::ofstream out(path, std::ios::binary);
            out << bytes;
        }
        Neu_FieldsReset();
        NeutralReadContext c{};
        c.binary = 1;
        c.fileVersion = 7.1;
        c.file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(c.file, nullptr);
        Neu_SetReadState(&c);
        int32_t head[3] = {0, 0, 0};
        for (int32_t& v : head) ASSERT_TRUE(Neu_ReadInt(&v));
        std::vector<uint8_t> filler(static_cast<size_t>(at - 12));
        ASSERT_TRUE(Neu_ReadBytes(filler.data(), filler.size()));
        std::vector<int32_t> got;
        std::vector<bool> ends;
        for (int i = 0; i < 3; ++i) {
            ends.push_back(Neu_AtBlockEnd());
            if (ends.back()) break;  // the closing -1 is taken
            ends.push_back(Neu_AtBlockEnd());  // a second look sees the same value
            int32_t v = 0;
            EXPECT_TRUE(Neu_ReadInt(&v));
            got.push_back(v);
        }
        std::fclose(c.file);
        Neu_SetReadState(nullptr);
        EXPECT_EQ(got, (std::vector<int32_t>{42, 0x01020304}));
        EXPECT_EQ(ends, (std::vector<bool>{false, false, false, false, true}));
        EXPECT_EQ(c.truncated, 0);
    }
}

// Groups built headless by a program file through the Group menu: the saved model holds the
// expected members, its group records read back byte for byte after a save and reopen, and an
// independent reader of the model file (python3-olefile) finds the same group records.
#include <fstream>
#include <map>
#include <sstream>

#include "core/db/db_format.h"
#include "tests/editing/groups/group_fixture.h"

namespace {

using Records = std::map<std::tuple<int32_t, int32_t, int32_t>, std::string>;

// Collects the raw bytes of every group, rule and list record under (type, set, id). A record that
// can't be read is left out, so it shows up as a difference when two such maps are compared.
Records GroupRecords()
{
    Records out;
    for (int32_t type : {DBT_GROUP, DBT_GROUP_RULE, DBT_GROUP_LIST}) {
        const int32_t size = Db_RecordSize(type);
        // The walk stops on an id outside 1 to 99999999 at either end, for sets here and for ids
        // within a set below.
        for (int32_t set = Db_NextSet(0, type, DB_SEEK_AT_OR_AFTER, 1); set >= 1 && set <= 99999999;
             set = Db_NextSet(0, type, DB_SEEK_NEXT, set)) {
            for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, 1, 1); id >= 1 && id <= 99999999;
                 id = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1)) {
                std::string bytes(static_cast<size_t>(size), '\0');
                int32_t key = id;
                if (Db_ReadBytes(type, key, bytes.data(), 0, set)) out[{type, set, id}] = bytes;
            }
        }
    }
    return out;
}

class GroupProgram : public GroupModelTest {
protected:
    // The tests in this class build a model file, let the program change it and only then open it
    // here, so no plate is opened up front.
    void SetUp() override {}
};

TEST_F(GroupProgram, ProgramFileBuildsSavesAndReopens)
{
    std::string tmpl = "/tmp/tarko_grpprg_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    // OpenModel is not called, so the test sets dir itself. TearDown deletes that directory.
    dir = tmpl;
    ASSERT_EQ(BuildModelFromText(PlateFixtureText() + "group 1 title=\"Left strip\"\n", dir + "/plate.mod"), "");
    // Clip to 0 <= X <= 15, limit to layers up to 1 (the fixture puts nodes on layer 0), evaluate, copy into group 2 and save.
    std::ofstream(dir + "/groups.prg") << "{GCC}<A-U><@10501>0<@10502>15<@19501>0<OK>\r\n"
                                          "{GL}<A-B><@11001>1<OK>\r\n"
                                          "{GOE}\r\n#OPT(Y)\r\n"
                                          "{GOC}<@11001>2<@11401>Copy of strip<OK>\r\n"
                                          "{FS}\r\n";
    const TarkoRun run = RunTarko(dir, {"plate.mod", "-P", "groups.prg"});
    // The program's output goes into the failure message, since a command that fails there is
    // otherwise hard to trace from here.
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Evaluating"), std::string::npos) << run.out;

    // These are steps OpenModel would otherwise do. The record sizes must be registered before the
    // model is opened.
    Msg_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open((dir + "/plate.mod").c_str(), &s));
    GroupRecord g;
    ASSERT_TRUE(Grp_Read(1, &g));
    EXPECT_EQ(g.coordClipOn, 1);
    EXPECT_EQ(g.clipMode, 3);
    EXPECT_EQ(g.layerMode, 2);
    EXPECT_EQ(g.evalFlags, 0);
    EXPECT_STREQ(g.title, "Left strip");
    // X between 0 and 15 keeps the columns at 0 and 10, that is the nodes where (i - 1) mod 4 is 0
    // or 1, in all four rows.
    EXPECT_EQ(Members(1, GCAT_NODE), (std::vector<int32_t>{1, 2, 5, 6, 9, 10, 13, 14}));
    // An element belongs as soon as one of its nodes does. Element 2 uses nodes 2, 3, 7 and 6 and
    // stays because of 2 and 6, while element 3 has nodes only at X = 20 and 30 and drops out.
    EXPECT_EQ(Members(1, GCAT_ELEMENT), (std::vector<int32_t>{1, 2, 4, 5, 7, 8}));
    EXPECT_EQ(Members(2, GCAT_ELEMENT), Members(1, GCAT_ELEMENT));
    GroupRecord copy;
    ASSERT_TRUE(Grp_Read(2, &copy));
    EXPECT_STREQ(copy.title, "Copy of strip");
    EXPECT_NE(copy.listSet[GCAT_NODE], g.listSet[GCAT_NODE]) << "the copy owns its own lists";

    // Save and reopen: every group, rule and list record reads back byte for byte.
    const Records before = GroupRecords();
    // The two group records alone would give 2, so this also demands rule or list records and
    // keeps the comparison below from passing on almost nothing.
    ASSERT_GE(before.size(), 4u);
    ASSERT_TRUE(ModelDirect_Close(true));
    ASSERT_TRUE(ModelDirect_Open((dir + "/plate.mod").c_str(), &s));
    // Compared inside EXPECT_TRUE, so a failure does not print the binary records.
    EXPECT_TRUE(GroupRecords() == before);
    // Handed to the script, which asserts that it equals 3948 / 856 rounded down, that is 4.
    const int32_t perPage = Db_RecordsPerPage(DBT_GROUP);
    ModelDirect_Reset();

    // An independent decoder of the model file: group records (rule sets at 0, list sets at
    // 368, flags at 824, title at 825) from the data pages.
    std::ofstream(dir + "/decode.py") << R"(import struct, sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
data = ole.openstream(['Mod00000', 'DBData']).read()
per = int(sys.argv[2])
assert per == min(3948 // 856, 1023)
for off in range(0, len(data) - 4095, 4096):
    page = data[off:off + 4096]
    setno, first, t = struct.unpack_from('<i', page, 4)[0], struct.unpack_from('<i', page, 8)[0], page[16]
    if t != 24 or setno != 1:
        continue
    bits = struct.unpack_from('<64H', page, 20)
    for s in range(per):
        if bits[s // 16] & (0x8000 >> (s % 16)):
            rec = page[148 + 856 * s:148 + 856 * (s + 1)]
            rules = struct.unpack_from('<90i', rec, 0)
            lists = struct.unpack_from('<23i', rec, 368)
            title = rec[825:851].split(b'\0')[0].decode()
            print(first + s, rec[824], title, ' '.join(str(r) for r in rules), '|', ' '.join(str(l) for l in lists))
)";
    // The script finds slot s of a page at byte 148 + 856 s and takes it as used when its bit is
    // set, counting from the high bit of each 16-bit word. On a page whose first id is 1, group 2
    // is slot 1, at byte 1004 with mask 0x4000. A change to the group record's layout or size must
    // be carried into the script's offsets too.
    const TarkoRun py = RunBuiltProgram("/usr/bin/python3", dir, {"decode.py", "plate.mod", std::to_string(perPage)});
    ASSERT_EQ(py.status, 0) << py.err;
    // The text must match the script's print exactly: one space between fields, none at the end of
    // a line.
    std::ostringstream expected;
    for (const auto& [key, bytes] : before) {
        // The map is ordered by type, set and id, so the groups come out in ascending id.
        if (std::get<0>(key) != DBT_GROUP) continue;
        GroupRecord r;
        std::memcpy(&r, bytes.data(), sizeof r);
        // The flags are one byte in the record, and the cast makes them print as a number rather
        // than a character.
        expected << std::get<2>(key) << " " << static_cast<int>(r.evalFlags) << " " << r.title << " ";
        for (int i = 0; i < GROUP_RULES; ++i) expected << r.ruleSet[i] << (i + 1 < GROUP_RULES ? " " : "");
        expected << " | ";
        for (int i = 0; i < GROUP_CATEGORIES; ++i) expected << r.listSet[i] << (i + 1 < GROUP_CATEGORIES ? " " : "");
        expected << "\n";
    }
    EXPECT_EQ(py.out, expected.str());
}

TEST_F(GroupProgram, SelectModelEvaluateAndBooleans)
{
    std::string tmpl = "/tmp/tarko_grpprg_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    ASSERT_EQ(BuildModelFromText(PlateFixtureText() + "group 1 title=\"Model\"\ngroup 2 title=\"Empty\"\n",
                                 dir + "/plate.mod"),
              "");
    // Select Model and Evaluate; Not of the whole model into 3; And with the empty group into 4.
    std::ofstream(dir + "/ops.prg") << "{GOS}\r\n#OPT(Y)\r\n{GOE}\r\n#OPT(Y)\r\n"
                                       "{GON}<@11001>3<OK>\r\n"
                                       "{GOA}<@11001>4<@19000>2<OK>\r\n"
                                       "{FS}\r\n";
    const TarkoRun run = RunTarko(dir, {"plate.mod", "-P", "ops.prg"});
    // Status 0 is required before the file is opened, because the checks below read what the
    // program saved.
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    Msg_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open((dir + "/plate.mod").c_str(), &s));
    EXPECT_EQ(Members(1, GCAT_NODE), Seq(1, 16));
    EXPECT_EQ(Members(1, GCAT_ELEMENT), Seq(1, 9));
    EXPECT_EQ(Members(1, GCAT_PROPERTY), Seq(1, 2));
    EXPECT_EQ(Members(1, GCAT_MATERIAL), Seq(1, 2));
    // Systems 1 and 2 are members although the fixture text defines only 3 and 4. System 0 is not,
    // or Members would have put it first.
    EXPECT_EQ(Members(1, GCAT_CSYS), (std::vector<int32_t>{1, 2, 3, 4}));
    // The complement of the whole model and the intersection with an empty group both select
    // nothing, so neither result gets a rule. Both stay pending because the program's only
    // evaluation ran before they were made.
    for (int32_t id : {3, 4}) {
        GroupRecord g;
        ASSERT_TRUE(Grp_Read(id, &g)) << id;
        for (int32_t k = 0; k < GROUP_RULES; ++k) EXPECT_EQ(g.ruleSet[k], 0) << id << " rule " << k;
        EXPECT_EQ(g.evalFlags, GRP_EVAL_PENDING) << id;
    }
    ModelDirect_Reset();
}

TEST_F(GroupProgram, ScreenRectangleTypedIntoTheDialog)
{
    std::string tmpl = "/tmp/tarko_grpprg_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    // The group has neither title nor rules, so the rectangle alone decides its members.
    ASSERT_EQ(BuildModelFromText(PlateFixtureText() + "group 1\n", dir + "/plate.mod"), "");
    // Without a view the screen is the global XY plane: the rectangle (25,15)-(5,5) keeps 6 and 7.
    std::ofstream(dir + "/screen.prg") << "{GCS}<@10101>25<@10102>15<@10103>0<@10301>5<@10302>5<@10303>0<OK>\r\n"
                                          "{GOE}\r\n#OPT(Y)\r\n{FS}\r\n";
    const TarkoRun run = RunTarko(dir, {"plate.mod", "-P", "screen.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    Msg_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open((dir + "/plate.mod").c_str(), &s));
    GroupRecord g;
    ASSERT_TRUE(Grp_Read(1, &g));
    EXPECT_EQ(g.planeClipKind, 1);
    // X from 5 to 25 and Y from 5 to 15 leave X = 10 and 20 at Y = 10. The corners were typed with
    // the larger one first, so their order must not matter.
    EXPECT_EQ(Members(1, GCAT_NODE), (std::vector<int32_t>{6, 7}));
    // Elements 1 to 6 each use node 6 or 7, for example element 3 with 3, 4, 8 and 7. Elements 7
    // to 9 use only nodes 9 to 16.
    EXPECT_EQ(Members(1, GCAT_ELEMENT), Seq(1, 6));
    ModelDirect_Reset();
}

}  // namespace

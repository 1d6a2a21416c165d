// The built program exports a plate with loads and constraints as a neutral file through the file
// chooser and the write options dialog, starts a new model, imports the file through the read
// options dialog with no ID offset and saves it: the saved entities are the original's.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/group_codes.h"
#include "core/lists/id_list_records.h"
#include "core/records/group_record.h"
#include "editing/groups/group_eval.h"
#include "tests/interfaces/neutral/neutral_fixture.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

TEST(NeutralEndToEnd, ExportNewImportGivesTheSameEntities)
{
    TempFolder dir;
    const std::string model = FileBytes(FixtureModelPath("plate_4x4.txt")) +
                              "loadset 1\nload 1 force 25 10 - -\nload 1 force 24 0 5 -\n"
                              "constraintset 1\nconstraint 1 1 111000\nconstraint 1 21 111111\n";
    ASSERT_EQ(BuildModelFromText(model, dir.File("plate.mod")), "");
    std::ofstream(dir.File("roundtrip.prg"), std::ios::binary) << "{~1039}\nplate.neu<OK>\n<OK>\n"
                                                                  "{FN}\n"
                                                                  "{~1035}\nplate.neu<OK>\n<@11401>0<OK>\n"
                                                                  "{FA}copy.mod<OK>\n#ECHO(round trip done)\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "roundtrip.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("round trip done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("25 Node(s) Translated."), std::string::npos) << run.out;

    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const TarkoRun before = RunBuiltProgram(dbtool, dir.path, {"dump", "plate.mod", "--entities"});
    const TarkoRun after = RunBuiltProgram(dbtool, dir.path, {"dump", "copy.mod", "--entities"});
    ASSERT_EQ(before.status, 0) << before.err;
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_NE(before.out.find("constraint 1 21"), std::string::npos) << before.out;
    EXPECT_EQ(before.out, after.out);
}

// "Group Only" chosen in the write options dialog of a program file: the active group, here empty,
// is written, so every entity block is empty and the whole-model blocks are missing.
TEST(NeutralEndToEnd, GroupOnlyFromTheDialog)
{
    TempFolder dir;
    const std::string model = FileBytes(FixtureModelPath("plate_4x4.txt")) + "group 1 title=\"Empty\"\n";
    ASSERT_EQ(BuildModelFromText(model, dir.File("plate.mod")), "");
    std::ofstream(dir.File("group.prg"), std::ios::binary)
        << "{~1039}\ngroup.neu<OK>\n<@14102><ON><OK>\n#ECHO(group written)\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "group.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("group written"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("0 Node(s) Translated."), std::string::npos) << run.out;
    const std::string text = FileBytes(dir.File("group.neu"));
    EXPECT_NE(text.find("   403\r\n   -1\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("   412\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("   413\r\n"), std::string::npos) << text;
}

}  // namespace

namespace {

// A model of every kind the fixture text holds: exported, imported into a new model and saved; the
// dumps agree and every kind is announced on the way in.
TEST(NeutralEndToEnd, WholeModelRoundTrip)
{
    TempFolder dir;
    const std::string model =
        FileBytes(FixtureModelPath("plate_4x4.txt")) +
        "point 901 0 0 0\npoint 902 1 0 0\npoint 903 1 1 0\npoint 904 0 1 0\npoint 905 0.5 0.5 0\n"
        "line 901 901 902 mesh=4 bias=1.5\nline 902 902 903\nline 903 903 904\nline 904 904 901\n"
        "arc 905 905 901 902 903\n"
        "surface 901 3 901 902 903 904\n"
        "group 7 title=Everything\n"
        "outputset 1 title=Static\noutputvector 1 1 1 nodal title=Total\n"
        "outputvalue 1 1 1 0.5\noutputvalue 1 1 2 1.5\n";
    ASSERT_EQ(BuildModelFromText(model, dir.File("full.mod")), "");
    std::ofstream(dir.File("neutral_full_roundtrip.prg"), std::ios::binary)
        << "{~1039}\nfull.neu<OK>\n<OK>\n"
           "{FN}\n"
           "{~1035}\nfull.neu<OK>\n<@11401>0<OK>\n"
           "{FA}copy.mod<OK>\n#ECHO(round trip done)\n";
    const TarkoRun run = RunTarko(dir.path, {"full.mod", "-P", "neutral_full_roundtrip.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("round trip done"), std::string::npos) << run.out;
    for (const char* kind : {"5 Point(s) Translated.", "5 Curve(s) Translated.", "1 Surface(s) Translated.",
                             "1 Group(s) Translated.", "1 Output Set(s) Translated.", "1 Output Vector(s) Translated."})
        EXPECT_NE(run.out.find(kind), std::string::npos) << kind << "\n" << run.out;

    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const TarkoRun before = RunBuiltProgram(dbtool, dir.path, {"dump", "full.mod", "--entities"});
    const TarkoRun after = RunBuiltProgram(dbtool, dir.path, {"dump", "copy.mod", "--entities"});
    ASSERT_EQ(before.status, 0) << before.err;
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_NE(before.out.find("point 905"), std::string::npos) << before.out;
    EXPECT_EQ(before.out, after.out);
}

}  // namespace

namespace {

// The ID ranges of a group's rule for the category, as from-to pairs.
std::vector<std::pair<int32_t, int32_t>> RuleRanges(const GroupRecord& g, int32_t category)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    const int32_t set = g.ruleSet[Grp_CategoryFirstRule(category)];
    if (set == 0) return out;
    for (int32_t id = Db_NextId(0, DBT_GROUP_RULE, DB_SEEK_AT_OR_AFTER, set, 1, 1); id >= 1 && id <= ID_MAX;
         id = Db_NextId(0, DBT_GROUP_RULE, DB_SEEK_NEXT, set, id, 1)) {
        IdRangeRecord r{};
        int32_t key = id;
        if (Db_ReadBytes(DBT_GROUP_RULE, key, &r, (int32_t)sizeof r, set)) out.push_back({r.from, r.to});
    }
    return out;
}

// A binary neutral file read by the program with a group chosen for automatic add: the nodes and
// elements read enter the change log as new records and become ranges of the group.
TEST(NeutralEndToEnd, EntitiesReadJoinTheAutomaticAddGroup)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(FileBytes(FixtureModelPath("plate_4x4.txt")), dir.File("plate.mod")), "");
    const std::string neutool = std::string(TARKO_BINARY_DIR) + "/tools/neutool";
    const TarkoRun written = RunBuiltProgram(neutool, dir.path, {"write", "plate.mod", "plate.neu", "-b"});
    ASSERT_EQ(written.status, 0) << written.err;
    ASSERT_EQ(BuildModelFromText("group 5 title=\"Auto\"\n", dir.File("target.mod")), "");
    std::ofstream(dir.File("auto.prg"), std::ios::binary) << "{~1907}<@14003><ON><@19000>5<OK>\n"
                                                             "{~1035}\nplate.neu<OK>\n<@11401>0<OK>\n"
                                                             "{FA}copy.mod<OK>\n#ECHO(read done)\n";
    const TarkoRun run = RunTarko(dir.path, {"target.mod", "-P", "auto.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("read done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("25 Node(s) Translated."), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("copy.mod").c_str(), &s));
    GroupRecord g{};
    ASSERT_TRUE(Grp_Read(5, &g));
    using Ranges = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(RuleRanges(g, GCAT_NODE), (Ranges{{1, 25}}));
    EXPECT_EQ(RuleRanges(g, GCAT_ELEMENT), (Ranges{{1, 16}}));
    ModelDirect_Close(false);
}

}  // namespace

// dbtool check as a program: exit 0 and nothing printed on a sound model, exit 1 with one line
// per wrong counter on a damaged one, and the model file left byte for byte as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"

namespace {

std::string Dbtool() { return std::string(TARKO_BINARY_DIR) + "/tools/dbtool"; }

std::string Bytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(DbtoolCheck, SoundModelPassesAndAWrongCounterIsNamed)
{
    TempFolder dir;
    const std::string mod = dir.File("m.mod");
    ASSERT_EQ(BuildModelFromText("material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n"
                                 "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\n"
                                 "element 1 PLATE Tria3 1 1 2 3\nloadset 1\nload 1 force 3 1 - -\n",
                                 mod),
              "");
    TarkoRun run = RunBuiltProgram(Dbtool(), dir.path, {"check", "m.mod"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "");

    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &settings));
    Db_AdjustRefCounts(DBT_NODE, SET_MAIN, 2, 0, 1, DBT_ELEMENT, -1);
    ASSERT_TRUE(ModelDirect_Close(true));
    ModelDirect_Reset();

    const std::string before = Bytes(mod);
    run = RunBuiltProgram(Dbtool(), dir.path, {"check", "m.mod"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find(" 2 counter 1 is 0, references 1\n"), std::string::npos) << run.out;
    EXPECT_EQ(Bytes(mod), before);
}

// Models that dbtool fill makes pass the check: elements over scattered node IDs of a model without
// a property, and plates of a model that has one.
TEST(DbtoolCheck, FilledModelsPassTheCheck)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("node 5 0 0 0\nnode 9 1 0 0\nnode 300005 1 1 0\nnode 300007 0 1 0\n"
                                 "node 300011 2 1 0\n",
                                 dir.File("bare.mod")),
              "");
    ASSERT_EQ(BuildModelFromText("material 1 E=1 nu=0.3\nproperty 3 PLATE 1 1.0\n"
                                 "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n",
                                 dir.File("plate.mod")),
              "");
    for (const char* model : {"bare.mod", "plate.mod"}) {
        SCOPED_TRACE(model);
        TarkoRun run = RunBuiltProgram(Dbtool(), dir.path, {"fill", model, "elements", "7"});
        ASSERT_EQ(run.status, 0) << run.err;
        run = RunBuiltProgram(Dbtool(), dir.path, {"fill", model, "nodes", "3"});
        ASSERT_EQ(run.status, 0) << run.err;
        run = RunBuiltProgram(Dbtool(), dir.path, {"check", model});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace

// A model cut short is named as damaged (not read with zeros for what it lacks and reported
// clean), by whichever name it is given, and the check leaves it as it found it.
TEST(DbtoolCheck, AModelCutShortIsNamedAndLeftAsItWas)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("whole.mod")), "");
    const std::string whole = Bytes(dir.File("whole.mod"));
    const struct {
        size_t cut;
        const char* given;
    } rows[] = {{1, "m.mod"}, {1, "m"}, {300, "m.mod"}, {512, "m.mod"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.cut) + " bytes off, given as " + r.given);
        std::ofstream(dir.File("m.mod"), std::ios::binary) << whole.substr(0, whole.size() - r.cut);
        const std::string before = Bytes(dir.File("m.mod"));
        const TarkoRun run = RunBuiltProgram(Dbtool(), dir.path, {"check", r.given});
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.err.find("m.mod: the file is damaged or not a compound file"), std::string::npos) << run.err;
        EXPECT_EQ(Bytes(dir.File("m.mod")), before);
    }
    const TarkoRun run = RunBuiltProgram(Dbtool(), dir.path, {"check", "whole.mod"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Bytes(dir.File("whole.mod")), whole);
}

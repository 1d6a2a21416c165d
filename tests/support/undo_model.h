// Undo tests' common ground: a model built from fixture text and opened with a scratch file and
// ten undo levels, commands framed as the dispatcher frames them, and a dump of every record of
// every set to compare the model before a command with the model after its Undo.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/db/db.h"
#include "core/db/journal.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/unattended_answer.h"
#include "core/record_address.h"
#include "core/settings.h"
#include "editing/update/update_check.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"

using RecordDump = std::map<std::tuple<int32_t, int32_t, int32_t>, std::vector<uint8_t>>;

// Every record of every model type in every set (the change log aside).
inline RecordDump DumpAllRecords()
{
    RecordDump d;
    for (int32_t type = DBT_POINT; type <= DBT_LAST_REGISTERED; ++type) {
        if (type == DBT_CHANGE_LOG || Db_RecordSize(type) <= 0) continue;
        for (int32_t s = Db_NextSet(0, type, DB_SEEK_AT_OR_AFTER, 0); s >= 0 && s <= ID_MAX;
             s = Db_NextSet(0, type, DB_SEEK_NEXT, s)) {
            for (int32_t id : Db_Ids(type, s)) {
                std::vector<uint8_t> b(static_cast<size_t>(Db_RecordSize(type)));
                int32_t key = id;
                if (Db_ReadBytes(type, key, b.data(), 0, s)) d[{type, s, id}] = b;
            }
        }
    }
    return d;
}

class UndoModelTest : public ::testing::Test {
protected:
    std::string dir;
    // Builds the model from the fixture text in a new folder /tmp/tarko_<prefix>_XXXXXX and opens it.
    void OpenUndoModel(const char* prefix, const char* fixture)
    {
        Model_Reset();
        Cfb_Reset();
        Msg_Reset();
        Msg_ResetUnattended();
        IdList_Reset();
        Core_ResetSettings();
        CoreSettings& p = Core_Settings();
        p.UseScratchFile = true;
        p.KillScratchFile = true;
        p.UndoLevels = 10;
        Db_RegisterAllRecordSizes();
        std::string tmpl = std::string("/tmp/tarko_") + prefix + "_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_EQ(system(("mkdir -p '" + dir + "/temp'").c_str()), 0);
        setenv("TEMP", (dir + "/temp").c_str(), 1);
        ASSERT_EQ(BuildModelFromText(fixture, dir + "/model.mod"), "");
        Model_SetTitle((dir + "/model.mod").c_str(), false);
        ASSERT_TRUE(Model_Open());
        Db_SetTracking(true, false);
    }
    void TearDown() override
    {
        Model_Reset();
        Cfb_Reset();
        Msg_Reset();
        if (!dir.empty() && system(("rm -rf '" + dir + "'").c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    }
    template <typename F> static void Command(int32_t id, F handler)
    {
        Journal_Close();
        Journal_BeginCommand(id, "command");
        handler();
        Db_BuildDirectIndexes();
    }
    static bool Undo()
    {
        Journal_Close();
        Journal_BeginCommand(1101, "Undo");
        return Journal_Undo();
    }
    // Runs the command under command ID id: it must change the model and leave it consistent, and
    // Undo must give back every record as it was.
    template <typename F> static void ExpectUndoneWhole(int32_t id, F run)
    {
        Command(1001, [] {});
        const RecordDump before = DumpAllRecords();
        Command(id, run);
        std::vector<std::string> problems;
        EXPECT_TRUE(Model_CheckConsistency(&problems));
        for (const std::string& p : problems) ADD_FAILURE() << p;
        EXPECT_FALSE(DumpAllRecords() == before);
        ASSERT_TRUE(Undo());
        EXPECT_TRUE(DumpAllRecords() == before);
    }
};

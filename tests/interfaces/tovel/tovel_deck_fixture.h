// Test fixture of the Tovel writer tests: a model built from fixture text (the test frame unless
// ModelText says otherwise), the writer reset, a fixed clock in UTC, and whole files as text.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/util/deck_output.h"
#include "interfaces/tovel/tovel_writer.h"
#include "platform/cfb/cfb.h"
#include "tests/interfaces/tovel/tovel_frame.h"
#include "tests/support/fixture_model.h"
#include "tests/support/text_file.h"

class TovelDeckTest : public ::testing::Test {
protected:
    std::string dir;
    virtual std::string ModelText() { return TOVEL_FRAME; }
    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        TovelWriter_Reset();
        Tvl_InstallWriterHooks(TvlWriterHooks{});
        OutFile_Reset();
        Db_RegisterAllRecordSizes();
        setenv("TZ", "UTC", 1);
        tzset();
        std::string tmpl = "/tmp/tarko_tvl_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        ASSERT_EQ(BuildModelFromText(ModelText(), dir + "/frame.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/frame.mod").c_str(), &s));
        Tvl_SetClock([] { return static_cast<time_t>(0); });
    }
    void TearDown() override
    {
        Tvl_ClearElementNumbers();
        TovelWriter_Reset();
        Tvl_InstallWriterHooks(TvlWriterHooks{});
        OutFile_Reset();
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    static std::string Read(const std::string& path) { return ReadTextFile(path); }
    std::string Definition(TovelWriteOptions* o, bool expectComplete = true)
    {
        const std::string path = dir + "/frame.txt";
        EXPECT_EQ(Tvl_WriteDefinitionFile(path.c_str(), false, o), expectComplete);
        return Read(path);
    }
    void Compare(const std::string& text, const std::string& golden)
    {
        const std::string path = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/tovel/golden/" + golden;
        if (std::getenv("TARKO_TOVEL_WRITE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << text;
        EXPECT_EQ(text, Read(path)) << golden;
    }
};

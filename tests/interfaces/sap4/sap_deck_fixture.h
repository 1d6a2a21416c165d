// Test fixture of the SAP4 writer tests: a model built from fixture text (the test frame unless
// ModelText says otherwise), the writer reset, a fixed clock in UTC, and the whole deck as text.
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
#include "interfaces/sap4/sap_writer.h"
#include "platform/cfb/cfb.h"
#include "tests/interfaces/sap4/sap_frame.h"
#include "tests/support/fixture_model.h"
#include "tests/support/text_file.h"

class SapDeckTest : public ::testing::Test {
protected:
    std::string dir;
    virtual std::string ModelText() { return SAP_FRAME; }
    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        SapWriter_Reset();
        Sap_ClearLoadCases();
        OutFile_Reset();
        Db_RegisterAllRecordSizes();
        setenv("TZ", "UTC", 1);
        tzset();
        std::string tmpl = "/tmp/tarko_sap_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        ASSERT_EQ(BuildModelFromText(ModelText(), dir + "/frame.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/frame.mod").c_str(), &s));
        Sap_SetClock([] { return static_cast<time_t>(0); });
    }
    void TearDown() override
    {
        SapWriter_Reset();
        Sap_ClearLoadCases();
        OutFile_Reset();
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    static std::string Read(const std::string& path) { return ReadTextFile(path); }
    // The whole deck: the heading has the fixed clock, the test program's empty caption and
    // "Untitled" for a model opened without a file name.
    std::string Deck(SapWriteOptions* o)
    {
        const std::string path = dir + "/deck.sap";
        EXPECT_TRUE(Sap_WriteDeckFile(path.c_str(), o));
        return Read(path);
    }
    // Every message line printed so far, one per line.
    static std::string Messages()
    {
        std::string out;
        for (int32_t i = 1; i <= Msg_LineCount(); ++i) {
            char line[MSG_HISTORY_RECORD_SIZE] = {0};
            if (Msg_ReadHistoryLine(i, line)) out += std::string(line) + "\n";
        }
        return out;
    }
    void Compare(const std::string& deck, const std::string& golden)
    {
        const std::string path = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/sap4/golden/" + golden;
        if (std::getenv("TARKO_SAP_WRITE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << deck;
        EXPECT_EQ(deck, Read(path)) << golden;
    }
};

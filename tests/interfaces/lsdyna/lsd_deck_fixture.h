// Test fixture of the LS-DYNA deck writer tests: a model built from fixture text, records the
// fixture text cannot carry written straight into it, the writer reset with a fixed clock in UTC,
// the whole deck as text, the messages printed, and the goldens under golden/.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_direct.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/records/function_record.h"
#include "core/util/deck_output.h"
#include "interfaces/lsdyna/lsdyna_writer.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/text_file.h"

class DynaDeckTest : public ::testing::Test {
protected:
    std::string dir;
    virtual std::string ModelText() = 0;
    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        DynaWriter_Reset();
        OutFile_Reset();
        Db_RegisterAllRecordSizes();
        setenv("TZ", "UTC", 1);
        tzset();
        std::string tmpl = "/tmp/tarko_dyna_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        ASSERT_EQ(BuildModelFromText(ModelText(), dir + "/model.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &s));
        Dyna_SetClock([] { return static_cast<time_t>(0); });
    }
    void TearDown() override
    {
        DynaWriter_Reset();
        OutFile_Reset();
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    static std::string Read(const std::string& path) { return ReadTextFile(path); }
    // A function of points (x, y) under id.
    static void AddFunction(int32_t id, const char* title, const std::vector<std::pair<double, double>>& points)
    {
        FunctionRecord f{};
        std::snprintf(f.title, sizeof f.title, "%s", title);
        f.funcType = FUNC_VS_TIME;
        ASSERT_TRUE(Db_Write(id, &f));
        for (size_t k = 0; k < points.size(); ++k) {
            FunctionPointRecord p{points[k].first, points[k].second};
            ASSERT_TRUE(Db_Write(static_cast<int32_t>(k + 1), &p, id));
        }
    }
    // The whole deck written with the options given (the defaults of analysisType unless changed).
    std::string Deck(DynaWriteOptions* o, bool* complete = nullptr)
    {
        const std::string path = dir + "/deck.dyn";
        std::remove(path.c_str());
        const bool done = Dyna_WriteDeckFile(path.c_str(), false, o);
        if (complete != nullptr) *complete = done;
        else EXPECT_TRUE(done);
        return Read(path);
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    static std::string Messages() { return MessageHistoryText(); }
    void Compare(const std::string& deck, const std::string& golden)
    {
        const std::string path = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/lsdyna/golden/" + golden;
        if (std::getenv("TARKO_DYNA_WRITE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << deck;
        EXPECT_EQ(deck, Read(path)) << golden;
    }
    // The deck judged by the independent keyword reader; "" when it passes, else its complaints.
    std::string Judge(const std::string& deck)
    {
        const std::string path = Path("judged.dyn");
        std::ofstream(path, std::ios::binary) << deck;
        const TarkoRun run = RunBuiltProgram(
            "/usr/bin/python3", dir,
            {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/lsdyna/lsd_keyword_judge.py", "check", path});
        return run.status == 0 ? "" : run.out + run.err;
    }
};

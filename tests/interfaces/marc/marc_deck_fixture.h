// Test fixture of the MARC deck writer tests: a model built from fixture text, records the fixture
// text cannot carry written straight into it, the writer reset with a fixed clock in UTC, the
// history steps answered from a queue in place of dialog 396, the whole deck as text, the
// messages printed, the goldens under golden/ and the independent judge.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "interfaces/cmd/iface_ui_services.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/marc/marc_writer.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win_defs.h"
#include "tests/support/fixture_model.h"
#include "tests/support/text_file.h"

// One history step: edits the options as the dialog would and answers OK.
using MarcStep = std::function<void(MarcWriteOptions*)>;

inline std::deque<MarcStep>& MarcSteps()
{
    static std::deque<MarcStep> steps;
    return steps;
}

class MarcDeckTest : public ::testing::Test {
protected:
    std::string dir;
    virtual std::string ModelText() = 0;
    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        MarcWriter_Reset();
        OutFile_Reset();
        Db_RegisterAllRecordSizes();
        setenv("TZ", "UTC", 1);
        tzset();
        std::string tmpl = "/tmp/tarko_marc_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        ASSERT_EQ(BuildModelFromText(ModelText(), dir + "/model.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &s));
        Marc_SetClock([] { return static_cast<time_t>(0); });
        MarcSteps().clear();
        IfacePromptHooks prompts{};
        prompts.runDialog = [](HWND, int32_t id) -> intptr_t {
            if (id != MARC_IDD_STEP || MarcSteps().empty()) return IDCANCEL;
            MarcStep step = MarcSteps().front();
            MarcSteps().pop_front();
            step(MarcActiveOptions);
            return IDOK;
        };
        IfacePrompt_InstallHooks(prompts);
    }
    void TearDown() override
    {
        MarcSteps().clear();
        MarcWriter_Reset();
        // The program's own prompts again: the history stand-in answers for this fixture only.
        Iface_InstallUiServices();
        OutFile_Reset();
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    static std::string Read(const std::string& path) { return ReadTextFile(path); }
    static void AddFunction(int32_t id, int32_t type, const std::vector<std::pair<double, double>>& points)
    {
        FunctionRecord f{};
        std::snprintf(f.title, sizeof f.title, "F%d", static_cast<int>(id));
        f.funcType = type;
        ASSERT_TRUE(Db_Write(id, &f));
        for (size_t k = 0; k < points.size(); ++k) {
            FunctionPointRecord p{points[k].first, points[k].second};
            ASSERT_TRUE(Db_Write(static_cast<int32_t>(k + 1), &p, id));
        }
    }
    // The defaults of a deck write as the model-definition dialog leaves them.
    static MarcWriteOptions Options(int32_t analysisType)
    {
        MarcWriteOptions o;
        Marc_ResetOptions(&o, analysisType);
        return o;
    }
    // The whole deck written with the options and history steps given.
    std::string Deck(MarcWriteOptions* o, std::vector<MarcStep> steps = {}, bool* complete = nullptr)
    {
        MarcSteps().assign(steps.begin(), steps.end());
        const std::string path = dir + "/deck.dat";
        std::remove(path.c_str());
        const bool done = Marc_WriteDeckFile(path.c_str(), false, o);
        if (complete != nullptr) *complete = done;
        else EXPECT_TRUE(done);
        return Read(path);
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    static std::string Messages() { return MessageHistoryText(); }
    void Compare(const std::string& deck, const std::string& golden)
    {
        const std::string path = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/marc/golden/" + golden;
        if (std::getenv("TARKO_MARC_WRITE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << deck;
        EXPECT_EQ(deck, Read(path)) << golden;
    }
    // The deck judged by the independent reader's lint; "" when it passes, else its complaints.
    std::string Lint(const std::string& deck)
    {
        const std::string path = Path("judged.dat");
        std::ofstream(path, std::ios::binary) << deck;
        const TarkoRun run = RunBuiltProgram(
            "/usr/bin/python3", dir,
            {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/marc/marc_deck_judge.py", "lint", path});
        return run.status == 0 ? "" : run.out + run.err;
    }
};

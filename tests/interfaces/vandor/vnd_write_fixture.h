// Test fixture of the Vandor writer tests: a model built from fixture text, the writer's modules
// reset, a fixed clock, the prompts answered in process (the file, the option dialog through a
// callback on the working record, the chosen load sets), and the written file's text.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "interfaces/cmd/iface_ui_services.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/vandor/vandor_writer.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"

struct VndPromptAnswers {
    std::string path;
    std::function<void(VndWriteOptions*)> options;  // what the user sets in the dialog
    std::vector<int32_t> loadSets;                  // chosen in the selection dialog
    int32_t dialogShown = 0;
};
inline VndPromptAnswers& VndAnswers()
{
    static VndPromptAnswers answers;
    return answers;
}

class VndWriteTest : public ::testing::Test {
protected:
    std::string dir;

    virtual std::string ModelText() { return "title \"Empty\"\n"; }
    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        VandorWriter_Reset();
        OutFile_Reset();
        Db_RegisterAllRecordSizes();
        Shell_ResetHooks();
        ShellHooks h{};
        h.caption = [] { return "Tarko Modeller"; };
        h.entityTypeName = [](int32_t type) -> const char* {
            switch (type) {
            case DBT_NODE: return "Node";
            case DBT_CSYS: return "Coordinate System";
            case DBT_ELEMENT: return "Element";
            case DBT_PROPERTY: return "Property";
            case DBT_MATERIAL: return "Material";
            case DBT_LOAD_SET: return "Load Set";
            case DBT_CONSTRAINT_SET: return "Constraint Set";
            case DBT_FUNCTION: return "Function";
            default: return "Entity";
            }
        };
        Shell_InstallHooks(h);
        std::string tmpl = "/tmp/tarko_vndw_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        const std::string mod = dir + "/model.mod";
        ASSERT_EQ(BuildModelFromText(ModelText(), mod), "");
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s)) << Messages();
        VndWriterHooks hooks{};
        hooks.clock = [] { return static_cast<time_t>(0); };
        Vnd_InstallWriterHooks(hooks);
        VndAnswers() = VndPromptAnswers{};
        VndAnswers().path = dir + "/deck.gfm";
        IfacePromptHooks prompts{};
        prompts.chooseFile = [](HWND, char* path, const char*, int32_t, int32_t, int32_t, uint32_t, int32_t*,
                                bool* append) {
            std::snprintf(path, 260, "%s", VndAnswers().path.c_str());
            *append = false;
            return true;
        };
        prompts.runDialog = [](HWND, int32_t) -> intptr_t {
            ++VndAnswers().dialogShown;
            if (VndAnswers().options) VndAnswers().options(VndActiveWriter);
            return IDOK;
        };
        prompts.selectEntities = [](HWND, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                    int32_t bitsType, int32_t bitsSet, int32_t, int32_t) {
            int32_t n = 0;
            for (int32_t id : VndAnswers().loadSets) n += IdList_Add(bitsType, bitsSet, id) ? 1 : 0;
            return n;
        };
        IfacePrompt_InstallHooks(prompts);
    }
    void TearDown() override
    {
        Iface_InstallUiServices();  // the program's own dialogs again in place of the stand-ins
        VandorWriter_Reset();
        OutFile_Reset();
        ModelDirect_Reset();
        Shell_ResetHooks();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        std::string out;
        for (char c : ss.str())
            if (c != '\r') out += c;
        return out;
    }
    // The whole file for the analysis type with the given load sets chosen.
    std::string Write(int32_t analysisType, std::vector<int32_t> loadSets = {},
                      std::function<void(VndWriteOptions*)> options = nullptr)
    {
        VndAnswers().loadSets = std::move(loadSets);
        VndAnswers().options = std::move(options);
        std::remove(VndAnswers().path.c_str());
        uint8_t changed = 0;
        Vnd_WriteDeck(analysisType, &changed);
        return Read(VndAnswers().path);
    }
    // The file without its banner, whose model path changes from run to run.
    static std::string Body(const std::string& text)
    {
        const std::string mark = "C*\n";
        const size_t at = text.find(mark);
        return at == std::string::npos ? text : text.substr(at + mark.size());
    }
    // Compares with a committed golden file; the text written is left beside the test's folder.
    void ExpectGolden(const std::string& text, const std::string& name)
    {
        const std::string golden = std::string(TARKO_FIXTURES) + "/vandor/" + name;
        const std::string expected = Read(golden);
        if (Body(text) != expected) {
            std::ofstream(std::string("/tmp/") + name + ".actual") << Body(text);
            ADD_FAILURE() << "differs from " << golden << " (written: /tmp/" << name << ".actual)\n" << Body(text);
        }
    }
    template <typename T, typename F> void Edit(int32_t type, int32_t id, F change, int32_t set = SET_MAIN)
    {
        T r{};
        int32_t at = id;
        ASSERT_TRUE(Db_ReadAs(type, at, &r, set)) << type << " " << id;
        change(r);
        at = id;
        ASSERT_TRUE(Db_WriteAs(type, at, &r, set));
    }
    static std::string Messages()
    {
        std::string out;
        char buf[MSG_HISTORY_RECORD_SIZE];
        for (int32_t n = 1; n <= Msg_LineCount(); ++n)
            if (Msg_ReadHistoryLine(n, buf)) out += std::string(buf) + "\n";
        return out;
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// Test fixture of the Vandor writer tests: over the interfaces' common ground, the writer's modules
// reset, a fixed clock, the prompts answered in process (the file, the option dialog through a
// callback on the working record, the chosen load sets), and the written file's text.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "interfaces/cmd/iface_ui_services.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/vandor/vandor_writer.h"
#include "tests/support/iface_model_test.h"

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

class VndWriteTest : public IfaceModelTest {
protected:
    const char* FolderPattern() const override { return "/tmp/tarko_vndw_XXXXXX"; }
    void ResetInterface() override { VandorWriter_Reset(); }
    void SetUpInterface() override
    {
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
    // The program's own dialogs again in place of the stand-ins.
    void TearDownInterface() override { Iface_InstallUiServices(); }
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
};

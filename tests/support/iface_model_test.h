// The common ground of the interface tests that write or read a file against a model made from
// fixture text in process: every module the reading and writing touch reset, the shell's caption
// and entity names, UTC as the time zone, a temporary folder with the message history in it, the
// model built from ModelText() and opened; after the test all of it reset and the folder removed.
// Each interface's fixture adds its own modules' resets, hooks, prompts and helpers.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/line_reader.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/iface_entity_names.h"
#include "tests/support/text_file.h"

class IfaceModelTest : public ::testing::Test {
protected:
    std::string dir;  // the test's temporary folder, the model "model.mod" in it

    virtual std::string ModelText() { return "title \"Empty\"\n"; }
    // What the text form does not carry, put in with the model open.
    virtual void CompleteModel() {}
    // The interface's own modules: reset before the model is made and after the test.
    virtual void ResetInterface() {}
    // The interface's hooks and prompts, installed last.
    virtual void SetUpInterface() {}
    // Undone first at the end of the test.
    virtual void TearDownInterface() {}
    // mkdtemp's pattern of the temporary folder.
    virtual const char* FolderPattern() const { return "/tmp/tarko_iface_XXXXXX"; }

    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        ResetInterface();
        OutFile_Reset();
        Txt_ResetReader();
        Db_RegisterAllRecordSizes();
        Shell_ResetHooks();
        setenv("TZ", "UTC", 1);
        tzset();
        ShellHooks h{};
        h.caption = [] { return "Tarko Modeller"; };
        h.entityTypeName = IfaceTest_EntityTypeName;
        Shell_InstallHooks(h);
        std::string tmpl = FolderPattern();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        const std::string mod = dir + "/model.mod";
        ASSERT_EQ(BuildModelFromText(ModelText(), mod), "");
        OpenModelFile(mod);
        if (HasFatalFailure()) return;
        CompleteModel();
        if (HasFatalFailure()) return;
        SetUpInterface();
    }
    void TearDown() override
    {
        TearDownInterface();
        ResetInterface();
        OutFile_Reset();
        Txt_ResetReader();
        ModelDirect_Reset();
        Shell_ResetHooks();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    // Opens the model file mod in place of the open one.
    void OpenModelFile(const std::string& mod)
    {
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s)) << Messages();
    }
    // A file's text without its carriage returns.
    static std::string Read(const std::string& path) { return ReadTextFile(path); }
    // Text with the model's path, which changes from run to run, replaced by "MODEL".
    std::string Stable(const std::string& text) const
    {
        std::string out = text;
        const std::string mod = dir + "/model.mod";
        for (size_t at = out.find(mod); at != std::string::npos; at = out.find(mod))
            out.replace(at, mod.size(), "MODEL");
        return out;
    }
    // The message lines of the run.
    static std::string Messages() { return MessageHistoryText(); }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// Shared set-up of the dialog-toolkit tests: a fresh window layer with a test dialog, a model in a
// temporary folder, a message history to read printed lines back from, and key helpers that
// queue input the way a recorded session delivers it.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app_hooks.h"
#include "app/app_init.h"
#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "input/dialog_runner.h"
#include "core/util/expr_eval.h"
#include "core/util/file_util.h"
#include "input/file_dialog.h"
#include "platform/cfb/cfb.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_dialog.h"

// Test dialog 7001: a real field, an integer field, a combo box with an edit field, two list
// boxes, a radio run, three coordinate labels, an edit field above 11800 and OK/Cancel.
inline const char* kInputTestDialogs = R"(
7001 DIALOG 0, 0, 200, 120
CAPTION "Fields"
BEGIN
    LTEXT "&Real:", -1, 4, 4, 40, 9
    EDITTEXT 10001, 50, 4, 80, 12
    LTEXT "&Count:", -1, 4, 20, 40, 9
    EDITTEXT 10002, 50, 20, 80, 12
    COMBOBOX 10003, 50, 36, 80, 60, CBS_DROPDOWN | WS_VSCROLL
    LISTBOX 10004, 50, 52, 80, 30
    LISTBOX 10005, 140, 52, 50, 30
    AUTORADIOBUTTON "&A", 10010, 4, 90, 30, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "&B", 10011, 40, 90, 30, 10
    AUTORADIOBUTTON "&C", 10012, 76, 90, 30, 10
    LTEXT "X:", 10020, 4, 104, 20, 9
    LTEXT "&Y:", 10021, 30, 104, 20, 9
    LTEXT "Z:", 10022, 56, 104, 20, 9
    EDITTEXT 11801, 140, 90, 50, 12
    DEFPUSHBUTTON "OK", IDOK, 150, 4, 40, 14
    PUSHBUTTON "Cancel", IDCANCEL, 150, 20, 40, 14
END
)";

class InputTest : public ::testing::Test {
protected:
    std::string dir;
    std::string oldCwd;

    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        Win_Reset();
        Res_Reset();
        Dlg_Reset();
        Expr_Reset();
        Dlg_FileReset();
        char err[256];
        ASSERT_TRUE(Res_LoadScript(kInputTestDialogs, "input_test.rc", nullptr, err, sizeof err)) << err;
        Db_RegisterAllRecordSizes();
        char tmpl[] = "/tmp/tarko_input_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 500));
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Create((dir + "/model.mod").c_str(), &s));
        App_InstallHooks();
        App_InitSessionDefaults(false);
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldCwd = cwd;
    }
    void TearDown() override
    {
        if (!oldCwd.empty() && chdir(oldCwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << oldCwd;
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        Win_Reset();
        Res_Reset();
        Dlg_Reset();
        std::string cmd = "rm -rf '" + dir + "'";
        if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    }

public:
    static bool Put(int32_t type, int32_t set, int32_t id, const void* rec)
    {
        return Db_WriteBytes(type, id, const_cast<void*>(rec), 0, set);
    }
    // The newest line of the messages window, and its colour flags.
    static std::string LastLine()
    {
        char buf[MSG_HISTORY_RECORD_SIZE];
        if (Msg_LineCount() <= 0 || !Msg_ReadHistoryLine(Msg_LineCount(), buf)) return "";
        return buf;
    }
    static int32_t LastLineFlags()
    {
        MessageHistoryRecord rec;
        if (!Msg_ReadHistoryRecord(Msg_LineCount(), &rec)) return -1;
        return rec.bytes[0] - 1;
    }
};

// What a user types, queued as input events.
inline void Press(uint32_t vk, uint32_t mods = 0) { WinNull_InputKeystroke(vk, mods); }
inline void Type(const char* text)
{
    for (const char* p = text; *p; p++) {
        char c = *p;
        if (c >= 'a' && c <= 'z') Press((uint32_t)(c - 32));
        else if (c >= 'A' && c <= 'Z') Press((uint32_t)c, WINKEY_SHIFT);
        else if (c >= '0' && c <= '9') Press((uint32_t)c);
        else if (c == ' ') Press(VK_SPACE);
        else WinNull_InputChar((unsigned char)c);
    }
}

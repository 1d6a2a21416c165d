// A started shell for the Translate, dispatch, notes and parameters tests, with helpers that read
// the message history and open a dialog of the resources modeless.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/msg/message_output.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "tests/support/shell_fixture.h"

class TranslateTest : public ShellTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartShell("")); }
    static std::string LastLine()
    {
        char buf[MSG_HISTORY_RECORD_SIZE];
        if (Msg_LineCount() <= 0 || !Msg_ReadHistoryLine(Msg_LineCount(), buf)) return "";
        return buf;
    }
    // Whether any message line since line `from` holds text.
    static bool PrintedSince(int32_t from, const std::string& text)
    {
        char buf[MSG_HISTORY_RECORD_SIZE];
        for (int32_t i = from + 1; i <= Msg_LineCount(); i++)
            if (Msg_ReadHistoryLine(i, buf) && std::string(buf).find(text) != std::string::npos) return true;
        return false;
    }
    static HWND Open(int32_t id, DLGPROC proc)
    {
        return Win_CreateDialog(App_MainWindow(), Res_FindDialog(id), proc, 0);
    }
    static std::string ComboText(HWND dlg, int32_t id)
    {
        const LRESULT sel = Win_SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0);
        if (sel < 0) return "";
        char text[256] = "";
        Win_SendDlgItemMessage(dlg, id, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)text);
        return text;
    }
    static std::string ComboItems(HWND dlg, int32_t id)
    {
        std::string all;
        const LRESULT n = Win_SendDlgItemMessage(dlg, id, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; i++) {
            char text[256] = "";
            Win_SendDlgItemMessage(dlg, id, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
            all += std::string(i ? "|" : "") + text;
        }
        return all;
    }
    static void Click(HWND dlg, int32_t id)
    {
        for (int32_t b = 14001; b <= 14036; b++)
            if (Win_GetDlgItem(dlg, b) != 0) Win_CheckDlgButton(dlg, b, b == id ? BST_CHECKED : BST_UNCHECKED);
        Win_SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
};

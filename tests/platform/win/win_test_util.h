// Shared set-up of the window-layer tests: a fresh layer, the test resources and a main window.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_menu.h"

// Reads in binary so the bytes arrive unchanged. A file that cannot be opened yields an empty
// string, not an error.
inline std::string ReadFixture(const char* rel)
{
    std::ifstream f(std::string(TARKO_FIXTURES) + "/" + rel, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The static inside an inline function gives all callers one shared vector, returned by reference;
// SetUp empties it for each test.
inline std::vector<std::string>& MainTrace()
{
    static std::vector<std::string> trace;
    return trace;
}

// A high word of 1 in WM_COMMAND marks a command sent by an accelerator, which the trace shows as
// a suffix; a menu choice has none.
inline LRESULT TestMainProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_COMMAND:
        MainTrace().push_back("command " + std::to_string(LOWORD(w)) + (HIWORD(w) == 1 ? " accel" : ""));
        return 0;
    case WM_INITMENUPOPUP: MainTrace().push_back("initmenupopup"); return 0;
    case WM_TIMER:
        MainTrace().push_back("timer " + std::to_string(w) + " at " + std::to_string(Win_GetTickCount()));
        return 0;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

// The layer and the resources are global, so they are reset both before and after each test.
// Derived fixtures call this SetUp first, since it creates main, which they use as parent or menu
// owner.
class WinTest : public ::testing::Test {
protected:
    HWND main = 0;
    void SetUp() override
    {
        Win_Reset();
        Res_Reset();
        MainTrace().clear();
        std::string rc = ReadFixture("res/test_dialogs.rc");
        char err[256];
        ASSERT_TRUE(Res_LoadScript(rc.c_str(), "test_dialogs.rc", nullptr, err, sizeof err)) << err;
        WinClassInfo c{};
        c.proc = TestMainProc;
        c.name = "TestMain";
        ASSERT_NE(Win_RegisterClass(&c), 0);
        main = Win_CreateWindow(0, "TestMain", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, 0, 0, nullptr);
        ASSERT_NE(main, 0u);
        Win_ShowWindow(main, SW_SHOW);
    }
    void TearDown() override
    {
        Win_Reset();
        Res_Reset();
    }
};

// Typing helpers: what a user presses, delivered one event at a time.
inline void Press(uint32_t vk, uint32_t mods = 0) { WinNull_InputKeystroke(vk, mods); }
// Letters become virtual keys, which are the capital codes: 'a' (97) is pressed as 65, and a
// capital adds Shift. Characters without a case here, such as '.', are delivered directly as
// characters.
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

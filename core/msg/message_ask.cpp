// Questions to the user through message boxes.
#include "core/msg/message_ask.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/shell.h"
#include "core/msg/app_services.h"
#include "core/msg/message_strings.h"
#include "core/msg/message_output.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// The program's tool windows: the cursor, toolbox and sketch windows.
const int32_t kToolWindows[] = {APP_MODELESS_CURSOR, APP_MODELESS_TOOLBOX, APP_MODELESS_SKETCH};

// The active window owns the box unless it is a tool window; then the main window does.
HWND MessageOwner()
{
    HWND active = Win_GetActiveWindow();
    for (int32_t which : kToolWindows) {
        if (active != 0 && active == Shell_ModelessWindow(which)) return Shell_MainWindow();
    }
    return active != 0 ? active : Shell_MainWindow();
}

void EnableToolWindows(bool enable)
{
    for (int32_t which : kToolWindows) {
        HWND h = Shell_ModelessWindow(which);
        if (h != 0 && Win_IsWindow(h)) Win_EnableWindow(h, enable);
    }
}

int32_t s_askDepth = 0;  // questions being asked (a box may ask another from its owner's message)
bool s_askUp = false;    // a question box is on the screen

}  // namespace

int32_t Msg_AskDepth() { return s_askDepth; }
bool Msg_AskUp() { return s_askUp; }

int32_t Msg_Ask(uint32_t style, int32_t msgId, ...)
{
    char format[159], text[512];
    Msg_LoadString(msgId, format, sizeof format);
    if (std::strchr(format, '%') != nullptr) {
        va_list ap;
        va_start(ap, msgId);
        std::vsnprintf(text, sizeof text, format, ap);
        va_end(ap);
        if (std::strlen(text) > 160) text[159] = '\0';
    } else {
        std::snprintf(text, sizeof text, "%s", format);
    }
    return Msg_AskText(style, nullptr, text);
}

int32_t Msg_AskText(uint32_t style, const char* title, const char* text)
{
    s_askDepth++;
    HWND owner = MessageOwner();
    EnableToolWindows(false);
    s_askUp = true;
    const int32_t previous = Win_SetCursor(IDC_ARROW);
    char caption[64] = "";
    if (title && title[0]) std::snprintf(caption, sizeof caption, "%s", title);
    else if (Shell_Caption() && Shell_Caption()[0]) std::snprintf(caption, sizeof caption, "%s", Shell_Caption());
    else Msg_LoadString(App_EditionTitleId(0), caption, sizeof caption);
    const int32_t answer = Win_MessageBox(owner, text, caption, style);
    int32_t result = -1;
    const char* token = "#OPT(Esc)";
    if (answer == IDOK) result = 1, token = "#OPT(PUSH)";
    else if (answer == IDYES) result = 1, token = "#OPT(Y)";
    else if (answer == IDNO) result = 0, token = "#OPT(N)";
    else if (answer == IDABORT) result = 0, token = "#OPT(A)";
    // A box without Cancel ignores Escape: Retry and Ignore are replayed by their hot keys.
    else if (answer == IDRETRY) token = "#OPT(R)";
    else if (answer == IDIGNORE) token = "#OPT(I)";
    if (token) Msg_RecordAnswer(token);
    s_askUp = false;
    if (previous) Win_SetCursor(previous);
    EnableToolWindows(true);
    s_askDepth--;
    return result;
}

// Questions to the user through message boxes.
#include "input/msg_ask.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/messages/app_services.h"
#include "app/messages/message_strings.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

// Builds a question from a stored message text, shows it in a modal box over the active window and
// folds the pressed button into 1, 0 or -1.
int32_t Msg_Ask(uint32_t style, int32_t msgId, ...)
{
    char format[160], text[512];
    Msg_LoadString(msgId, format, sizeof format);
    // A text without a percent sign is copied as it stands and the extra arguments are not
    // touched.
    if (std::strchr(format, '%') != nullptr) {
        va_list ap;
        va_start(ap, msgId);
        std::vsnprintf(text, sizeof text, format, ap);
        va_end(ap);
        if (std::strlen(text) > 160) text[159] = '\0';
    } else {
        std::snprintf(text, sizeof text, "%s", format);
    }
    char caption[64];
    Msg_LoadString(App_EditionTitleId(0), caption, sizeof caption);
    const int32_t previous = Win_SetCursor(IDC_ARROW);
    const int32_t answer = Win_MessageBox(Win_GetActiveWindow(), text, caption, style);
    Win_SetCursor(previous);
    if (answer == IDOK || answer == IDYES) return 1;
    if (answer == IDNO || answer == IDABORT) return 0;
    // Cancel ends here too, so a caller tests for 1, not for non-zero.
    return -1;
}

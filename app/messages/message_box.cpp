// The message box of Msg_Print. Without a display nobody can press its button: the box is
// named on standard error with its text and answered OK. The window layer takes this over.
#include <cstdio>
#include <string>

#include "app/messages/app_services.h"
#include "app/messages/message_output.h"
#include "app/messages/message_strings.h"

void Msg_ShowMessageBox(int32_t flags, const char* text)
{
    char caption[64];
    Msg_LoadString(App_EditionTitleId(0), caption, sizeof caption);
    const char* kind = (flags & MSGF_ERROR) ? "error" : (flags & MSGF_WARNING) ? "information" : "message";

    // Line breaks of the box become single blanks so that the box stays one line.
    std::string line;
    bool inBreak = false;
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        if (*p == '\n' || *p == '\r') {
            if (!inBreak && !line.empty()) line += ' ';
            inBreak = true;
            continue;
        }
        inBreak = false;
        line += *p;
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s box answered OK (no input): %s\n", caption, kind, line.c_str());
    std::fflush(stderr);
    Msg_NoteBoxUnanswered();
}

// The message box of Msg_Print: the text, line breaks included, with an OK button and the
// program caption as title. Without a display nobody can press the button: the window layer
// answers it, names it on standard error and counts it for the run's exit status.
#include "core/msg/app_services.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "platform/win/win_dialog.h"

void Msg_ShowMessageBox(int32_t flags, const char* text)
{
    char caption[64];
    Msg_LoadString(App_EditionTitleId(0), caption, sizeof caption);
    uint32_t type = MB_OK;
    type |= (flags & MSGF_SYSTEM_BOX) ? MB_SYSTEMMODAL : MB_TASKMODAL;
    if (flags & MSGF_ERROR) type |= MB_ICONSTOP;
    else if (flags & MSGF_WARNING) type |= MB_ICONINFORMATION;
    Win_MessageBox(0, text != nullptr ? text : "", caption, type);
    Msg_RecordAnswer("#OPT(PUSH)");  // a recorded program file answers the box the same way
}

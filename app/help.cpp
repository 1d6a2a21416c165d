// Help commands, the viewer call and the about box.
#include "app/help.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app_entry.h"
#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/util/file_util.h"
#include "core/util/vec_math.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_help.h"

namespace {

constexpr int32_t MSG_NO_HELP = 10512;
constexpr int32_t DLG_ABOUT = 1;
// SysInfo_DlgProc reaches four of these fields by adding 0 to 3 to ID_TOTAL_MEM, so 30000 to 30003
// must stay consecutive and in the order of its figures array.
constexpr int32_t ID_OS = 30006, ID_TEMP = 30007, ID_TOTAL_MEM = 30000, ID_AVAIL_MEM = 30001, ID_TOTAL_SWAP = 30002,
                  ID_AVAIL_SWAP = 30003, ID_DATA = 30004, ID_DATA_UNIT = 17034;
// One byte short of 10 * 1048576, and the test is a strict greater-than: 10485759 bytes print as a
// byte count, 10485760 as "10" megabytes.
constexpr int64_t DATA_MEGABYTES_ABOVE = 10485759;
constexpr double MEGABYTE = 1048576.0;

struct HelpState {
    bool onMenuArmed = false;
};
HelpState s_help;

// Leading digits of a text as a number (the release "6.1.0-13-amd64" gives 6, then 1).
long LeadingNumber(const char** p)
{
    while (**p != '\0' && (**p < '0' || **p > '9')) ++*p;
    // The skip also stops at the terminator, so a text without digits gives 0 and leaves the
    // pointer at its end, where another call gives 0 again.
    long v = 0;
    while (**p >= '0' && **p <= '9') v = v * 10 + (*(*p)++ - '0');
    // The pointer now rests on the first character after the digits, which lets the next call
    // carry on from there.
    return v;
}

}  // namespace

bool Help_OnMenuArmed() { return s_help.onMenuArmed; }

void Help_SetOnMenuArmed(bool armed) { s_help.onMenuArmed = armed; }

int32_t Help_Show(bool noFile, UINT command, uintptr_t data, bool programHelp)
{
    HWND owner = App_MainWindow();
    if (noFile) {
        // Both paths clear the flag whatever the viewer answers, so one arming serves a single
        // help call.
        s_help.onMenuArmed = false;
        return Win_Help(owner, nullptr, command, data);
    }
    char path[FILE_MAX_PATH];
    const char* name = programHelp ? "HELP_TKO.HLP" : "HELP_ANA.HLP";
    int32_t result = 0;
    if (File_FindOnPath(name, path)) result = Win_Help(owner, path, command, data);
    // A file that is missing or cannot be read as help is reported the same way.
    if (result == 0) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_HELP);
    s_help.onMenuArmed = false;
    return result;
}

void Help_OnIndex(int32_t, CmdFrame*) { Help_Show(false, HELP_FINDER, 0, true); }
void Help_OnKeyboard(int32_t, CmdFrame*) { Help_Show(false, HELP_CONTEXT, 100, true); }
void Help_OnMouse(int32_t, CmdFrame*) { Help_Show(false, HELP_CONTEXT, 200, true); }
void Help_OnUsingHelp(int32_t, CmdFrame*) { Help_Show(true, HELP_HELPONHELP, 0, true); }
void Help_OnAbout(int32_t, CmdFrame* frame) { App_AboutCmd(frame->window); }
void Help_OnAnalysis(int32_t, CmdFrame*) { Help_Show(false, HELP_CONTENTS, 0, false); }
// HELP_PARTIALKEY takes the address of a key text as its data, hence the pointer cast to an
// integer.
void Help_OnSearch(int32_t, CmdFrame*) { Help_Show(false, HELP_PARTIALKEY, reinterpret_cast<uintptr_t>(""), true); }

void Help_SystemLine(char* out, int32_t size)
{
    struct utsname u {};
    if (uname(&u) != 0) {
        // A failed uname keeps the layout of the normal line, with zeros for the numbers.
        std::snprintf(out, static_cast<size_t>(size), "%s %ld.%ld (Build %ld) %s", "Unknown OS", 0L, 0L, 0L, "");
        return;
    }
    // Name, major and minor of the release, the build number from the version text, and the
    // version text itself in place of a service pack.
    const char* r = u.release;
    // Major has to be read before minor, because both calls advance the same pointer through the
    // release text.
    const long major = LeadingNumber(&r);
    const long minor = LeadingNumber(&r);
    const char* v = u.version;
    // The first run of digits counts, so a version text starting "#1 SMP" gives build 1.
    const long build = LeadingNumber(&v);
    std::snprintf(out, static_cast<size_t>(size), "%s %ld.%ld (Build %ld) %s", u.sysname, major, minor, build,
                  u.version);
}

bool Help_DataSizeText(int64_t bytes, char* out, int32_t size)
{
    if (bytes > DATA_MEGABYTES_ABOVE) {
        std::snprintf(out, static_cast<size_t>(size), "%d",
                      static_cast<int>(Vec_Round(static_cast<double>(bytes) / MEGABYTE)));
        return true;
    }
    std::snprintf(out, static_cast<size_t>(size), "%lld", static_cast<long long>(bytes));
    return false;
}

intptr_t SysInfo_DlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const char* tmp = std::getenv("TMPDIR");
        char temp[301];
        // An unset and an empty TMPDIR both fall back to /tmp, and a path longer than 300
        // characters is cut to fit.
        std::snprintf(temp, sizeof temp, "%s", tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp");
        Win_SetDlgItemText(dlg, ID_TEMP, temp);
        char line[512];
        Help_SystemLine(line, sizeof line);
        Win_SetDlgItemText(dlg, ID_OS, line);
        struct sysinfo si {};
        sysinfo(&si);
        // The kernel counts in blocks of mem_unit bytes, and a zero unit is taken as 1. As a
        // double it keeps the products in floating point: 4194304 blocks of 4096 bytes come out as
        // 16384 megabytes.
        const double unit = si.mem_unit != 0 ? si.mem_unit : 1;
        const double figures[4] = {si.totalram * unit, (si.freeram + si.bufferram) * unit, si.totalswap * unit,
                                   si.freeswap * unit};
        for (int32_t i = 0; i < 4; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "%d", static_cast<int>(Vec_Round(figures[i] / MEGABYTE)));
            Win_SetDlgItemText(dlg, ID_TOTAL_MEM + i, text);
        }
        char text[32];
        // Only a byte count rewrites the unit field; for megabytes the text from the dialog
        // template stays.
        if (!Help_DataSizeText(Db_DataSize(), text, sizeof text)) Win_SetDlgItemText(dlg, ID_DATA_UNIT, "Bytes");
        Win_SetDlgItemText(dlg, ID_DATA, text);
        return 1;
    }
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        // OK and Cancel end the box alike, as App_AboutCmd ignores the answer.
        if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) Win_EndDialog(dlg, IDOK);
        return 1;
    default: return 0;
    }
}

void App_AboutCmd(HWND owner) { Dlg_Modal(owner != 0 ? owner : App_MainWindow(), DLG_ABOUT, SysInfo_DlgProc); }

void Help_Reset() { s_help = HelpState{}; }

// Crash save and the fault handlers that lead to it.
#include "app/crash_save.h"

#include <signal.h>

#include <cstdio>
#include <cstring>

#include "app/app_entry.h"
#include "app/commands/cmd_dispatch.h"
#include "core/msg/message_output.h"
#include "app/preferences.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/util/file_util.h"
#include "platform/proc/process.h"
#include "platform/win/win_dialog.h"

namespace {

const int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
const int kTerminationSignals[] = {SIGTERM, SIGHUP};
constexpr size_t ALT_STACK_BYTES = 64 * 1024;

struct CrashSaveState {
    sigjmp_buf recovery;
    volatile sig_atomic_t armed;
    volatile sig_atomic_t termination;
    bool installed;
    char name[FILE_MAX_PATH];
    alignas(16) char altStack[ALT_STACK_BYTES];
};
CrashSaveState s_crash;

void OnFault(int sig)
{
    if (s_crash.armed) {
        s_crash.armed = 0;
        siglongjmp(s_crash.recovery, sig);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

void OnTermination(int sig)
{
    s_crash.termination = sig;
}

// The first free "back000.mod" ... "back999.mod" in folder (the current folder when empty),
// else "~backup.mod" in the current folder.
void ChooseBackupName(const char* folder, char* out)
{
    char prefix[FILE_MAX_PATH];
    int n = folder[0] != '\0' ? std::snprintf(prefix, sizeof prefix, "%s%sback", folder,
                                              folder[std::strlen(folder) - 1] == '/' ? "" : "/")
                              : std::snprintf(prefix, sizeof prefix, "back");
    if (n < 0 || n >= (int)sizeof prefix - 8 || !File_NumberedName(prefix, ".mod", out))
        std::snprintf(out, FILE_MAX_PATH, "~backup.mod");
}

// Writes what the cache holds into the scratch file, so that the file itself holds the model.
void FlushToStorage()
{
    Db_FlushCache();
    Db_ReadWriteDirectory(false, false, true);
    Db_ReadWriteInfo(false, true);
}

}  // namespace

sigjmp_buf* App_FaultRecoveryPoint() { return &s_crash.recovery; }

void App_InstallFaultHandlers()
{
    stack_t ss{};
    ss.ss_sp = s_crash.altStack;
    ss.ss_size = sizeof s_crash.altStack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa{};
    sa.sa_handler = OnFault;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_ONSTACK;
    for (int sig : kFaultSignals) sigaction(sig, &sa, nullptr);
    struct sigaction st{};
    st.sa_handler = OnTermination;
    sigemptyset(&st.sa_mask);
    for (int sig : kTerminationSignals) sigaction(sig, &st, nullptr);
    s_crash.armed = 1;
    s_crash.installed = true;
}

void App_RemoveFaultHandlers()
{
    if (!s_crash.installed) return;
    s_crash.armed = 0;
    for (int sig : kFaultSignals) signal(sig, SIG_DFL);
    for (int sig : kTerminationSignals) signal(sig, SIG_DFL);
    stack_t ss{};
    ss.ss_flags = SS_DISABLE;
    sigaltstack(&ss, nullptr);
    s_crash.installed = false;
}

int32_t App_SaveAfterFault(int32_t sig)
{
    // A second fault during the save ends the program at once.
    App_RemoveFaultHandlers();
    App_CrashSave();
    Msg_FlushConsole();
    return 128 + sig;
}

int32_t App_TerminationRequested() { return s_crash.termination; }

int32_t App_SaveAfterTermination()
{
    int32_t sig = s_crash.termination;
    s_crash.termination = 0;
    return App_SaveAfterFault(sig);
}

void App_FaultForTest()
{
    raise(SIGSEGV);
}

void App_CrashSave()
{
    if (!Model_IsOpen()) return;
    const PreferencesRecord& pref = Pref_Record();
    char folder[FILE_MAX_PATH] = "";
    if (pref.DiskModelScr[0] != '\0') std::snprintf(folder, sizeof folder, "%s", pref.DiskModelScr);
    else if (!Proc_GetEnv("TEMP", folder, sizeof folder)) folder[0] = '\0';
    char name[FILE_MAX_PATH];
    ChooseBackupName(folder, name);

    const bool scratch = Model_ScratchInUse();
    char original[FILE_MAX_PATH];
    std::snprintf(original, sizeof original, "%s", Model_FileName());
    Model_SetTitle(name, false);
    Cmd_ClearScratchLists();
    if (ModelHeader* h = Db_Header()) h->crashSaved = 1;
    Db_SetModified(true);
    bool saved = Model_Save(true);
    // A model worked on in place was saved into its own file: the backup is a copy of it.
    if (saved && !scratch) saved = Db_CopyToFile(name, true);

    if (!saved && scratch) {
        // The work survives in the scratch file: complete it and move it to a backup name.
        FlushToStorage();
        char scratchName[FILE_MAX_PATH];
        std::snprintf(scratchName, sizeof scratchName, "%s", Model_ScratchName());
        Db_CloseStorage();
        char scratchFolder[FILE_MAX_PATH];
        std::snprintf(scratchFolder, sizeof scratchFolder, "%s", scratchName);
        if (!File_FolderOf(scratchFolder)) scratchFolder[0] = '\0';
        ChooseBackupName(scratchFolder, name);
        if (File_Exists(name, nullptr, nullptr)) File_Delete(name);
        // When the scratch file cannot be moved, the work is still there: name it.
        if (!File_Exists(scratchName, nullptr, nullptr) || !File_RenameIfFree(scratchName, name))
            std::snprintf(name, sizeof name, "%s", scratchName);
    } else if (!saved) {
        // A model worked on in place keeps what could be written in its own file: name that one.
        std::snprintf(name, sizeof name, "%s", original);
    }
    std::snprintf(s_crash.name, sizeof s_crash.name, "%s", name);

    char text[FILE_MAX_PATH + 200];
    std::snprintf(text, sizeof text,
                  "An unrecoverable error has occurred. Your current session has been saved to %s. To recover open that "
                  "model, but check it carefully for errors.",
                  name);
    std::fprintf(stderr, "%s\n", text);
    Win_MessageBox(0, text, App_Caption(), MB_OK | MB_SYSTEMMODAL | MB_ICONSTOP);
}

const char* App_CrashSaveName() { return s_crash.name; }

void CrashSave_Reset()
{
    App_RemoveFaultHandlers();
    s_crash.termination = 0;
    s_crash.name[0] = '\0';
}

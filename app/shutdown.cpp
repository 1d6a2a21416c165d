// Model close and the program's shutdown.
#include "app/shutdown.h"

#include <cstdio>
#include <cstring>

#include "app/app_entry.h"
#include "app/app_messages.h"
#include "app/import_dispatch.h"
#include "app/main_window.h"
#include "core/db/db_messages.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "app/timed_save.h"
#include "automation/dde_server.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/msg/msg_common.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "geometry/spline_math.h"
#include "core/msg/message_ask.h"
#include "input/program_file.h"
#include "core/msg/unattended_answer.h"
#include "interfaces/neutral/neutral_file.h"
#include "mesh/mesh_suppress.h"
#include "mesh/mesh_tet_run.h"
#include "platform/win/win.h"
#include "platform/win/win_help.h"
#include "render_gl/gl_module.h"
#include "solids/binding/solid_bodies.h"
#include "views/color_palette.h"
#include "views/view_windows.h"

namespace {

// Closes every view window, last slot first, keeping the header's list of open views so that
// the saved model records them.
void CloseViewWindows()
{
    ModelHeader* h = Db_Header();
    int32_t saved[VIEW_WINDOW_SLOTS] = {};
    if (h != nullptr) std::memcpy(saved, h->windowViews, sizeof saved);
    for (int32_t i = VIEW_WINDOW_SLOTS - 1; i >= 0; i--) {
        HWND v = View_WindowOfSlot(i);
        if (v != 0 && Win_IsWindow(v)) Win_SendMessage(v, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    View_ClearWindowTables();
    if (h != nullptr) std::memcpy(h->windowViews, saved, sizeof saved);
}

}  // namespace

namespace {

// The neutral file this start found newer than the model (or without a model) and did not read,
// and the new name its saves go to instead (both full paths, empty for none).
struct UnreadNeutral {
    char kept[FILE_MAX_PATH];
    char instead[FILE_MAX_PATH];
    bool lone;  // there was no model file: the model file takes the new name too
};
UnreadNeutral s_unread = {};

}  // namespace

void App_KeepUnreadNeutral(const char* path, bool lone)
{
    std::snprintf(s_unread.kept, sizeof s_unread.kept, "%s", path ? path : "");
    s_unread.instead[0] = '\0';
    s_unread.lone = lone;
    if (s_unread.kept[0] != '\0' && !File_FullPath(s_unread.kept)) s_unread.kept[0] = '\0';
}

bool App_WriteNeutralBeside()
{
    if (Model_FileName()[0] == '\0') {
        char chosen[FILE_MAX_PATH] = "";
        if (!Model_ChooseFile(chosen, nullptr, 20176, false, false) || chosen[0] == '\0') return false;
        Model_SetTitle(chosen, false);
    }
    char neutral[FILE_MAX_PATH];
    std::snprintf(neutral, sizeof neutral, "%s", Model_FileName());
    File_SetLastExtension(neutral, ".neu");  // "p.q.mod" has "p.q.neu", never "p.neu"
    char full[FILE_MAX_PATH];
    std::snprintf(full, sizeof full, "%s", neutral);
    if (s_unread.kept[0] != '\0' && File_FullPath(full) && std::strcmp(full, s_unread.kept) == 0 &&
        File_Exists(s_unread.kept, nullptr, nullptr)) {
        // The neutral file that was not read holds what this model lacks: it is kept, and the
        // model goes to a new name beside it (the same one at every later save).
        if (s_unread.instead[0] == '\0') {
            char stem[FILE_MAX_PATH];
            std::snprintf(stem, sizeof stem, "%s", s_unread.kept);
            if (char* dot = std::strrchr(stem, '.')) *dot = '\0';
            if (!File_NumberedName(stem, ".neu", s_unread.instead)) {
                s_unread.instead[0] = '\0';
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NEUTRAL_NOT_REPLACED, s_unread.kept);
                return false;
            }
        }
        char model[FILE_MAX_PATH];
        std::snprintf(model, sizeof model, "%s", s_unread.instead);
        // Without a model file of its own the neutral file must stay alone, or the next start
        // would find a model newer than it and take that instead.
        if (s_unread.lone && File_SetLastExtension(model, ".mod") && !File_Exists(model, nullptr, nullptr)) {
            Model_SetTitle(model, false);
            Msg_Print(MSGF_WARNING, MSG_NEUTRAL_AND_MODEL_INSTEAD, s_unread.kept, s_unread.instead, model);
        } else {
            Msg_Print(MSGF_WARNING, MSG_NEUTRAL_WRITTEN_INSTEAD, s_unread.kept, s_unread.instead);
        }
        std::snprintf(neutral, sizeof neutral, "%s", s_unread.instead);
    }
    Neu_Write(0, 9, nullptr, true, neutral);
    return true;
}

namespace {

bool CloseModel(bool exit, bool ask)
{
    bool save = false;
    if (ask && App_SaveQuestionDue()) {
        char name[FILE_MAX_PATH];
        if (Model_FileName()[0] != '\0') std::snprintf(name, sizeof name, "%s", Model_FileName());
        else Msg_LoadString(MSG_UNTITLED, name, sizeof name);
        const int32_t answer = Msg_Ask(MB_YESNOCANCEL, MSG_ASK_SAVE_CHANGED, name);
        if (answer < 0) return false;
        save = answer == 1;
    }
    if (save && !Kernel_UnloadAll(true, false, false) && Msg_Ask(MB_YESNO, MSG_ASK_CONTINUE_SAVE) != 1) return false;
    Kernel_UnloadAll(false, true, true);
    if (exit) Kernel_FacetBuffers(false, true);
    CloseViewWindows();
    if (App_NeutralMode() && save && !App_WriteNeutralBeside()) {
        Kernel_LoadAllBodies();
        return false;
    }
    const bool closed = Model_CloseFile(save);
    if (ModelHeader* h = Db_Header()) std::memset(h->windowViews, 0, sizeof h->windowViews);
    if (!closed) {
        Kernel_LoadAllBodies();
        return false;
    }
    Gl_UnloadModule(exit);
    App_FreeAnalysisJob();
    if (App_TimedSave().TimedSaveOn) App_StopTimedSave();
    Dde_Stop(exit);
    Color_DestroyPalette();
    Mesh_ForgetSuppressedSolid();  // its ID would name a solid of the next model
    if (exit) {
        Spline_FreeWorkArrays();
        Mesh_FreeMesherLibraries();  // loaded once, kept until the program ends
        App_ExitHook();
        if (Win_HelpWindow() != 0) Win_Help(App_MainWindow(), nullptr, HELP_QUIT, 0);
        static const int32_t kClosed[] = {APP_MODELESS_TOOLBOX, APP_MODELESS_CURSOR, APP_MODELESS_SKETCH};
        for (int32_t which : kClosed) {
            HWND w = App_ModelessWindow(which);
            if (w != 0 && Win_IsWindow(w)) Win_SendMessage(w, WM_CLOSE, 0, 0);
        }
        App_FreeResourceLibrary();
    }
    return true;
}

}  // namespace

bool App_SaveQuestionDue()
{
    // Any unsaved change is offered for saving, whether or not a command opened an undo journal:
    // changes made with no undo levels, or by start-up actions, are changes all the same.
    return Model_IsOpen() && Db_IsModified() && !Model_IsReadOnly();
}

bool App_CloseModel(bool exit) { return CloseModel(exit, true); }

void App_DiscardModel()
{
    if (Model_IsOpen()) CloseModel(true, false);
}

int32_t App_HeadlessStatus()
{
    // A failed write not yet said (one outside any command, or one of a script's) is said now.
    FileOut_ReportUnsaid();
    // The status of what the run printed comes first; 3 says input ran out on a run without errors.
    if (const int32_t status = Msg_RunStatus(); status != 0) return status;
    if (Win_ExitStatus() == 3 || Msg_UnattendedCount() > 0) return 3;
    return 0;
}

int32_t App_EndHeadlessRun()
{
    App_DiscardModel();
    App_ExitCleanup();
    Prg_Stop(true);
    HWND main = App_MainWindow();
    if (main != 0 && Win_IsWindow(main)) Win_DestroyWindow(main);
    return App_HeadlessStatus();
}

// View Options (dialog 96): the category and place of every draw item, the controls each item
// shows, reading and storing an item's values into a view with the caches a change drops, and the
// program-wide All Views flag that every view dialog shares. Owns the dialog's remembered category,
// list position and shown item, and the working copy of the view the view dialogs edit.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewRecord;

constexpr int32_t VIEW_OPTION_CATEGORIES = 3;

// The draw item at a place of a category (0..85), its label into *label; -1 outside, *label
// untouched. Callers walk a category from place 0 until -1.
int32_t View_OptionItem(int32_t category, int32_t position, const char** label);

// The All Views flag: set, the view dialogs and popup commands change every open view window.
bool View_AllViews();
void View_SetAllViews(bool on);

// The working copy of the view dialogs: the record and its view ID (0 none).
ViewRecord* View_WorkingCopy();
int32_t View_WorkingViewId();
void View_SetWorkingCopy(ViewRecord* record, int32_t viewId);

// The head of every view dialog: view ID (30000), title (30001) and "All &Views" (13500), checked
// from the flag and enabled only while more than one view window is open.
void View_ShowDialogHeader(HWND dlg, int32_t viewId, const ViewRecord* view);

// Reads and writes a view record of the main set.
bool View_ReadRecord(int32_t viewId, ViewRecord* out);
bool View_WriteRecord(int32_t viewId, const ViewRecord* view);

// The values of one item as the dialog reads them. showMask: which groups the item shows
// (VIEW_OPT_* bits); only those are written.
enum : uint32_t {
    VIEW_OPT_CHECK = 1,
    VIEW_OPT_LABEL = 2,
    VIEW_OPT_COLOR_MODE = 4,
    VIEW_OPT_COLOR = 8,
    VIEW_OPT_VALUE1 = 16,
    VIEW_OPT_VALUE2 = 32,
};
struct ViewOptionValues {
    int32_t colorMode;
    int32_t color;
    int32_t draw;
    int32_t labelMode;
    double value1;
    double value2;
};
// The groups item shows in the dialog.
uint32_t View_OptionGroups(int32_t item);
// Writes one item's shown values into view (viewId for the caches it drops).
void View_StoreOptionItem(int32_t viewId, ViewRecord* view, int32_t item, const ViewOptionValues* values,
                          uint32_t showMask);

// The command (View/Options, F6; popup "More Options..." with category 2 first).
void View_OptionsDialog(HWND parent);
void View_OptionsSelectCategory(int32_t category);
intptr_t View_OptionsDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void View_FillOptionList(HWND dlg);
int32_t View_SelectedOptionItem(HWND dlg, bool remember);
void View_ShowOptionControls(HWND dlg);
bool View_ApplyOptionControls(HWND dlg, bool redraw, bool store);

// Face name and point size of a label font code, installed by the shell; none: "Font n".
typedef bool (*ViewFontFaceHook)(int32_t font, char* face, int32_t faceSize, int32_t* points);
void View_SetFontFaceHook(ViewFontFaceHook hook);

void View_OptionsReset();

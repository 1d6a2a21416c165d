// The View Quick Options dialog (97) and the one-click view commands: the view popup's styles
// (wireframe, hidden, solid, render, fill, shading, shrink, offsets, orientation, rendered solid,
// mesh size) and the post-processing popup's toggles and values. Each changes the active view, or
// with the All Views flag every open view window, writes it back and redraws.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewRecord;

enum : int32_t {
    VIEW_QUICK_WIREFRAME = 0,
    VIEW_QUICK_HIDDEN = 1,
    VIEW_QUICK_SOLID = 2,
    VIEW_QUICK_RENDER = 3,
    VIEW_QUICK_FILL = 4,
    VIEW_QUICK_SHADING = 5,
    VIEW_QUICK_SHRINK = 6,
    VIEW_QUICK_OFFSETS = 7,
    VIEW_QUICK_ORIENTATION = 8,
    VIEW_QUICK_RENDERED_SOLID = 9,
    VIEW_QUICK_MESH_SIZE = 10,
};

void View_QuickStyle(int32_t style);

void View_ToggleUndeformed();
void View_SetDeformScale();
void View_ToggleActualDeform();
void View_SetAnimationFrames();
void View_AnimPositiveOnly();
void View_AnimLoadUnload();
void View_ToggleAnimateContours();
void View_ToggleFilledContours();
void View_ContourOptionsDialog();
// The animation shape after "Positive Only" and after "Load and Unload".
int32_t View_PositiveOnlyShape(int32_t shape);
int32_t View_LoadUnloadShape(int32_t shape);

// Called after the render styles for each view they change; it does nothing.
void View_EmptyHook(HWND window, int32_t renderMode);

void View_QuickOptionsDialog(HWND parent);
bool View_RunQuickOptions(HWND parent);
intptr_t View_QuickOptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void View_QuickOptionsShow(HWND dlg, const ViewRecord* view);
// A group button of the dialog (12001..12011, 12013, 12014) applied to one view.
void View_QuickGroupButton(ViewRecord* view, int32_t viewId, int32_t button);

// The view library as the dialog uses it, installed by the shell: read lets the user pick an entry
// (false when nothing was read), write appends the record.
struct ViewLibraryHooks {
    bool (*read)(HWND owner, ViewRecord* out);
    bool (*write)(const ViewRecord* view);
};
void View_SetLibraryHooks(const ViewLibraryHooks* hooks);  // null: none
void View_QuickOptionsReset();

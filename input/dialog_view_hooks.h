// What the dialogs ask of the views: the preview of the point, plane or vector being defined, the
// colour picker, the view of the active window and the removal of the pick highlight as a dialog
// ends. The views install the entries wherever their window table is linked into a program, so
// the dialogs never include them; without them nothing is drawn, a colour stays as it was, there
// is no active view and no highlight.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct DlgViewHooks {
    void (*tempDrawPoint)(const double point[3]);
    void (*tempDrawVector)(const double base[3], const double direction[3], double length, bool relative, bool xorMode);
    void (*tempDrawPlane)(const double origin[3], const double first[3], const double second[3]);
    uint16_t (*pickColor)(HWND parent, uint16_t word);
    int32_t (*viewIdOfSlot)(int32_t slot);
    // Takes the pick highlight off the views as a dialog ends (the owner is the dialog's).
    void (*resetPickHighlight)(HWND owner);
};

// Installs the entries of hooks that are not null, keeping the others.
void Dlg_InstallViewHooks(const DlgViewHooks& hooks);

// The calls of the dialogs, each through its entry (views/view_temp_draw.h, views/color_palette.h
// and views/view_windows.h hold what they mean).
void Dlg_TempDrawPoint(const double point[3]);
void Dlg_TempDrawVector(const double base[3], const double direction[3], double length, bool relative, bool xorMode);
void Dlg_TempDrawPlane(const double origin[3], const double first[3], const double second[3]);
uint16_t Dlg_PickColor(HWND parent, uint16_t word);
int32_t Dlg_ViewIdOfSlot(int32_t slot);
void Dlg_ResetPickHighlight(HWND owner);

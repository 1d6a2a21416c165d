// Snap, the Cursor dialog and the workplane: the program-wide workplane (origin and axes on which
// cursor positions are placed, its grid, rulers and size), the snap mode, the coordinate pick
// flags, and the commands that change them. Owns that state; it is not stored in the model.
#pragma once
#include <cstdint>

#include "core/workplane_state.h"
#include "platform/win/win_defs.h"

// What the workplane commands ask of the shell and the views; every entry may be null.
struct WorkplaneShellHooks {
    void (*setViewCursor)(int32_t cursorResource);  // class cursor of the view windows
    void (*updateSnapButtons)(int32_t mode);
    void (*redrawViews)();  // the active view, or all with All Views on
    bool (*allViews)();
    bool (*showTitleBar)();
    void (*registerCursorDialog)(HWND dialog);  // 0 when it closes
};
void Pick_SetWorkplaneHooks(const WorkplaneShellHooks* hooks);  // null: none

void Pick_SetSnapMode(int16_t mode, bool announce);
void Pick_SnapOptionsCmd(HWND owner);
void Pick_ShowCursorDialog(HWND owner);
void Pick_PlaceCursorDialog();
HWND Pick_CursorDialog();  // the open Cursor dialog, 0 none
void Pick_SetCoordLocks(uint8_t x, uint8_t y, uint8_t z);
// action 0 runs the Workplane Management dialog; 12001-12012 perform that button directly.
void Pick_WorkplaneCmd(HWND owner, int32_t action);
bool Pick_WorkplaneDefining();  // a workplane definition (12001-12004) is in progress
bool Pick_WorkplaneCmdRunning();  // the workplane command (its dialog or an action) is running

// Readers installed into core and the views: the workplane axes, and the workplane with its
// snap mode and grid spacing.
struct CsysWorkplane;
struct ViewWorkplane;
void Pick_ReadWorkplane(CsysWorkplane* out);
void Pick_ReadViewWorkplane(ViewWorkplane* out);

void Workplane_Reset();

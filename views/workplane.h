// Snap, the Cursor dialog and the workplane: the program-wide workplane (origin and axes on which
// cursor positions are placed, its grid, rulers and size), the snap mode, the coordinate pick
// flags, and the commands that change them. Owns that state; it is not stored in the model.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

enum SnapMode : int16_t { SNAP_SCREEN = 0, SNAP_GRID = 1, SNAP_POINT = 2, SNAP_NODE = 3 };

struct WorkplaneState {
    double origin[3];
    double x_axis[3];
    double y_axis[3];
    double normal[3];
    double prev_origin[3];
    double prev_x_axis[3];
    double prev_y_axis[3];
    double prev_normal[3];
    int32_t prev_surface_id;
    int16_t snap_mode;
    int16_t grid_style;     // 0 invisible, 1 dots, 2 lines
    int16_t spacing_mode;   // 0 automatic, 1 uniform, 2 nonuniform
    double x_grid;
    double y_grid;
    double snap_angle;
    double size[4];         // X from, X to, Y from, Y to (workplane coordinates)
    double drawn_rect[4];
    int32_t surface_id;
    uint8_t adjust_to_surfaces;
    uint8_t adjust_to_model;
    double ruler_spacing;
    int16_t ruler_divisions;
    uint8_t draw_x_ruler, draw_y_ruler;
    uint8_t full_precision;
    uint8_t coord_only;
};

struct CoordPickFlags {
    uint8_t x, y, z;
    uint8_t singleCoordinate;
};

WorkplaneState* Pick_Workplane();
CoordPickFlags* Pick_CoordFlags();

// What the workplane commands ask of the shell and the views; every entry may be null.
struct WorkplaneShellHooks {
    void (*setViewCursor)(int32_t cursorResource);   // class cursor of the view windows
    void (*updateSnapButtons)(int32_t mode);
    void (*redrawViews)();                           // the active view, or all with All Views on
    bool (*allViews)();
    bool (*showTitleBar)();
    void (*registerCursorDialog)(HWND dialog);      // 0 when it closes
};
void Pick_SetWorkplaneHooks(const WorkplaneShellHooks* hooks);  // null: none

void Pick_SetSnapMode(int16_t mode, bool announce);
void Pick_SnapOptionsCmd(HWND owner);
void Pick_ShowCursorDialog(HWND owner);
void Pick_PlaceCursorDialog();
HWND Pick_CursorDialog();   // the open Cursor dialog, 0 none
void Pick_SetCoordLocks(uint8_t x, uint8_t y, uint8_t z);
// action 0 runs the Workplane Management dialog; 12001-12012 perform that button directly.
void Pick_WorkplaneCmd(HWND owner, int32_t action);
bool Pick_WorkplaneDefining();   // a workplane definition (12001-12004) is in progress

// Readers installed into core and the views: the workplane axes, and the workplane with its
// snap mode and grid spacing.
struct CsysWorkplane;
struct ViewWorkplane;
void Pick_ReadWorkplane(CsysWorkplane* out);
void Pick_ReadViewWorkplane(ViewWorkplane* out);

void Workplane_Reset();

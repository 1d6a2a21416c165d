// Four small input tools: the Geometry Engine dialog, the pick list file for an outside caller,
// the PickAllInside switch and the modeless Sketch dialog with its scratch boundary. Owns the
// sketch state and the hooks through which the shell keeps the preference and the toolbar.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr const char* PICK_LIST_FILE = "~PICKENT.ZUB";
constexpr int32_t SKETCH_BOUNDARY_SET = 99999999;

// Menu 1110: switches solid modeling off or onto an installed engine.
void Dlg_GeometryEngineCmd();
// An engine library (base name) lies in the program folder as a regular file.
bool Dlg_EngineLibraryPresent(const char* baseName);
// Command 810: the user selects entities of entityType; their IDs go to PICK_LIST_FILE in the
// current folder as little-endian 32-bit integers. A cancelled or empty selection leaves no file.
void Pick_WriteListFile(HWND owner, int32_t entityType);
// Commands 2220 and 2284.
void Pick_TogglePickInside();
// Menu 1283 (solidLayout false) and command 814 (true); a second call finishes the open sketch.
void Pick_ShowSketchDialog(HWND owner, bool solidLayout);
HWND Pick_SketchWindow();
int32_t Pick_SketchBoundaryId();  // 0 when no sketch is open

// Services of the shell. Every entry may be null.
struct PickShellHooks {
    bool (*pickAllInside)();
    void (*setPickAllInside)(bool on);    // stores the preference and updates its toolbar button
    void (*sketchMode)(bool on);          // the toolbar's sketch page
    bool (*showTitleBar)();               // preference ShowTitleBar (none: shown)
    void (*registerSketch)(HWND window);  // the open Sketch dialog among the shell's modeless windows (0: none)
};
void Pick_SetShellHooks(const PickShellHooks* hooks);

// Builds the boundary surface of the sketch from its scratch boundary: the surface boundary
// command of the geometry subsystem, connected by the shell. Without it the sketch reports
// "Command Not Currently Available." and treats the boundary as not built.
typedef bool (*SketchBoundaryCmd)(HWND owner, int32_t boundaryId);
void Pick_SetSketchBoundaryCmd(SketchBoundaryCmd cmd);

void Pick_SketchReset();

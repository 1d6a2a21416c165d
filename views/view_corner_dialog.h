// What the Zoom and Pan dialogs share: the four percent fields of two window positions with their
// rubber-band feedback, and the run of a view dialog whose Cancel restores every open view from
// the copy made at its start. Owns the flag that marks focus changes made by the program.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t VIEW_IDC_CORNER1_X = 11601;  // 11602 Y; the second position 11603, 11604

// Reads the four fields (each 0 to 100, the reader's message on a bad one); false on the first bad.
bool View_ReadCorners(HWND dlg, double c[4]);
void View_SetCorners(HWND dlg, const double c[4]);
// Starts the rubber band (shape 1 box, 2 arrow) at the first position, read from its fields: the
// cursor is put on its pixel of the active window and becomes anchor 0. A bad field starts none.
void View_PickFeedbackAnchor(HWND dlg, int32_t shape);
// Handles the focus notifications of the four fields (EN_SETFOCUS on a second-position field
// starts the feedback, EN_KILLFOCUS on any resets it); focus moved by View_FocusCornerFirst is
// ignored. True when w was such a notification.
bool View_CornerFocus(HWND dlg, WPARAM w, int32_t shape);
// After the fields were checked: the feedback starts again when the focus is on a second-position
// field, else it is reset.
void View_RestartCornerFeedback(HWND dlg, int32_t shape);
// Focuses the first field without starting or resetting feedback.
void View_FocusCornerFirst(HWND dlg);
// Copies every open view to the scratch set, runs dialog id on the active view and, on Cancel,
// copies them back and repaints (all views when repaintAll); the copy is always deleted. 1 without
// an open window or a readable active view; without a written copy the dialog does not open and
// the database write message is printed.
int32_t View_RunRestorableDialog(HWND parent, int32_t id, DLGPROC proc, bool repaintAll);

// Redraw, regenerate and paint of the graphics views: invalidating windows, painting only what a
// command changed, the main redraw of one window onto the screen, a metafile or the printer with
// its renderer chosen by the view style, the stored picture of each window, and the four entity
// walkers with their abort poll that the renderers use.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewDrawState;
typedef struct HDC__* HDC;
typedef struct HGDIOBJ__* HGDIOBJ;

// viewId 0: the active window. axesOnly: the next paint draws only the view axes.
void View_Redraw(int32_t viewId = 0, bool allViews = false, bool axesOnly = false);
void View_Regenerate(int32_t viewId = 0, bool allViews = false, bool model = true, bool depth = true, bool post = true,
                     bool free = true, bool sectionCut = true, bool gl = true);
// Draws what the change log records into one or all windows now, then deletes the log.
void View_PaintNow(int32_t viewId, bool allViews, int32_t quickKind);
void View_ClearChangesAndRedraw(int32_t viewId, bool allViews, bool axesOnly);
void View_OnPaint(HWND window);
void View_PaintAnimated(HWND window);
void View_DrawWindow(HWND window, HDC metafileDc, HDC printerDc, HGDIOBJ palette, bool quick, int32_t quickKind);
// Paint state of a window: 0 must be drawn, 1 picture stored, 2 drawn.
int32_t View_PaintState(HWND window);
void View_SetPaintState(HWND window, int32_t state);

typedef bool (*ViewDrawCallback)(ViewDrawState* ds, int32_t id, int32_t extra);
typedef bool (*ViewDrawFilter)(int32_t set, int32_t id, const ViewDrawState* ds);
bool View_ForEachInSet(ViewDrawState* ds, int32_t type, int32_t set, ViewDrawCallback callback);
bool View_ForEachChanged(ViewDrawState* ds, int32_t type, int32_t set, ViewDrawCallback callback);
bool View_ForEachInGroup(ViewDrawState* ds, int32_t category, ViewDrawCallback callback);
bool View_ForEachFiltered(ViewDrawState* ds, int32_t type, int32_t set, ViewDrawFilter filter,
                          ViewDrawCallback callback);

void View_RedrawReset();

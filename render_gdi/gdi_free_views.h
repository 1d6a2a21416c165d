// The Free Edge and Free Face view styles and the drawing of one free edge; the view's free
// tables are built on the first paint that needs them and kept until the view's caches drop.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"
#include "render_gdi/gdi_free_edges.h"

struct ViewDrawState;

// The selection a view's renderers build its free tables with.
GdiFreeSelection Gdi_ViewFreeSelection(ViewDrawState* ds, bool faces);
// Builds the view's free-edge or free-face set when it holds no record. False when the build
// failed; aborted set when the user stopped it. Either way nothing partial is kept.
bool Gdi_EnsureFreeTable(ViewDrawState* ds, bool faces, bool* aborted);

// Whether the view shows every entity or the shown group's list of the category holds id.
bool Gdi_InShownGroup(const ViewDrawState* ds, int32_t category, int32_t id);

bool Gdi_DrawFreeEdgeView(HWND window, ViewDrawState* ds);
bool Gdi_DrawFreeFaceView(HWND window, ViewDrawState* ds);
// One free edge of the view's table (record ID); false when its record, element or a node
// projection fails.
bool Gdi_DrawFreeEdge(ViewDrawState* ds, int32_t recordId, int32_t piece);

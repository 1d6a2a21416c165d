// The workplane rulers of the OpenGL view: where the ticks of one ruler fall, which are
// labelled, and their drawing with the window's font lists.
#pragma once
#include <cstdint>
#include <vector>

struct ViewDrawState;

enum : int32_t { GL_TICK_SHORT = 0, GL_TICK_MIDDLE = 1, GL_TICK_LABELLED = 2 };

struct GlRulerTick {
    double value;    // along the ruler, in workplane units
    int32_t kind;    // GL_TICK_*
    char label[32];  // labelled ticks only
};

// Ticks from tmin to tmax every spacing / divisions, labelled every spacing. A spacing of 0 or
// less, or divisions below 1, gives no ticks (the axis line and its letter are still drawn).
std::vector<GlRulerTick> Gl_WorkplaneTicks(double tmin, double tmax, double spacing, int32_t divisions);

// One ruler from start to end, ticks pointing away from the reference point; the one-letter
// name at the end or the start.
bool Gl_DrawWorkplaneRuler(ViewDrawState* ds, const double start[3], const double end[3],
                           const double reference[3], bool xRuler, bool labelAtEnd, double tmin, double tmax,
                           double spacing, int32_t divisions);

// The workplane rectangle in the palette colour of the index, with its rulers unless the view
// skips them; the extents are those the GDI workplane drawer shares. The rulers' glyph lists are
// made first, in the view's label font.
bool Gl_DrawWorkplane(ViewDrawState* ds, int32_t colorIndex);
// Makes the rulers' glyph lists in the view's label font, as Gl_DrawWorkplane does: for a caller
// that draws the workplane into a display list it is compiling, where no other list can be made.
void Gl_LoadRulerFont(ViewDrawState* ds);
// Gl_DrawWorkplane with the glyph lists Gl_LoadRulerFont made before.
bool Gl_DrawWorkplaneInList(ViewDrawState* ds, int32_t colorIndex);

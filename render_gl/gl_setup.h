// What an OpenGL render sets up before it draws: the pixel format of a window or memory context
// (with the acceleration report, once per run), the projection of a window slot, the contour
// texture and colour table, lighting, the per-render float colours, and the redirection of a
// printed view into a memory bitmap.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewDrawState;
typedef struct HDC__* HDC;

constexpr int32_t GL_COLOR_TABLE_SIZE = 1003;  // 1001 contour steps, then black and white
constexpr int32_t GL_CONTOUR_TEXELS = 1024;  // steps of the range, each in its band's colour
constexpr int32_t GL_PALETTE_ENTRIES = 150;

// Chooses and sets the pixel format of a new context's device: hardware, then partial
// acceleration (windows with RenderHW), then a software format; false when none fits.
bool Gl_ChoosePixelFormat(HDC dc, bool offscreen);
bool Gl_AfterPixelFormatHook(ViewDrawState* ds, HWND window, int32_t slot);
void Gl_SetupProjection(HWND window, ViewDrawState* ds, int32_t slot);
void Gl_BuildContourTexture(const ViewDrawState* ds);
// The view's screen directions in model coordinates, from the rotation the render sets up (about
// X, then Y, then Z): one window pixel to the right, one window pixel down, and the unit vector
// toward the viewer.
void Gl_ScreenDirections(const ViewDrawState* ds, double right[3], double down[3], double toward[3]);
void Gl_SetupLighting(const ViewDrawState* ds);
void Gl_SetDefaultLight0();

// The per-render colours (red, green, blue 0..1).
struct GlViewColors {
    float background[3], node[3], undeformed[3], deformed[3], constraint[3];
    float force[3], moment[3], thermal[3], pressure[3], acceleration[3], enforced[3];
    float heatGeneration[3], heatFlux[3], convection[3], radiation[3], distributed[3], velocity[3], nonlinearForce[3];
};
void Gl_LoadViewColors(const ViewDrawState* ds);
const GlViewColors* Gl_ViewColors();
// The float palette: 150 x 3 values, null when it could not be allocated.
const float* Gl_FloatPalette();

void Gl_BuildColorTable(const ViewDrawState* ds);
// GlColorTable: GL_COLOR_TABLE_SIZE x 3 bytes, null before the first build or after a failed one.
const uint8_t* Gl_ColorTable();
// GlContourTexture: GL_CONTOUR_TEXELS texels of red, green, blue, from the minimum up.
const float* Gl_ContourTexture();
// Frees the old block and allocates count x width zeroed bytes; false (message 10633) on failure.
bool Gl_AllocByteArray(void** pointer, void** handle, int32_t count, int32_t width);

// Printing: draws the view into a memory bitmap of the window's size times the render resolution
// factor (or the target's), and stretches it over the target at the end. saved holds the draw
// state meanwhile. False, with nothing changed, for an empty target or window.
bool Gl_BeginOffscreen(HWND window, ViewDrawState* ds, ViewDrawState** saved);
bool Gl_EndOffscreen(HWND window, ViewDrawState* ds, ViewDrawState* saved);
// The memory context and bitmap size of the running off-screen render (null when none).
HDC Gl_OffscreenDC(int32_t* width, int32_t* height);
// Tests: forget the one-time report and the tables.
void Gl_SetupReset();

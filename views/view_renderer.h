// The renderer entries the views call: the GDI renderer installs them at start-up, so that the
// views never include the renderer and the includes point one way. Unset entries draw nothing.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewDrawState;

struct ViewRendererEntries {
    bool (*wireframe)(HWND window, ViewDrawState* ds);
    // The renderers of the other styles: hidden line (also isosurfaces and section cuts), free
    // edges and free faces. XY plots are drawn by the views themselves (views/xy_draw.h).
    bool (*hiddenLine)(HWND window, ViewDrawState* ds);
    bool (*freeEdge)(HWND window, ViewDrawState* ds);
    bool (*freeFace)(HWND window, ViewDrawState* ds);
    bool (*viewAxes)(HWND window, ViewDrawState* ds);
    void (*line)(ViewDrawState* ds, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t color, int32_t style);
    void (*line3D)(ViewDrawState* ds, double u0, double v0, double w0, double u1, double v1, double w1, uint32_t color,
                   int32_t style);
    void (*polygon)(ViewDrawState* ds, int32_t count, const int32_t* points, uint32_t edgeColor, int32_t edgeStyle,
                    uint32_t fillColor, int32_t fillType, bool drawEdge, bool fill, bool noCheck);
    void (*setPixel)(ViewDrawState* ds, int32_t x, int32_t y, uint32_t color);
    // A polygon of model points (count triples), projected and drawn as polygon does.
    void (*polygon3D)(ViewDrawState* ds, int32_t count, const double* points, uint32_t edgeColor, int32_t edgeStyle,
                      uint32_t fillColor, int32_t fillType, bool drawEdge, bool fill);
    bool (*vectorArrow)(ViewDrawState* ds, const double base[3], const double direction[3], bool absolute,
                        double percent, uint32_t color, int32_t style, int32_t head, bool headAtEnd, double endOut[3]);
    bool (*planeSymbol)(ViewDrawState* ds, const double point[3], const double normal[3], const double axis[3],
                        uint32_t color, int32_t style, bool drawNormals);
    void (*releaseCache)(ViewDrawState* ds);
    bool (*traces)(ViewDrawState* ds);
    // Decorations: the workplane rectangle and rulers (in the given device colour and line
    // style), the snap grid, the text entity callback, and the post-processing overlays (freebody
    // display, vector plot, legends and titles; false ends the drawing).
    bool (*workplane)(ViewDrawState* ds, uint32_t color, int32_t style);
    bool (*snapGrid)(ViewDrawState* ds);
    bool (*text)(ViewDrawState* ds, int32_t id, int32_t extra);
    bool (*postOverlays)(HWND window, ViewDrawState* ds);
    // The OpenGL renderer of views whose render flag is set (installed when the module loads).
    bool (*glView)(HWND window, ViewDrawState* ds);
    // Animation frames kept as display lists: frame `frame` of a window slot shown (false when it
    // was not), and the slot's count frame lists deleted.
    bool (*glPlayFrame)(int32_t slot, int32_t frame);
    void (*glDeleteFrames)(int32_t slot, int32_t count);
    // Work the paint of a screen window found but must not do while drawing (deleting broken
    // boundary surfaces); runs once the paint is over, never after printing or picture export.
    void (*afterPaint)();
};

void View_SetRenderer(const ViewRendererEntries& entries);
const ViewRendererEntries& View_Renderer();

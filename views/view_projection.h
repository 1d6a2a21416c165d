// The chain from model coordinates to view-plane coordinates (u right, v down, w toward the
// viewer: a left-handed frame) to window coordinates, and back: projection with perspective and
// stereo shift, the window mapping, the cursor to a model point on the workplane with snapping,
// deformed node positions and the small mappings of titles, legends and XY axes. None of these
// allocates or changes the draw state.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewDrawState;
struct ViewRecord;

enum : int32_t { VIEW_SNAP_SCREEN = 0, VIEW_SNAP_GRID = 1, VIEW_SNAP_POINT = 2, VIEW_SNAP_NODE = 3 };

// The workplane and snap settings, owned by the input layer.
struct ViewWorkplane {
    double origin[3];
    double xAxis[3];
    double normal[3];
    int32_t snapMode;
    double xSpacing, ySpacing;
    // How the workplane is drawn: its fixed size (X from, X to, Y from, Y to, in workplane
    // coordinates), whether it follows the model's size, its rulers and the grid style (0
    // invisible, 1 dots, 2 lines).
    double size[4];
    uint8_t adjustToModel;
    uint8_t drawXRuler, drawYRuler;
    double rulerSpacing;
    int32_t rulerDivisions;
    int32_t gridStyle;
    // The surface the workplane was placed on (0 none) and whether a planar one sizes it.
    uint8_t adjustToSurfaces;
    int32_t surface;
};

// What the projection asks of other layers; unset entries give the neutral answers noted.
struct ViewProjectionHooks {
    void (*workplane)(ViewWorkplane* out);  // none: global XY plane, screen snap, spacing 1
    // Nearest point (type 3) or node (type 7) of the view at (u, v); none: 0.
    int32_t (*findNearest)(const ViewDrawState* ds, int32_t type, double u, double v);
    // Per-node deformation of the OpenGL module (false when it holds none for the node).
    bool (*glDeformation)(int32_t nodeId, float out[3]);
};
void View_SetProjectionHooks(const ViewProjectionHooks& hooks);
void View_GetWorkplane(ViewWorkplane* out);

// M = Rx(ax)·Ry(ay)·Rz(az), row by row.
void View_BuildMatrix(const double angles[3], double m[9]);
// Fills the projection fields of a draw state for a view drawn into the window box (inclusive
// right and bottom), from the model extents box of the model header.
void View_SetupProjection(ViewDrawState* ds, const ViewRecord* view, int32_t left, int32_t top, int32_t right,
                          int32_t bottom);

bool View_ProjectEntity(const ViewDrawState* ds, int32_t type, int32_t id, double out[3], const double* x,
                        const double* y, const double* z);
void View_ModelToScreen(const ViewDrawState* ds, double u, double v, int32_t* x, int32_t* y);
void View_ScreenToModel(const ViewDrawState* ds, int32_t x, int32_t y, double* u, double* v);
void View_RotatePoint(double x, double y, double z, double out[3], const double m[9], bool perspective,
                      const double* nearDepth, const double* vanishDepth, const double* centerU, const double* centerV);
void View_ViewToModel(const ViewDrawState* ds, double p[3], double* x, double* y, double* z);
void View_ScreenToModel3D(const ViewDrawState* ds, bool snap, int32_t wx, int32_t wy, int32_t csys, double* x,
                          double* y, double* z, int32_t* pickedId);
void View_SnapToGrid(double* x, double* y, double* z, bool force);
void View_DeformedPosition(const ViewDrawState* ds, int32_t nodeId, double* x, double* y, double* z);
void View_PercentToClient(HWND window, double xPercent, double yPercent, int32_t* x, int32_t* y);
double View_XyAxisValue(const ViewDrawState* ds, int32_t plotType, double value, bool xAxis);
void View_PlaceBlockRect(RECT* r, int32_t code, int32_t x, int32_t y, int32_t width, int32_t height);
void View_RemainingRect(RECT* area, RECT block);
RECT View_FreeAreaBeside(RECT area, RECT obstacle);

void View_ProjectionReset();

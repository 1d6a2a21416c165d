// The quick wireframe of the dynamic display: element outlines and sampled curves through shared
// vertices, turned with one matrix and rounded to pixels on every mouse step, and drawn straight
// into the view window or through an off-screen bitmap. Owns the arrays and the surface of a run.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/win_defs.h"

struct ViewDrawState;
struct ViewRecord;

constexpr int32_t DYN_INDEX_CAPACITY = 64000;
constexpr int32_t DYN_INDEX_START_LIMIT = 63939;  // a polyline starts only below this many entries
constexpr int32_t DYN_VERTEX_MAX = 20000, DYN_POLYLINE_MAX = 16000;
constexpr int32_t DYN_MSG_CAPACITY = 10592;  // "Model size exceeds capacity for dynamic rotation. ..."

enum : int32_t { DYN_ITEMS_NODES = 0, DYN_ITEMS_POINTS = 1, DYN_ITEMS_COORDS = 2 };

struct DynamicWireframe {
    int32_t vertexCap, polylineCap;
    std::vector<float> viewPos;   // 3 per vertex: view-space x, y, z
    std::vector<float> modelPos;  // 3 per vertex: model x, y, z
    std::vector<POINT> window;    // per vertex: window pixels
    std::vector<uint16_t> index;  // vertex numbers of the polylines, one after another
    std::vector<int32_t> sizes;   // entries of each polyline
    std::vector<POINT> points;    // window points of the index list
    int32_t vertices, entries, polylines;
    std::unordered_map<int32_t, uint16_t> nodeMap, pointMap;  // node or point ID -> vertex
    bool warnArmed, full, solidSeen;
    double baseDiagonal;
    double xScale, yScale, xOffset, yOffset;
    int32_t boxCenter[2];
    // Off-screen surface
    int32_t redraw;  // 0 window, 1 one-bit bitmap, 2 colour bitmap
    HBITMAP bitmap;
    HDC memDc;
    HGDIOBJ oldObject;
    int32_t clientWidth, clientHeight;
    RECT drawRect;
};

// Vertex and polyline capacities from the model counts and the sources shown.
void Dyn_Capacity(int64_t nodes, int64_t elements, int64_t points, int64_t curves, bool withElements, bool withCurves,
                  int32_t* vertexCap, int32_t* polylineCap);
void Dyn_Reset(DynamicWireframe* w, int32_t vertexCap, int32_t polylineCap);
// Adds one polyline of nodes, points or explicit coordinates (3 doubles each); closed polylines
// keep their entries, open explicit ones are stored forward and back. False once capacity is reached.
bool Dyn_AddPolyline(DynamicWireframe* w, const ViewDrawState* ds, int32_t kind, int32_t count, const int32_t* ids,
                     const double* coords, bool open);
// Collects the element outlines and the curves of the view (the draw state's group or the whole
// model). False when the user aborted.
bool Dyn_Build(DynamicWireframe* w, ViewDrawState* ds, bool elements, bool curves);
// New view-space positions after a turn: matrix is the view matrix row by row.
void Dyn_Transform(DynamicWireframe* w, const double matrix[9]);
// The window mapping of the working view: view-space centre, scale and aspect.
void Dyn_UpdateMapping(DynamicWireframe* w, const ViewDrawState* ds, const ViewRecord* view);
void Dyn_Project(DynamicWireframe* w);
bool Dyn_CreateSurface(DynamicWireframe* w, HWND window, const ViewDrawState* ds, int32_t redraw);
void Dyn_Draw(DynamicWireframe* w, HWND window, const ViewDrawState* ds);
void Dyn_DeleteSurface(DynamicWireframe* w);

// Builds the view's free-edge (faces false) or free-face table when it holds none, as the free
// view styles do: the renderer installs it wherever its free views are linked. False when the
// table could not be built (so without a builder), aborted set when the user stopped it.
typedef bool (*DynFreeTableBuilder)(ViewDrawState* ds, bool faces, bool* aborted);
void Dyn_SetFreeTableBuilder(DynFreeTableBuilder fn);

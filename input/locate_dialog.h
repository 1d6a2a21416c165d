// Coordinate entry: the Locate dialog that every command asking for one location in model space
// runs, with its methods (typed coordinates, workplane, point, node, offset, distance, between).
// Owns the method state kept between calls (InputMethodState) and the current Locate context.
#pragma once
#include <cstdint>

#include "core/command_ids.h"
#include "platform/win/win_defs.h"

enum : int32_t {
    LOC_LOCATE = 0,
    LOC_IN_WORKPLANE = 1,
    LOC_ON_POINT = 2,
    LOC_ON_NODE = 3,
    LOC_OFFSET = 4,
    LOC_AT_DISTANCE = 5,
    LOC_CENTER = 6,
    LOC_ALONG_CURVE = 7,
    LOC_MESH_LOCATION = 8,
    LOC_BETWEEN = 9,
    LOC_INTERSECT_CURVES = 10,
    LOC_MIDPOINT = 11,
    LOC_ONTO_CURVE = 12,
    LOC_ONTO_SURFACE = 13,
    LOC_IN_SURFACE = 14,
    LOC_INTERSECT_CURVE_SURFACE = 15,
    LOC_CG_OF_SURFACE = 16,
    LOC_LENGTH_ALONG = 17
};
constexpr int32_t LOC_FIRST_COMMAND = CMD_LOCATE_LOCATE;  // popup command of method m: the first + m
constexpr int32_t LOC_CUSTOM_TITLE = -999999;

// The method choices kept from call to call (not stored in the model).
struct InputMethodState {
    int32_t locateMethod;      // the method whose template opens next
    bool polar;                // workplane locations as radius and angle
    double percentage;         // "%" of Between and Along Curve
    bool locateOpen;           // a Locate template is on the screen
    int32_t planeMethod;       // the plane dialog's method whose template opens next
    bool firstQuadrant;        // First Quadrant of the Surface Normal plane
    int32_t lastPlaneSurface;  // surface of the last Surface Normal plane of the current call, 0 none
    int32_t vectorMethod;      // the vector dialog's method whose template opens next
};
InputMethodState* Dlg_InputMethodState();

// One location, global in and out. idKind DBT_POINT or DBT_NODE takes the ID of the entity to
// create as well (any other kind leaves *id alone). True on OK; on Cancel the location, the ID and
// the active coordinate system are as they were at the call. titleMessage: the caption's suffix
// (0 or less the default, LOC_CUSTOM_TITLE the text set with Dlg_SetLocateCustomTitle).
bool Dlg_Locate(HWND owner, int32_t idKind, int32_t titleMessage, double* x, double* y, double* z, int32_t* id);
void Dlg_SetLocateCustomTitle(const char* text);
const char* Dlg_LocateCustomTitle();

void Locate_Reset();

// Beam cross-section shapes: shape codes and their dimensions, the outline each standard shape
// yields in the sketch plane, the rules that make dimensions valid, default and farthest recovery
// points, and the SectionWork block that one section computation works in.
#pragma once
#include <cstdint>
#include <vector>

#include "core/records/property_record.h"
#include "core/records/section_outline_record.h"

enum : int32_t {
    SHAPE_NONE = 0,
    SHAPE_RECT_BAR = 1,
    SHAPE_RECT_TUBE = 2,
    SHAPE_TRAP_BAR = 3,
    SHAPE_TRAP_TUBE = 4,
    SHAPE_CIRC_BAR = 5,
    SHAPE_CIRC_TUBE = 6,
    SHAPE_HEX_BAR = 7,
    SHAPE_HEX_TUBE = 8,
    SHAPE_I_BEAM = 9,
    SHAPE_CHANNEL = 10,
    SHAPE_ANGLE = 11,
    SHAPE_TEE = 12,
    SHAPE_ZED = 13,
    SHAPE_HAT = 14,
    SHAPE_GENERAL = 15
};

// Section fields of a bar or beam property (PropertyRecord::value; the shape code is optionB).
enum : int32_t {
    SECT_V_DIM = 40,          // D1 .. D6: values 40 .. 45
    SECT_V_RECOVERY_NO = 46,  // outline point numbers of recovery points 1 .. 4: 46 .. 49
    SECT_V_ORIENT = 50,       // 0 right, 1 up, 2 left, 3 down
    SECT_V_REF_POINT = 51,
    SECT_V_REF_OFFSET = 52,  // 52, 53
    SECT_V_OUTLINE_SET = 54,
};

constexpr int32_t SECT_STANDARD_POINTS = 20;
constexpr double SECT_DIM_MIN = 1e-15;
constexpr double SECT_DIM_MAX = 9.99e30;

// SectionResult indices.
enum : int32_t {
    SR_AREA = 0,
    SR_CY = 1,
    SR_CZ = 2,
    SR_IYY = 3,
    SR_IZZ = 4,
    SR_IYZ = 5,
    SR_ANGLE = 6,
    SR_RY = 7,
    SR_RZ = 8,
    SR_IP = 9,
    SR_I1 = 10,
    SR_I2 = 11,
    SR_IYY_P = 12,
    SR_IZZ_P = 13,
    SR_IYZ_P = 14,
    SR_SCY = 15,
    SR_SCZ = 16,
    SR_SCY_C = 17,
    SR_SCZ_C = 18,
    SR_ASY = 19,
    SR_ASZ = 20,
    SR_ASYZ = 21,
    SR_WARP = 22,
    SR_J = 23,
    SR_PERIM = 24,
    SR_COUNT = 25
};

// The working block of one section computation; the caller owns it (no module-wide current one).
struct SectionWork {
    std::vector<SectionPoint> points;  // the outline; capacity = points.size()
    int32_t count = 0;                 // points in use (20 for standard shapes)
    int32_t selected[5] = {};          // recovery points 1 .. 4, then the reference point (1-based, 0 none)
    int32_t orientation = 0;
    uint8_t computeShearCentre = 0, computeWarping = 0, recompute = 0, surfaceChosen = 0;
    double sumAx = 0, sumAy = 0;  // first moments of the exact integration
    double result[SR_COUNT] = {};
    PropertyRecord prop{};
};

// Stores the orientation and, for every shape but 15, rebuilds the outline (20 slots) from the
// dimensions d[0..5] = D1..D6. Selected points naming unused slots become 1.
void Section_BuildShapeOutline(SectionWork* w, int32_t shape, const double d[6], int32_t orientation);
void Section_DefaultRecoveryPoints(SectionWork* w, int32_t shape);
// Recovery points of a general outline (coordinates relative to its centroid): the farthest point
// of each quadrant.
void Section_FarthestPoints(SectionWork* w);

// Whether dimension k (0-based) is one the shape uses.
bool Section_UsesDimension(int32_t shape, int32_t k);
// Checks the dimensions of a shape: walls of no thickness, or that meet or overlap (a tube with no
// hole, flanges that leave no web), make none. On failure: the 0-based dimension to report and its
// allowed range [lo, hi] (hi itself refused where walls would meet there).
bool Section_CheckDimensions(int32_t shape, const double d[6], int32_t* field, double* lo, double* hi);
// The dimensions a new section and an invalid sketch use.
void Section_DefaultDimensions(double d[6]);
// String number of a shape's entry in the shape list (0 for an unknown code).
int32_t Section_ShapeNameId(int32_t shape);

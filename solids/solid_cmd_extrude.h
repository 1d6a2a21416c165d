// Extrude and Revolve of the Solid menu: a planar boundary or solid face swept into a solid that
// is saved as a new solid or added to or removed from the active one, over a body pattern. Owns
// the options of one run and the last length mode.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"
#include "solids/solid_cmd_pattern.h"

enum : int32_t { EXTRUDE_TO_DEPTH = 0, EXTRUDE_TO_LOCATION = 1, EXTRUDE_THRU_ALL = 2 };
constexpr double EXTRUDE_MIN_LENGTH = 1e-15;

struct ExtrudeOptions {
    uint8_t revolve;
    int32_t activeSolid;  // 0 when none
    int32_t profileId;
    int32_t profileType;  // DBT_BOUNDARY or DBT_SURFACE
    uint8_t newSolid;
    uint8_t positive, negative;
    uint8_t lengthMode;  // EXTRUDE_*
    double length;       // length, or angle in degrees for Revolve
    double origin[3], normal[3], direction[3];
    double axisBase[3], axisDir[3];
    BodyPattern pattern;
};

// The options of a new run: the active solid, the highest boundary as profile, new solid when no
// solid is active, Positive, the last length mode, length 1 and a reset pattern.
void Kernel_ExtrudeDefaults(ExtrudeOptions* o, bool revolve);
// Reads the profile's plane into origin and normal and settles the direction (a revolve's the way
// the profile turns at its origin; a zero one the profile normal). With report the failures print
// their message. dlg may be 0.
bool Kernel_ExtrudeCheckProfile(HWND dlg, ExtrudeOptions* o, bool report);
// Sweeps the profile by the options (length already resolved; Thru All measured here) and saves or
// combines the pattern instances. True when the model changed.
bool Kernel_ExtrudeRevolve(ExtrudeOptions* o);
// The length mode the dialog starts with (the one last used).
int32_t Kernel_LastLengthMode();
void Kernel_SetLastLengthMode(int32_t mode);

// Modify > Update Elements > Adjust Plate: plate thickness per corner or planar element offsets
// that vary linearly between two nodes or follow an equation of the node or element ID, and the
// expansion of per-corner thicknesses into one new property per distinct combination.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// The dialog's choices.
struct VariableThicknessParams {
    bool thickness = true;     // else the offset
    bool betweenNodes = true;  // else the equation
    bool average = false;
    int32_t fromNode = 0, toNode = 0;
    double fromValue = 0, toValue = 0;
    char variable[20] = "i";
    char equation[161] = "";
    double tolerance = 1e-8, minimum = 0, maximum = 0;
};

// Writes the variable `name` (the one the equation uses) with value and its text as definition;
// false when `name` cannot name a variable.
bool Mod_SetThicknessVariable(const char* name, double value);

// The command after its selection (bit list 1) and dialog.
bool Mod_ApplyVariableThickness(const VariableThicknessParams& params);
// Turns the per-corner thickness records of set `set` (type 71, keyed by element) into properties:
// an element whose corners match a combination already made (within tolerance) takes its property,
// else a copy of its property with those corner thicknesses is created. Reports its counts.
void Mod_ExpandVariableThickness(int32_t set, double tolerance);

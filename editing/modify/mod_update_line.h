// Modify > Update Elements commands for line elements: orientation (node, vector, the equivalent
// vector of a node, or made perpendicular to the axis), end offsets and end releases.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ElementRecord;

enum : int32_t { MOD_ORIENT_NODE = 0, MOD_ORIENT_VECTOR = 1, MOD_ORIENT_EQUIVALENT = 2, MOD_ORIENT_PERPENDICULAR = 3 };
// The orientation of one record by a method (node for MOD_ORIENT_NODE, vector for
// MOD_ORIENT_VECTOR); false for element types without an orientation.
bool Mod_OrientLineElement(ElementRecord* record, int32_t method, int32_t node, const double vector[3]);

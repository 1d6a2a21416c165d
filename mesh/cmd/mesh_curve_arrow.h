// Directions along curves for the arrows that the mesh size dialogs keep over the views: the unit
// tangent at a parameter, taken from two nearby curve points so that every curve kind agrees.
#pragma once

#include "core/records/curve_record.h"

// False when the curve cannot be evaluated there or has no length at the parameter.
bool MeshArrow_CurveDirection(const CurveRecord* c, const BsplineRecord* b, double t, double out[3]);

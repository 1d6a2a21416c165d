// Copies of solid bodies through their solid engine: the body workers the generate command calls
// once per repetition (copy, rotate, reflect, scale), the in-place scale of Modify Scale, and the
// mesh property a copied solid takes from its source. Lists are DBT_ID_BITS lists of solid IDs.
#pragma once
#include <cstdint>

// Each listed solid's body copied and moved by factor x length x direction.
bool Copy_CopyBodies(int32_t list, bool useCurrent, const double base[3], const double direction[3], double length,
                     int32_t factor);
// Copies rotated by factor x angle degrees about the axis through base, then moved factor x
// distance along the axis.
bool Copy_RotateBodies(int32_t list, bool useCurrent, const double base[3], const double axis[3], double angle,
                       double distance, int32_t factor);
// Copies reflected across the plane through point with the normal.
bool Copy_ReflectBodies(int32_t list, bool useCurrent, const double point[3], const double normal[3]);
// Scales the listed bodies uniformly by factor about the global centre, as copies or in place
// (then the display facets and vertices of the body follow without a new save). The two further
// factors are not used: an engine body scales uniformly.
bool Copy_ScaleSolids(int32_t list, bool asCopies, bool useCurrent, const double centre[3], double factor,
                      double factorY, double factorZ);
// Gives the solid of a copied body the source solid's mesh property (and counts the reference).
void Copy_CopySolidAttribute(int32_t sourceSolid, int32_t copyBody);

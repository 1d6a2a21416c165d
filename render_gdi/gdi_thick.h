// Line and planar elements drawn as the solids their properties give them: the section box of a
// line element, the slab between the surfaces of a plate, and the rectangle equivalent to an area
// and two moments of inertia.
#pragma once
#include <cstdint>

struct ViewDrawState;
struct ElementRecord;

// Replaces the points by the corners of the solid and returns its topology (Brick8, Wedge6,
// Wedge15, Brick20), or the element's own topology with nothing changed.
int32_t Gdi_ThickElementShape(const ViewDrawState* ds, const ElementRecord* element, double (*points)[3],
                              int32_t (*positions)[2], int32_t* nodeIds, const double (*linePoints)[3]);
bool Gdi_BeamSectionBox(const ViewDrawState* ds, const ElementRecord* element, const double (*points)[3],
                        const double (*linePoints)[3], double yDir[3], double zDir[3], double extentsA[4],
                        double extentsB[4]);
// Extents +y, +z, -y, -z of the rectangle with area a and moments ia (about z) and ib (about y).
void Gdi_EquivRectSection(double area, double ia, double ib, double extents[4]);
bool Gdi_PlateFiberDistances(const ElementRecord* element, double upper[8], double lower[8]);

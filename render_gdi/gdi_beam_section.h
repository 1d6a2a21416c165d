// Beam cross-section outlines: the standard shapes, a general section's stored outline or the
// stress recovery polygon built in section coordinates, and their drawing at both ends of a bar,
// beam or curved beam (or of the beam that a curve will be meshed with).
#pragma once
#include <cstdint>
#include <vector>

struct ViewDrawState;
struct ElementRecord;
struct PropertyRecord;

// One outline point in section coordinates (u along the element Y axis, v along Z once placed);
// loopEnd closes the loop that runs from the previous loop end.
struct GdiSectionPoint {
    double u, v;
    uint8_t loopEnd;
};

// The outline of a standard shape (codes 1 to 14) from its six dimensions (values 40 to 45 of the
// property), before turning. Shapes 9 to 14 are centred on the centroid of their rectangles.
// False when the code is not a standard shape or its rectangles have no area (no centroid).
bool Gdi_SectionShapeOutline(int32_t code, const double* values, std::vector<GdiSectionPoint>* out);

// The whole outline of a property: the shape, turned by the orientation direction, followed by
// the four stress recovery points of end A and of end B (or of end A again when untapered), each
// its own loop. *count is the number of outline points before the recovery points. False when
// nothing can be drawn (a general section without outline, a shape without area).
bool Gdi_BeamSectionOutline(const PropertyRecord* property, std::vector<GdiSectionPoint>* out, int32_t* count);

// Draws the outline at both ends of a bar, beam or curved beam. sectionPts: where the outline's
// origin sits at ends A and B; linePts: the element's reference line; refA, refB: the points that
// give the axis at each end (A: linePts[0] - refA, B: refB - linePts[1]); orientA, orientB: the
// view-plane orientation of each end, or null to take the element's own.
void Gdi_DrawBeamSection(ViewDrawState* ds, const ElementRecord* e, const double sectionPts[2][3],
                         const double linePts[2][3], const double refA[3], const double refB[3], const double* orientA,
                         const double* orientB, uint32_t color, int32_t style);

// Measures and projections of both engines over the geometry library layer (platform/occ/occ_measure.h):
// lengths, areas, mass properties and boxes, and the nearest points of faces, bodies and edges, in
// model units by the owning body's scale factor. Each engine states where it differs in one rule
// table; the exports are in solid_measure_exports.cpp.
#pragma once
#include <cstdint>

struct SolidMeasureRules {
    // Solid_PartialLengthCurve measures between the fractions in either order; without this rule a
    // first fraction above the second measures nothing (0).
    bool partialAnyOrder = false;
    // Solid_MassProp takes a planar face too (area and centroid, inertia 0).
    bool massPropFaces = false;
    // Solid_ProjectOntoSolid ranges over the body's faces (a point inside a solid goes to the
    // nearest face); without this rule a point inside the solid is its own nearest point.
    bool solidByFaces = false;
    // Solid_ProjectOntoCurve gives the foot on the edge's whole curve, not clipped to its ends.
    bool curveFootUnclipped = false;
    // Solid_FindFaceCurveIntersect meets the whole curve and takes no notice of the interval it is
    // given (this engine reports every curve's interval as 0 to 1, which is not the kit's).
    bool faceCurveWhole = false;
};

constexpr SolidMeasureRules SOLID_MEASURE_FIRST_ENGINE = {false, false, false, false, false};
constexpr SolidMeasureRules SOLID_MEASURE_SECOND_ENGINE = {true, true, true, true, true};

// The failure value of the length entries: no edge, an edge without a curve, a curve the kit
// cannot measure. A real edge is never of length 0.
constexpr double SOLID_LENGTH_FAILED = 0.0;

double SolidMeasure_LengthCurve(int32_t edge);
double SolidMeasure_PartialLengthCurve(const SolidMeasureRules& r, int32_t edge, double f0, double f1);
// Area of a face, or of all faces of a body; 0 on failure.
double SolidMeasure_AreaFace(int32_t entity, uint8_t accurate);
// Solid bodies: volume, centre, inertia and surface area. Sheet bodies: amount 0, the area as
// periphery, centre and inertia of the surface. Wire bodies: amount and periphery 0, centre and
// inertia of the edges. False, with nothing written, for an empty body, a solid body that does
// not close, or a face (planar faces only with the rule).
bool SolidMeasure_MassProp(const SolidMeasureRules& r, int32_t entity, double* amount, double cog[3], double inertia[9],
                           double* periphery);
bool SolidMeasure_BodyBox(int32_t entity, double box[6]);  // kernel units

bool SolidMeasure_ProjectOntoSurfaces(int32_t n, const int32_t* faces, const double xyz[3], double out[3]);
bool SolidMeasure_ProjectOntoSolid(const SolidMeasureRules& r, int32_t body, const double xyz[3], double out[3]);
bool SolidMeasure_ProjectOntoCurve(const SolidMeasureRules& r, int32_t edge, const double xyz[3], double out[3]);
// The intersection of a face with a curve (a curve handle, or the edge of a wire body) over the
// interval given (the whole curve under the faceCurveWhole rule) nearest to ref, in kernel units; the first of equally near points wins. The
// curve is used up: a curve handle, or the wire body of an edge, is deleted once the face is known
// to belong to a body. False without a point.
bool SolidMeasure_FaceCurveIntersect(const SolidMeasureRules& r, int32_t face, int32_t curve, const double interval[2],
                                     const double ref[3], double out[3]);

// Faceting of both engines over the geometry library layer (platform/occ/occ_facet.h): the triangles of
// each face, its hatch or iso lines and (first engine) its edges' polylines become facet records
// in the face's set through the record callback, in model units; and the polyline of one edge.
// Each engine states where it differs in one rule table; the exports are in solid_facet_exports.cpp.
#pragma once
#include <cstdint>

struct SolidFacetRules {
    // The polylines of a face's edges go into the face's set after its hatch lines.
    bool edgeLines = false;
    // The parameter box of the face's facet nodes replaces its four box attributes (zub_box0..3).
    bool storeBox = false;
    // Solid_FacetCurve reads its first value as the facet quality with a size (chord tolerance
    // quality/100 * size/3, uniform samples when the kit's polyline is too long); without this rule
    // the value is a tolerance by the curve's kind (straight: itself; other: length * value / 350).
    bool curveByQuality = false;
    // Solid_FacetBody's hatch counts are two bytes; without this rule two 32-bit integers.
    bool hatchBytes = false;
};
// Both engines read the hatch counts as bytes: every caller hands over the model header's division
// bytes, and four of them read as two integers would ask for hundreds of millions of iso lines.
constexpr SolidFacetRules SOLID_FACET_FIRST_ENGINE = {true, false, true, true};
constexpr SolidFacetRules SOLID_FACET_SECOND_ENGINE = {false, true, false, true};

// The angle tolerance of a facet quality q (percent): 2 acos(1 - q/100) radians.
double SolidFacet_Angle(double quality);
// The facet quality lies in 0 to 100; the faceter is never asked for less than this angle.
constexpr double SOLID_FACET_MIN_ANGLE = 0.01;
// Most points of an edge or iso line polyline the program takes.
constexpr int32_t SOLID_FACET_MAX_POINTS = 675;

// Facets a body or a face: true when every face's records were written. Refused, with nothing
// written and the old facets kept: another kind of entity, a quality outside 0 to 100, a face
// without a program ID, a tessellation the kit refuses. hatch: hatch intervals along u and v.
bool SolidFacet_Body(const SolidFacetRules& r, int32_t entity, double quality, const int32_t hatch[2]);

// The polyline of an edge in model units into points (max points of three doubles) and, when
// params is not null, their curve parameters; *count the points written.
bool SolidFacet_Curve(const SolidFacetRules& r, int32_t edge, double value, double size, int32_t max, double* points,
                      double* params, int32_t* count);

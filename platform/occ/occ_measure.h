// The geometry library layer's measures and nearest points, in kernel units: lengths of edge curves, mass
// properties of bodies, faces and edges (unit density), boxes, and the nearest point of a set of
// entities to a point. The engines put the program's scale factors and conventions on top
// (engines/common/solid_measure.h).
#pragma once
#include <cstdint>
#include <vector>

// Length of the edge's curve between two fractions of the edge's interval on its curve (0 the
// interval's lower parameter, 1 its higher, whatever the edge's sense); the order of f0 and f1 does
// not matter. False for no edge, an edge without a curve or non-finite fractions.
bool Occ_CurveLength(int32_t edge, double f0, double f1, double* length);

// Mass properties with unit density over the entity's extent of dimension dim: 3 the solids of a
// body, 2 its faces (or one face), 1 its edges (or one edge). inertia is the tensor about the centre
// of gravity, row by row, with products of inertia as its negated off-diagonal terms (-Ixy ...).
struct OccMassProps {
    double amount = 0;  // volume, area or length
    double centre[3] = {0, 0, 0};
    double inertia[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};
// False for a bad handle or nothing of that dimension (an empty body; a body whose shells do not
// close, for dim 3).
bool Occ_MassProps(int32_t entity, int32_t dim, OccMassProps* out);

// The tight axis-aligned box of a body, face or edge: low x, y, z, high x, y, z.
bool Occ_Box(int32_t entity, double box[6]);

// The nearest point to xyz over n bodies, faces or edges (a point inside a solid is its own nearest
// point); among entities at the same distance the first given wins. False when none gives a point.
bool Occ_NearestPoint(const int32_t* entities, int32_t n, const double xyz[3], double out[3], double* distance);

// Points where the curve of an edge (or of a curve handle), over curve parameters t0 to t1, meets
// a face: three doubles a point, in the order along the curve. False for bad handles or input.
bool Occ_FaceCurveIntersect(int32_t face, int32_t curve, double t0, double t1, std::vector<double>* points);

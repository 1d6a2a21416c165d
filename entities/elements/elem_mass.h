// Element measures (length, area, volume, centroid) from nodes, offsets and property, the
// structural and non-structural mass with an element's own inertia, and their sums over elements
// into totals, centres of gravity and inertias.
#pragma once
#include <cstdint>
#include <vector>

struct ElementRecord;
struct PropertyRecord;

struct ElementMeasures {
    int32_t property;
    int32_t material;
    int32_t elemType;
    int32_t topology;
    double centroid[3];
    double length;
    double area;
    double volume;
};

struct ElementMass {
    ElementMeasures measures;
    double structural;
    double nonStructural;
    double total;
    double inertia[6];  // Ixx, Iyy, Izz, Ixy, Iyz, Izx (global); only MASS and MASS MATRIX have one
};

// Position of slot j minus slot i (zero when a node cannot be read); for slots 0 to 1 of a BAR,
// BEAM or CURVED BEAM the end-B offset minus the end-A offset is added.
void Elem_EdgeVector(const ElementRecord* record, int32_t i, int32_t j, double out[3]);
// Length of the edge vector; for a CURVED BEAM or CURVED TUBE with a bend radius r (property
// value 17) the arc length 2 r asin(chord / 2r). A chord longer than 2r has no arc: the chord.
double Elem_EdgeLength(const ElementRecord* record, int32_t i, int32_t j);
double Elem_TriangleArea(const ElementRecord* record, int32_t a, int32_t b, int32_t c);
double Elem_TetraSignedVolume(const ElementRecord* record, int32_t a, int32_t b, int32_t c, int32_t d);
// Thickness of a planar property (ply sum for laminates, 1 for axisymmetric, T1 or the mean of
// T1..T3 (triangle) or T1..T4).
double Elem_LoadMeasureProperty(const PropertyRecord* property, bool triangle);
// Adds weight times the mean position of up to four slots (-1 = none; end offsets of bars and
// beams added) to sum; with reset the sum is cleared first.
void Elem_AddWeightedCentroid(const ElementRecord* record, const int32_t slots[4], double weight, bool reset,
                              double sum[3]);
void Elem_ScaleVector(double value, double v[3]);

// False when the element cannot be read.
bool Elem_MassProperties(int32_t elemId, ElementMeasures* out);
// False when the measures, the property or a needed material cannot be read.
bool Elem_ElementMass(int32_t elemId, ElementMass* out);

// Sums of a set of elements (ascending IDs), in coordinate system csys.
struct MassTotals {
    double length, area, volume;
    double mass[3];       // structural, non-structural, total
    double centre[3][3];  // centre of each mass (coordinates of csys)
    double aboutCsys[6];  // Ixx, Iyy, Izz, Ixy, Iyz, Izx about the system's origin, in its axes
    double aboutCg[6];    // the same about the centre of the total mass
    int32_t counted;      // elements that entered the sums
};
// listLines prints the element line of each element; abort (may be null) is polled per element.
void Elem_SumMassProperties(const std::vector<int32_t>& ids, int32_t csys, bool listLines, bool (*abort)(),
                            MassTotals* out);

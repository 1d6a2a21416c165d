// Sheets of both engines: the records through which the main program passes trimmed faces and
// profiles, their checks, the hand-over of a new sheet to the model, the profile copies the
// makers sweep, and the rules by which the two engines' sheet makers differ.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// A kernel surface with its boundary loops (the first engine's trimmed-face record).
struct TrimCurveEntry;
struct TrimmedFaceData {
    int32_t surface;     // kernel surface handle
    int32_t reserved0;   // the caller's
    int32_t outerLoops;  // 0 or 1
    int32_t innerLoops;  // holes
    int32_t curveCount;  // entries in curves
    uint8_t pad0[4];
    double uLow, uHigh, vLow, vHigh;  // parameter box of the face
    TrimCurveEntry* curves;
    int32_t reserved1;  // the caller's
    uint8_t pad1[4];
};
static_assert(sizeof(TrimmedFaceData) == 72);
static_assert(offsetof(TrimmedFaceData, curveCount) == 16 && offsetof(TrimmedFaceData, uLow) == 24);
static_assert(offsetof(TrimmedFaceData, vHigh) == 48 && offsetof(TrimmedFaceData, curves) == 56);
static_assert(offsetof(TrimmedFaceData, reserved1) == 64);

// One boundary curve; both engines and the main program step through the caller's table alike.
struct TrimCurveEntry {
    int32_t loop;       // loops numbered on from the first entry's number
    int32_t curve;      // curve or edge handle
    double start, end;  // the used parameter range
    uint8_t reversed;   // the caller's ordering
    uint8_t pad0[7];
    double startPoint[3];  // the caller's end points
    double endPoint[3];
};
static_assert(sizeof(TrimCurveEntry) == 80);
static_assert(offsetof(TrimCurveEntry, start) == 8 && offsetof(TrimCurveEntry, end) == 16);
static_assert(offsetof(TrimCurveEntry, reversed) == 24 && offsetof(TrimCurveEntry, startPoint) == 32);
static_assert(offsetof(TrimCurveEntry, endPoint) == 56);

// A face with its trimming curves (the second engine's trimmed-face record).
struct TrimmedFaceRecord {
    int32_t face;
    int32_t outerLoops;
    int32_t innerLoops;
    int32_t curveCount;
    TrimCurveEntry* curves;
};
static_assert(sizeof(TrimmedFaceRecord) == 24 && offsetof(TrimmedFaceRecord, curves) == 16);

// A profile: a curve or edge with its parameter range; both ends -1.0 mark a closed profile.
struct CurveSpan {
    int32_t curve;
    uint8_t pad0[4];
    double start, end;
};
typedef CurveSpan LoftCurveEntry;  // the second engine's name of the same layout
static_assert(sizeof(CurveSpan) == 24 && offsetof(CurveSpan, start) == 8 && offsetof(CurveSpan, end) == 16);

constexpr int32_t SOLID_TRIM_MAX_CURVES = 1 << 16;  // more entries than any reader writes
constexpr double SOLID_SHEET_DEG = 0.017453292519943295;

// What one engine builds of the shared sheet entries.
struct SolidSheetRules {
    const char* extrudedTitle;  // "Extruded Surface" or "Extrude Surface"
    bool planeFromNormal;       // the planar sheet's in-plane directions come from the normal
                                // alone, and without a sheet a bare 4 x size square face is
                                // handed back (else a plane on the given direction)
    bool closedInHalves;        // closed profiles swept in two halves and knitted (else whole,
                                // the closed faces split)
    bool sphereScaled;          // the sphere's centre and radius divided by the scale factor and
                                // the sheet marked with it
    bool sphereEnclosed;        // the six-patch sphere made a solid
    bool imprintOnly;           // intersections, projections and plane cuts only imprint in
                                // place (the intersection on both bodies; projections along
                                // the vector, at most 50 curves)
};
extern const SolidSheetRules SOLID_ENGINE_SHEET_RULES;

// Small vector checks of the sheet entries: n finite values; the length of a vector; a vector made
// unit in place (false, unchanged, for a zero or non-finite one).
inline bool SolidSheet_Finite(const double* p, int n)
{
    if (p == nullptr) return false;
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(p[i])) return false;
    return true;
}
inline double SolidSheet_Norm(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
inline bool SolidSheet_Unit(double v[3])
{
    const double n = SolidSheet_Norm(v);
    if (!(n > 1e-12) || !std::isfinite(n)) return false;
    v[0] /= n, v[1] /= n, v[2] /= n;
    return true;
}

// The model's geometry scale factor (1.0 without a header or with a factor that is no length).
double SolidSheet_ModelScale();
// The hand-over of a new body: scale mark (when mark), report with its title, facets. The save's
// result.
bool SolidSheet_HandOver(int32_t body, const char* title, bool mark);
// Facets a body with the model header's quality and hatch counts.
bool SolidSheet_Facet(int32_t body);
// The loops of a trimmed-face record as curve handles with loop numbers 0, 1, ... in table order;
// false for counts, handles or loop numbers the record cannot hold (the record is outside input).
bool SolidSheet_Loops(int32_t outer, int32_t inner, int32_t count, const TrimCurveEntry* curves,
                      std::vector<int32_t>* handles, std::vector<int32_t>* loopOf);
// A profile copy: the curve or edge over its own interval as a new free curve (the caller's
// handle untouched); *closed when the span marks it closed. Delete the copy with Occ_Delete.
bool SolidSheet_Profile(int32_t handle, double start, double end, int32_t* copy, double* t0, double* t1, bool* closed);
// Ring edges (closed on one vertex) among edges get a second vertex half-way round, in place.
void SolidSheet_SplitRings(int32_t body, const std::vector<int32_t>& edges);
// Deletes every handle of the list that is still alive.
void SolidSheet_DeleteAll(const std::vector<int32_t>& handles);

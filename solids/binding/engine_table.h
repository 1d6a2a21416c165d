// The engine table, the program's form of the engine contract: one table of entry pointers per
// engine, registered by the engine that binds it, and the choice of the current engine. Every
// operation on a solid face, edge or body goes to the engine made current here; lists it returns
// go back through its free entry.
#pragma once
#include <cstdint>

#include "solids/binding/engine_binding.h"

struct CurveRecord;
struct BsplineRecord;
struct CurveSpan;
struct TrimCurveEntry;

// Entries of one engine. Positions are three doubles; handles are the engine's 32-bit handles.
// A null entry fails like an entry that returns false.
struct SolidEngine {
    void (*free)(void* block);
    int32_t (*getBodyUsing)(int32_t handle);  // solid ID, -1 when none
    bool (*isBodyWire)(int32_t body);
    double (*findScale)(int32_t handle, int32_t mode);
    bool (*getCurveEndpoints)(int32_t edge, int32_t pointIds[2]);
    bool (*evalCurve)(int32_t edge, double t, double out[3]);
    bool (*evalCurveTangent)(int32_t edge, double t, double out[3]);
    bool (*xyzToS)(int32_t edge, const double position[3], double* t);
    bool (*projectOntoCurve)(int32_t edge, const double position[3], bool bounded, double out[3]);
    double (*lengthCurve)(int32_t edge);
    double (*partialLengthCurve)(int32_t edge, double t1, double t2);
    bool (*findFaceCurveIntersect)(int32_t face, int32_t curve, double t0, double t1, const double reference[3],
                                   double out[3]);
    bool (*copyBCurve)(int32_t edge, int32_t* curve, double* t0, double* t1);
    bool (*bCurveGetInterval)(int32_t curve, double* t0, double* t1);
    bool (*makeLine)(int32_t* curve, const double start[3], const double end[3]);
    bool (*makeArc)(const double centre[3], const double normal[3], double radius, const double start[3],
                    const double end[3], double* t0, double* t1, int32_t* curve);
    bool (*makeBCurveFromCircle)(const double centre[3], const double normal[3], const double onCircle[3],
                                 int32_t* curve);
    // Behind Kernel_CurveToBSpline: an engine B-spline of a program curve (kinds 0 to 4) with its
    // coordinates divided by scale; writes the handle and the curve's interval.
    bool (*curveToBSpline)(const CurveRecord* curve, const BsplineRecord* bspline, double* t0, double* t1, double scale,
                           int32_t* handle);
    // Behind Kernel_CurveToUVBSpline: the same for a curve of a surface's parameter space.
    bool (*curveToUVBSpline)(const CurveRecord* curve, const BsplineRecord* bspline, double* t0, double* t1,
                             int32_t* handle);
    // Topology lists: arrays of the program's IDs (-1 for an entity without one) in engine memory,
    // released through this engine's free entry.
    bool (*getCurveList)(int32_t handle, int32_t* count, int32_t** list);
    bool (*getFaceList)(int32_t handle, int32_t* count, int32_t** list);
    bool (*getPointList)(int32_t handle, int32_t* count, int32_t** list);
    bool (*getOrderedFaceCurveList)(int32_t face, int32_t* loops, int32_t* count, int32_t** list);
    // Faces: (u, v) in the face's own parameters, or normalised over its parameter box (rational).
    bool (*uvToXYZ)(int32_t face, double u, double v, double out[3]);
    bool (*rationalUVtoXYZ)(int32_t face, double u, double v, double out[3]);
    bool (*xyzToUV)(int32_t face, const double location[3], double* u, double* v);
    bool (*evalFaceNormal)(int32_t face, double u, double v, double normal[3]);
    bool (*evalFaceTangents)(int32_t face, double u, double v, double du[3], double dv[3]);
    bool (*faceIsPlanar)(int32_t face, double normal[3]);
    bool (*projectOntoSurfaces)(int32_t count, const int32_t* faces, const double location[3], double out[3]);
    bool (*massProp)(int32_t face, double* amount, double centroid[3], double* moments, double* periphery);
    // Deletion: whether a body is a sheet body; removing one face from a sheet body (mode 1: the
    // face's records follow through the record callback); deleting a body or other entity.
    bool (*isBodySheet)(int32_t body);
    bool (*deleteFaceFromSheetBody)(int32_t face, int32_t mode);
    bool (*deleteEntity)(int32_t handle);
    // Small features of a body: the internal loops (engine handles) whose feature is smaller than
    // size, in engine memory released through free; mode 1 searches the whole body.
    bool (*getSmallLoopList)(int32_t body, int32_t mode, double size, int32_t* count, int32_t** loops);
    // The entities of the feature a loop bounds: positive entries curve IDs, negative entries
    // negated surface IDs, the first 0 ends the table (at most max entries are written).
    bool (*loopFindFeature)(int32_t loop, int32_t max, int32_t* table);
    // The internal loop an edge lies on.
    bool (*edgeFindInternalLoop)(int32_t edge, int32_t* loop);
    double (*areaFace)(int32_t face, int32_t mode);
    // Imprints a point on an edge at a position (model units), splitting it; the body is saved and
    // faceted again.
    bool (*splitEdge)(int32_t edge, const double position[3]);
    // The nearest point of a body (its faces; model units) to a location.
    bool (*projectOntoSolid)(int32_t body, const double location[3], double out[3]);
    // Surface meshing: whether a face is closed in u or v and its periods; its pole (a u value when
    // poleInU is set, else a v value); (u, v) moved across a closed face's seam next to a previous
    // point (changed set when it moved); an edge's unit travel direction at its start or end.
    bool (*faceIsClosed)(int32_t face, uint8_t* uClosed, uint8_t* vClosed, double* uPeriod, double* vPeriod);
    bool (*faceHasPole)(int32_t face, double* pole, uint8_t* poleInU);
    void (*adjustClosedParam)(int32_t face, double uPrevious, double vPrevious, double* u, double* v, int32_t* changed);
    bool (*evalCurveEndTangent)(int32_t edge, uint8_t atStart, double direction[3]);
    // A parameter scale of a face for the mesher (until removed); how it changes the face's
    // parameters is the engine's concern.
    bool (*faceSetReparam)(int32_t face, double scale);
    bool (*faceDeleteReparam)(int32_t face);
    // Sheets made from curves for the surface commands (engine curves; the engine divides the
    // length and the axis point by the geometry scale factor, angles in degrees). The range of the
    // profile is its parameter interval, (-1, -1) a whole closed curve. The engine saves and facets
    // the sheet it makes and reports its records through the record callback.
    bool (*makeExtrudedFace)(int32_t profile, double t0, double t1, const double point[3], const double direction[3],
                             double length);
    bool (*makeRevolvedFace)(int32_t profile, double t0, double t1, const double axisPoint[3], const double axis[3],
                             double degrees);
    bool (*createSweep)(int32_t profile, int32_t path);
    // The ruled sheet between two profiles (the second reversed unless keepSecond is set) and
    // the lofted sheet through a table of profiles with their ranges.
    bool (*makeRuledFace)(int32_t first, int32_t second, uint8_t reverseFirst, uint8_t keepSecond, double t0First,
                          double t1First, double t0Second, double t1Second);
    bool (*makeLoftedFace)(const CurveSpan* spans, int32_t count);
    // A sheet through rows of points (engine units): rows of perRow points each.
    bool (*makeFaceFromPoints)(const double* points, int32_t rows, int32_t perRow);
    // A three-sided sheet through 35 points: rows of 10, 8, 6, 6 and 4 points and the apex.
    bool (*makeTriangularFaceFromPoints)(const double* points, int32_t count);
    // Sheets of simple shapes. The plane: origin, unit normal and X axis, an offset along the
    // normal, an optional handle of the bare surface, makeBody 1 for a sheet body, its width and
    // height. Cylinder and cone: base, unit axis, height and the start point on the bottom rim
    // (the cone also its top start point and both radii). Sphere: centre, unit polar direction,
    // X axis and radius.
    bool (*makePlanarSurface)(const double origin[3], const double normal[3], const double xAxis[3], double offset,
                              int32_t* handle, int32_t makeBody, double width, double height);
    bool (*makeCylindricalFace)(const double base[3], const double axis[3], double height, const double start[3]);
    bool (*makeConicalFace)(const double base[3], const double axis[3], double height, const double bottomStart[3],
                            const double topStart[3], double bottomRadius, double topRadius);
    bool (*makeSphericalSurface)(const double centre[3], const double polar[3], const double xAxis[3], double radius);
    // The sheet fitted to boundary curves (loop, handle and range of each entry) within a
    // tolerance, saved under its title and faceted.
    bool (*makeBestFitFace)(const TrimCurveEntry* entries, int32_t count, double tolerance, const char* title);
    // A straight engine curve from a start and an end point (engine units), the profile of a
    // line in the ruled and swept sheets.
    bool (*makeBCurveFromLine)(const double points[6], int32_t* curve);
    // The three-cornered sheet of the first engine: a space curve (its range t0 to t1) laid on a
    // bare plane as at most SOLID_SP_CURVES_MAX curves on the surface, and the face of that plane
    // inside one loop of such curves, saved under its title and faceted.
    bool (*makeSPCurveFrom3D)(int32_t surface, int32_t curve, int32_t* count, int32_t* curves, double t0, double t1,
                              double tolerance);
    bool (*makeTrimmedFace)(int32_t surface, const TrimCurveEntry* entries, int32_t count, double tolerance,
                            const char* title);
};

constexpr int32_t KERNEL_ENGINES = KERNEL_ENGINE_COUNT;
constexpr int32_t SOLID_SP_CURVES_MAX = 10;

// Binds (or with null unbinds) the entry table of engine 0 or 1.
void Kernel_RegisterEngine(int32_t engine, const SolidEngine* entries);
// The current engine's table; null when none is selected or the selected one is not bound.
const SolidEngine* Kernel_Current();
// Whether engine 0 (the Parasolid engine) or 1 (the ACIS engine) is bound.
bool Kernel_EngineLoaded(int32_t engine);
// The table bound for an engine whether or not it is current (null when none is bound): lists an
// engine made go back to that engine even after another one was selected.
const SolidEngine* Kernel_EngineTable(int32_t engine);
// Makes an engine B-spline curve of a program curve through the current engine; false (outputs
// unchanged) when it cannot be converted.
bool Kernel_CurveToBSpline(const CurveRecord* curve, const BsplineRecord* bspline, double* t0, double* t1, double scale,
                           int32_t* handle);
// The engine curve of a program curve that lies in a surface's parameter space: its x and y are
// the parameters u and v, nothing is scaled. Lines, arcs and B-splines only; false (outputs
// unchanged) otherwise.
bool Kernel_CurveToUVBSpline(const CurveRecord* curve, const BsplineRecord* bspline, double* t0, double* t1,
                             int32_t* handle);
void Kernel_ResetEngines();  // tests: no engine bound or selected

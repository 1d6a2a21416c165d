// Surface definitions: a surface and its edge curves read once into one block, evaluated at (u, v)
// in [0, 1] x [0, 1] (solid faces through their engine, planar boundaries from their plane), with
// tangents, normals, the nearest parameters and points of a location, the boundary loop samples,
// the point-in-boundary test and the plane frame of planar boundaries.
#pragma once
#include <cstdint>

#include "core/records/surface_record.h"
#include "geometry/curve_eval.h"

struct ViewDrawState;

struct SurfaceDefinition {
    int32_t surfaceId;
    const ViewDrawState* view;  // null: model space; otherwise every defining point was projected
    SurfaceDefinition* memory;  // the block itself, kept for the free
    int32_t faceHandle;         // kind 5
    int32_t engineIndex;        // kind 5
    int32_t sideCode;           // 4 four-sided, 2 three-sided (edge slot 3 empty)
    int32_t kind;               // the record's kind (7 also when mapped)
    double axis[3];             // kind 2: unit axis of revolution
    int32_t mappingSurface;     // kind 7: 0 = planar
    int32_t kindInEffect;       // kind 7: 7 planar, else the mapping surface's kind
    double origin[3];           // planar boundary frame
    double normal[3];
    double xAxis[3];
    double yAxis[3];
    double uRange[2];
    double vRange[2];
    double corner[4][3];     // kinds 0 to 3: the start of each edge, Ek(rk ? 1 : 0)
    CurveEvalBlock edge[6];  // kind 4: blocks 0 to 3 hold the 4 x 4 net (row i in block i)
};

// The plane frame of a planar boundary is the definition's frame fields.
using BoundaryFrame = SurfaceDefinition;

constexpr double SURF_TOL_COARSE = 1e-3;
constexpr double SURF_TOL_FINE = 1e-8;

// Projects a defining point into a view's plane in place (false when it cannot); the views install
// it. Without one, a surface loads in model space only (a load for a view fails).
using SurfViewProjector = bool (*)(const ViewDrawState* view, double p[3]);
void Surf_SetViewProjector(SurfViewProjector projector);

bool Surf_LoadDefinition(const ViewDrawState* view, int32_t surfaceId, const SurfaceRecord* record,
                         SurfaceDefinition** definition, bool meshDivisions, bool equalise, bool project);
void Surf_EvalDefinition(const SurfaceDefinition* d, bool normalised, double u, double v, double out[3]);
// The surface point at the parameters the meshers work in: a solid face's own (u, v), as its
// engine converts locations, and the normalised (u, v) of every other surface.
void Surf_EvalMeshParams(const SurfaceDefinition* d, double u, double v, double out[3]);
void Surf_EvalTangents(const SurfaceDefinition* d, double u, double v, double tu[3], double tv[3]);
void Surf_FreeDefinition(SurfaceDefinition** definition);
bool Surf_EvalPoint(int32_t surfaceId, bool normalised, double u, double v, double out[3]);
bool Surf_FaceCentroid(int32_t surfaceId, double out[3]);
bool Surf_BoundaryParamToPoint(int32_t curveId, double t, bool direction, int32_t surfaceId,
                               const SurfaceRecord* surface, const double point[3], double* u, double* v);
bool Surf_IsPlanar(int32_t surfaceId, double corners[4][3]);

// Projection and normals.
bool Surf_ProjectOnDefinition(int32_t surfaceId, const SurfaceRecord* record, const double location[3],
                              double tolerance, double* u, double* v);
void Surf_NormalOnDefinition(const SurfaceDefinition* d, double u, double v, double normal[3]);
bool Surf_NormalNearPoint(int32_t surfaceId, bool coarse, const double location[3], double normal[3]);
bool Surf_NormalAtParam(int32_t surfaceId, double u, double v, double normal[3]);
bool Surf_ProjectPoint(const double location[3], double tolerance, int32_t surfaceId, const SurfaceRecord* record,
                       double out[3]);
bool Surf_ProjectOntoUnderlying(const double location[3], int32_t boundaryId, double out[3]);
double Curve_BiasedParamOriented(bool sideDirection, bool reversed, int32_t i, int32_t n, double bias, int32_t centre,
                                 int32_t kind, const double* explicitParams);

// Boundary loops. Samples are point-list entries (type 71) 1, 2, ... of a set: X, Y, Z, u, v and a
// marker (0 a sample, -1 the repeat that closes a loop; 1 and 999 once mapped to (u, v)).
struct BoundarySample {
    static constexpr int32_t DB_TYPE = 71;  // DBT_POINT_LIST
    double x, y, z, u, v, marker;
};
static_assert(sizeof(BoundarySample) == 48);

bool Surf_SampleBoundaryLoops(const BoundaryRecord* boundary, int32_t set, bool allLoops);
void Surf_PlanarBoundaryToUV(const BoundaryFrame* frame, bool normalised, const double location[3], double* u,
                             double* v);
bool Surf_BoundarySampleUV(int32_t entry, int32_t set, const BoundaryFrame* frame, double uv[4], bool* loopEnd);
bool Geom_SegmentsIntersect2D(const double a[2], const double b[2], const double p[2], const double q[2], bool strict,
                              bool parallelAnswer, int32_t* touching);
int32_t Surf_PointInBoundary(int32_t set, const BoundaryFrame* frame, bool isLocation, const double point[3]);
bool Surf_LoadPlanarBoundary(const BoundaryRecord* boundary, BoundaryFrame* frame);

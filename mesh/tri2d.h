// The planar Delaunay triangulator's working core: loops of points in the mesh plane are inserted
// into a large square one by one, boundary segments forced in by swaps, triangles classified inside
// or outside by a flood fill, and the region refined. Owns the one current TriMeshState; holds no
// database record (the database road is mesh/tri2d_store.h).
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

struct BoundaryRecord;

constexpr int32_t TRIVERT_CORNER = 1;
constexpr int32_t TRIVERT_OTHER_LOOP = 2;
constexpr int32_t TRIVERT_FIRST_LOOP = 3;
constexpr int32_t TRIVERT_INTERIOR = 4;

constexpr int32_t TRISTATE_OPEN = 1;
constexpr int32_t TRISTATE_INSIDE = 2;
constexpr int32_t TRISTATE_DONE = 3;
constexpr int32_t TRISTATE_OUTSIDE = 4;

struct TriMeshVertex {
    double x, y;        // normalised plane position while the call runs
    int32_t loop;       // 0-based loop, -1 for square corners and interior points
    int32_t kind;       // TRIVERT_*
    int32_t successor;  // next point of the same loop, -1 for none
    int32_t nodeId;
    int32_t recordId, recordSet;
    double model[3];  // model position, filled by the refinement passes
};

struct TriMeshTriangle {
    int32_t corner[3];     // counter-clockwise
    int32_t neighbour[3];  // neighbour k across corners k..k+1, -1 none
    double centroid[2];
    double circumcentre[2];
    double incentre[2];
    double inradius, circumradius, quality;
    int32_t state;  // TRISTATE_*
};

struct TriMeshSegment {
    int32_t from, to;
    uint8_t found;
};

// Where a refinement point goes once inserted, given at its plane position (u, v): writes it and
// fills recordId/recordSet; false when the write failed. Without a sink it stays in memory only.
typedef bool (*TriPointSink)(TriMeshVertex* vertex, double u, double v);
// Whether a boundary point's node is linked to a geometry point (those are inserted first).
typedef bool (*TriLinkedTest)(int32_t nodeId);

struct TriMeshState {
    int32_t growthStep = 0;
    int32_t vertexCount = 0, triangleCount = 0;
    int32_t triangleCapacity = 0, vertexCapacity = 0;
    int32_t triangleLimit = 0, vertexLimit = 0;
    int32_t segmentCount = 0;
    uint8_t classified = 0;
    int32_t walkStart = 0;
    int32_t firstLoopSet = 0;
    double scale = 1, xOffset = 0, yOffset = 0;
    const BoundaryRecord* boundary = nullptr;
    uint8_t planar = 1;
    double maxEdgeSize = 0, maxDeviationRatio = 0;
    uint8_t limitReached = 0;
    int32_t boundaryCount = 0;  // n: the points of all loops, vertices 0..n-1
    std::vector<TriMeshVertex> vertices;
    std::vector<TriMeshTriangle> triangles;
    std::vector<TriMeshSegment> segments;
    std::vector<int32_t> cavity;  // the triangles holding the last inserted point
    TriPointSink pointSink = nullptr;
    TriLinkedTest linkedTest = nullptr;
};

// The length of a plane vector in the normalised plane (no overflow there to guard against, so
// the plain root: a library hypot was a tenth of a large mesh's time).
inline double Mesh_TriLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// One input point of a loop.
struct TriInputPoint {
    double x, y;
    int32_t nodeId;
    int32_t recordId;
};

// Fresh state over loops (loop 0 outer, the others holes): counting, tables, super-square and
// normalisation. False, with a message, when fewer than three distinct points are given.
bool Mesh_TriBegin(const std::vector<std::vector<TriInputPoint>>& loops, int32_t firstLoopSet,
                   const BoundaryRecord* boundary, bool planar, double maxEdgeSize, double maxDeviationRatio);
// Insertion of the boundary points, check, classification and the refinement passes; the vertices
// are back in plane coordinates afterwards. False (with the message of the failing step) on failure.
bool Mesh_TriRun();
TriMeshState* Mesh_TriState();
void Mesh_TriReset();
// Test hook: the vertices (and triangles) a run may make per boundary point; 0 restores the
// default of 1000. Kept across resets.
void Mesh_TriSetLimitFactor(int32_t factor);

bool Mesh_InsertPoint(int32_t vertex);
int32_t Mesh_LocatePoint(int32_t vertex);
bool Mesh_SwapEdge(int32_t t1, int32_t t2, bool strict);
void Mesh_UpdateTriangle(int32_t t);
void Mesh_ClassifyTriangles();
bool Mesh_CheckTriangulation();
bool Mesh_IsBoundaryEdge(int32_t t, int32_t slot);
bool Mesh_IsBoundarySegment(int32_t a, int32_t b);
bool Mesh_InCircumcircle(int32_t vertex, int32_t t);
// Counts the vertex written into the next free slot (index vertexCount) and keeps one slot free.
void Mesh_AppendVertex();
TriMeshVertex* Mesh_NextVertexSlot();
void Mesh_MapVertex(int32_t vertex, double point[3]);
void Mesh_MapLocation(double x, double y, double point[3]);
double Mesh_SignedArea(int32_t a, int32_t b, int32_t c);

// Refinement passes over the current triangulation.
void Mesh_RefineByQuality();
void Mesh_RefineByCurvature();
void Mesh_RefineBySize();
// Off-centre points for every triangle whose smallest angle is below the pass's limit, bounded
// like the quality pass; boundary segments stay whole. The pass is undone when it left the worst
// triangle worse; its points reach the sink only once it is kept.
void Mesh_RefineByAngle();
int32_t Mesh_FindWorstTriangle(double* quality);
bool Mesh_PlaceQualityPoint(int32_t t);
int32_t Mesh_FindLongestEdge(int32_t* slot, double* length);
int32_t Mesh_FindMostCurvedEdge(int32_t* slot, double* ratio);

// The refinement's candidate order kept in a heap: 0 none, else the pass that keys it.
constexpr int32_t TRI_HEAP_NONE = 0;
constexpr int32_t TRI_HEAP_QUALITY = 1;
constexpr int32_t TRI_HEAP_CURVATURE = 2;
constexpr int32_t TRI_HEAP_SIZE = 3;
constexpr int32_t TRI_HEAP_ANGLE = 4;
void Mesh_TriHeapStart(int32_t kind);
void Mesh_TriHeapTouch(int32_t t);  // t's value or state changed

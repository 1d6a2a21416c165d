// The geometry library layer: bodies, their faces, edges and vertices as 32-bit handles of one session,
// the program's attributes on them, roll-back marks and the body container of part files and body
// streams. Built once over the geometry kit and linked into the engine libraries and the programs
// that read or write bodies; this header shows none of the kit's types.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Error codes the engines test by value (0 success).
enum OccError : int32_t {
    OCC_OK = 0,
    OCC_NOT_STARTED = 1,
    OCC_BAD_HANDLE = 2,
    OCC_FAILED = 3,  // the kit refused the operation
    OCC_JOURNAL_NOT_WRITABLE = 27,
    OCC_RECEIVE_CORRUPT = 922,  // the container is damaged or not a container at all
    OCC_RECEIVE_NEWER = 923,    // a container of a newer layout
    OCC_RECEIVE_IO = 928,       // the file could not be opened
    OCC_WRONG_FORMAT = 937,     // not in the transmit format asked for
    OCC_ROLLBACK_IO = 973,
    OCC_ATTRIB_EXISTS = 5020,
    OCC_SWEEP_RETRY = 5101,     // a sweep the caller may retry with other options
    OCC_SILENT_IMPRINT = 5102,  // an imprint that changed nothing
};

// Entity classes and body types (the values the engines report).
enum : int32_t {
    OCC_CLASS_NONE = 0,
    OCC_CLASS_VERTEX = 5001,
    OCC_CLASS_EDGE = 5002,
    OCC_CLASS_LOOP = 5003,
    OCC_CLASS_FACE = 5004,
    OCC_CLASS_SHELL = 5005,
    OCC_CLASS_BODY = 5006,
    OCC_CLASS_ASSEMBLY = 5008,
    OCC_CLASS_CURVE = 5010,
    OCC_CLASS_SURFACE = 5011,
    OCC_CLASS_POINT = 5012,
    OCC_CLASS_LIST = 5013,
    OCC_BODY_SOLID = 5601,
    OCC_BODY_SHEET = 5602,
    OCC_BODY_WIRE = 5604,
};

// The program's attributes. Integer or real by attribute; each entity carries at most one of each.
enum OccAttr : int32_t {
    OCC_ATTR_ID = 0,  // program ID of the record that stands for the entity
    OCC_ATTR_SC,      // geometry scale factor of a body
    OCC_ATTR_RP,      // face parameter factor
    OCC_ATTR_F1,      // first mid-surface face ID (the second engine's F1 shares it)
    OCC_ATTR_F2,      // second mid-surface face ID
    OCC_ATTR_TH,      // wall thickness carried by a mid-surface body or face
    OCC_ATTR_BOX0,    // four box values of the second engine
    OCC_ATTR_BOX1,
    OCC_ATTR_BOX2,
    OCC_ATTR_BOX3,
    OCC_ATTR_COUNT
};
// A short text of an error code ("" for OCC_OK).
const char* Occ_ErrorText(int32_t code);

bool Occ_AttrIsReal(OccAttr attr);
const char* Occ_AttrName(OccAttr attr);  // "zub_id" ...

// Session: Occ_Start clears every table; handles are never reused within one session.
int32_t Occ_Start();
void Occ_End();
bool Occ_Running();
void Occ_KitVersion(int32_t* major, int32_t* minor, int32_t* point);

// Entities.
int32_t Occ_Class(int32_t handle);                // OCC_CLASS_NONE for an unknown handle
int32_t Occ_BodyType(int32_t body);               // OCC_BODY_*, 0 for a handle that is no body
int32_t Occ_OwningBody(int32_t handle);           // the body a face, edge or vertex belongs to; 0 when none
int32_t Occ_Delete(int32_t handle);               // a body drops its sub-entities' handles too
int32_t Occ_Copy(int32_t handle, int32_t* copy);  // copies attributes of the entity and its parts
bool Occ_Check(int32_t body);                     // the kit's full validity check
int32_t Occ_HandleCount();                        // live handles (tests)

// Topology, in the kit's fixed enumeration order; handles made on demand.
int32_t Occ_Parts(int32_t body, int32_t cls, std::vector<int32_t>* out);  // faces, edges or vertices
int32_t Occ_EdgeVertices(int32_t edge, int32_t out[2]);                   // 0 where there is none
bool Occ_EdgeIsStraight(int32_t edge);
bool Occ_EdgeHasCurve(int32_t edge);  // false for a degenerate edge (a pole's)
int32_t Occ_VertexPoint(int32_t vertex, double out[3]);
int32_t Occ_FaceSurfaceKind(int32_t face);  // 1 plane, 2 cylinder, 3 cone, 4 sphere, 5 torus,
                                            // 6 revolved, 7 B-spline, 0 other
double Occ_Volume(int32_t body);

// Attributes. Set creates; with OCC_ATTRIB_EXISTS when the entity already has one and replace is false.
int32_t Occ_AttrSetInt(int32_t handle, OccAttr attr, int32_t value, bool replace);
int32_t Occ_AttrSetReal(int32_t handle, OccAttr attr, double value, bool replace);
bool Occ_AttrGetInt(int32_t handle, OccAttr attr, int32_t* value);
bool Occ_AttrGetReal(int32_t handle, OccAttr attr, double* value);
int32_t Occ_AttrDelete(int32_t handle, OccAttr attr);
// Removes attr from a body and all its faces, edges and vertices.
void Occ_AttrStrip(int32_t body, OccAttr attr);

// Makers (kernel units).
int32_t Occ_MakeBlock(const double corner[3], const double size[3], int32_t* body);
int32_t Occ_MakeCylinder(const double base[3], const double axis[3], double radius, double height, int32_t* body);
int32_t Occ_MakeSphere(const double centre[3], double radius, int32_t* body);
// A cone (or its frustum) from radius r1 at base to r2 at base + height along axis; a torus.
int32_t Occ_MakeCone(const double base[3], const double axis[3], double r1, double r2, double height, int32_t* body);
int32_t Occ_MakeTorus(const double centre[3], const double axis[3], double major, double minor, int32_t* body);
// Subtracts tool from target into a new body (target and tool stay); attributes follow history.
int32_t Occ_Subtract(int32_t target, int32_t tool, int32_t* result);
// A new body: body moved by a 3x4 row-major matrix (rotation and translation).
int32_t Occ_Transform(int32_t body, const double matrix[12], int32_t* result);
// Splits the closed faces of a body into a new body; attributes follow history. Faces that
// cannot be split stay whole; *warnings counts them.
int32_t Occ_SplitClosedFaces(int32_t body, int32_t* result, int32_t* warnings);

// The body takes over result's shape, attributes and parts; result's handle goes. An operation
// that makes a new body so changes a body in place, its unchanged parts keeping their handles.
int32_t Occ_Adopt(int32_t body, int32_t result);
// Unites tool with target into a new body (both stay); the target's attributes win on the body.
int32_t Occ_Unite(int32_t target, int32_t tool, int32_t* result);
// A new body with faces and edges that lie on one surface or curve merged and redundant
// topology removed; a merged face or edge carries the attributes of the first part met.
int32_t Occ_Cleanup(int32_t body, int32_t* result);
// A new body whose surfaces and curves are all splines.
int32_t Occ_ConvertToSpline(int32_t body, int32_t* result);
// Moves a vertex to xyz in place: it keeps its handle and attributes; its edges keep their curves.
// A roll-back mark does not move it back.
int32_t Occ_MoveVertex(int32_t vertex, const double xyz[3]);
// Least distance between two bodies (0 when one lies inside the other solid).
int32_t Occ_Distance(int32_t a, int32_t b, double* distance);
// Whether some edge of the body bounds one face only (a seam bounds its face twice).
bool Occ_HasFreeEdge(int32_t body);

// Roll-back marks: a mark keeps the handle table and attribute maps of its moment.
int32_t Occ_MarkMake(int32_t* mark);
int32_t Occ_MarkGoTo(int32_t mark);
bool Occ_MarkExists(int32_t mark);
void Occ_MarkDrop(int32_t mark);

// Body container: our header data, the kit's boundary representation (text or binary) and the
// attribute trailer. A part is a body or an assembly of instances (flattened on reading).
struct OccPart {
    int32_t body = 0;
};
constexpr int32_t OCC_CONTAINER_LAYOUT = 1;
// Writes bodies (one body, or an assembly of several, or of none, when assembly is set) into out.
int32_t Occ_WriteContainer(const int32_t* bodies, int32_t count, bool assembly, bool binary, std::string* out);
// Reads a container; bodies receive new handles. The model is unchanged on failure. With isolate,
// the shape section is read in a child process first (a crafted section can crash or hang the
// kit's reader; about 7 ms a read), for files from outside; without it the section's checksum is
// the only guard (body streams of the model, read in bulk when a model opens).
int32_t Occ_ReadContainer(const char* data, size_t size, std::vector<int32_t>* bodies, bool isolate);
// True when data (a container's first bytes, perhaps fewer than its first line) may begin one: it
// starts with the container's mark. A reader checks the first block before it reads the rest.
bool Occ_IsContainerStart(const char* data, size_t size);
// Seconds an isolated read may take (60 unless set).
void Occ_SetReadLimit(unsigned seconds);
// The boundary representation section of a container, as the kit's text form (for outside tools).
bool Occ_ContainerToBrep(const char* data, size_t size, std::string* brep);
// A shape in the kit's text form (a kernel shape file from outside, read in a child process as an
// isolated section is) as a container of one body: a compound of one shape is opened, and the
// shape must be a solid, a shell or a face. OCC_RECEIVE_CORRUPT on anything else.
int32_t Occ_BrepToContainer(const char* data, size_t size, std::string* container);

// A B-spline surface or a curve in a surface's parameter plane, as the kernel's standard form:
// distinct knots with multiplicities per direction, vertices homogeneous when rational (the weight
// last), a surface's with the v index fastest. A curve uses the u direction only.
struct OccNurbsForm {
    int32_t degree[2] = {0, 0};
    int32_t count[2] = {0, 0};  // vertices along u and v
    int32_t dim = 0;            // values per vertex
    bool rational = false;
    const double* vertices = nullptr;
    int32_t knots[2] = {0, 0};  // distinct knots per direction
    const double* knot[2] = {nullptr, nullptr};
    const int32_t* mult[2] = {nullptr, nullptr};
};
// A sheet body of one face on a B-spline surface, trimmed by loops of parameter-plane curves
// (loopOf[i] the loop of curve i; loops in order, the first the outer). Without curves the sheet
// covers the whole parameter box. A trim that gives no valid face (open or self-crossing loops,
// curves off the surface) falls back to the whole box and sets *fellBack. tolerance is a length.
int32_t Occ_MakeTrimmedSheet(const OccNurbsForm& surface, const OccNurbsForm* curves, const int32_t* loopOf,
                             int32_t count, double tolerance, int32_t* body, bool* fellBack);

// Free curves: OCC_CLASS_CURVE handles of bounded kernel curves (kernel units), made, cut, reversed
// and read back. Occ_Delete drops one. A record the kit refuses gives OCC_FAILED and no handle.
// A B-spline curve from the u direction of form (dim 3, or 4 homogeneous when rational).
int32_t Occ_MakeBCurve(const OccNurbsForm& form, int32_t* curve);
// A new B-spline curve: curve cut to [t0, t1] (within its interval) and converted.
int32_t Occ_CurveToBCurve(int32_t curve, double t0, double t1, int32_t* out);
int32_t Occ_CurveInterval(int32_t curve, double* t0, double* t1);
int32_t Occ_CurveEval(int32_t curve, double t, double xyz[3]);
// Reverses the curve's direction in place: the handle stays.
int32_t Occ_CurveReverse(int32_t curve);
// A straight segment from start to end, parameter 0 to its length; the same as a B-spline of
// degree 1 over [0, 1].
int32_t Occ_MakeLineCurve(const double start[3], const double end[3], int32_t* curve);
int32_t Occ_MakeLineBCurve(const double start[3], const double end[3], int32_t* curve);
// A full circle: axis and reference direction need not be unit; the angle is the parameter.
int32_t Occ_MakeCircleCurve(const double centre[3], const double axis[3], const double ref[3], double radius,
                            int32_t* curve);
// The arc from start to end (both pulled onto the circle first) anticlockwise about normal, as a
// rational B-spline; t0 and t1 its interval.
int32_t Occ_MakeArcBCurve(const double centre[3], const double normal[3], double radius, const double start[3],
                          const double end[3], double* t0, double* t1, int32_t* curve);
// One cubic Bezier segment of four control points (twelve doubles), parameter 0 to 1.
int32_t Occ_MakeBezierCurve(const double points[12], int32_t* curve);

// The geometry of a curve handle or an edge as a clamped, non-periodic B-spline over its own
// bounds (periodic curves are unrolled first): vertices homogeneous when rational, flat knots of
// length poles + degree + 1. A curve of more than maxPoles poles is re-fitted through fitPoints
// points when fitPoints > 0, else refused. *line is set for a straight segment (two poles,
// degree 1). *closed when its ends meet.
struct OccBCurveOut {
    int32_t degree = 0;
    int32_t poles = 0;
    bool rational = false;
    bool closed = false;
    bool line = false;
    std::vector<double> vertices;  // poles x (3 or 4)
    std::vector<double> knots;
};
int32_t Occ_CurveToNurbs(int32_t curveOrEdge, int32_t maxPoles, int32_t fitPoints, OccBCurveOut* out);
// One new cubic B-spline curve of a followed by b; refused when no end of a lies within gap of
// an end of b (either may be reversed to meet).
int32_t Occ_JoinCurves(int32_t a, int32_t b, double gap, int32_t* curve);

// The parameter of the point of the curve nearest xyz.
int32_t Occ_CurveParameter(int32_t curve, const double xyz[3], double* t);
// A new curve of the same kind: curve (or an edge's curve) bounded to [t0, t1].
int32_t Occ_CurveTrim(int32_t curve, double t0, double t1, int32_t* out);
// A new curve: curve scaled by factor about the origin.
int32_t Occ_CurveScale(int32_t curve, double factor, int32_t* out);
// A full ellipse about axis, the major radius along major (made square to the axis).
int32_t Occ_MakeEllipseCurve(const double centre[3], const double axis[3], const double major[3], double majorRadius,
                             double minorRadius, int32_t* curve);
// Free B-spline surfaces: a OCC_CLASS_SURFACE handle of the whole surface of form (u and v);
// a sheet body of one face over a parameter box (u low, v low, u high, v high) of it.
int32_t Occ_MakeBSurface(const OccNurbsForm& form, int32_t* surface);
int32_t Occ_SurfaceSheet(int32_t surface, const double box[4], int32_t* body);
// A new surface: the surface scaled about the origin, its parameters kept.
int32_t Occ_SurfaceScale(int32_t surface, double factor, int32_t* out);
// A new body: body with the edge split at the point of it nearest xyz (the vertex there new).
// Refused when that point is farther than tolerance from xyz or lies on an end of the edge.
int32_t Occ_SplitEdge(int32_t edge, const double xyz[3], double tolerance, int32_t* result);
// A new B-spline curve of constant u (constantU) or constant v on a face's (or a free surface's)
// surface, over the face's parameter box in the other direction; refused for a value outside the box.
int32_t Occ_FaceIsoCurve(int32_t face, bool constantU, double value, int32_t* curve);
// A new body: body with curve imprinted where it lies on its faces (split along it); refused
// when the imprint adds no edge.
int32_t Occ_ImprintCurve(int32_t body, int32_t curve, int32_t* result);
// A new wire body of one edge on the curve.
int32_t Occ_MakeWireBody(int32_t curve, int32_t* body);
// ---- Sheets, lofts and imprints (occ_sheets_*.cpp; kernel units) ----
// Analytic surfaces as OCC_CLASS_SURFACE handles over their natural bounds. ref is a reference
// direction (made square to the axis); a cone's radius is at the location, its half-angle in radians.
int32_t Occ_MakePlaneSurface(const double origin[3], const double normal[3], const double ref[3], int32_t* surface);
int32_t Occ_MakeCylinderSurface(const double base[3], const double axis[3], const double ref[3], double radius,
                                int32_t* surface);
int32_t Occ_MakeConeSurface(const double base[3], const double axis[3], const double ref[3], double radius,
                            double halfAngle, int32_t* surface);
int32_t Occ_MakeSphereSurface(const double centre[3], const double axis[3], const double ref[3], double radius,
                              int32_t* surface);
int32_t Occ_MakeTorusSurface(const double centre[3], const double axis[3], double major, double minor,
                             int32_t* surface);
// A surface swept from a curve (or an edge's curve) along vec (v = distance along vec, up to |vec|
// for the bounds), or spun about an axis (u = angle, v = the curve's parameter).
int32_t Occ_MakeSweptSurface(int32_t curve, const double vec[3], int32_t* surface);
int32_t Occ_MakeSpunSurface(int32_t curve, const double point[3], const double dir[3], int32_t* surface);
// Lofted through count curves in order (ruled between neighbours when ruled): u along the curves.
int32_t Occ_MakeLoftSurface(const int32_t* curves, int32_t count, bool ruled, int32_t* surface);
// Lofted through curves interpolating runs of points (runs[i] points each, in order) and closing at
// the apex.
int32_t Occ_MakeApexLoftSurface(const double* points, const int32_t* runs, int32_t runCount, const double apex[3],
                                int32_t* surface);
// A B-spline surface through a grid of nu x nv points (v fastest); refused for a grid under 2 x 2
// or with coinciding neighbours.
int32_t Occ_MakeGridSurface(const double* points, int32_t nu, int32_t nv, int32_t* surface);
// The parameter box (u low, v low, u high, v high) of a surface handle or a face; a point of it.
int32_t Occ_SurfaceEval(int32_t surface, double u, double v, double xyz[3]);
int32_t Occ_SurfaceBox(int32_t surface, double box[4]);
// One-face sheets: a width x height rectangle centred on origin (width along ref, height along
// normal x ref); a curve's span [t0, t1] swept by length along dir or spun by angle (radians)
// about an axis (u the curve's parameter, v the sweep).
int32_t Occ_MakeRectangleSheet(const double origin[3], const double normal[3], const double ref[3], double width,
                               double height, int32_t* body);
int32_t Occ_MakeSweptSheet(int32_t curve, double t0, double t1, const double dir[3], double length, int32_t* body);
int32_t Occ_MakeSpunSheet(int32_t curve, double t0, double t1, const double point[3], const double dir[3], double angle,
                          int32_t* body);
// A sphere patch: the radial image on the sphere of the cube face at distance radius/sqrt(3)
// along ref (edges along axis and ref x axis), bounded by four great-circle arcs.
int32_t Occ_MakeSpherePatch(const double centre[3], const double axis[3], const double ref[3], double radius,
                            int32_t* body);
// One sheet of a surface (or a face's surface) bounded by loops of curves or edges: loopOf[i] the
// loop of curve i, the loops in order, the first the outer. A loop whose ends do not meet within
// tolerance, or a face the kit's check refuses, gives OCC_FAILED. turn, where given, is the part
// {u low, u high} of a surface closed round in u the sheet lies in: a face the loops bound beyond
// it (the other side of a loop along a pole) is made again on that part alone.
int32_t Occ_MakeBoundedSheet(int32_t surface, const int32_t* curves, const int32_t* loopOf, int32_t count,
                             double tolerance, int32_t* body, const double* turn = nullptr);
// Sews sheet bodies along coinciding edges into one new body; OCC_FAILED when no edge joins or
// more than one piece is left. *closed when the result encloses a volume (a closed shell).
int32_t Occ_SewSheets(const int32_t* bodies, int32_t count, double tolerance, int32_t* body, bool* closed);
// A new solid: a sheet body (or the sheet of one face) swept along vec.
int32_t Occ_SweepIntoSolid(int32_t sheetOrFace, const double vec[3], int32_t* body);
// Intersection curves of two bodies as new free curves.
int32_t Occ_IntersectionCurves(int32_t a, int32_t b, std::vector<int32_t>* curves);
// Imprints, each into a new body whose parts carry the attributes of the old (the body stays);
// newEdges the result's edges that lie on the imprinted geometry. Refused when nothing is imprinted.
// Curves projected along the surface normal (vec null) or along vec.
int32_t Occ_ImprintProjected(int32_t body, const int32_t* curves, int32_t count, const double* vec, double tolerance,
                             int32_t* result, std::vector<int32_t>* newEdges);
int32_t Occ_ImprintBody(int32_t body, int32_t tool, int32_t* result, std::vector<int32_t>* newEdges);
int32_t Occ_ImprintPlane(int32_t body, const double point[3], const double normal[3], int32_t* result,
                         std::vector<int32_t>* newEdges);
// A new free curve lying on a surface: the curve's x and y read as the surface's u and v
// (inParameters), or the curve's span [t0, t1] carried onto the surface within tolerance.
int32_t Occ_MakeCurveOnSurface(int32_t surface, int32_t curve, bool inParameters, double t0, double t1,
                               double tolerance, int32_t* out);
// A sheet covering a loop of two to four curves or edges (end to end in any sense): a plane when
// they lie in one, else the flattest patch the kit fills between their B-spline forms.
int32_t Occ_MakeCoveredSheet(const int32_t* curves, int32_t count, double tolerance, int32_t* body);
// A new sheet body of copies of faces (of one body).
int32_t Occ_SheetOfFaces(const int32_t* faces, int32_t count, int32_t* body);
// A new solid body enclosing the volume of a closed sheet body.
int32_t Occ_EncloseVolume(int32_t sheet, int32_t* body);
// ---- end of sheets ----
void Occ_Reset();  // tests: ends the session

// ---- Booleans, cuts, primitives in a frame, sweeps (occ_bool.cpp, occ_prims.cpp).
enum : int32_t { OCC_BOOL_UNITE = 1, OCC_BOOL_SUBTRACT = 2, OCC_BOOL_INTERSECT = 3 };
// A new body: target combined with tool (op OCC_BOOL_*), with a fuzzy tolerance (0 none). The
// target's attributes win on parts of both and on the body. OCC_FAILED when nothing is left.
int32_t Occ_Boolean(int32_t target, int32_t tool, int32_t op, double fuzzy, int32_t* result);
// New bodies, one per solid (or per shell of a body without solids), each with the body's
// attributes; none when the body has fewer than two. The body stays.
int32_t Occ_Lumps(int32_t body, std::vector<int32_t>* pieces);
// New bodies: the pieces of body split by the tool sheet, each standing alone with the body's
// attributes (one piece when the tool misses the body). The body and the tool stay.
int32_t Occ_Split(int32_t body, int32_t tool, double fuzzy, std::vector<int32_t>* pieces);
// A sheet in the plane through point with that normal: a square of side 2 half (its sides along
// xdir, any in-plane direction when xdir is null or along the normal), or a disc of radius half.
int32_t Occ_MakeCutSheet(const double point[3], const double normal[3], const double xdir[3], double half, bool disc,
                         int32_t* body);
// A sheet on a face's surface: over the face's whole parameter box, or bounded by its outer loop
// alone; *loops (when not null) the face's loop count. The face stays.
int32_t Occ_FaceCutter(int32_t face, bool wholeSurface, int32_t* body, int32_t* loops);
// A new sheet body of one face (a copy: the face's body stays), optionally its outer loop only.
int32_t Occ_FaceToSheet(int32_t face, bool outlineOnly, int32_t* body);
// Primitives in the frame origin, x, y (z = x cross y): block with its corner or its centre (in x
// and y) at the origin, cylinder, cone or frustum (r1 at the origin, r2 at height), sphere. A
// negative height builds along -z. OCC_FAILED on degenerate or non-finite input.
enum : int32_t {
    OCC_PRIM_BLOCK_CENTRED = 0,
    OCC_PRIM_BLOCK = 1,
    OCC_PRIM_CYLINDER = 2,
    OCC_PRIM_CONE = 3,
    OCC_PRIM_SPHERE = 4
};
int32_t Occ_MakePrimitive(int32_t kind, const double dims[3], const double origin[3], const double xdir[3],
                          const double ydir[3], int32_t* body);
// The body's faces swept along v (a prism), or revolved about the axis through point by angle
// radians (a full turn or less), into a new body; attributes of the swept parts follow.
int32_t Occ_Extrude(int32_t body, const double v[3], int32_t* result);
int32_t Occ_Revolve(int32_t body, const double point[3], const double axis[3], double angle, int32_t* result);
// A new body: profile (a curve handle or an edge) swept along path (likewise). A closed profile
// gives a solid, an open one a sheet. reversePath runs the path from its end; nearStart reverses
// it instead when its end lies nearer the profile than its start. OCC_SWEEP_RETRY when the kit
// cannot sweep along the path this way round.
int32_t Occ_Sweep(int32_t profile, int32_t path, bool reversePath, bool nearStart, int32_t* body);
// A new solid: the sheet body thickened by offset along its normals (negative: against them).
int32_t Occ_Thicken(int32_t sheet, double offset, int32_t* result);
// Whether some face of the body is closed on itself (an edge bounds it twice): the closed-face
// splitting has work to do.
bool Occ_HasSeams(int32_t body);

// ---- Blends, shells, offset faces, sewing and face removal (occ_blend.cpp). Every result is
// a new body that passes the validity check; the inputs stay. OCC_FAILED when the kit refuses.
// The edges of body filleted with radius size, or chamfered with distance size on both faces;
// edges that continue them tangentially are blended with them.
int32_t Occ_BlendEdges(int32_t body, const int32_t* edges, int32_t n, double size, bool chamfer, int32_t* result);
// The solid hollowed by offset (negative: walls inside the body), open at the n faces; with none,
// a closed cavity.
int32_t Occ_Hollow(int32_t body, const int32_t* faces, int32_t n, double offset, int32_t* result);
// A new sheet of one face: the face moved by distance along its normal. Refused when it collapses.
int32_t Occ_OffsetFace(int32_t face, double distance, int32_t* sheet);
// The bodies sewn at the tolerance into new bodies, one per connected shell: sewn when it joins
// faces of more than one input, unsewn otherwise. With makeSolids a closed shell becomes a solid.
// Faces keep their attributes; edges and vertices are new.
int32_t Occ_Sew(const int32_t* bodies, int32_t n, double tolerance, bool makeSolids, std::vector<int32_t>* sewn,
                std::vector<int32_t>* unsewn);
// The faces removed from the body and the gap closed by extending their neighbours.
int32_t Occ_DeleteFaces(int32_t body, const int32_t* faces, int32_t n, int32_t* result);
// A sheet body without the face (which must not be its only one); its pieces may fall apart.
int32_t Occ_RemoveSheetFace(int32_t face, int32_t* result);
// The corner of a sheet at vertex rounded with radius in the one planar face that meets there.
int32_t Occ_BlendSheetCorner(int32_t vertex, double radius, int32_t* result);
// A curve handle (or an edge) over [t0, t1]; its whole interval when the two are equal.
struct OccCurveSpan {
    int32_t curve = 0;
    double t0 = 0.0, t1 = 0.0;
};
// A planar one-face sheet inside closed loops of curves (loopOf[i] the loop of span i, the first
// loop the outer one, the others holes); tolerance the gap mended in the face.
int32_t Occ_PlanarFaceFromLoops(const OccCurveSpan* spans, const int32_t* loopOf, int32_t n, double tolerance,
                                int32_t* sheet);
// A one-face sheet bounded by one closed loop of curves, on the surface of a face or surface
// handle, or (surface 0) on a surface fitted to the loop. Refused when the loop is open or the
// face strays more than 1e-4 from a curve.
int32_t Occ_FaceThroughLoop(const OccCurveSpan* spans, int32_t n, int32_t surface, int32_t* sheet);

// ---- Mid-surfaces of thin walls (occ_midsurf.cpp; kernel units) ----
// One face a ray meets: the face, the ray parameter (distance from the origin along the unit
// direction) and the point.
struct OccRayHit {
    int32_t face = 0;
    double t = 0.0;
    double xyz[3] = {0, 0, 0};
};
// The faces of body that the ray from origin along dir meets between the parameters t0 and t1
// (t1 <= t0: unbounded), nearest first.
int32_t Occ_RayPick(int32_t body, const double origin[3], const double dir[3], double t0, double t1,
                    std::vector<OccRayHit>* hits);

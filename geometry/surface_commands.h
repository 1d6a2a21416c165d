// The surfaces the Geometry and Modify menus make: boundary surfaces built from loops of curves
// (the loop ordering, the split of a selection into loops, the hole and plane tests), edge, ruled,
// extruded, revolved, swept and primitive surfaces, and their solid-engine forms. The commands
// that gather the input are in geometry/cmd/surface_cmd.h.
#pragma once
#include <cstdint>
#include <vector>

#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "platform/win/win_defs.h"

// One curve of an ordered loop or chain: run from its end to its start when reversed.
struct LoopEntry {
    int32_t curve;
    bool reversed;
};

// Orders curves head to tail, the loop starting with the first entry. With closed the chain must
// close; two curves may then touch at both ends. A mapping surface (0 none) settles ends that
// meet ambiguously in space by their surface parameters. Prints 10437 naming the two curves
// that do not join and returns false.
bool Surf_OrderBoundaryLoop(bool closed, const std::vector<int32_t>& entries, int32_t mappingId,
                            const SurfaceRecord* mapping, std::vector<LoopEntry>* loop);

// Splits a set of curves into connected groups: the group with the largest sample box first.
// False when a curve cannot be read while the boxes are measured.
bool Surf_SplitBoundaryLoops(const std::vector<int32_t>& curves, std::vector<std::vector<int32_t>>* groups);

bool Surf_HolesInsideOuter(const BoundaryRecord* record);
// The plane of the boundary's samples within 1/100 of their box diagonal.
bool Surf_BoundaryPlane(const BoundaryRecord* record, double origin[3], double normal[3], double axis[3]);
void Surf_ReverseBoundary(BoundaryRecord* record);

// Orders each loop (outer first) into the record's curve list with its flags; the mapping
// settings of the record stay. Prints 10436 past 750 curves, 10437 for a loop that does not close.
bool Surf_FillBoundaryLoops(const std::vector<std::vector<int32_t>>& loops, BoundaryRecord* record);

// What became of a boundary build: stored, a loop to select again, or given up.
enum BoundaryBuild : int32_t { BOUNDARY_STORED = 0, BOUNDARY_RESELECT = 1, BOUNDARY_FAILED = 2 };

// Builds the boundary of the given loops (split from one set when a single loop is given and
// split is set) under id: the hole question, the merge of coincident end points, the turn to face
// the workplane and the store. record brings the mapping settings.
BoundaryBuild Surf_ApplyBoundary(int32_t id, const std::vector<std::vector<int32_t>>& loops, bool split,
                                 BoundaryRecord* record);

// Maps the boundaries onto a surface (0: planar again), moving their references; refuses a
// boundary surface with 11191.
bool Surf_ApplyBoundaryMapping(const std::vector<int32_t>& boundaries, int32_t surfaceId);

// ---- ruled, extruded and revolved surfaces on the program's own records.
// p turned by degrees about the unit axis through base; exact to rounding however small the turn.
void Surf_TurnPoint(const double p[3], const double base[3], const double axis[3], double degrees, double out[3]);
// True (and reported with 11106 or 11107) when one of the curves is a solid engine's edge.
bool Surf_RejectSolidCurves(const int32_t* ids, int32_t count);
// Flips the reversed flags so that the edges run head to tail from the first one.
void Surf_OrientEdgeChain(int32_t count, const int32_t* ids, uint8_t* flags);
// The ruled surface between two curves with one or two joining lines; curves meeting at both
// ends are refused with 10468.
bool Surf_ApplyRuled(int32_t curve1, int32_t curve2);
// As Surf_ApplyRuled; with engine the current engine makes the sheet from the two curves in the
// directions the joining lines give (Surf_EngineRuled).
bool Surf_ApplyRuledWith(int32_t curve1, int32_t curve2, bool engine);
// One surface per curve, moved along direction by value or turned about the axis through base by
// value degrees; connected curves share their generators. moved (may be null) receives the moved
// copies in curve order. A curve with both ends on the axis is refused with 10435.
bool Surf_ApplyExtrudeRevolve(bool extrude, const std::vector<int32_t>& curves, const double base[3],
                              const double direction[3], double value, std::vector<int32_t>* moved);
// The curves of a range list in the order they were entered; false when the order cannot be made.
bool Surf_CurvesInEntryOrder(int32_t rangeSet, std::vector<int32_t>* curves);

// ---- surfaces on edge curves and on corners.
// The block of the Edge Surface dialog (211): slots 0 to 3 the curves of fields 11201 to 11204.
struct EdgeCurvesInput {
    uint8_t mode;  // 1 edge curves, 0 aligned curves
    uint8_t fourSided;
    int32_t curve[6];
    uint8_t reversed[6];
};
// The edges' reversed flags when the three or four curves close a loop head to tail.
bool Surf_EdgeLoopFlags(bool fourSided, const CurveRecord* curves, const int32_t* ids, uint8_t* reversed);
// Reads each curve of the block (readId gives curve i when not null: the dialog's fields), refuses
// a curve named twice (10433; *twiceAt, when not null, gets its slot, else -1) or curves that do
// not close a loop (10432), and sets the reversed flags of the block's mode.
typedef bool (*EdgeCurveReader)(void* context, int32_t i, int32_t* id);
bool Surf_CheckEdgeCurves(EdgeCurvesInput* input, EdgeCurveReader readId, void* context, int32_t* twiceAt);
// The surface on checked edge curves: bilinear on lines, ruled on two opposite lines, else Coons.
bool Surf_ApplyEdgeSurface(const EdgeCurvesInput* input);
bool Surf_ApplyEdgeCurves(int32_t count, const int32_t* ids);
// The Bezier surface (kind 4) through four aligned curves, with splines through their ends and
// through their starts; the block comes from the aligned reading of the edge-curves dialog.
bool Surf_LoftEdgeCurves(const EdgeCurvesInput* input);
bool Surf_ApplyAlignedLoft(const int32_t ids[4]);
// Half the perimeters of the surface's display facets added up; 0 when it has none.
double Surf_FacetPerimeterSum(int32_t surfaceId);
// A bilinear surface on new lines joining three or four corners.
bool Surf_ApplyCorners(int32_t count, const double corners[4][3]);

// ---- planes, cylinders, cones, tubes and spheres.
// The block of dialogs 214 and 215. angle is the cylinder's angle or the sphere's longitude from.
struct SurfPrimitiveParams {
    uint8_t volume;
    double radius;  // bottom outer radius, or the sphere's radius
    double topOuter;
    double bottomInner;
    double topInner;
    double angle;
    double latitudeFrom;
    double longitudeTo;
    double latitudeTo;
    uint8_t caps;
    uint8_t tube;
};
SurfPrimitiveParams Surf_DefaultPrimitiveParams(bool sphere, bool volume);
// Four lines from o along the unit X axis and normal x X, and the bilinear surface they bound.
bool Surf_ApplyPlane(const double o[3], const double normal[3], const double xAxis[3], double width, double height);
// The revolved surface bounded by an arc or circle and two lines from its centre; any other curve
// is refused with 10383.
bool Surf_ApplyFromArc(int32_t curveId, int32_t* surfaceId);
// x: the unit start direction, normal to the axis. The volume record (may be null) receives the
// faces and the kind.
bool Surf_ApplyCylinder(const double base[3], const double axis[3], double height, const double x[3],
                        const SurfPrimitiveParams* p, VolumeRecord* volume);
bool Surf_ApplySphere(const double centre[3], const double polar[3], const double x[3], const SurfPrimitiveParams* p,
                      VolumeRecord* first, VolumeRecord* second);

// Replaces the arc or circle at position index of the list by cubic splines of at most about
// 90 degrees each (an arc under 45 degrees stays); the arc itself stays in the model.
bool Curve_ArcToSplines(const CurveRecord* arc, std::vector<int32_t>* entries, size_t index);

// The sweep on the program's own records: the cross-section carried along the path (ordered head
// to tail; lines and arcs), extruded along straight pieces and revolved about arcs, each moved copy
// trimmed to the mitre plane of its joint or square at the path's end. askTangency asks 15077
// once when pieces meet at an angle.
bool Surf_ApplySweep(const std::vector<int32_t>& section, const std::vector<int32_t>& path, bool askTangency);

// ---- boundaries over underlying surfaces, and the sketch.
// Builds the boundary of a scratch boundary's curves (any order; split into loops) under the
// model's next free surface ID, with the scratch record's mapping settings.
bool Surf_BoundaryFromScratch(int32_t set, int32_t scratchId);
// The curves that exactly one of the surfaces lists among its edges, in ascending ID order and
// without flags; 10436 past 750 curves. False when none is found.
bool Surf_BoundaryCurvesFromSurfaces(const std::vector<int32_t>& surfaces, BoundaryRecord* out);
// The boundary's underlying surfaces that still exist, in entry order.
std::vector<int32_t> Surf_UnderlyingSurfaces(int32_t boundaryId);
// Lists the surfaces under the boundary: flagged, drawn in the boundary colour, on the
// construction layer, one boundary reference each.
bool Surf_AttachUnderlying(int32_t boundaryId, const std::vector<int32_t>& surfaces);
// Gives every underlying surface back: reference dropped, active layer, default colour.
void Surf_DetachUnderlying(int32_t boundaryId);
// The boundary of faces of one solid (11282 otherwise), keeping them as its underlying surfaces.
bool Surf_ApplyBoundaryFromSurfaces(const std::vector<int32_t>& surfaces, int32_t* boundaryId);
// Rebuilds the boundary under its own ID from its underlying surfaces (11284 without any); on
// failure the boundary and its references stay as they were.
bool Surf_ApplyUpdateBoundary(int32_t boundaryId);
// Replaces the boundary's underlying surfaces by the given ones.
bool Surf_ApplyBoundarySurfaces(int32_t boundaryId, const std::vector<int32_t>& surfaces);

// ---- the solid-engine forms (the current engine makes the sheets).
enum SurfEngineSheet : int32_t {
    SURF_SHEET_EXTRUDED,
    SURF_SHEET_REVOLVED,
    SURF_SHEET_SWEPT,
    SURF_SHEET_RULED,
    SURF_SHEET_LOFTED,
    SURF_SHEET_EDGE,  // the edge surface: a grid of points (first engine) or a best fit (second)
    SURF_SHEET_PLANE,
    SURF_SHEET_CYLINDER,  // cylinders and cones
    SURF_SHEET_SPHERE,
    SURF_SHEET_TRIANGLE,  // three corners: a plane trimmed by the lines (first engine), their best fit (second)
};
// Whether a command takes its engine form: an active, loaded engine (Kernel_Ensure) that offers
// the sheet maker; an engine without it leaves the command on the program's own records.
bool Surf_UseEngine(SurfEngineSheet sheet);
// An engine curve of a program curve: its handle and range ((-1, -1) for a circle; (0, 0) for an
// edge of the current engine, used as it is). False when it cannot be converted.
bool Surf_EngineCurve(int32_t curveId, int32_t* handle, double* t0, double* t1);
// One sheet per curve, extruded along the unit direction by value or turned about the axis
// through base by value degrees; a curve that cannot be converted is skipped, a sheet the engine
// refuses is reported (13003, 13004); a circular solid edge goes as an engine arc (false when that
// arc cannot be made). Consumed curves go to the construction layer. False when no sheet was made.
bool Surf_EngineExtrudeRevolve(bool extrude, const std::vector<int32_t>& curves, const double base[3],
                               const double direction[3], double value);
// Each cross-section curve swept along the path: extruded along a line, turned about an arc or
// circle, swept along a spline; the path runs from its end nearer the first section; a solid edge
// as the path is a temporary program curve while the sweep runs. False when no sheet was made.
bool Surf_ApplyEngineSweep(const std::vector<int32_t>& sections, int32_t pathId);
// The ruled sheet between two curves with their loop flags; on success the joining lines (0 none)
// are deleted with their points and both curves go to the construction layer; 13002 when the
// engine refuses.
bool Surf_EngineRuled(int32_t curve1, int32_t curve2, uint8_t flag1, uint8_t flag2, int32_t line1, int32_t line2);
// The lofted sheet through the curves in order; when the engine refuses (13005) and 18000 is
// answered Yes, the sheet through 20 points of each curve (13006 when that fails too). Consumed
// curves go to the construction layer.
bool Surf_EngineLoft(const std::vector<int32_t>& curves);
// The edge surface as a sheet through a 10 x 10 grid: the edge curves fill its sides, the inside
// is blended from them (three-sided: the apex closes the last side; 35 of the points). 13000
// when the engine refuses; the edge curves go to the construction layer.
bool Surf_EngineEdgeSurface(const EdgeCurvesInput* input);
// The sheet of four corners: the ruled sheet between edge lines 1 and 3 of the loop; the four edge
// lines are deleted with their points once the engine was asked.
bool Surf_EngineCorners(const int32_t lines[4]);
// The second engine's sheet fitted to the edge curves (tolerance 1e-6, "Edge Surface"), and the
// three-corner sheet ("Triangular Face"): the first engine trims the plane of the corners along
// the lines laid on it, the second fits a sheet to the lines; 13001 when refused; the lines are
// deleted once the engine was asked for the face, kept when an earlier step failed.
bool Surf_EngineBestFitEdges(const EdgeCurvesInput* input);
bool Surf_EngineTriangle(const int32_t lines[3]);
// One engine sheet for the plane (13007 when refused), the cylinder or cone (a cone when the outer
// radii differ by 1e-8 or more; refused silently) and the sphere (13008); angles, caps and tubes
// do not apply.
bool Surf_EnginePlane(const double o[3], const double normal[3], const double xAxis[3], double width, double height);
bool Surf_EngineCylinder(const double base[3], const double axis[3], double height, const double x[3],
                         const SurfPrimitiveParams* p);
bool Surf_EngineSphere(const double centre[3], const double polar[3], const double x[3], double radius);

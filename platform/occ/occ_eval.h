// The geometry library layer's evaluation and topology queries on faces, edges and loops, in the kit's own
// parameters and kernel units: points, derivatives, normals, projections, parameter boxes, closure,
// poles, containment, planarity, edge intervals and the loops of faces. The engines put their
// parameter conventions and the program's units on top (engines/common/solid_eval.h).
#pragma once
#include <cstdint>
#include <vector>

// Faces. Every entry is false (or 0) for a handle that is no face, a face without a surface or
// non-finite input.
// What an evaluation in program terms needs in one call: the surface kind (Occ_FaceSurfaceKind),
// the face parameter factor (1.0 without one) and the owning body's scale factor (1.0 unmarked).
bool Occ_FaceFacts(int32_t face, int32_t* kind, double* rp, double* scale);
bool Occ_FaceEval(int32_t face, double u, double v, double xyz[3], double du[3], double dv[3]);  // du, dv may be null
// The facts and a point in one look-up of the face, for a caller that evaluates point by point:
// toKit turns the caller's (u, v) into the kit's parameters with the facts it is given (context is
// handed through), and the point there is evaluated as Occ_FaceEval does.
typedef void (*OccToKitFn)(const void* context, int32_t kind, double rp, double u, double v, double kit[2]);
bool Occ_FaceFactsEval(int32_t face, OccToKitFn toKit, const void* context, double u, double v, double* scale,
                       double xyz[3]);
// Unit normal of the surface at (u, v), reversed when the face runs against its surface.
bool Occ_FaceNormal(int32_t face, double u, double v, double n[3]);
// Parameter box of the face: umin, umax, vmin, vmax.
bool Occ_FaceUVBox(int32_t face, double box[4]);
// Parameters of the nearest point of the face's surface (whole surface), or of the face itself.
bool Occ_SurfaceProject(int32_t face, const double xyz[3], double uv[2]);
bool Occ_FaceProject(int32_t face, const double xyz[3], double uv[2]);
// Closure per direction: a face is closed in a direction when its surface is periodic or closed
// there and the face spans the whole period. range: the closed direction's interval (u0, u1, v0, v1).
bool Occ_FaceClosed(int32_t face, bool closed[2], double range[4]);
// A pole of the face: the constant parameter where the surface collapses to a point (cone apex,
// sphere pole, a profile point on a revolved surface's axis, a side of another surface's
// parameter box that is one point). dir 0: a u value, 1: a v value.
bool Occ_FacePole(int32_t face, double* value, int32_t* dir);
// Whether (u, v) lies inside the face or on its boundary.
bool Occ_FaceContains(int32_t face, double u, double v);
// Whether the face is flat; normal its unit normal oriented with the face.
bool Occ_FacePlanar(int32_t face, double normal[3]);

// Edges. The edge's own direction is that of its handle's shape: its start is the first vertex.
// Interval [t0, t1] of the edge on its curve; reversed when the edge runs against the curve.
bool Occ_EdgeInterval(int32_t edge, double* t0, double* t1, bool* reversed);
// Point and unit curve tangent at curve parameter t (tangent may be null).
bool Occ_EdgeCurveEval(int32_t edge, double t, double xyz[3], double tangent[3]);
// Curve parameter of the point nearest to xyz (a true foot of a perpendicular only); period 0
// for a curve that is not periodic.
bool Occ_EdgeNearest(int32_t edge, const double xyz[3], double* t, double* period);
// The point of the edge nearest to xyz, from its curve's feet within the edge's range and the
// range's ends, with its distance: free of the shape distance search's absolute tolerance, which
// on a body a few hundred times that tolerance across answers an end of the edge for a point
// beside its middle. False for an edge without a curve (degenerate).
bool Occ_EdgeFoot(int32_t edge, const double xyz[3], double out[3], double* distance);
double Occ_EdgeLength(int32_t edge);  // kernel units; 0 for no edge

// Loops: the wires of faces, as handles of class OCC_CLASS_LOOP.
// The loops of a face, the outer loop first (the kit's outer wire; else the largest edge box).
int32_t Occ_FaceLoops(int32_t face, std::vector<int32_t>* loops);
int32_t Occ_LoopFace(int32_t loop);  // 0 when unknown
bool Occ_LoopIsInner(int32_t loop);  // a loop of a face with several that is not the outer one
// Edges of a loop in loop order; reversed[i] when the loop runs against edge i's own direction.
int32_t Occ_LoopEdges(int32_t loop, std::vector<int32_t>* edges, std::vector<bool>* reversed);
// Faces that use an edge, in the body's order (a seam's face once).
int32_t Occ_EdgeFaces(int32_t edge, std::vector<int32_t>* faces);
// How many times faces use an edge: 2 for an edge between two faces and for a seam, 1 for a
// laminar edge; 0 for no edge.
int32_t Occ_EdgeUseCount(int32_t edge);
// Edges of a face (each once) and loops of a body.
int32_t Occ_FaceEdges(int32_t face, std::vector<int32_t>* edges);
int32_t Occ_BodyLoops(int32_t body, std::vector<int32_t>* loops);
// Loops that use an edge (a seam's loop once).
int32_t Occ_EdgeLoops(int32_t edge, std::vector<int32_t>* loops);
// Parts of an entity by class: the faces, edges or vertices within a body, face or edge, or the
// edges at a vertex and the faces at an edge (distinct, in the kit's order).
int32_t Occ_PartsOf(int32_t entity, int32_t cls, std::vector<int32_t>* out);

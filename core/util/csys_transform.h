// Coordinate-system transforms: points, vectors, orientations and symmetric tensors between the
// global system and any rectangular, cylindrical or spherical system, the workplane, and the axes
// of line elements. Reads coordinate-system records; owns only the reader of the current workplane.
#pragma once
#include <cstdint>

struct CsysRecord;

// The current workplane: origin (global coordinates) and the unit vectors of its axes (global components).
struct CsysWorkplane {
    double origin[3];
    double xAxis[3];
    double yAxis[3];
    double zAxis[3];
};
// The input layer installs the reader of its workplane; without one the global XY plane is used.
void Csys_SetWorkplaneReader(void (*reader)(CsysWorkplane* out));

// The kind of a system (0 rectangular, 1 cylindrical, 2 spherical): the ID itself for the built-in
// systems 0 to 2, else the kind of its record; -1 when there is no such system.
int32_t Csys_Type(int32_t id);
// The type of function id, 0 when it does not exist.
int32_t Ent_FunctionType(int32_t functionId);

void Csys_PolarToRect(double* r, double* theta);  // (r, θ°) -> (x, y) in place
void Csys_RectToPolar(double* x, double* y);      // (x, y) -> (r, θ°) in place, θ in -180..180

void Csys_GlobalToWorkplane(double x, double y, double z, double* u, double* v, double* w);
void Csys_WorkplaneToGlobal(double u, double v, double w, double* x, double* y, double* z);

// Rectangular local coordinates of the loaded record to global; IDs 0 to 2 leave them.
void Csys_LocalToGlobal(int32_t id, const CsysRecord* record, double* x, double* y, double* z);
// Loads the record of id (for 0 to 2 only its kind is set) and turns global coordinates into
// rectangular local ones. False, with the coordinates unchanged, when the system does not exist.
bool Csys_GlobalToLocal(int32_t id, CsysRecord* record, double* x, double* y, double* z);
// Rectangular local coordinates to the record's kind (angles in degrees); unchanged for rectangular.
void Csys_RectToCurvilinear(const CsysRecord* record, double* x, double* y, double* z);
// Loads the record as Csys_GlobalToLocal and turns coordinates of the system's kind into
// rectangular local ones; an unknown kind gives (0, 0, 0). False when the system does not exist.
bool Csys_CurvilinearToRect(int32_t id, CsysRecord* record, double* c1, double* c2, double* c3);

// Positions: coordinates in system id to global and back. ID 0 and missing systems leave them.
void Csys_PointToGlobal(int32_t id, double* x, double* y, double* z);
void Csys_PointFromGlobal(int32_t id, double* x, double* y, double* z);
void Csys_ConvertPoint(int32_t fromId, int32_t toId, double* x, double* y, double* z);

// Orientations (three rotation angles in degrees): only the system's own rotation enters.
void Csys_AnglesToGlobal(int32_t id, double angles[3]);
void Csys_AnglesFromGlobal(int32_t id, double angles[3]);

// Vector components in system id at a global location (radial, tangential, axial in a cylindrical
// system; R, θ, φ in a spherical one) to global components and back.
void Csys_VectorToGlobal(int32_t id, const double location[3], double v[3]);
void Csys_VectorFromGlobal(int32_t id, const double location[3], double v[3]);
// The same at the position of a node; false (v unchanged) when the node does not exist.
bool Csys_NodeVectorToGlobal(int32_t id, int32_t nodeId, double v[3]);
bool Csys_NodeVectorFromGlobal(int32_t id, int32_t nodeId, double v[3]);

// Inertia tensors as six components xx, yy, zz, xy, yz, xz, the last three the products of
// inertia: the tensor's off-diagonal terms are minus them. The rotation turns that tensor by the
// matrix r (T' = r·T·rᵀ), so its principal values and invariants stay as they were.
void Csys_RotateTensor(const double r[3][3], double t[6]);
void Csys_TensorToGlobal(int32_t id, double t[6]);
void Csys_TensorFromGlobal(int32_t id, double t[6]);

// A vector in the axes of a bar, beam, curved beam, gap or curved tube element (x from the first
// node to the second, z = x × orientation, y = z × x) and back. False, out unwritten, when the
// element, a node or the axes are missing, or the element type has no such axes.
bool Csys_LineElemToLocal(const double v[3], int32_t elemId, double out[3]);
bool Csys_LineElemToGlobal(const double v[3], int32_t elemId, double out[3]);

void Csys_Reset();  // tests: no workplane reader installed

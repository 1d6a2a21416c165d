// Services shared by the load symbols: the magnitude scaling of symbol lengths (largest load of
// each scale slot in the view's load set), element centres, the centre and normal of an element
// face by its face number, group membership of loads and the turn of loads given in a system.
#pragma once
#include <cstdint>

struct ViewDrawState;
struct ElementRecord;
struct GroupRecord;
struct GeometryLoadRecord;

constexpr int32_t SYM_LOAD_SLOTS = 50;
constexpr int32_t SYM_ITEM_LOAD_VECTORS = 78;  // draw item whose Label Mode is "Vector Length"

// Scale slot of a load kind (1..49); 0 for kinds whose symbols are never scaled.
int32_t Sym_LoadScaleSlot(int32_t kind);

// Fills ds->loadMaxMagnitude from the loads of the view's load set (nothing without one).
void Sym_LoadScales(ViewDrawState* ds);
// Length factor of a symbol of this kind and value: 1 unless scaled by magnitude, else
// |value| (1 - f) / M + f with M the slot's largest magnitude and f ds->loadMinFraction.
double Sym_LoadScaleFactor(const ViewDrawState* ds, int32_t kind, double value);

// Average of the element's corner node positions (deformed when the view draws deformed); false
// when the element or every corner fails to read.
bool Sym_ElementCenter(const ViewDrawState* ds, int32_t elementId, double* x, double* y, double* z);

// Centre, unit normal and corners of face `face` of the element. Faces of solids and face 1 or 2
// of planar elements: normal (K3 - K2) x (K1 - K2), 3 or 4 corners. Planar edges (faces 3 up):
// centre at the edge's middle, normal in the element's plane pointing into it, 2 corners. ds may
// be null (undeformed positions); corners and count may be null. False for a face the element
// does not have or a corner node that does not read.
bool Sym_LoadFaceNodes(const ViewDrawState* ds, const ElementRecord& element, uint8_t face, double center[3],
                       double normal[3], double (*corners)[3], int32_t* count);

// Whether the load's node or element is in the shown group's list of nodal or elemental loads.
bool Sym_LoadInGroup(int32_t loadSet, int32_t loadId, const GroupRecord* group);
// Whether the load's point, curve or surface is in the group's list of loads on that geometry.
bool Sym_GeomLoadInGroup(int32_t loadSet, int32_t loadId, const GroupRecord* group);

// A load given by components in a coordinate system gets its three values turned to global
// components at the point.
void Sym_ToLoadCsys(const double point[3], GeometryLoadRecord* load);

// The property store and the small property rules every reader and writer shares: completion of
// bar and beam stress recovery points, the plies of a laminate, the type names and the linear twin
// of a type.
#pragma once
#include <cstdint>

struct PropertyRecord;

// Property values used by the rules here (PropertyRecord::value).
enum : int32_t {
    PROP_V_RECOVERY_A = 8,  // end A stress recovery points 1 .. 4 (Y, Z): values 8 .. 15
    PROP_V_MASS_FUNCTION = 20,
    PROP_V_RECOVERY_B = 28,  // end B of a tapered beam: values 28 .. 35
    PROP_V_LINK_VIEW_FUNCTION = 41,
};

// The plies of a laminate, 0 to PROP_LAST_PLY. Ply p of 1 .. 90 is material slot p with its
// thickness and angle in values 8 + 2p and 9 + 2p, a ply when the slot names a material. Ply 0 is
// the property's own material with values 8 and 9, a ply only when it has a material and a
// thickness above 0: the dialogs and readers never fill it, only the script interface does.
constexpr int32_t PROP_LAST_PLY = 90;

struct PropPly {
    int32_t material;
    double thickness;
    double angle;
};

// Ply p of laminate r; false when the ply is empty (ply is then still filled from the record).
bool Prop_Ply(const PropertyRecord& r, int32_t p, PropPly* ply);
// 1 when ply 0 is a ply, else 0: what a ply's number moves up by where a format numbers the plies
// it writes from 1 in the record's order.
int32_t Prop_PlyShift(const PropertyRecord& r);
// The number of plies (0 to 91) and the sum of their thicknesses.
int32_t Prop_PlyCount(const PropertyRecord& r);
double Prop_LaminateThickness(const PropertyRecord& r);

// Writes property id and raises the counters of the materials, coordinate system and functions it
// names. PLOT ONLY, RIGID and PLOT PLANAR ask (15047) before a new one is created. Bars and beams
// are stored with their recovery points completed; the caller's record is not changed. False when
// the write fails or the question is answered No; no counter changes then.
bool Prop_Store(int32_t id, const PropertyRecord* record, bool announce);

// Moves by delta the counters of every material, coordinate system and function the record names,
// as the store counts them: writers that replace a property release the old record's with -1.
void Prop_AdjustReferences(const PropertyRecord* record, int32_t delta);

// Fills blank stress recovery points 2 to 4 from point 1 (and those of end B of a tapered beam).
void Prop_CompleteValues(PropertyRecord* record);

// String number of the name of a property or element type (parabolic twins share the name).
int32_t Prop_TypeNameId(int32_t type);

// The linear twin of a parabolic type (12 .. 26 even); every other code unchanged.
int32_t Prop_LinearType(int32_t type);

// The property store and the small property rules every reader and writer shares: completion of
// bar and beam stress recovery points, the type names and the linear twin of a type.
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

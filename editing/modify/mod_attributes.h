// Modify colour, transparency and layer: one display attribute of chosen entities changed in place
// (the colour word, its transparency nibble, or the layer), for every type that carries them and
// for the loads and constraints of the active sets. Owns no state between commands.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win.h"

enum : int32_t { MOD_ATTR_COLOR = 0, MOD_ATTR_LAYER = 1 };

// The largest record the attribute edits read whole, in bytes.
constexpr int32_t MOD_ATTR_MAX_RECORD = 4096;
// Record (type, set, id) into record (MOD_ATTR_MAX_RECORD bytes, zeroed first); false when the
// type's records are larger or the record cannot be read.
bool Mod_ReadRawRecord(int32_t recordType, int32_t set, int32_t id, uint8_t* record);

// Byte positions of the colour word and the layer in a record of the type; false for a type
// without them.
bool Mod_AttributeFields(int32_t recordType, int32_t* colorAt, int32_t* layerAt);

// Writes value into the field (2 bytes in colour mode, 4 in layer mode) of each listed record of
// (recordType, set). With randomize each record gets a palette index of its own that stands apart
// from the background. Records that cannot be read are passed over. Gives the number written.
int32_t Mod_ApplyAttribute(int32_t mode, int32_t recordType, int32_t set, const std::vector<int32_t>& ids,
                           int32_t field, uint32_t value, bool randomize, uint16_t background);
// Whether a candidate colour word stands apart enough from the background colour word.
bool Color_Contrasts(uint16_t candidate, uint16_t background);
// The palette index a randomised entity takes.
uint16_t Mod_RandomColor(int32_t id, int32_t firstId, uint16_t chosen, uint16_t background);

// The transparency nibble of a percentage (0 opaque, else 15 minus the rounded percentage / 9).
int32_t Mod_TransparencyNibble(double percent);
// Sets the transparency nibble of each listed surface (type 5) or element (type 8).
void Mod_SetTransparency(int32_t entityType, const std::vector<int32_t>& ids, double percent);
// Puts the points, curves and surfaces of each listed solid on the layer.
void Mod_SetSolidLayer(const std::vector<int32_t>& solids, int32_t layer);

// The next record above after in the active set that matches, or a value above 99999999.
int32_t Mod_NextLoadOfKind(int32_t recordType, int32_t listSet, int32_t after, int32_t kind, int32_t entityType);
int32_t Mod_NextGeomConstraint(int32_t entityType, int32_t listSet, int32_t after);
int32_t Mod_NextConstraintEquation(int32_t listSet, int32_t after);

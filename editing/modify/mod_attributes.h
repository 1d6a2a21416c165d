// Modify colour, transparency and layer: one display attribute of chosen entities changed in place
// (the colour word, its transparency nibble, or the layer), for every type that carries them and
// for the loads and constraints of the active sets. Owns no state between commands.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win.h"

enum : int32_t { MOD_ATTR_COLOR = 0, MOD_ATTR_LAYER = 1 };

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

// Modify/Color and Modify/Layer for one entity type: select, choose the colour or the layer, write.
// Colouring materials, properties or boundary surfaces asks whether all take the same colour (No
// randomises against the active view's background); boundary surfaces pass their colour on to
// their listed solid faces. Loads (12) and constraints (17) of the active sets are chosen by one
// type (dialogs 162 and 163) and the entities they lie on. False on Cancel.
bool Mod_ColorCmd(HWND window, int32_t mode, int32_t entityType, void* buffer, int32_t field, int32_t prompt);
// Modify/Color/Transparency of surfaces (5) or elements (8): select, enter the percentage, write
// the nibble. Other types and Cancel change nothing.
void Mod_TransparencyCmd(HWND window, int32_t entityType);
// Modify/Layer/Solid: select solids and a layer, then Mod_SetSolidLayer.
void Mod_LayerCmd(HWND window);

// Runs the Modify Color, Layer, Renumber or Associativity command with this ID; false when the ID
// is not one of them.
bool Mod_RunMenuCommand(int32_t id, HWND owner);

// Material orientation of planar elements: the model's one orientation setting (in the model
// header) and the angle it gives an element from its first edge.
#pragma once
#include <cstdint>

struct ElementRecord;

enum : int16_t { ORIENT_NONE = 0, ORIENT_VECTOR = 1, ORIENT_COORD = 2, ORIENT_ANGLE = 3 };

// The setting as the model header keeps it.
struct MaterialOrientationSetting {
    int16_t mode;
    double vector[3];  // global
    int16_t axis;      // 0 X, 1 Y, 2 Z
    int32_t csys;
    double angle;  // degrees
};
void Elem_GetOrientationSetting(MaterialOrientationSetting* out);
void Elem_SetOrientationSetting(const MaterialOrientationSetting& in);

// Sets the angle (first double at 144) and its flag (228) of a Tria3, Tria6, Quad4 or Quad8 record
// from the setting; the record is not written. Missing nodes leave it unchanged; a direction normal
// to the element clears the angle (announced with message 10244 when announce is set).
bool Elem_MaterialOrientation(int32_t elemId, ElementRecord* record, bool announce);

// Makes the element store apply the setting to new planar elements (every program that links the
// elements has it installed before its first model opens).
void Elem_InstallMaterialOrientation();

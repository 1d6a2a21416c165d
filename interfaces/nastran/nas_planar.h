// The planar-model check every deck writer and reader uses: the global plane a model lies in, the
// rotation of the whole model into the plane a program requires for 2-D solid elements, and the
// conversion of element material angles between the model's and a program's convention.
// Needs no writer state.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ElementRecord;

// Plane codes: 0 not determined, 1 YZ (normal X), 2 XZ (normal Y), 3 XY (normal Z).
int32_t Nas_FindModelPlane();
// False only when the user cancels the axisymmetric force factor; flipped tells whether the model
// was rotated (inside the running command's journal, so Undo restores it).
bool Nas_CheckPlanarModel(HWND owner, bool* flipped, bool axiLinear, bool axiParabolic, bool strainLinear,
                          bool strainParabolic, int32_t requiredPlane, int32_t hyperelasticPlane, bool strainNormals);
bool Nas_FlipModel(int32_t fromPlane, int32_t toPlane, bool forceNormals, bool strainNormals, double factor);
void Nas_RotateTriple(int32_t fromPlane, int32_t toPlane, double v[3]);
// A DOF code 1-6 carried from one plane to the other; nodeId's output system 3 or above keeps it.
int32_t Nas_RotateDofCode(int32_t fromPlane, int32_t toPlane, int32_t nodeId, int32_t code);
// Six DOF flags moved the same way (rotations only when asked).
void Nas_RotateDofFlags(int32_t fromPlane, int32_t toPlane, int32_t nodeId, uint8_t flags[6], bool rotations);
// Material angles in degrees between the model (from the first edge) and a program (from axis).
double Nas_ExportMaterialAngle(ElementRecord* e, const double axis[3], const double second[3],
                               const double normalRef[3]);
double Nas_ImportMaterialAngle(const ElementRecord* e, double deckAngle, const double axis[3], const double second[3],
                               const double normalRef[3]);

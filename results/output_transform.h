// Transform of output: vectors with X, Y, Z components resolved into the directions of a
// coordinate system, and plate forces, stresses and strains rotated into each element's material
// direction. Owns the options and the orientation answers of the run in progress.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

struct TransformOptions {
    uint8_t allSets;
    int32_t outputSet, outputVector, csys;
    int32_t type;  // 0 vector output, 1 plate output
};

// The vector mode over the chosen sets; false when a new vector record cannot be written.
bool Output_TransformVector(const TransformOptions* options);
// The plate mode over the selected elements.
bool Output_TransformPlate(const std::vector<int32_t>& elements, bool plate, bool allSets, int32_t outputSet,
                           int32_t csys);
// Rotates an in-plane tensor (sx, sy, sxy) by angle degrees.
void Output_RotatePlaneTensor(double angle, double* sx, double* sy, double* sxy);
// Output orientations of plate output (-1 first edge, -2 midside locations, -3 diagonal
// bisector) asked once per run for each class (0 force, 1 stress, 2 strain) and shape (0 Tria3,
// 1 Tria6, 2 Quad4, 3 Quad8); tests preset them. A preset answer is not asked again.
void Output_PresetPlateOrientation(int32_t quantityClass, int32_t shape, int32_t orientation);
void Output_TransformReset();
// The orientation answered for a plate quantity class and shape (0: not asked yet).
int32_t Output_PlateOrientation(int32_t quantityClass, int32_t shape);
// The question asked when a plate transform meets a class and shape not yet answered: it answers
// through Output_PresetPlateOrientation. The transform command installs its dialog; without one
// the default (first edge, bisector for quadrilaterals) stays.
void Output_SetOrientationAsk(void (*ask)(int32_t quantityClass, int32_t shape));
// The orientation question answered Cancel: the plate transform ends and takes back every vector
// it made in every set (the question's hook calls this).
void Output_CancelPlateTransform();

// The plate transform's vectors take IDs fixed by what they hold, the same in every set: the
// quantity (index q of the table of plate quantities, 0 to 7), the place (0 the centre, 1 to 4
// the corners) and the component (0 X, 1 Y, 2 XY).
constexpr int32_t OUT_TRANSFORM_PLATE_FIRST = 990000;
constexpr int32_t Out_TransformPlateId(int32_t quantity, int32_t place, int32_t component)
{
    return OUT_TRANSFORM_PLATE_FIRST + 15 * quantity + 3 * place + component;
}

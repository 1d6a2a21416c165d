// Output vector IDs: what an ID says about its vector. IDs below 4,000,000 are classed by their
// remainder modulo 1,000,000 (four blocks of the same families); the class gives the entity kind,
// the centroid flag, and the layer and corner numbering of plate and solid results.
#pragma once
#include <cstdint>

// The class of a vector ID: ID mod 1,000,000 below 4,000,000, else the ID itself.
int32_t Out_VectorClass(int32_t vectorId);
// The block offset of an ID (0, 1000000, 2000000, 3000000), 0 from 4,000,000 up.
int32_t Out_BlockOffset(int32_t vectorId);
// Entity kind that a class fixes: 7 for 1..2999, 8 for 3000..299999, 0 when the creator must state it.
int32_t Out_ClassEntityKind(int32_t vectorClass);
// Centroid flag of a class: 0 for the corner-type classes, 1 otherwise.
uint8_t Out_ClassCentroid(int32_t vectorClass);

// Plate layer blocks: base of layer L (-2 top, -1 middle, 0 bottom, n ply n).
constexpr int32_t OUT_PLATE_LAYER_FIRST = 7000;
constexpr int32_t OUT_PLATE_LAYER_SPAN = 200;
constexpr int32_t OUT_PLATE_PLIES = 180;
constexpr int32_t Out_LayerBase(int32_t layer) { return OUT_PLATE_LAYER_FIRST + OUT_PLATE_LAYER_SPAN * (layer + 2); }
// Plate corner c (1..4) of a layer: base of the corner's layer block.
constexpr int32_t Out_PlateCornerLayerBase(int32_t corner, int32_t layer)
{
    return 100200 + 50000 * (corner - 1) + OUT_PLATE_LAYER_SPAN * (layer + 2);
}
// Solid corner c (1..8) of solid result 60000 + k.
constexpr int32_t Out_SolidCornerId(int32_t corner, int32_t solidId) { return solidId + 10000 + 200 * (corner - 1); }
// Layer and base ID of a plate layer or ply vector ID; the base lies in 7000..7199.
void Out_SplitPlyVectorId(int32_t vectorId, int32_t* layer, int32_t* baseId);

// Whether a vector ID holds plate components whose values depend on the axes they are given in
// (X, Y and XY of membrane forces, moments, stresses, strains and curvatures, the transverse
// shears, the principal angles), at the centre or a corner, of any layer or ply.
bool Out_IsPlateAxesVector(int32_t vectorId);
// The words naming plate axes (OUT_PLATE_AXES_*) in messages.
const char* Out_PlateAxesName(uint8_t axes);

// Whether a vector ID holds a solid's octahedral shear stress or strain (at the centre or a
// corner), a measure of the principal values that is no linear function of the components:
// answers the von Mises vector of the same place it is a fixed multiple of (sqrt(2) / 3).
bool Out_IsOctahedralShear(int32_t vectorId, int32_t* vonMisesId);

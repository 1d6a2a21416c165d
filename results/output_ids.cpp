// Classes of output vector IDs.
#include "results/output_ids.h"

#include "core/records/output_record.h"

// Finds what a vector ID means from number ranges alone, without reading the output store. The
// block is dropped first, so 3007006 and 7006 fall into the same ranges; the tests for plate axes
// and octahedral shear do this themselves. The functions that take a class, and the layer split,
// expect an ID that is already reduced.
int32_t Out_VectorClass(int32_t vectorId)
{
    if (vectorId >= 0 && vectorId < OUT_ID_BLOCK_LIMIT) return vectorId % OUT_ID_BLOCK;
    return vectorId;
}

int32_t Out_BlockOffset(int32_t vectorId)
{
    if (vectorId >= 0 && vectorId < OUT_ID_BLOCK_LIMIT) return vectorId - vectorId % OUT_ID_BLOCK;
    return 0;
}

int32_t Out_ClassEntityKind(int32_t vectorClass)
{
    // An ID that still carries its block misses both ranges: 1003500 gives 0, while its class 3500
    // gives elemental.
    if (vectorClass >= 1 && vectorClass <= 2999) return OUT_KIND_NODAL;
    if (vectorClass >= 3000 && vectorClass <= 299999) return OUT_KIND_ELEMENTAL;
    return 0;
}

uint8_t Out_ClassCentroid(int32_t c)
{
    if ((c >= 5000 && c <= 5999) || (c >= 70000 && c <= 79999) || (c >= 85000 && c <= 86999) ||
        (c >= 95000 && c <= 99999) || (c >= 100000 && c <= 299999))
        return 0;
    return 1;
}

void Out_SplitPlyVectorId(int32_t vectorId, int32_t* layer, int32_t* baseId)
{
    int32_t l;
    // The two upper layers are tested apart because integer division rounds towards zero: (7206 -
    // 7400) / 200 is 0 and would read as the bottom layer. As coded, 7206 gives layer -1 and base
    // 7006.
    if (vectorId >= 7400) l = (vectorId - 7400) / OUT_PLATE_LAYER_SPAN;
    else if (vectorId >= 7200) l = -1;
    else l = -2;
    if (layer) *layer = l;
    if (baseId) *baseId = vectorId - OUT_PLATE_LAYER_SPAN * (l + 2);
}

bool Out_IsPlateAxesVector(int32_t vectorId)
{
    const int32_t c = Out_VectorClass(vectorId);
    int32_t offset = -1;
    if (c >= 6070 && c <= 6073) return true;
    if (c >= OUT_PLATE_LAYER_FIRST && c < OUT_PLATE_LAYER_FIRST + OUT_PLATE_LAYER_SPAN * (OUT_PLATE_PLIES + 2))
        offset = (c - OUT_PLATE_LAYER_FIRST) % OUT_PLATE_LAYER_SPAN;
    else if (c >= Out_PlateCornerLayerBase(1, -2) && c < Out_PlateCornerLayerBase(5, -2))
        offset = (c - Out_PlateCornerLayerBase(1, -2)) % 50000 % OUT_PLATE_LAYER_SPAN;
    switch (offset) {
    case 6: case 7: case 8: case 9:                      // membrane forces, a transverse shear force
    case 11: case 12: case 13: case 14: case 15:         // moments, transverse shear forces
    case 20: case 21: case 23: case 24: case 25: case 29:  // stresses and their principal angle
    case 65: case 66: case 68: case 69: case 70: case 74:  // strains and their principal angle
        return true;
    default: return false;
    }
}

const char* Out_PlateAxesName(uint8_t axes)
{
    switch (axes) {
    case OUT_PLATE_AXES_ELEMENT: return "the element axes (first edge of triangles, diagonal bisector of quadrilaterals)";
    case OUT_PLATE_AXES_FIRST_EDGE: return "the axes of the element's first edge";
    case OUT_PLATE_AXES_MATERIAL: return "the element's material axes";
    default: return "axes of an unknown kind";
    }
}

bool Out_IsOctahedralShear(int32_t vectorId, int32_t* vonMisesId)
{
    constexpr int32_t OCT_STRESS = 60033, OCT_STRAIN = 60034, VM_STRESS = 60031, VM_STRAIN = 60061;
    const int32_t c = Out_VectorClass(vectorId), block = Out_BlockOffset(vectorId);
    // Corner 0 stands for the centre. ID 1070233 has class 70233, matches the stress at corner 2
    // and answers 1070231. When nothing matches, vonMisesId is left untouched.
    for (int32_t corner = 0; corner <= 8; corner++) {
        const int32_t stress = corner == 0 ? OCT_STRESS : Out_SolidCornerId(corner, OCT_STRESS);
        const int32_t strain = corner == 0 ? OCT_STRAIN : Out_SolidCornerId(corner, OCT_STRAIN);
        if (c != stress && c != strain) continue;
        const int32_t vm = c == stress ? VM_STRESS : VM_STRAIN;
        if (vonMisesId != nullptr) *vonMisesId = block + (corner == 0 ? vm : Out_SolidCornerId(corner, vm));
        return true;
    }
    return false;
}

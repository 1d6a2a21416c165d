// Classes of output vector IDs.
#include "results/output_ids.h"

#include "core/records/output_record.h"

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
    if (vectorId >= 7400) l = (vectorId - 7400) / OUT_PLATE_LAYER_SPAN;
    else if (vectorId >= 7200) l = -1;
    else l = -2;
    if (layer) *layer = l;
    if (baseId) *baseId = vectorId - OUT_PLATE_LAYER_SPAN * (l + 2);
}

// The older element-data dataset of the universal file (2438), read only: line-element offsets,
// releases, orientation and bend radius, planar material directions and rigid-element freedoms,
// through the same pieces as the element-data dataset 748.
#include "interfaces/unv/unv_internal.h"

namespace {

// Two lines of three 15-column reals into six values.
bool UnvE38_Six(double* v)
{
    for (int32_t part = 0; part < 2; ++part) {
        if (!Unv_ReadDataLine(15)) return false;
        for (int32_t k = 0; k < 3; ++k) v[3 * part + k] = Unv_FieldReal(k, 0.0);
    }
    return true;
}

// Reads count lines and nothing from them; false when the dataset ends first.
bool UnvE38_Pass(int32_t count)
{
    for (int32_t k = 0; k < count; ++k)
        if (!Unv_ReadDataLine(10)) return false;
    return true;
}

bool UnvE38_LineData(UnvLineData* d)
{
    double offsets[6] = {};
    if ((d->flags & 1) != 0 && !UnvE38_Six(offsets)) return false;
    for (int32_t k = 0; k < 6; ++k) d->offset[k / 3][k % 3] = offsets[k];
    if ((d->flags & 2) != 0 && !UnvE38_Six(d->releaseA)) return false;
    if ((d->flags & 4) != 0 && !UnvE38_Six(d->releaseB)) return false;
    if (d->flags & 8) {
        if (!Unv_ReadDataLine(15)) return false;
        d->angle = Unv_FieldReal(0, 0.0);
        d->radius = Unv_FieldReal(1, 0.0);
    }
    return (d->flags & 16) == 0 || UnvE38_Pass(1);
}

// A line not used, the direction, two lines not used.
bool UnvE38_Planar(double v[3])
{
    if (!UnvE38_Pass(1) || !Unv_ReadDataLine(13)) return false;
    for (int32_t k = 0; k < 3; ++k) v[k] = Unv_FieldReal(k, 0.0);
    return UnvE38_Pass(2);
}

// Four lines this reader does not take: whatever they held is lost.
bool UnvE38_Solid(bool* lost)
{
    *lost = true;
    return UnvE38_Pass(4);
}

}  // namespace

void Unv_ReadElementData2438()
{
    const UnvElementDataLayout layout{UnvE38_LineData, UnvE38_Planar, UnvE38_Solid, true};
    Unv_ReadElementDataRecords(layout);
}

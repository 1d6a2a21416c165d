#include "geometry/geom_defaults.h"

#include <cstring>

#include "core/db/db.h"

namespace {

// Header offsets of the defaults that have no named field.
constexpr size_t OFFSET_LINE_LENGTH = 4360, OFFSET_DIVISIONS = 4600, OFFSET_SPLINE_ORDER = 4648;

uint8_t* DefaultsHeaderBytes() { return reinterpret_cast<uint8_t*>(Db_Header()); }

}  // namespace

void GeomParams_GetDefaults(GeomDefaults* out)
{
    *out = GeomDefaults{};
    const uint8_t* b = DefaultsHeaderBytes();
    if (b == nullptr) return;
    std::memcpy(&out->lineLength, b + OFFSET_LINE_LENGTH, sizeof out->lineLength);
    out->splineOrder = b[OFFSET_SPLINE_ORDER];
    std::memcpy(out->divisions, b + OFFSET_DIVISIONS, sizeof out->divisions);
}

void GeomParams_SetDefaults(const GeomDefaults& in)
{
    uint8_t* b = DefaultsHeaderBytes();
    if (b == nullptr) return;
    std::memcpy(b + OFFSET_LINE_LENGTH, &in.lineLength, sizeof in.lineLength);
    b[OFFSET_SPLINE_ORDER] = in.splineOrder;
    std::memcpy(b + OFFSET_DIVISIONS, in.divisions, sizeof in.divisions);
    Db_SetModified(true);
}

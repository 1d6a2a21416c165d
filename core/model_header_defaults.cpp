// A new model's header settings, by the offsets of the stored header.
#include "core/model_header_defaults.h"

#include <cstring>

namespace {

// The entity type of each colour of NewModelSettings::entityColors.
constexpr int32_t COLOR_TYPES[MODEL_NEW_COLOR_COUNT] = {9, 3, 4, 5, 6, 32, 21, 7, 8, 10, 11, 12, 18, 20, 58};

struct HeaderBytes {
    uint8_t* b;
    void Put8(int32_t off, uint8_t v) const { b[off] = v; }
    void Put16(int32_t off, int16_t v) const { std::memcpy(b + off, &v, sizeof v); }
    void Put32(int32_t off, int32_t v) const { std::memcpy(b + off, &v, sizeof v); }
    void PutD(int32_t off, double v) const { std::memcpy(b + off, &v, sizeof v); }
};

}  // namespace

NewModelSettings ModelHeader_DefaultSettings()
{
    return NewModelSettings{{60, 24, 120, 60, 24642, 24648, 124, 46, 124, 55, 110, 10, 120, 8312, 20499}, 39.37};
}

void ModelHeader_SetNewDefaults(ModelHeader* h, const NewModelSettings& settings)
{
    const HeaderBytes w{reinterpret_cast<uint8_t*>(h)};
    for (int32_t t = 0; t < MODEL_HEADER_TYPES; t++) w.Put16(3756 + 2 * t, 0);
    w.Put32(2880, 1);  // the active layer
    w.Put8(3204, 17);
    w.Put8(3206, 0);
    for (int32_t i = 0; i < MODEL_NEW_COLOR_COUNT; i++)
        w.Put16(3756 + 2 * COLOR_TYPES[i], static_cast<int16_t>(settings.entityColors[i]));
    w.Put16(3756 + 2 * 33, 124);  // layers
    w.Put16(4004, 124);
    // The workplane and its saved twin: at the origin, along the global axes.
    for (int32_t i = 0; i < 3; i++) {
        w.PutD(4008 + 8 * i, 0.0);
        w.PutD(4104 + 8 * i, 0.0);
    }
    for (int32_t i = 0; i < 9; i++) {
        const double v = (i % 4 == 0) ? 1.0 : 0.0;
        w.PutD(4032 + 8 * i, v);
        w.PutD(4128 + 8 * i, v);
    }
    w.Put16(4204, 0);
    w.Put16(4206, 0);
    w.Put16(4208, 0);
    w.PutD(4216, 1.0);
    w.PutD(4224, 1.0);
    static const double GRID[4] = {0.0, 12.0, 0.0, 12.0};
    for (int32_t i = 0; i < 4; i++) {
        w.PutD(4240 + 8 * i, GRID[i]);
        w.PutD(4272 + 8 * i, GRID[i]);
    }
    w.Put8(4308, 1);
    w.Put8(4309, 1);
    w.PutD(4312, 1.0);
    w.Put16(4320, 4);
    w.Put8(4322, 1);
    w.Put8(4323, 1);
    w.PutD(4360, 1.0);
    w.Put8(4416, 1);
    w.Put8(4417, 1);
    w.Put8(4521, 1);
    w.Put8(4532, 1);
    w.PutD(4576, 1.0);
    w.Put32(4584, 5);
    w.PutD(4592, 1.0);
    w.Put8(4600, 3);
    w.Put8(4601, 4);
    w.Put8(4602, 16);
    w.Put8(4603, 16);
    w.PutD(4608, 0.5);
    w.Put8(4616, 1);
    w.Put16(4618, 24600);
    w.Put16(4624, 1);
    w.Put32(4628, 1);
    w.Put8(4636, 1);
    w.Put8(4648, 3);
    // Picking skips the construction layer until Layer Management says otherwise.
    w.Put32(3992, 9999);
    w.Put32(4656, 9999);  // the construction layer
    w.PutD(MODEL_HEADER_GEOM_SCALE, settings.geomScale);
    w.Put32(4672, 1);
}

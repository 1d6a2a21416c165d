// Moving curves, surfaces and their points between the construction layer and the active layer.
#include "geometry/construction_layer.h"

#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "geometry/topology.h"

namespace {

// Moves geometry between two layers by rewriting the layer number in its records. A surface passes
// its edge curves to Kernel_SetCurveLayer, which moves the points first and then the curve. The
// target is looked up in the model header on each call, so a change of active layer takes effect
// at once.
constexpr int32_t HEADER_CONSTRUCTION_LAYER = 4656;
constexpr int32_t DEFAULT_CONSTRUCTION_LAYER = 9999;

// Without a header or a positive active layer, layer 1 is used.
int32_t TargetLayer(bool construction)
{
    if (construction) return Kernel_ConstructionLayer();
    const ModelHeader* h = Db_Header();
    return h != nullptr && h->activeId[DBT_LAYER] > 0 ? h->activeId[DBT_LAYER] : 1;
}

void SetPointLayer(int32_t pointId, int32_t layer)
{
    if (pointId <= 0) return;
    PointRecord p;
    int32_t key = pointId;
    if (!Db_Read(key, &p)) return;
    // Neighbouring curves share points, so a point already moved is not written again.
    if (p.layer == layer) return;
    p.layer = layer;
    key = pointId;
    Db_Write(key, &p);
}

}  // namespace

int32_t Kernel_ConstructionLayer()
{
    const ModelHeader* h = Db_Header();
    if (h == nullptr) return DEFAULT_CONSTRUCTION_LAYER;
    int32_t layer = 0;
    // The setting is copied from its byte offset in the header; memcpy avoids an unaligned or
    // mistyped read.
    std::memcpy(&layer, reinterpret_cast<const uint8_t*>(h) + HEADER_CONSTRUCTION_LAYER, sizeof layer);
    return layer > 0 ? layer : DEFAULT_CONSTRUCTION_LAYER;
}

bool Kernel_SetCurveLayer(int32_t curveId, bool construction)
{
    CurveRecord c;
    int32_t key = curveId;
    if (!Db_Read(key, &c)) return false;
    if (c.kind == CURVE_SOLID_EDGE) return false;
    const int32_t layer = TargetLayer(construction);
    // The construction layer may not exist yet, so it is ensured before any record refers to it.
    if (construction) Db_EnsureLayer(layer);
    for (int32_t p : c.point) SetPointLayer(p, layer);
    c.layer = layer;
    key = curveId;
    return Db_Write(key, &c);
}

bool Kernel_SetSurfaceLayer(int32_t surfaceId, bool construction)
{
    int32_t engineFlag = 0, count = 0;
    int32_t* list = nullptr;
    if (!Surf_GetCurves(surfaceId, &engineFlag, &count, &list)) return false;
    // Results are ignored: a solid edge refuses to move, yet the surface itself still does.
    for (int32_t i = 0; i < count; i++)
        if (list[i] > 0) Kernel_SetCurveLayer(list[i], construction);
    // The list is needed only for the loop and is released before the later returns.
    Surf_FreeCurves(engineFlag, list);
    SurfaceRecord s;
    int32_t key = surfaceId;
    if (!Db_Read(key, &s)) return false;
    const int32_t layer = TargetLayer(construction);
    if (construction) Db_EnsureLayer(layer);
    s.layer = layer;
    key = surfaceId;
    return Db_Write(key, &s);
}

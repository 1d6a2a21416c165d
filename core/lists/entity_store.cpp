// The point, curve and node stores and the creators of lines, arcs, circles and splines.
#include <cmath>
#include <cstring>

#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/lists_internal.h"
#include "core/model_header.h"
#include "core/msg/msg_common.h"
#include "core/records/node_record.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"

namespace {

constexpr int32_t REF_MESH_ATTRIBUTE = 74;  // referring kind of a mesh property named by geometry
constexpr double ZERO_LENGTH = 1e-15;

struct EntState {
    EntNeighbours neighbours;
};
EntState g_ent;

void Announce(int32_t type, int32_t id)
{
    char name[LISTS_TYPE_NAME_CHARS];
    Lists_TypeName(type, name);
    Msg_Print(MSGF_HILITE, MSG_ENTITY_CREATED, name, static_cast<long>(id));
}

// What is stored takes the model's extents with it, by whatever road it came (a command, a script,
// a reader), so that Autoscale fits it without a regeneration.
void GrowExtents(double x, double y, double z)
{
    if (g_ent.neighbours.growModelExtents) g_ent.neighbours.growModelExtents(x, y, z);
    else Display_GrowModelExtents(x, y, z);
}

void Raise(int32_t type, int32_t id, int32_t kind, int32_t delta)
{
    Db_AdjustRefCounts(type, SET_MAIN, id, 0, 1, kind, delta);
}

// Stores one position as a new point at the next free point ID; gives the ID or 0 on failure.
int32_t NewPoint(const double p[3])
{
    PointRecord rec;
    Ent_InitPoint(&rec, p[0], p[1], p[2]);
    int32_t id = Db_Header()->nextFreeId[DBT_POINT];
    if (Id_IsNone(id) || !Ent_StorePoint(id, &rec, false, false)) return 0;
    return id;
}

// Stores the positions as points, then a curve of the kind through them in the same order.
bool CreateCurve(int32_t kind, const double* const* pos, int32_t count, bool announce)
{
    int32_t ids[CURVE_POINT_SLOTS] = {0, 0, 0, 0, 0};
    for (int32_t i = 0; i < count; ++i) {
        ids[i] = NewPoint(pos[i]);
        if (ids[i] == 0) return false;
    }
    CurveRecord curve;
    Ent_InitCurve(&curve, kind, ids[0], ids[1], ids[2], ids[3], ids[4]);
    int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
    if (Id_IsNone(id)) return false;
    return Ent_StoreCurve(id, &curve, nullptr, announce);
}

}  // namespace

void Ent_SetNeighbours(const EntNeighbours* neighbours)
{
    if (neighbours) g_ent.neighbours = *neighbours;
    else g_ent.neighbours = EntNeighbours{};
}

EntNeighbours Ent_GetNeighbours() { return g_ent.neighbours; }

void Ent_Reset() { g_ent = EntState{}; }

bool Ent_StorePoint(int32_t id, const PointRecord* record, bool rememberPosition, bool announce)
{
    if (!Lists_Write(DBT_POINT, SET_MAIN, id, record, sizeof *record)) return false;
    GrowExtents(record->x, record->y, record->z);
    if (rememberPosition) {
        ModelHeader* h = Db_Header();
        h->lastPosition[0] = record->x;
        h->lastPosition[1] = record->y;
        h->lastPosition[2] = record->z;
    }
    Raise(DBT_CSYS, record->defCsys, DBT_POINT, 1);
    Raise(DBT_PROPERTY, record->meshProperty, REF_MESH_ATTRIBUTE, 1);
    if (announce) Announce(DBT_POINT, id);
    return true;
}

bool Ent_StoreCurve(int32_t id, const CurveRecord* record, const BsplineRecord* bspline, bool announce)
{
    if (!Lists_Write(DBT_CURVE, SET_MAIN, id, record, sizeof *record)) return false;
    if (g_ent.neighbours.sketchOpen && g_ent.neighbours.sketchAddCurve && g_ent.neighbours.sketchOpen())
        g_ent.neighbours.sketchAddCurve(id);
    if (record->kind == CURVE_BSPLINE) {
        if (bspline) {
            if (!Lists_Write(DBT_ENGINE_CURVE, SET_MAIN, id, bspline, sizeof *bspline)) return false;
            int32_t n = bspline->count;
            if (n < 0) n = 0;
            if (n > BSPLINE_MAX_POINTS) n = BSPLINE_MAX_POINTS;
            for (int32_t i = 0; i < n; ++i) Raise(DBT_POINT, bspline->point[i], DBT_CURVE, 1);
        }
    } else {
        for (int32_t i = 0; i < CURVE_POINT_SLOTS; ++i)
            if (record->point[i] != 0) Raise(DBT_POINT, record->point[i], DBT_CURVE, 1);
    }
    Raise(DBT_PROPERTY, record->meshProperty, REF_MESH_ATTRIBUTE, 1);
    if (announce) Announce(DBT_CURVE, id);
    return true;
}

void Ent_ReleaseCurveRefs(int32_t count, const int32_t* pointIds, int32_t propertyId, bool deletePoints)
{
    for (int32_t i = 0; pointIds && i < count; ++i) {
        if (pointIds[i] == 0) continue;
        Raise(DBT_POINT, pointIds[i], DBT_CURVE, -1);
        if (deletePoints && g_ent.neighbours.deleteSelected)
            g_ent.neighbours.deleteSelected(DBT_POINT, 0, 0, pointIds[i], false, 0);
    }
    Raise(DBT_PROPERTY, propertyId, REF_MESH_ATTRIBUTE, -1);
}

bool Ent_StoreNode(int32_t id, const NodeRecord* record, bool announce)
{
    if (!Lists_Write(DBT_NODE, SET_MAIN, id, record, sizeof *record)) return false;
    GrowExtents(record->x, record->y, record->z);
    ModelHeader* h = Db_Header();
    h->lastPosition[0] = record->x;
    h->lastPosition[1] = record->y;
    h->lastPosition[2] = record->z;
    Raise(DBT_CSYS, record->defCsys, DBT_NODE, 1);
    Raise(DBT_CSYS, record->outCsys, DBT_NODE, 1);
    if (announce) Announce(DBT_NODE, id);
    return true;
}

// A line whose ends coincide is never stored: it has no direction and breaks every later use
// (meshing, evaluation, tangents). Interactive callers get the message in a box.
bool Ent_CreateLine(double x1, double y1, double z1, double x2, double y2, double z2, bool announce)
{
    if (std::fabs(x1 - x2) <= ZERO_LENGTH && std::fabs(y1 - y2) <= ZERO_LENGTH && std::fabs(z1 - z2) <= ZERO_LENGTH) {
        Msg_Print(announce ? MSGF_ERROR | MSGF_BOX : MSGF_ERROR, MSG_ZERO_LINE);
        return false;
    }
    const double p1[3] = {x1, y1, z1};
    const double p2[3] = {x2, y2, z2};
    const double* pos[] = {p1, p2};
    return CreateCurve(CURVE_LINE, pos, 2, announce);
}

bool Ent_CreateArc(const double p1[3], const double p2[3], const double p3[3], const double p4[3], bool announce)
{
    const double* pos[] = {p1, p2, p4, p3};  // slot 3 holds p4, slot 4 holds p3
    return CreateCurve(CURVE_ARC, pos, 4, announce);
}

bool Ent_CreateCircle(const double p1[3], const double p2[3], const double p3[3], const double p4[3],
                      const double p5[3], bool announce)
{
    const double* pos[] = {p1, p2, p3, p4, p5};
    return CreateCurve(CURVE_CIRCLE, pos, 5, announce);
}

bool Ent_CreateSpline(const double p1[3], const double p2[3], const double p3[3], const double p4[3], bool announce)
{
    const double* pos[] = {p1, p2, p3, p4};
    return CreateCurve(CURVE_SPLINE, pos, 4, announce);
}

// Deletion of a solid: its edges, faces and their points go with it without the deletable test
// (they belong to the solid alone), then its records, its body stream and its body in the engine.
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "editing/delete/del_delete.h"
#include "editing/delete/del_internal.h"
#include "geometry/topology.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"
#include "core/display.h"

namespace {

// Takes a solid out of the model from the bottom up: points with their curves, then faces, then
// the solid's own records, body stream and engine body in FinishSolid. Del_DeleteSolid first makes
// the solid's engine current, which the later engine call relies on, and lists curves directly for
// a wire body or through the faces for the others. Records that hold counted references are read
// before they are deleted, because the counters to lower are named inside them. A curve or point
// reached twice is harmless: its second read fails, so nothing is released twice.
constexpr int32_t DBT_CURVE_MESH = 55;
constexpr int32_t DBT_SOLID_FACE_FACETS_A = 42;
constexpr int32_t DBT_SOLID_FACE_FACETS_B = 43;
const char* const BODY_STREAM_EXTENSIONS[KERNEL_ENGINES] = {"x_t", "sat"};

bool DeleteMainRecord(int32_t type, int32_t id) { return Db_Delete(type, id); }

template <typename T> bool ReadMainRecord(int32_t type, int32_t id, T* record)
{
    std::memset(record, 0, sizeof *record);
    return Db_ReadBytes(type, id, record, DB_ALL_RECORD);
}

void DeleteEdge(int32_t curve)
{
    int32_t flag = 0, count = 0;
    int32_t* points = nullptr;
    if (Curve_GetPoints(curve, false, &flag, &count, &points)) {
        for (int32_t i = 0; i < count; ++i) {
            const int32_t p = points[i];
            if (p <= 0) continue;
            // The links go even when the point record is already gone; the counters below are
            // lowered only after a successful read, hence once for a point shared by several
            // curves.
            IdList_DeleteGeomLinks(DBT_POINT, p);
            PointRecord r;
            if (!ReadMainRecord(DBT_POINT, p, &r)) continue;
            Del_Release(DBT_CSYS, r.defCsys, DBT_POINT);
            Del_Release(DBT_PROPERTY, r.meshProperty, DEL_KIND_MESH_ATTRIBUTE);
            DeleteMainRecord(DBT_POINT, p);
        }
        Curve_FreePoints(flag, points);
    }
    CurveRecord c;
    if (!ReadMainRecord(DBT_CURVE, curve, &c)) return;  // an edge of two faces: gone the first time
    Del_Release(DBT_PROPERTY, c.meshProperty, DEL_KIND_MESH_ATTRIBUTE);
    IdList_DeleteGeomLinks(DBT_CURVE, curve);
    DeleteMainRecord(DBT_CURVE, curve);
    DeleteMainRecord(DBT_ENGINE_CURVE, curve);
    DeleteMainRecord(DBT_CURVE_MESH, curve);
    // The polylines are kept under the curve's ID in more than one set, so a delete in the main
    // set alone would leave some behind.
    Db_DeleteFromAllSets(DBT_EDGE_POLYLINE, curve);
}

void DeleteFace(int32_t surface)
{
    SurfaceRecord s;
    if (ReadMainRecord(DBT_SURFACE, surface, &s)) Del_Release(DBT_PROPERTY, s.meshProperty, DEL_KIND_MESH_ATTRIBUTE);
    IdList_DeleteGeomLinks(DBT_SURFACE, surface);
    DeleteMainRecord(DBT_HARD_POINTS, surface);
    DeleteMainRecord(DBT_SURFACE, surface);
    // The facets of a face fill a whole set numbered by the surface ID, so the set is dropped
    // rather than one record.
    Db_DeleteSet(DBT_SOLID_FACE_FACETS_A, surface);
    Db_DeleteSet(DBT_SOLID_FACE_FACETS_B, surface);
}

void DeleteEdgesOf(int32_t flag, int32_t count, const int32_t* curves)
{
    for (int32_t i = 0; i < count; ++i)
        if (curves[i] > 0) DeleteEdge(curves[i]);
    (void)flag;
}

void FinishSolid(int32_t solidId, const SolidRecord& solid)
{
    // The volume entry is read for its mesh property while it still exists. The body handle comes
    // from the caller's copy of the solid record, so it stays usable after that record is deleted
    // below.
    SolidVolumeEntry entry;
    if (ReadMainRecord(DBT_SOLID_VOLUME, solidId, &entry))
        Del_Release(DBT_PROPERTY, entry.meshProperty, DEL_KIND_MESH_ATTRIBUTE);
    IdList_DeleteGeomLinks(DBT_SOLID_VOLUME, solidId);
    Del_DeleteBodyFiles(solidId);
    DeleteMainRecord(DBT_SOLID, solidId);
    const SolidEngine* e = Kernel_Current();
    if (e != nullptr && e->deleteEntity != nullptr && solid.bodyHandle != 0) e->deleteEntity(solid.bodyHandle);
    DeleteMainRecord(DBT_SOLID_VOLUME, solidId);
}

}  // namespace

void Del_DeleteBodyFiles(int32_t solidId)
{
    // Stops at the first stream that is destroyed: for solid 12 it tries 12.x_t, and 12.sat only
    // when the first was not there to remove.
    for (const char* extension : BODY_STREAM_EXTENSIONS) {
        char name[32];
        std::snprintf(name, sizeof name, "%ld.%s", static_cast<long>(solidId), extension);
        if (Db_DestroyElement(name)) return;
    }
}

void Del_DeleteSolid(int32_t solidId)
{
    SolidRecord solid;
    if (!ReadMainRecord(DBT_SOLID, solidId, &solid)) return;
    Kernel_Select(solid.engineIndex);
    const SolidEngine* e = Kernel_Current();
    int32_t flag = 0, count = 0;
    int32_t* list = nullptr;
    if (e != nullptr && e->isBodyWire != nullptr && e->isBodyWire(solid.bodyHandle)) {
        if (!Vol_GetCurves(solidId, &flag, &count, &list)) return;
        DeleteEdgesOf(flag, count, list);
        Vol_FreeCurves(flag, list);
        FinishSolid(solidId, solid);
    } else if (Vol_GetSurfaces(solidId, &flag, &count, &list)) {
        // All edges go before any face, because the curves of a face are looked up through its
        // surface.
        for (int32_t i = 0; i < count; ++i) {
            const int32_t surface = list[i];
            if (surface <= 0) continue;
            int32_t curveFlag = 0, curveCount = 0;
            int32_t* curves = nullptr;
            if (Surf_GetCurves(surface, &curveFlag, &curveCount, &curves)) {
                DeleteEdgesOf(curveFlag, curveCount, curves);
                Surf_FreeCurves(curveFlag, curves);
            }
        }
        for (int32_t i = 0; i < count; ++i)
            if (list[i] > 0) DeleteFace(list[i]);
        Vol_FreeSurfaces(flag, list);
        FinishSolid(solidId, solid);
    }
    Display_InvalidateAllCaches(true, false, false, false, false, true);
    Db_Header()->extentsStale = 1;
}

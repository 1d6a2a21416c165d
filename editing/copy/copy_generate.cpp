// Copy, Rotate, Reflect, Scale and Radial Copy of points, curves, nodes and elements: selection,
// options, the dependents that travel with the selection, the transformation and the repetitions.
#include "editing/copy/copy_generate.h"
#include "editing/copy/copy_generate_internal.h"
#include "editing/copy/copy_solids.h"
#include "solids/binding/engine_binding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "engines/common/solid_engine.h"
#include "editing/copy/copy_curves.h"
#include "editing/copy/copy_workers.h"
#include "editing/delete/del_delete.h"
#include "core/group_codes.h"
#include "editing/modify/mod_move.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "solids/cmd_repair_sheet.h"
#include "solids/solid_cmd_helpers.h"
#include "solids/binding/engine_table.h"

namespace {

GenerateOptions* g_options = nullptr;

using Transformation = CopyLastTransformation;
Transformation g_last;

// The nodes of the listed elements and their orientation nodes, into the node list.
bool CollectElementNodes(int32_t elements, int32_t nodes)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, elements, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, elements, id)) {
        ElementRecord e{};
        int32_t key = id;
        if (!Db_Read(key, &e)) return false;
        for (int32_t n : e.node)
            if (n > 0 && !IdList_Add(DBT_ID_BITS, nodes, n)) return false;
    }
    return Copy_AddOrientationNodes(DBT_ID_BITS, elements, DBT_ID_BITS, nodes);
}

bool CollectGeneratedCurvePoints(int32_t curves, int32_t points)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, curves, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, curves, id)) {
        if (!Copy_AddCurvePoints(id, points)) return false;
    }
    return true;
}

// One body worker call for the solids of the list.
bool CopySolids(int32_t operation, int32_t list, bool useCurrent, int32_t factor)
{
    const Transformation& t = g_last;
    switch (operation) {
    case COPY_COPY: return Copy_CopyBodies(list, useCurrent, t.base, t.vector, t.length, factor);
    case COPY_ROTATE: return Copy_RotateBodies(list, useCurrent, t.base, t.vector, t.angle, t.distance, factor);
    case COPY_REFLECT: return Copy_ReflectBodies(list, useCurrent, t.base, t.vector);
    case COPY_SCALE: {
        // A body scales uniformly, by the X factor, about the centre's global position.
        return Copy_ScaleSolids(list, true, useCurrent, t.base, t.vector[0], t.vector[1], t.vector[2]);
    }
    default: return false;
    }
}

// One worker call for the points or nodes of the list, with the map when one is given.
bool TransformPositions(int32_t operation, int32_t type, int32_t list, bool useCurrent, int32_t mapSet, int32_t factor,
                        double trapWidth)
{
    const Transformation& t = g_last;
    switch (operation) {
    case COPY_COPY: return Copy_CopyPointsOrNodes(type, list, t.base, t.vector, t.length, useCurrent, mapSet, factor);
    case COPY_ROTATE:
        return Copy_RotatePointsOrNodes(type, list, t.base, t.vector, t.angle, t.distance, useCurrent, mapSet, factor);
    case COPY_REFLECT: return Copy_ReflectPointsOrNodes(type, list, t.base, t.vector, trapWidth, useCurrent, mapSet);
    case COPY_SCALE: {
        double centre[3] = {t.base[0], t.base[1], t.base[2]};
        Csys_PointFromGlobal(t.csys, &centre[0], &centre[1], &centre[2]);
        return Copy_ScalePointsOrNodes(type, list, t.csys, centre, t.vector, useCurrent, mapSet, factor);
    }
    case COPY_RADIAL:
        return Copy_RadialPointsOrNodes(type, list, t.base, t.vector, t.length, useCurrent, mapSet, factor);
    default: return false;
    }
}

void ClearLists()
{
    for (int32_t set = 1; set <= 8; ++set) Db_DeleteSet(DBT_ID_BITS, set);
    Db_DeleteSet(DBT_ID_RANGES, LIST_SELECTION);
    for (int32_t set : {LIST_GEN_NODES, LIST_GEN_CURVES, LIST_GEN_SURFACES}) Db_DeleteSet(DBT_ID_ORDER, set);
}

bool ListEmpty(int32_t list) { return Id_IsNone(IdList_Next(DBT_ID_BITS, list, -1)); }

std::vector<int32_t> ListMembers(int32_t list)
{
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id))
        ids.push_back(id);
    return ids;
}

// Solid edges among the selected curves become program curves, which are copied instead and
// deleted when the run ends; an edge that cannot be converted, or any edge in a radial copy, is
// dropped with a line. False when a list cannot be written.
bool ConvertSolidEdges(int32_t operation)
{
    bool converted = false;
    for (int32_t id : ListMembers(LIST_SELECTION)) {
        CurveRecord c{};
        int32_t key = id;
        if (!Db_Read(key, &c) || c.kind != CURVE_SOLID_EDGE) continue;
        IdList_Remove(DBT_ID_BITS, LIST_SELECTION, id);
        if (operation == COPY_RADIAL) {
            Msg_PrintText(0x100, 0, "Curves from Solids or Surfaces cannot be copied radially.");
            continue;
        }
        Kernel_Select(c.engineIndex);
        const int32_t made = Db_Header()->nextFreeId[DBT_CURVE];
        const bool fresh = Id_IsValid(made) && !Db_RecordExists(DBT_CURVE, SET_MAIN, made);
        if (!fresh || !Kernel_Ensure(true) || !Kernel_EdgeToCurve(id, 0) ||
            !Db_RecordExists(DBT_CURVE, SET_MAIN, made)) {
            Msg_PrintText(0x100, 0, "Solid Curve %ld could not be converted", static_cast<long>(id));
            continue;
        }
        if (!IdList_Add(DBT_ID_BITS, LIST_TEMP_CURVES, made) || !IdList_Add(DBT_ID_BITS, LIST_CONVERTED, made))
            return false;
        converted = true;
    }
    return !converted || IdList_AddList(DBT_ID_BITS, LIST_CONVERTED, LIST_SELECTION);
}

// Faces of solid bodies among the selected surfaces become one-face sheets (saved as "Temporary"
// solids with their body's scale), whose bodies are copied instead and deleted when the run ends;
// a face the engine cannot convert stays. Radial copies drop the faces with a line, and boundary
// surfaces bounded by solid edges are dropped with a line. False when a list cannot be written.
bool ConvertSolidFaces(int32_t operation)
{
    for (int32_t id : ListMembers(LIST_SELECTION)) {
        SurfaceRecord s{};
        int32_t key = id;
        if (!Db_Read(key, &s)) continue;
        if (s.kind == SURF_SOLID_FACE) {
            if (operation == COPY_RADIAL) {
                Msg_PrintText(0x100, 0, "Advanced Geometry Surfaces cannot be copied radially.");
                IdList_Remove(DBT_ID_BITS, LIST_SELECTION, id);
                continue;
            }
            Kernel_Select(s.engineIndex);
            const SolidEngine* e = Kernel_Ensure(true) ? Kernel_Current() : nullptr;
            if (e == nullptr) continue;
            const double scale = e->findScale != nullptr ? e->findScale(s.faceHandle, SOLID_SCALE_FACE) : 1.0;
            int32_t solid = 0, face = 0;
            if (!Kernel_FaceToSheet(s.faceHandle, std::isfinite(scale) && scale > 0 ? scale : 1.0, "Temporary", &solid,
                                    &face))
                continue;
            if (!IdList_Add(DBT_ID_BITS, LIST_TEMP_SOLIDS, solid) || !IdList_Add(DBT_ID_BITS, LIST_BODIES, solid))
                return false;
            IdList_Remove(DBT_ID_BITS, LIST_SELECTION, id);
        } else if (s.kind == SURF_BOUNDARY) {
            BoundaryRecord b{};
            key = id;
            if (!Db_Read(key, &b)) continue;
            for (int32_t c : b.curve) {
                CurveRecord r{};
                int32_t at = c;
                if (c <= 0 || !Db_Read(at, &r) || r.kind != CURVE_SOLID_EDGE) continue;
                Msg_PrintText(0x100, 0, "Boundary Surface %ld containing Solid Curves cannot be copied.",
                              static_cast<long>(id));
                IdList_Remove(DBT_ID_BITS, LIST_SELECTION, id);
                break;
            }
        }
    }
    return true;
}

// The temporary sheets and curves of this run deleted, then the lists cleared.
void FinishRun()
{
    for (int32_t id : ListMembers(LIST_TEMP_SOLIDS)) Del_DeleteSolid(id);
    for (int32_t id : ListMembers(LIST_TEMP_CURVES)) Del_DeleteCurveWithPoints(id);
    ClearLists();
}

// Curves and surfaces of solid bodies taken care of; the selection rebuilt as ranges. False when a
// radial copy has nothing left to copy or a list fails.
bool PrepareSelection(int32_t operation, int32_t kind)
{
    if (kind == DBT_CURVE && !ConvertSolidEdges(operation)) return false;
    if (kind == DBT_SURFACE && !ConvertSolidFaces(operation)) return false;
    if (kind != DBT_CURVE && kind != DBT_SURFACE) return true;
    if (operation == COPY_RADIAL && ListEmpty(LIST_SELECTION)) return false;
    Db_DeleteSet(DBT_ID_RANGES, LIST_SELECTION);
    return ListEmpty(LIST_SELECTION) || IdList_ToRanges(DBT_ID_BITS, LIST_SELECTION, DBT_ID_RANGES, LIST_SELECTION, 0);
}

using OptionsScope = CopyOptionsScope;

// The dependents that travel with the selection: the nodes of elements, the surfaces, curves and
// points of geometry.
bool CollectRelated(int32_t kind)
{
    if (kind == DBT_ELEMENT) return CollectElementNodes(LIST_SELECTION, LIST_GEN_NODES);
    bool ok = true;
    if (kind == DBT_VOLUME) ok = Copy_AddVolumeSurfaces(LIST_SELECTION, LIST_GEN_SURFACES);
    if (ok && kind != DBT_CURVE)
        ok = Copy_AddSurfaceCurves(kind == DBT_VOLUME ? LIST_GEN_SURFACES : LIST_SELECTION, LIST_GEN_CURVES);
    if (ok) ok = CollectGeneratedCurvePoints(kind == DBT_CURVE ? LIST_SELECTION : LIST_GEN_CURVES, LIST_GEN_NODES);
    return ok;
}

// Repetition j (repetition factor f) of the selection with the transformation in g_last.
bool CopyOnce(int32_t operation, int32_t kind, const GenerateOptions& options, int32_t j, int32_t f, int32_t arcSet)
{
    const bool geometry = kind == DBT_CURVE || kind == DBT_SURFACE || kind == DBT_VOLUME;
    if (operation == COPY_RADIAL && geometry &&
        !Copy_RecordArcOffsets(kind, g_last.base, kind == DBT_CURVE ? LIST_SELECTION : LIST_GEN_CURVES, arcSet))
        return false;
    const double angle = g_last.angle * f;
    bool ok = true;
    if (kind == DBT_SURFACE && !ListEmpty(LIST_BODIES)) ok = CopySolids(operation, LIST_BODIES, options.useCurrent, f);
    if (!ok || (kind == DBT_SURFACE && ListEmpty(LIST_SELECTION))) return ok;
    if (kind == DBT_SOLID) {
        ok = CopySolids(operation, LIST_SELECTION, options.useCurrent, f);
    } else if (kind == DBT_POINT || kind == DBT_NODE) {
        ok = TransformPositions(operation, kind, LIST_SELECTION, options.useCurrent, 0, f, options.trapWidth);
    } else if (options.copyRelated) {
        const int32_t positions = kind == DBT_ELEMENT ? DBT_NODE : DBT_POINT;
        ok = TransformPositions(operation, positions, LIST_GEN_NODES, options.useCurrent, LIST_GEN_NODES, f,
                                options.trapWidth);
        if (ok && operation == COPY_RADIAL && kind != DBT_ELEMENT) Copy_RestoreArcOffsets(LIST_GEN_NODES, arcSet);
        if (ok && kind == DBT_ELEMENT)
            ok = Copy_CopyElements(operation, angle, g_last.vector, LIST_SELECTION, 0, LIST_GEN_NODES,
                                   options.useCurrent, options.reflect);
        if (ok && kind == DBT_CURVE) ok = Copy_CopyCurves(LIST_SELECTION, LIST_GEN_NODES, options.useCurrent, 0);
        if (ok && (kind == DBT_SURFACE || kind == DBT_VOLUME))
            ok = Copy_CopyCurves(LIST_GEN_CURVES, LIST_GEN_NODES, options.useCurrent, LIST_GEN_CURVES);
        if (ok && kind == DBT_SURFACE) ok = Copy_CopySurfaces(LIST_SELECTION, LIST_GEN_CURVES, options.useCurrent, 0);
        if (ok && kind == DBT_VOLUME)
            ok = Copy_CopySurfaces(LIST_GEN_SURFACES, LIST_GEN_CURVES, options.useCurrent, LIST_GEN_SURFACES) &&
                 Copy_CopyVolumes(LIST_SELECTION, LIST_GEN_SURFACES, options.useCurrent, 0);
    } else {
        const int32_t shift =
            options.nodeOffset == 0 ? j * options.nodeIncrement : (j - 1) * options.nodeIncrement + options.nodeOffset;
        ok = Copy_CopyElements(operation, angle, g_last.vector, LIST_SELECTION, shift, 0, options.useCurrent,
                               options.reflect);
    }
    return ok;
}

}  // namespace

GenerateOptions* Copy_CurrentOptions() { return g_options; }
void Copy_PublishOptions(GenerateOptions* options) { g_options = options; }
CopyLastTransformation& Copy_LastTransformation() { return g_last; }
void Copy_ClearLists() { ClearLists(); }
void Copy_FinishRun() { FinishRun(); }
bool Copy_ListEmpty(int32_t list) { return ListEmpty(list); }
bool Copy_PrepareSelection(int32_t operation, int32_t kind) { return PrepareSelection(operation, kind); }
bool Copy_CollectRelated(int32_t kind) { return CollectRelated(kind); }
bool Copy_CopyOnce(int32_t operation, int32_t kind, const GenerateOptions& options, int32_t j, int32_t f,
                   int32_t arcSet)
{
    return CopyOnce(operation, kind, options, j, f, arcSet);
}

bool Copy_GenerateList(int32_t operation, int32_t kind, int32_t listType, int32_t listSet, const CopyTransform& t)
{
    if (kind != DBT_POINT && kind != DBT_CURVE && kind != DBT_SURFACE && kind != DBT_VOLUME && kind != DBT_NODE &&
        kind != DBT_ELEMENT && kind != DBT_SOLID)
        return false;
    if (kind == DBT_SOLID && operation == COPY_RADIAL) return false;  // bodies have no radial copy
    GenerateOptions options{};
    OptionsScope scope(&options);
    options.kind = kind;
    options.reflect = operation == COPY_REFLECT;
    options.copyRelated = kind != DBT_POINT && kind != DBT_NODE && kind != DBT_SOLID;
    options.repetitions = 1;
    const Transformation saved = g_last;
    g_last = Transformation{};
    std::memcpy(g_last.base, t.base, sizeof g_last.base);
    std::memcpy(g_last.vector, t.vector, sizeof g_last.vector);
    g_last.length = t.length;
    g_last.angle = t.angle;
    g_last.distance = t.distance;
    g_last.csys = t.csys;
    g_last.baseSet = true;
    // The caller's list is read before the run's own lists are cleared, since it may be one of them.
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(listType, listSet, -1); !Id_IsNone(id); id = IdList_Next(listType, listSet, id))
        ids.push_back(id);
    ClearLists();
    bool ok = true;
    for (size_t k = 0; ok && k < ids.size(); ++k) ok = IdList_Add(DBT_ID_BITS, LIST_SELECTION, ids[k]);
    const bool any = !Id_IsNone(IdList_Next(DBT_ID_BITS, LIST_SELECTION, -1));
    if (ok && any) ok = IdList_ToRanges(DBT_ID_BITS, LIST_SELECTION, DBT_ID_RANGES, LIST_SELECTION, 0);
    if (ok && any && kind == DBT_ELEMENT && Copy_HasUnsupportedElements(LIST_SELECTION, true)) ok = false;
    if (ok && any) ok = PrepareSelection(operation, kind);
    const int32_t arcSet = std::max<int32_t>(1, Db_NextSet(1, DBT_GENERATE_ARC_OFFSET, DB_SEEK_AT_OR_AFTER, 1));
    if (ok && any && options.copyRelated && !ListEmpty(LIST_SELECTION)) ok = CollectRelated(kind);
    if (ok && any) ok = CopyOnce(operation, kind, options, 1, 1, arcSet);
    FinishRun();
    Db_DeleteSet(DBT_GENERATE_ARC_OFFSET, arcSet);
    g_last = saved;
    const bool mesh = kind == DBT_NODE || kind == DBT_ELEMENT;
    Display_InvalidateAllCaches(!mesh, mesh, mesh, mesh, mesh, mesh);
    return ok;
}

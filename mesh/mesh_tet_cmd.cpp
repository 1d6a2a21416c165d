// The tetrahedral meshing command: selection, options, surface meshing, closed shells, one
// mesher run per shell, and the steps after each shell.
#include "mesh/mesh_tet_cmd.h"

#include <vector>

#include "automation/api_lists.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/records/surface_record.h"
#include "editing/delete/del_delete.h"
#include "editing/groups/group_codes.h"
#include "editing/groups/group_commands.h"
#include "editing/merge/merge_coincident.h"
#include "editing/modify/elem_split.h"
#include "entities/elements/elem_closed_surfaces.h"
#include "entities/materials/matl_edit.h"
#include "entities/properties/prop_store.h"
#include "input/select_entities.h"
#include "mesh/mesh_autosize.h"
#include "mesh/mesh_smooth.h"
#include "mesh/mesh_surface_cmd.h"
#include "mesh/mesh_tet_dialogs.h"
#include "mesh/mesh_tet_options.h"
#include "mesh/mesh_tet_run.h"
#include "platform/win/win.h"
#include "views/view_redraw.h"

namespace {

constexpr int32_t MAIN_LIST = 1, SHELL_BASE = 1000000, SELECT_METHOD_IDS = 90;
constexpr int32_t PROMPT_SURFACES = 22031, PROMPT_ELEMENTS = 21496, MSG_MESHING_SURFACES = 11076,
                  MSG_MERGING = 10493, MSG_CHECKING = 10707, MSG_LOADING = 10710, MSG_SMOOTHING = 10442;

TetMeshOptions g_run;

bool IsPlanarType(int32_t t) { return (t >= ELEM_SHEAR && t <= ELEM_AXISYMMETRIC_PARABOLIC) || t == ELEM_PLOT_PLANAR; }

bool ReadProperty(int32_t id, PropertyRecord* p)
{
    int32_t key = id;
    return id > 0 && Db_AccessRecord(DB_OP_READ, DBT_PROPERTY, DB_SEEK_NONE, SET_MAIN, &key, p, sizeof *p);
}

void SetActiveElementType(int32_t type)
{
    if (ModelHeader* h = Db_Header()) h->defaultSubKind[DBT_ELEMENT] = static_cast<uint8_t>(type);
}

// Copies script list `from` (or bit-set list when it names none) into bit-set list `to`.
int32_t CopyScriptList(int32_t from, int32_t to)
{
    Db_DeleteSet(DBT_ID_BITS, to);
    int32_t n = 0;
    for (int32_t id = IdList_Next(DBT_SCRIPT_LIST, from, -1); Id_IsValid(id); id = IdList_Next(DBT_SCRIPT_LIST, from, id))
        if (IdList_Add(DBT_ID_BITS, to, id)) n++;
    return n;
}

int32_t Select(HWND window, int32_t fromList, int32_t entityType, int32_t prompt)
{
    if (fromList != 0) return CopyScriptList(fromList, MAIN_LIST);
    const int32_t n = Dlg_SelectEntities(window, SEL_MODE_IDS_GROUPS, SELECT_METHOD_IDS, Grp_TypeToCategory(entityType),
                                         entityType, prompt, DBT_ID_RANGES, MAIN_LIST, 1, DBT_ID_BITS, MAIN_LIST, 1, 1);
    return n;
}

// The planar property for surface meshing: the active one when planar, else a plot-only one.
void EnsurePlanarProperty()
{
    ModelHeader* h = Db_Header();
    if (!h) return;
    PropertyRecord p;
    if (ReadProperty(h->activeId[DBT_PROPERTY], &p) && IsPlanarType(p.propType & 0xff)) {
        SetActiveElementType(p.propType & 0xff);
        return;
    }
    const int32_t id = Db_NextIdStep(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN,
                                     h->nextFreeId[DBT_PROPERTY] > 0 ? h->nextFreeId[DBT_PROPERTY] : 1, 1);
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = ELEM_PLOT_PLANAR;
    int32_t key = id;
    if (Id_IsValid(id) && Db_AccessRecord(DB_OP_WRITE, DBT_PROPERTY, DB_SEEK_NONE, SET_MAIN, &key, &p, sizeof p)) {
        h->activeId[DBT_PROPERTY] = id;
        SetActiveElementType(ELEM_PLOT_PLANAR);
    }
}

bool TetSmooth(HWND window, int32_t elementList)
{
    const TetMeshOptions& o = *Mesh_TetOptions();
    if (!o.smoothSolidElements || elementList == 0 || !Id_IsValid(IdList_Next(DBT_ID_BITS, elementList, -1))) return true;
    Msg_Print(MSGF_HILITE, MSG_SMOOTHING);
    uint8_t method = 0;
    double tolerance = o.smoothTolerance;
    int32_t iterations = 6;
    const bool ok = Mesh_SmoothCmd(window, elementList, 0, 1, 0, &method, &tolerance, &iterations, 0, nullptr, 0, 0,
                                   o.detailedStatus);
    // The smoothing deletes the list it was given: the next store starts a new one.
    Mesh_TetOptions()->newElementList = 0;
    return ok;
}

void DeleteShellElements(int32_t shell)
{
    if (!Mesh_TetOptions()->deleteSurfaceElements) return;
    Del_DeleteSelected(DBT_ELEMENT, DBT_ID_BITS, shell, 0, false, false);
    Db_DeleteSet(DBT_ID_BITS, shell);
}

}  // namespace

bool Mesh_SurfacesForSolid(HWND window, int32_t surfaceList, int32_t defaultShape, uint8_t* failed,
                           int32_t showProgress)
{
    Msg_Print(MSGF_HILITE, MSG_MESHING_SURFACES);
    const int32_t listA = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, MAIN_LIST + 1);
    IdList_Reserve(DBT_ID_BITS, listA);
    int32_t listB = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, listA + 1);
    while (Db_NextSet(1, DBT_ID_RANGES, DB_SEEK_AT_OR_AFTER, listB) != listB)
        listB = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, listB + 1);
    IdList_Reserve(DBT_ID_BITS, listB);
    int32_t listC = 0;
    bool ok = true, unmeshed = false;
    for (int32_t s = IdList_Next(DBT_ID_BITS, surfaceList, -1); ok && Id_IsValid(s); s = IdList_Next(DBT_ID_BITS, surfaceList, s)) {
        IdList_CollectGeomElements(DBT_SURFACE, s, DBT_ID_BITS, listA, true, false, false);
        if (Id_IsValid(IdList_Next(DBT_ID_BITS, listA, -1))) {
            if (listC == 0) {
                listC = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, listB + 1);
                IdList_Reserve(DBT_ID_BITS, listC);
            }
            IdList_CollectGeomLinks(DBT_SURFACE, s, DBT_ID_BITS, listC, false, true, false);
        } else {
            ok = IdList_Add(DBT_ID_BITS, listB, s);
            unmeshed = true;
        }
    }
    if (ok && !unmeshed) {
        if (listC != 0) {
            Msg_Print(MSGF_HILITE, MSG_MERGING);
            Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, listC, listC, Merge_DefaultTolerance(), true, false, false,
                                  false, false, false);
        }
    } else if (ok) {
        IdList_ToRanges(DBT_ID_BITS, listB, DBT_ID_RANGES, listB, 0);
        EnsurePlanarProperty();
        ok = Mesh_SurfacesCmd(window, DBT_ID_RANGES, listB, 0, 1, listC, defaultShape, failed, showProgress, 0);
    }
    Db_DeleteSet(DBT_ID_BITS, listA);
    Db_DeleteSet(DBT_ID_BITS, listB);
    Db_DeleteSet(DBT_ID_RANGES, listB);
    if (listC != 0) Db_DeleteSet(DBT_ID_BITS, listC);
    return ok;
}

bool Mesh_TetMeshOptionsDialog(HWND window, int32_t solid, uint8_t elementsMode, uint8_t surfacesMode,
                               uint8_t attributesAvailable, TetMeshOptions* o, uint8_t list)
{
    Mesh_InitTetOptions(o, solid, elementsMode != 0, surfacesMode != 0);
    o->attributesAvailable = attributesAvailable;
    ModelHeader* h = Db_Header();
    if (!h) return false;
    PropertyRecord p;
    const auto isSolid = [](const PropertyRecord& r) {
        const int32_t t = r.propType & 0xff;
        return t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC;
    };
    if (ReadProperty(h->activeId[DBT_PROPERTY], &p) && isSolid(p)) {
        SetActiveElementType(p.propType & 0xff);
    } else {
        int32_t found = 0;
        for (int32_t id = Db_NextId(0, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); Id_IsValid(id);
             id = Db_NextId(0, DBT_PROPERTY, DB_SEEK_NEXT, SET_MAIN, id, 1))
            if (ReadProperty(id, &p) && isSolid(p)) {
                found = id;
                break;
            }
        if (found != 0) {
            h->activeId[DBT_PROPERTY] = found;
            SetActiveElementType(p.propType & 0xff);
        } else {
            SetActiveElementType(ELEM_SOLID);
            Ent_InitRecord(DBT_PROPERTY, &p);
            int32_t material = h->activeId[DBT_MATERIAL];
            if (material == 0) {
                int32_t made = 0;
                if (!Matl_CreateEditCmd(window, 0, &made) || made == 0) return false;
                material = made;
            }
            p.material = material;
            p.propType = ELEM_SOLID;
            const int32_t id = Db_NextIdStep(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
            h->activeId[DBT_PROPERTY] = Id_IsValid(id) && Prop_Store(id, &p, false) ? id : 0;
        }
    }
    return list != 0 || Mesh_RunTetMeshDialog(window);
}

bool Mesh_TetMeshSolids(HWND window, uint8_t surfacesMode, uint8_t elementsMode, int32_t fromList, uint8_t list)
{
    Db_DeleteAllSets(DBT_ID_BITS);
    Db_DeleteAllSets(DBT_ID_RANGES);
    if (!surfacesMode && !elementsMode) return false;   // the solids mode needs the solid engines
    int32_t solid = 0;
    if (surfacesMode) {
        if (Select(window, fromList, DBT_SURFACE, PROMPT_SURFACES) < 1) return false;
    } else {
        if (Select(window, fromList, DBT_ELEMENT, PROMPT_ELEMENTS) < 1) return false;
        std::vector<int32_t> drop;
        for (int32_t id = IdList_Next(DBT_ID_BITS, MAIN_LIST, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, MAIN_LIST, id)) {
            ElementRecord e;
            int32_t key = id;
            if (!Db_AccessRecord(DB_OP_READ, DBT_ELEMENT, DB_SEEK_NONE, SET_MAIN, &key, &e, sizeof e) ||
                !IsPlanarType(e.elemType))
                drop.push_back(id);
        }
        for (int32_t id : drop) IdList_Remove(DBT_ID_BITS, MAIN_LIST, id);
        if (!Id_IsValid(IdList_Next(DBT_ID_BITS, MAIN_LIST, -1))) return false;
    }
    if (surfacesMode && !Mesh_ComputeSolidSizes(window, MAIN_LIST, 1, 0, list)) return false;
    TetMeshOptions* o = &g_run;
    Mesh_SetTetOptions(o);
    if (!Mesh_TetMeshOptionsDialog(window, solid, elementsMode, surfacesMode, 0, o, list)) return false;
    ModelHeader* h = Db_Header();
    const int32_t property = h ? h->activeId[DBT_PROPERTY] : 0;
    const int32_t elementType = h ? h->defaultSubKind[DBT_ELEMENT] : 0;
    const int32_t was = Win_SetCursor(IDC_WAIT);
    const auto finish = [&](bool result) {
        Win_SetCursor(was == 0 ? IDC_ARROW : was);
        return result;
    };
    if (surfacesMode) {
        uint8_t failed = 0;
        const bool meshed = Mesh_SurfacesForSolid(window, MAIN_LIST, 2, &failed, 1);
        if (failed) o->checkSurfaceElements = 1;
        if (!meshed) return finish(false);
        if (o->surfaceMeshOnly) return finish(true);
    }
    Msg_Print(MSGF_HILITE, MSG_LOADING);
    const int32_t elementList = MAIN_LIST + 5;
    Db_DeleteSet(DBT_ID_BITS, elementList);
    if (surfacesMode) {
        for (int32_t s = IdList_Next(DBT_ID_BITS, MAIN_LIST, -1); Id_IsValid(s); s = IdList_Next(DBT_ID_BITS, MAIN_LIST, s))
            IdList_CollectGeomElements(DBT_SURFACE, s, DBT_ID_BITS, elementList, false, false, false);
    } else {
        IdList_AddList(DBT_ID_BITS, MAIN_LIST, elementList);
    }
    if (h) {
        h->activeId[DBT_PROPERTY] = property;
        h->defaultSubKind[DBT_ELEMENT] = static_cast<uint8_t>(elementType);
    }
    if (!Elem_SplitQuads(window, elementList, elementList, !list)) return finish(false);
    std::vector<int32_t> shells;
    if (o->checkSurfaceElements) {
        Msg_Print(MSGF_HILITE, MSG_CHECKING);
        Db_DeleteSetsAfter(DBT_ID_BITS, elementList);
        uint8_t freeEdges = 0;
        if (!Elem_FindClosedSurfaces(window, elementList, 1, &freeEdges, SHELL_BASE, 0, 1) || freeEdges)
            return finish(false);
        for (int32_t s = Db_NextSet(0, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, SHELL_BASE); s >= SHELL_BASE && s != ID_NONE_UP;
             s = Db_NextSet(0, DBT_ID_BITS, DB_SEEK_NEXT, s))
            shells.push_back(s);
    } else {
        shells.push_back(elementList);
    }
    bool ok = true;
    for (int32_t shell : shells) {
        int32_t made = 0;
        ok = Mesh_RunTetMesher(window, shell, &made) && TetSmooth(window, made);
        if (!ok) break;
        DeleteShellElements(shell);
    }
    if (Grp_AutoAddTarget() != 0) Grp_AutoAddNewEntities(0);
    View_Redraw(0, true);
    return finish(ok);
}

namespace {
int32_t AutomationRun(int32_t list, int32_t property, uint8_t surfaces, uint8_t elements)
{
    if (ModelHeader* h = Db_Header()) h->activeId[DBT_PROPERTY] = property;
    return Mesh_TetMeshSolids(0, surfaces, elements, list, 1) ? -1 : 0;
}
}  // namespace

int32_t MeshSolid(int32_t list, int32_t property) { return AutomationRun(list, property, 0, 0); }
int32_t MeshSolidFromSurf(int32_t list, int32_t property) { return AutomationRun(list, property, 1, 0); }
int32_t MeshSolidFromEl(int32_t list, int32_t property) { return AutomationRun(list, property, 0, 1); }

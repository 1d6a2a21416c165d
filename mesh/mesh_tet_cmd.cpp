// The tetrahedral meshing command: selection, options, surface meshing, closed shells, one
// mesher run per shell, and the steps after each shell.
#include "mesh/mesh_tet_cmd.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/db/journal.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/property_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "editing/delete/del_delete.h"
#include "core/group_codes.h"
#include "editing/groups/group_commands.h"
#include "editing/merge/merge_coincident.h"
#include "editing/modify/elem_split.h"
#include "entities/elements/elem_closed_surfaces.h"
#include "entities/elements/elem_solid_midside.h"
#include "entities/properties/prop_store.h"
#include "mesh/mesh_autosize.h"
#include "mesh/mesh_chord_note.h"
#include "mesh/mesh_join_solids.h"
#include "mesh/mesh_messages.h"
#include "mesh/mesh_smooth.h"
#include "mesh/mesh_surface_cmd.h"
#include "mesh/mesh_tet_options.h"
#include "mesh/mesh_script_lists.h"
#include "mesh/mesh_tet_run.h"
#include "mesh/mesh_ui_hooks.h"
#include "platform/win/win.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_entries.h"
#include "solids/binding/engine_table.h"

namespace {

constexpr int32_t MAIN_LIST = 1, SHELL_BASE = 1000000, SELECT_TET_CMD_METHOD_IDS = 90;
constexpr int32_t PROMPT_SURFACES = 22031, PROMPT_ELEMENTS = 21496, MSG_MESHING_SURFACES = 11076,
                  MSG_TET_CMD_CHECKING = 10707, MSG_TET_CMD_LOADING = 10710, MSG_FILLED_VOLUME = 26304,
                  MSG_TET_NOT_TRUE_SOLID = 11211;

TetMeshOptions g_run;
bool g_shellFailed = false;

bool IsTetCmdPlanarType(int32_t t)
{
    return (t >= ELEM_SHEAR && t <= ELEM_AXISYMMETRIC_PARABOLIC) || t == ELEM_PLOT_PLANAR;
}

bool ReadProperty(int32_t id, PropertyRecord* p)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, p);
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
    for (int32_t id = IdList_Next(MESH_SCRIPT_LIST, from, -1); Id_IsValid(id);
         id = IdList_Next(MESH_SCRIPT_LIST, from, id))
        if (IdList_Add(DBT_ID_BITS, to, id)) n++;
    return n;
}

int32_t Select(HWND window, int32_t fromList, int32_t entityType, int32_t prompt)
{
    if (fromList != 0) return CopyScriptList(fromList, MAIN_LIST);
    const int32_t n =
        MeshUi_SelectEntities(window, MESH_SELECT_IDS_GROUPS, SELECT_TET_CMD_METHOD_IDS, Grp_TypeToCategory(entityType),
                              entityType, prompt, DBT_ID_RANGES, MAIN_LIST, 1, DBT_ID_BITS, MAIN_LIST, 1, 1);
    return n;
}

// The planar property for surface meshing: the active one when planar, else a plot-only one.
void EnsurePlanarProperty()
{
    ModelHeader* h = Db_Header();
    if (!h) return;
    PropertyRecord p;
    if (ReadProperty(h->activeId[DBT_PROPERTY], &p) && IsTetCmdPlanarType(p.propType & 0xff)) {
        SetActiveElementType(p.propType & 0xff);
        return;
    }
    const int32_t id = Db_NextIdStep(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN,
                                     h->nextFreeId[DBT_PROPERTY] > 0 ? h->nextFreeId[DBT_PROPERTY] : 1, 1);
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = ELEM_PLOT_PLANAR;
    int32_t key = id;
    if (Id_IsValid(id) && Db_Write(key, &p)) {
        h->activeId[DBT_PROPERTY] = id;
        SetActiveElementType(ELEM_PLOT_PLANAR);
    }
}

bool TetSmooth(HWND window, int32_t elementList)
{
    const TetMeshOptions& o = *Mesh_TetOptions();
    if (!o.smoothSolidElements || elementList == 0 || !Id_IsValid(IdList_Next(DBT_ID_BITS, elementList, -1)))
        return true;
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

// The area of the planar elements of list SHELL, each taken flat through its corners (three after
// the quadrilaterals were split), as a tetrahedron's face with its midside nodes on the chords is.
double ShellArea(int32_t shell)
{
    double area = 0;
    for (int32_t id = IdList_Next(DBT_ID_BITS, shell, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, shell, id)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        double p[3][3];
        bool read = true;
        for (int32_t k = 0; k < 3 && read; k++) {
            NodeRecord n;
            int32_t node = e.node[k];
            read = node > 0 && Db_Read(node, &n);
            if (read) p[k][0] = n.x, p[k][1] = n.y, p[k][2] = n.z;
        }
        if (!read) continue;
        const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        area += 0.5 * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    }
    return area;
}

void DeleteShellElements(int32_t shell)
{
    if (!Mesh_TetOptions()->deleteSurfaceElements) return;
    Del_DeleteSelected(DBT_ELEMENT, DBT_ID_BITS, shell, 0, false, false);
    Db_DeleteSet(DBT_ID_BITS, shell);
}

// The surfaces that planar elements are meshed on. A face's own node links miss the nodes on its
// edges, so a face whose every element touches its boundary (a small disc) would otherwise count
// as unmeshed and be meshed a second time over its first mesh.
// planarNodes: the nodes of every planar element, the only nodes a face meshed earlier hands on.
std::set<int32_t> FacesCarryingElements(std::set<int32_t>* planarNodes)
{
    std::set<int32_t> faces;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e) || !IsTetCmdPlanarType(e.elemType)) continue;
        if (e.attachTo > 0) faces.insert(e.attachTo);
        for (int32_t n : e.node)
            if (n > 0) planarNodes->insert(n);
    }
    return faces;
}

// Takes out of bit-set list `list` the elements that are not planar: a face's mesh is its planar
// elements, and an element of an earlier solid mesh whose every node lies on the face (a
// tetrahedron with its four corners on a thin rod's round face) is none of it.
void KeepPlanarElements(int32_t list)
{
    std::vector<int32_t> other;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e) || !IsTetCmdPlanarType(e.elemType)) other.push_back(id);
    }
    for (int32_t id : other) IdList_Remove(DBT_ID_BITS, list, id);
}

// Takes out of bit-set list `list` the nodes no planar element uses: those of an earlier solid
// mesh stay linked to the faces, and joining the faces meshed now onto them would tear the new
// faces' meshes from each other along their edges.
void KeepFaceMeshNodes(int32_t list, const std::set<int32_t>& planarNodes)
{
    std::vector<int32_t> other;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, list, id))
        if (planarNodes.count(id) == 0) other.push_back(id);
    for (int32_t id : other) IdList_Remove(DBT_ID_BITS, list, id);
}

}  // namespace

// The edges are the engine's, not listed in the surface record, so the surface's own links do not
// reach the nodes on them; without these a face meshed earlier would not be merged with the faces
// meshed now along their edges.
void Mesh_AddFaceEdgeNodes(int32_t surfaceId, int32_t list)
{
    SurfaceRecord s;
    int32_t key = surfaceId;
    if (!Db_Read(key, &s) || s.kind != SURF_SOLID_FACE) return;
    Kernel_Select(s.engineIndex);
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr) return;
    const struct {
        bool (*entry)(int32_t, int32_t*, int32_t**);
        int32_t type;
    } kinds[] = {{e->getCurveList, DBT_CURVE}, {e->getPointList, DBT_POINT}};
    for (const auto& kind : kinds) {
        int32_t count = 0, *ids = nullptr;
        if (kind.entry == nullptr || !kind.entry(s.faceHandle, &count, &ids)) continue;
        for (int32_t k = 0; k < count; k++)
            if (ids[k] > 0) IdList_CollectGeomLinks(kind.type, ids[k], DBT_ID_BITS, list, false, true, false);
        if (ids != nullptr && e->free != nullptr) e->free(ids);
    }
}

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
    bool ok = true, unmeshed = false, solidFacesOnly = true;
    std::set<int32_t> planarNodes;
    const std::set<int32_t> carrying = FacesCarryingElements(&planarNodes);
    for (int32_t s = IdList_Next(DBT_ID_BITS, surfaceList, -1); ok && Id_IsValid(s);
         s = IdList_Next(DBT_ID_BITS, surfaceList, s)) {
        IdList_CollectGeomElements(DBT_SURFACE, s, DBT_ID_BITS, listA, true, false, false);
        KeepPlanarElements(listA);
        SurfaceRecord r;
        int32_t key = s;
        solidFacesOnly = solidFacesOnly && Db_Read(key, &r) && r.kind == SURF_SOLID_FACE;
        if (carrying.count(s) != 0 || Id_IsValid(IdList_Next(DBT_ID_BITS, listA, -1))) {
            if (listC == 0) {
                listC = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, listB + 1);
                IdList_Reserve(DBT_ID_BITS, listC);
            }
            IdList_CollectGeomLinks(DBT_SURFACE, s, DBT_ID_BITS, listC, false, true, false);
            Mesh_AddFaceEdgeNodes(s, listC);
        } else {
            ok = IdList_Add(DBT_ID_BITS, listB, s);
            unmeshed = true;
        }
    }
    if (listC != 0) KeepFaceMeshNodes(listC, planarNodes);
    if (ok && !unmeshed) {
        if (listC != 0) {
            Msg_Print(MSGF_HILITE, MSG_MERGING);
            Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, listC, listC, Mesh_FaceMergeTolerance(listC, solidFacesOnly),
                                  true, false, false, false, false, false);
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

namespace {

bool IsSolidProperty(const PropertyRecord& r)
{
    const int32_t t = r.propType & 0xff;
    return t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC;
}

// The solid property a run takes without asking: the active one, else (with reuseExisting) the
// model's first; 0 when there is none. *p holds it.
int32_t ExistingSolidProperty(const ModelHeader* h, bool reuseExisting, PropertyRecord* p)
{
    if (ReadProperty(h->activeId[DBT_PROPERTY], p) && IsSolidProperty(*p)) return h->activeId[DBT_PROPERTY];
    for (int32_t id = reuseExisting ? Db_NextId(0, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1) : ID_NONE_UP;
         Id_IsValid(id); id = Db_NextId(0, DBT_PROPERTY, DB_SEEK_NEXT, SET_MAIN, id, 1))
        if (ReadProperty(id, p) && IsSolidProperty(*p)) return id;
    return 0;
}

// The material of a new solid property: the active one, else the model's first (as a new property
// of the Property dialog starts on it); 0 when the model has none.
int32_t NewSolidPropertyMaterial(const ModelHeader* h)
{
    if (h->activeId[DBT_MATERIAL] != 0 && Db_RecordExists(DBT_MATERIAL, SET_MAIN, h->activeId[DBT_MATERIAL]))
        return h->activeId[DBT_MATERIAL];
    const int32_t first = Db_NextId(0, DBT_MATERIAL, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    return Id_IsValid(first) ? first : 0;
}

}  // namespace

bool Mesh_EnsureSolidMaterial(HWND window)
{
    ModelHeader* h = Db_Header();
    if (!h) return false;
    PropertyRecord p;
    if (ExistingSolidProperty(h, true, &p) != 0 || NewSolidPropertyMaterial(h) != 0) return true;
    int32_t made = 0;
    return MeshUi_CreateMaterial(window, &made) && made != 0;
}

bool Mesh_EnsureSolidProperty(HWND window, bool reuseExisting)
{
    ModelHeader* h = Db_Header();
    if (!h) return false;
    PropertyRecord p;
    if (const int32_t found = ExistingSolidProperty(h, reuseExisting, &p); found != 0) {
        h->activeId[DBT_PROPERTY] = found;
        SetActiveElementType(p.propType & 0xff);
        return true;
    }
    SetActiveElementType(ELEM_SOLID);
    Ent_InitRecord(DBT_PROPERTY, &p);
    int32_t material = NewSolidPropertyMaterial(h);
    if (material == 0) {
        int32_t made = 0;
        if (!MeshUi_CreateMaterial(window, &made) || made == 0) return false;
        material = made;
    }
    p.material = material;
    p.propType = ELEM_SOLID;
    const int32_t id = Db_NextIdStep(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    h->activeId[DBT_PROPERTY] = Id_IsValid(id) && Prop_Store(id, &p, false) ? id : 0;
    return true;
}

bool Mesh_TetMeshOptionsDialog(HWND window, int32_t solid, uint8_t elementsMode, uint8_t surfacesMode,
                               uint8_t attributesAvailable, TetMeshOptions* o, uint8_t list)
{
    Mesh_InitTetOptions(o, solid, elementsMode != 0, surfacesMode != 0);
    o->attributesAvailable = attributesAvailable;
    if (!Mesh_EnsureSolidProperty(window, true)) return false;
    return list != 0 || MeshUi_TetMesh(window);
}

namespace {

constexpr int32_t SOLID_LIST = MAIN_LIST + 2, FACE_LIST = MAIN_LIST + 3, ELEMENT_LIST = MAIN_LIST + 5;

// The faces of a solid (surface IDs from its engine) added to bit-set list `list`; false when the
// solid record, its engine or the face list cannot be reached.
bool AddSolidFaces(int32_t solid, int32_t list)
{
    SolidRecord r;
    int32_t key = solid;
    if (!Db_Read(key, &r)) return false;
    Kernel_Select(r.engineIndex);
    if (!Kernel_EnsureInterface()) return false;
    const SolidEngine* e = Kernel_Current();
    int32_t count = 0, *faces = nullptr;
    if (!e || !e->getFaceList || !e->getFaceList(r.bodyHandle, &count, &faces)) return false;
    bool ok = true;
    for (int32_t k = 0; ok && k < count; k++)
        if (faces[k] > 0) ok = IdList_Add(DBT_ID_BITS, list, faces[k]);
    if (faces && e->free) e->free(faces);
    return ok;
}

// The solid owning every listed surface through its engine; 0 when a surface is not a solid face
// or has no body, and 0 with *several set when the faces belong to different solids.
int32_t FindOwningSolid(int32_t surfaceList, bool* several)
{
    *several = false;
    int32_t owner = 0;
    for (int32_t id = IdList_Next(DBT_ID_BITS, surfaceList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, surfaceList, id)) {
        SurfaceRecord s;
        int32_t key = id;
        if (!Db_Read(key, &s) || s.kind != SURF_SOLID_FACE) return 0;
        Kernel_Select(s.engineIndex);
        const SolidEngine* e = Kernel_Current();
        const int32_t body = e && e->getBodyUsing ? e->getBodyUsing(s.faceHandle) : -1;
        if (body <= 0) return 0;
        if (owner == 0) {
            owner = body;
        } else if (body != owner) {
            *several = true;
            return 0;
        }
    }
    return owner;
}

// Owning solids of the listed solid faces into SOLID_LIST.
void CollectOwningSolids(int32_t surfaceList)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, surfaceList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, surfaceList, id)) {
        SurfaceRecord s;
        int32_t key = id;
        if (!Db_Read(key, &s) || s.kind != SURF_SOLID_FACE) continue;
        Kernel_Select(s.engineIndex);
        const SolidEngine* e = Kernel_Current();
        const int32_t body = e && e->getBodyUsing ? e->getBodyUsing(s.faceHandle) : -1;
        if (body > 0) IdList_Add(DBT_ID_BITS, SOLID_LIST, body);
    }
}

// The planar elements meshed on the surfaces of bit-set list `faces` into bit-set list `elements`:
// those the surface mesher attached to a face, and those whose every node is linked to one. The
// node links of a solid's face miss the nodes on its edges (the edges are the engine's), so by
// nodes alone a face would hand over only its inner elements and the shell would be open.
void CollectFaceElements(int32_t faces, int32_t elements)
{
    std::set<int32_t> wanted;
    for (int32_t f = IdList_Next(DBT_ID_BITS, faces, -1); Id_IsValid(f); f = IdList_Next(DBT_ID_BITS, faces, f)) {
        wanted.insert(f);
        IdList_CollectGeomElements(DBT_SURFACE, f, DBT_ID_BITS, elements, false, false, false);
    }
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (Db_Read(key, &e) && e.attachTo > 0 && IsTetCmdPlanarType(e.elemType) && wanted.count(e.attachTo) != 0)
            IdList_Add(DBT_ID_BITS, elements, id);
    }
    KeepPlanarElements(elements);
}

int32_t CountList(int32_t set)
{
    int32_t n = 0;
    for (int32_t id = IdList_Next(DBT_ID_BITS, set, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, set, id)) n++;
    return n;
}

// Whether the engine holds the solid's body as a true solid; true when the engine cannot tell.
bool IsTrueSolid(int32_t solid)
{
    SolidRecord r;
    int32_t key = solid;
    if (solid <= 0 || !Db_Read(key, &r)) return true;
    Kernel_Select(r.engineIndex);
    const auto test = KernelEntry<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SOLID);
    return test == nullptr || test(r.bodyHandle);
}

// The elements of ELEMENT_LIST split, sorted into shells (always with several solids) and meshed
// shell by shell; false when a step failed. notSolid: the solid whose faces these are when its
// body is no true solid (loose curves, a sheet), else 0. Such a body's faces must form closed
// shells; a body without faces or whose faces leave free edges is named as not a solid.
bool MeshElementList(HWND window, bool several, uint8_t list, int32_t notSolid)
{
    TetMeshOptions* o = Mesh_TetOptions();
    const auto refuse = [&]() {
        g_shellFailed = true;
        if (notSolid != 0) Msg_Print(MSGF_ERROR, MSG_TET_NOT_TRUE_SOLID, static_cast<long>(notSolid));
        else Msg_Print(MSGF_ERROR, MSG_TET_FAILED);
        return false;
    };
    if (notSolid != 0 && !Id_IsValid(IdList_Next(DBT_ID_BITS, ELEMENT_LIST, -1))) return refuse();
    if (!Elem_SplitQuads(window, ELEMENT_LIST, ELEMENT_LIST, !list)) return false;
    std::vector<int32_t> shells;
    if (o->checkSurfaceElements || several || notSolid != 0) {
        Msg_Print(MSGF_HILITE, MSG_TET_CMD_CHECKING);
        Db_DeleteSetsAfter(DBT_ID_BITS, ELEMENT_LIST);
        uint8_t freeEdges = 0;
        if (!Elem_FindClosedSurfaces(window, ELEMENT_LIST, 1, &freeEdges, SHELL_BASE, 0, 1) || freeEdges)
            return refuse();
        for (int32_t s = Db_NextSet(0, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, SHELL_BASE);
             s >= SHELL_BASE && s != ID_NONE_UP; s = Db_NextSet(0, DBT_ID_BITS, DB_SEEK_NEXT, s))
            shells.push_back(s);
        // A fault in the sorting (an edge of three elements, a bad node) leaves no shell: the run
        // made nothing and says so.
        if (shells.empty()) return refuse();
    } else {
        shells.push_back(ELEMENT_LIST);
    }
    // Each run sees one region; regions whose shells cross each other would be filled with
    // overlapping tetrahedra, so the selection is refused before the first run.
    if (shells.size() > 1 && Mesh_ShellsCross(ELEMENT_LIST)) {
        Msg_Print(MSGF_ERROR, MSG_TET_FAILED);
        g_shellFailed = true;
        return false;
    }
    // The regions' runs together fill what the whole selection encloses: a void taken for a solid
    // (or a solid taken for a void) shows as overlapping or missing tetrahedra.
    const double enclosed = shells.size() > 1 ? Mesh_EnclosedVolume(ELEMENT_LIST) : -1;
    double filled = 0, faces = 0;
    for (size_t k = 0; k < shells.size(); k++) {
        const int32_t shell = shells[k];
        faces += ShellArea(shell);
        int32_t made = 0;
        double volume = 0;
        if (!Mesh_RunTetMesher(window, shell, &made, &volume)) {
            g_shellFailed = true;
            return false;
        }
        filled += volume;
        if (k + 1 == shells.size() && enclosed >= 0 && std::fabs(filled - enclosed) > 1e-6 * enclosed) {
            Msg_Print(MSGF_ERROR, MSG_FILLED_VOLUME, filled, enclosed);
            g_shellFailed = true;
            return false;
        }
        if (!TetSmooth(window, made)) return false;
        DeleteShellElements(shell);
    }
    // Said once with the mesh, as a warning: parabolic tetrahedra of curved faces take a chord's
    // midpoint for each midside node unless the option moves them onto the geometry, and the mesh
    // then holds less than the solid (a cylinder's section, and its stiffness, with it); how much,
    // where the solid's engine can say.
    if (o->midsideNodes && !o->midsideOnSurfaces) {
        double volume = 0, area = 0;
        const bool measured = Mesh_SolidVolumeAndArea(o->solid, &volume, &area);
        Mesh_SayChordMidsides(measured, faces, area, filled, volume);
    }
    return true;
}

// The volume of the parabolic tetrahedra the run made (those not among elementsBefore, the IDs
// taken before it: a run takes up IDs older elements left free) against their solids' (the one
// solid, or every solid of SOLID_LIST when solid is 0): a warning where they differ by more than
// half a percent.
void SayVolumeOffTheSolids(const std::vector<int32_t>& elementsBefore, int32_t solid)
{
    double solids = 0, mesh = 0;
    std::vector<int32_t> list;
    if (solid != 0) list.push_back(solid);
    else
        for (int32_t s = IdList_Next(DBT_ID_BITS, SOLID_LIST, -1); Id_IsValid(s); s = IdList_Next(DBT_ID_BITS, SOLID_LIST, s))
            list.push_back(s);
    for (int32_t s : list) {
        double volume = 0, area = 0;
        if (!Mesh_SolidVolumeAndArea(s, &volume, &area)) return;
        solids += volume;
    }
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        if (std::binary_search(elementsBefore.begin(), elementsBefore.end(), id)) continue;
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e) || e.topology != TOPO_TETRA10) continue;
        double x[ELEM_NODE_SLOTS][3] = {};
        for (int32_t k = 0; k < ELEM_NODE_SLOTS; k++) {
            NodeRecord n;
            int32_t node = e.node[k];
            if (node > 0 && Db_Read(node, &n)) x[k][0] = n.x, x[k][1] = n.y, x[k][2] = n.z;
        }
        mesh += Elem_Tetra10Volume(x);
    }
    Mesh_SayVolumeOffTheSolids(mesh, solids);
}

}  // namespace

bool Mesh_TetLastRunFailed() { return g_shellFailed; }

namespace {
bool g_runTakenBack = false;
}  // namespace

bool Mesh_RunTakenBack() { return g_runTakenBack; }
void Mesh_SetRunTakenBack(bool takenBack) { g_runTakenBack = takenBack; }

MeshRunRecords Mesh_NoteRunRecords()
{
    MeshRunRecords r;
    for (int32_t id : Db_Ids(DBT_MATERIAL)) r.materials.push_back(id);
    for (int32_t id : Db_Ids(DBT_PROPERTY)) r.properties.push_back(id);
    if (const ModelHeader* h = Db_Header()) {
        r.activeMaterial = h->activeId[DBT_MATERIAL];
        r.activeProperty = h->activeId[DBT_PROPERTY];
    }
    return r;
}

bool Mesh_TakeBackRunRecords(const MeshRunRecords& before, int32_t changeBefore, int32_t otherChanges)
{
    const int32_t changes = Db_ChangeNumber() - changeBefore - otherChanges;
    int32_t madeCount = 0;
    const auto made = [](const std::vector<int32_t>& was, int32_t type) {
        std::vector<int32_t> ids;
        for (int32_t id : Db_Ids(type))
            if (!std::binary_search(was.begin(), was.end(), id)) ids.push_back(id);
        return ids;
    };
    bool all = true;
    // The properties first: they hold references to the materials.
    for (int32_t id : made(before.properties, DBT_PROPERTY)) {
        madeCount++;
        PropertyRecord p;
        int32_t key = id;
        if (!Db_Read(key, &p)) {
            all = false;
            continue;
        }
        Prop_AdjustReferences(&p, -1);
        if (!Db_Delete(DBT_PROPERTY, id)) all = false;
    }
    for (int32_t id : made(before.materials, DBT_MATERIAL)) {
        madeCount++;
        if (!Db_IsUnreferenced(DBT_MATERIAL, SET_MAIN, id) || !Db_Delete(DBT_MATERIAL, id)) all = false;
    }
    if (ModelHeader* h = Db_Header()) {
        h->activeId[DBT_MATERIAL] = before.activeMaterial;
        h->activeId[DBT_PROPERTY] = before.activeProperty;
    }
    return all && changes == madeCount;
}

namespace {
constexpr int32_t SIZE_RECORD_TYPES[] = {DBT_CURVE, DBT_CURVE_MESH_SEGMENTS, DBT_SURFACE};
}  // namespace

std::vector<MeshSizeRecord> Mesh_NoteSizeRecords()
{
    std::vector<MeshSizeRecord> out;
    for (int32_t type : SIZE_RECORD_TYPES) {
        const int32_t size = Db_RecordSize(type);
        for (int32_t id : Db_Ids(type)) {
            MeshSizeRecord r;
            r.type = type;
            r.id = id;
            r.bytes.resize(static_cast<size_t>(size));
            if (Db_ReadBytes(type, id, r.bytes.data(), DB_ALL_RECORD)) out.push_back(std::move(r));
        }
    }
    return out;
}

bool Mesh_RestoreSizeRecords(const std::vector<MeshSizeRecord>& before)
{
    bool all = true;
    std::vector<int32_t> segments;
    for (const MeshSizeRecord& r : before)
        if (r.type == DBT_CURVE_MESH_SEGMENTS) segments.push_back(r.id);
    std::sort(segments.begin(), segments.end());
    for (int32_t id : Db_Ids(DBT_CURVE_MESH_SEGMENTS))
        if (!std::binary_search(segments.begin(), segments.end(), id) && !Db_Delete(DBT_CURVE_MESH_SEGMENTS, id))
            all = false;
    std::vector<uint8_t> now;
    for (const MeshSizeRecord& r : before) {
        now.assign(r.bytes.size(), 0);
        if (Db_RecordExists(r.type, SET_MAIN, r.id) && Db_ReadBytes(r.type, r.id, now.data(), DB_ALL_RECORD) &&
            now == r.bytes)
            continue;
        if (!Db_WriteBytes(r.type, r.id, r.bytes.data(), DB_ALL_RECORD)) all = false;
    }
    return all;
}

bool Mesh_TetMeshSolids(HWND window, uint8_t surfacesMode, uint8_t elementsMode, int32_t fromList, uint8_t list)
{
    g_shellFailed = false;
    Mesh_SetRunTakenBack(false);
    Db_DeleteAllSets(DBT_ID_BITS);
    Db_DeleteAllSets(DBT_ID_RANGES);
    bool several = false;
    int32_t solid = 0;
    if (surfacesMode) {
        if (Select(window, fromList, DBT_SURFACE, PROMPT_SURFACES) < 1) return false;
        solid = FindOwningSolid(MAIN_LIST, &several);
        if (several) CollectOwningSolids(MAIN_LIST);
    } else if (elementsMode) {
        if (Select(window, fromList, DBT_ELEMENT, PROMPT_ELEMENTS) < 1) return false;
        std::vector<int32_t> drop;
        for (int32_t id = IdList_Next(DBT_ID_BITS, MAIN_LIST, -1); Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, MAIN_LIST, id)) {
            ElementRecord e;
            int32_t key = id;
            if (!Db_Read(key, &e) || !IsTetCmdPlanarType(e.elemType)) drop.push_back(id);
        }
        for (int32_t id : drop) IdList_Remove(DBT_ID_BITS, MAIN_LIST, id);
        if (!Id_IsValid(IdList_Next(DBT_ID_BITS, MAIN_LIST, -1))) return false;
        // When every element lies on a surface, the surfaces' solid owns the new tetrahedra.
        bool allOnSurfaces = true;
        for (int32_t id = IdList_Next(DBT_ID_BITS, MAIN_LIST, -1); allOnSurfaces && Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, MAIN_LIST, id)) {
            ElementRecord e;
            int32_t key = id;
            if (Db_Read(key, &e)) {
                if (e.attachTo > 0) IdList_Add(DBT_ID_BITS, MAIN_LIST + 1, e.attachTo);
                else allOnSurfaces = false;
            }
        }
        if (allOnSurfaces) solid = FindOwningSolid(MAIN_LIST + 1, &several);
        Db_DeleteSet(DBT_ID_BITS, MAIN_LIST + 1);
    } else {
        const ModelHeader* hh = Db_Header();
        if (hh && hh->recordCount[DBT_SOLID] == 1) {
            IdList_Add(DBT_ID_BITS, SOLID_LIST, Db_NextId(0, DBT_SOLID, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1));
        } else if (fromList != 0) {
            for (int32_t id = IdList_Next(MESH_SCRIPT_LIST, fromList, -1); Id_IsValid(id);
                 id = IdList_Next(MESH_SCRIPT_LIST, fromList, id))
                IdList_Add(DBT_ID_BITS, SOLID_LIST, id);
        } else if (MeshUi_SelectEntities(window, MESH_SELECT_IDS_GROUPS, SELECT_TET_CMD_METHOD_IDS,
                                         Grp_TypeToCategory(DBT_SOLID), DBT_SOLID, PROMPT_SOLIDS, DBT_ID_RANGES,
                                         SOLID_LIST, 1, DBT_ID_BITS, SOLID_LIST, 1, 1) < 1) {
            return false;
        }
        const int32_t count = CountList(SOLID_LIST);
        if (count < 1) return false;
        several = count > 1;
        solid = IdList_Next(DBT_ID_BITS, SOLID_LIST, -1);
        for (int32_t s = solid; Id_IsValid(s); s = several ? IdList_Next(DBT_ID_BITS, SOLID_LIST, s) : ID_NONE_UP)
            if (!AddSolidFaces(s, MAIN_LIST)) return false;
    }
    // A model without a solid property or a material asks for the material first, before the
    // sizes are computed: cancelling it leaves the model as it was.
    const ModelHeader* before = Db_Header();
    const int32_t materialsBefore = before ? before->recordCount[DBT_MATERIAL] : 0;
    const int32_t changeAtStart = Db_ChangeNumber();
    const int32_t propertiesBefore = before ? before->recordCount[DBT_PROPERTY] : 0;
    const MeshRunRecords recordsBefore = list == 0 && Journal_Levels() == 0 ? Mesh_NoteRunRecords() : MeshRunRecords{};
    if (!Mesh_EnsureSolidMaterial(window)) return false;
    const bool madeMaterial = Db_Header() && Db_Header()->recordCount[DBT_MATERIAL] != materialsBefore;
    // A later Cancel takes back the material and the property made for the run with everything
    // else the command changed, as far as its undo journal holds it: the cancelled command leaves
    // nothing (and says so).
    std::vector<MeshSizeRecord> sizesBefore;
    int32_t sizeChanges = 0;
    const auto cancelled = [&]() {
        const bool madeProperty = Db_Header() && Db_Header()->recordCount[DBT_PROPERTY] != propertiesBefore;
        // The mesh sizes computed for the run go too.
        const bool changed = Db_ChangeNumber() != changeAtStart;
        if ((madeMaterial || madeProperty || changed) && list == 0 && !Journal_RollBackCommand() &&
            Journal_Levels() == 0) {
            // No journal to roll back: the material, the property and the mesh sizes go by hand.
            // The run is taken back whole when it changed nothing else.
            const bool records = Mesh_TakeBackRunRecords(recordsBefore, changeAtStart, sizeChanges);
            const bool sizes = sizeChanges == 0 || Mesh_RestoreSizeRecords(sizesBefore);
            Mesh_SetRunTakenBack(records && sizes);
        }
        return false;
    };
    if (!elementsMode) {
        if (list == 0 && Journal_Levels() == 0) sizesBefore = Mesh_NoteSizeRecords();
        const int32_t changeBeforeSizes = Db_ChangeNumber();
        const uint8_t sized = Mesh_ComputeSolidSizes(window, MAIN_LIST, surfacesMode, several ? 1 : 0, list);
        sizeChanges = Db_ChangeNumber() - changeBeforeSizes;
        if (!sized) return cancelled();
    }
    TetMeshOptions* o = &g_run;
    Mesh_SetTetOptions(o);
    if (!Mesh_TetMeshOptionsDialog(window, solid, elementsMode, surfacesMode, 0, o, list)) return cancelled();
    ModelHeader* h = Db_Header();
    const int32_t property = h ? h->activeId[DBT_PROPERTY] : 0;
    const int32_t elementType = h ? h->defaultSubKind[DBT_ELEMENT] : 0;
    // Only the solids mode takes several solids one after another; the other modes mesh their
    // selection as one volume, sorted into shells.
    const bool perSolid = several && !surfacesMode && !elementsMode;
    const int32_t was = Win_SetCursor(IDC_WAIT);
    const auto finish = [&](bool result) {
        Win_SetCursor(was == 0 ? IDC_ARROW : was);
        return result;
    };
    const auto restoreProperty = [&]() {
        if (!h) return;
        h->activeId[DBT_PROPERTY] = property;
        h->defaultSubKind[DBT_ELEMENT] = static_cast<uint8_t>(elementType);
    };
    const int32_t highestNode = Mesh_HighestId(DBT_NODE);
    const std::vector<int32_t> elementsBefore = elementsMode ? std::vector<int32_t>() : Mesh_ElementIds();
    if (!elementsMode) {
        uint8_t failed = 0;
        bool meshed = true;
        if (perSolid) {
            for (int32_t s = IdList_Next(DBT_ID_BITS, SOLID_LIST, -1); meshed && Id_IsValid(s);
                 s = IdList_Next(DBT_ID_BITS, SOLID_LIST, s)) {
                Db_DeleteSet(DBT_ID_BITS, FACE_LIST);
                if (!AddSolidFaces(s, FACE_LIST)) return finish(false);
                meshed = Mesh_SurfacesForSolid(window, FACE_LIST, 2, &failed, 1);
            }
        } else {
            meshed = Mesh_SurfacesForSolid(window, MAIN_LIST, 2, &failed, 1);
        }
        if (failed) o->checkSurfaceElements = 1;
        if (!meshed) return finish(false);
        if (o->surfaceMeshOnly) return finish(true);
    }
    Msg_Print(MSGF_HILITE, MSG_TET_CMD_LOADING);
    bool ok = true;
    if (perSolid) {
        // One solid after another: a failure stops that solid's shells, the next solid still runs.
        bool all = true;
        const int32_t highestBefore = highestNode;
        std::vector<int32_t> meshedSolids;
        for (int32_t s = IdList_Next(DBT_ID_BITS, SOLID_LIST, -1); Id_IsValid(s);
             s = IdList_Next(DBT_ID_BITS, SOLID_LIST, s)) {
            meshedSolids.push_back(s);
            Db_DeleteSet(DBT_ID_BITS, ELEMENT_LIST);
            Db_DeleteSet(DBT_ID_BITS, FACE_LIST);
            if (!AddSolidFaces(s, FACE_LIST)) return finish(false);
            CollectFaceElements(FACE_LIST, ELEMENT_LIST);
            o->solid = s;
            restoreProperty();
            all = MeshElementList(window, true, list, IsTrueSolid(s) ? 0 : s) && all;
        }
        ok = all;
        Mesh_SayJoinedSolids(meshedSolids, elementsBefore, Mesh_JoinTouchingSolids(highestBefore, elementsBefore));
    } else {
        Db_DeleteSet(DBT_ID_BITS, ELEMENT_LIST);
        if (elementsMode) {
            IdList_AddList(DBT_ID_BITS, MAIN_LIST, ELEMENT_LIST);
        } else {
            CollectFaceElements(MAIN_LIST, ELEMENT_LIST);
        }
        restoreProperty();
        // Only the solids mode knows the body its faces come from.
        const bool solidsMode = !surfacesMode && !elementsMode;
        ok = MeshElementList(window, several, list, solidsMode && solid != 0 && !IsTrueSolid(solid) ? solid : 0);
        // A solid meshed alone beside solids meshed before holds together with them only where
        // their meshes share faces.
        if (ok && solidsMode && solid != 0) Mesh_SayJoinedSolids({solid}, elementsBefore, 0);
    }
    // Midside nodes moved onto the faces but left short of them (the distortion limit, or to keep
    // elements valid) leave the mesh other than the solids: said with how much, by their engine.
    if (ok && o->midsideNodes && o->midsideOnSurfaces && !elementsMode && !surfacesMode)
        SayVolumeOffTheSolids(elementsBefore, perSolid ? 0 : solid);
    if (Grp_AutoAddTarget() != 0) Grp_AutoAddNewEntities(0);
    Display_Redraw(0, true);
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

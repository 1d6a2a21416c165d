// Load symbol scaling, element centres and face geometry, group membership of loads.
#include "render_gdi/sym_load_scale.h"

#include <algorithm>
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "entities/elements/elem_faces.h"
#include "entities/elements/elem_types.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_record_read.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// Kinds whose value[0..2] are the components of one vector. These ranges repeat the four blocks of
// kinds that Sym_LoadScaleSlot maps to slots 1-8 and 14-45, so a vector kind added there but not
// here would be measured by its first value alone.
bool IsVectorKind(int32_t kind)
{
    return (kind >= 1 && kind <= 8) || (kind >= 81 && kind <= 88) || (kind >= 121 && kind <= 132) ||
           (kind >= 161 && kind <= 172);
}

// Magnitude of one load for the slot maximum. Vector kinds count only flagged components; the
// distributed ends and pressure corners take the value of largest size, whatever its sign, so a
// load of -10 sets the scale and not a smaller positive or less negative end.
double LoadMagnitude(const LoadRecord& l)
{
    if (IsVectorKind(l.kind)) {
        // Length over the flagged components only: values 3, 4, 12 with the third flag off give 5,
        // not 13. With no flag on, the result is 0 and the load cannot raise a maximum.
        double sum = 0;
        for (int k = 0; k < 3; k++)
            if (LoadRec_ComponentOn(l, k)) sum += l.value[k] * l.value[k];
        return std::sqrt(sum);
    }
    if (l.kind == 41) return std::max(std::fabs(l.value[0]), std::fabs(l.value[1]));
    // Kind 42 has four values to compare only when option[0] is set; otherwise it falls through to
    // value[0] like the remaining kinds.
    if (l.kind == 42 && l.option[0] != 0) {
        double m = 0;
        for (int k = 0; k < 4; k++) m = std::max(m, std::fabs(l.value[k]));
        return m;
    }
    return std::fabs(l.value[0]);
}

void TakeLoad(ViewDrawState* ds, const LoadRecord& l)
{
    const int32_t slot = Sym_LoadScaleSlot(l.kind);
    // Slot 0 means not scaled, so entry 0 of the maxima is never written here.
    if (slot == 0) return;
    const double m = LoadMagnitude(l);
    // Entries are only ever raised, so the result builds on whatever the array held before
    // Sym_LoadScales was called. A NaN magnitude fails the comparison and is ignored.
    if (m > ds->loadMaxMagnitude[slot]) ds->loadMaxMagnitude[slot] = static_cast<float>(m);
}

bool ScaleNodePosition(const ViewDrawState* ds, int32_t id, double p[3])
{
    NodeRecord n;
    // Id 0 marks an empty node slot and is turned away before any database read.
    if (id == 0 || !Gdi_ReadRecordBytes(DBT_NODE, SET_MAIN, id, &n, static_cast<int32_t>(sizeof n))) return false;
    p[0] = n.x, p[1] = n.y, p[2] = n.z;
    // The stored position is already in p and is replaced only when the view draws deformed; a
    // null ds or view therefore gives undeformed positions.
    if (ds != nullptr && ds->view != nullptr && Gdi_Deformed(ds)) View_DeformedPosition(ds, id, &p[0], &p[1], &p[2]);
    return true;
}

bool InGroupList(const GroupRecord* group, int32_t category, int32_t id)
{
    if (group == nullptr) return false;
    const int32_t list = group->listSet[category];
    return list != 0 && IdList_Contains(DBT_GROUP_LIST, list, id);
}

}  // namespace

// Packs the scattered kind ranges into consecutive slots without overlap: 46 gives 13, 81 gives
// 14, 88 gives 21, 121 gives 22, 172 gives 45 and 182 gives 49. The highest result must stay below
// SYM_LOAD_SLOTS, as it is used unchecked as an array index.
int32_t Sym_LoadScaleSlot(int32_t kind)
{
    if (kind >= 1 && kind <= 8) return kind;
    if (kind == 41) return 9;
    if (kind == 42) return 10;
    if (kind >= 44 && kind <= 46) return kind - 33;
    if (kind >= 81 && kind <= 88) return kind - 67;
    if (kind >= 121 && kind <= 132) return kind - 99;
    if (kind >= 161 && kind <= 172) return kind - 127;
    if (kind == 178) return 46;
    if (kind >= 180 && kind <= 182) return kind - 133;
    return 0;
}

void Sym_LoadScales(ViewDrawState* ds)
{
    if (ds == nullptr || ds->view == nullptr) return;
    const int32_t set = ds->view->load_set;
    if (set <= 0) return;
    LoadRecord l;
    for (int32_t id : Db_Ids(DBT_LOAD, set))
        if (Gdi_ReadRecordBytes(DBT_LOAD, set, id, &l, static_cast<int32_t>(sizeof l))) TakeLoad(ds, l);
    // Geometry loads wrap an ordinary load record, so they pass through the same TakeLoad; their
    // kinds have slots of their own.
    GeometryLoadRecord g;
    for (int32_t id : Db_Ids(DBT_GEOM_LOAD, set))
        if (Gdi_ReadRecordBytes(DBT_GEOM_LOAD, set, id, &g, static_cast<int32_t>(sizeof g))) TakeLoad(ds, g.load);
}

double Sym_LoadScaleFactor(const ViewDrawState* ds, int32_t kind, double value)
{
    if (ds == nullptr || ds->view == nullptr || ds->view->item_label_mode[SYM_ITEM_LOAD_VECTORS] != 1) return 1.0;
    const int32_t slot = Sym_LoadScaleSlot(kind);
    if (slot == 0) return 1.0;
    const double m = ds->loadMaxMagnitude[slot];
    // Written as a negated test so that NaN also ends here, along with a slot whose loads are all
    // zero, which would otherwise cause a division by zero.
    if (!(m > 1e-15)) return 1.0;
    const double f = ds->loadMinFraction;
    // With f = 0.2 and M = 50, a value of -10 gives 10 * 0.8 / 50 + 0.2 = 0.36; a value of 0 gives
    // f and a value of 50 gives 1.
    return std::fabs(value) * (1.0 - f) / m + f;
}

bool Sym_ElementCenter(const ViewDrawState* ds, int32_t elementId, double* x, double* y, double* z)
{
    ElementRecord e;
    if (!Gdi_ReadRecordBytes(DBT_ELEMENT, SET_MAIN, elementId, &e, static_cast<int32_t>(sizeof e))) return false;
    uint8_t gap = 0;
    // The clamp keeps the loop inside e.node whatever count the topology reports.
    const int32_t slots = std::min<int32_t>(Elem_CornerSlots(e.topology, &gap), ELEM_NODE_SLOTS);
    double sum[3] = {0, 0, 0};
    int32_t count = 0;
    for (int32_t k = 0; k < slots; k++) {
        double p[3];
        // Empty or unreadable corners are left out of both sum and count, so the average covers
        // the corners that were found.
        if (!ScaleNodePosition(ds, e.node[k], p)) continue;
        for (int i = 0; i < 3; i++) sum[i] += p[i];
        count++;
    }
    if (count == 0) return false;
    *x = sum[0] / count, *y = sum[1] / count, *z = sum[2] / count;
    return true;
}

bool Sym_LoadFaceNodes(const ViewDrawState* ds, const ElementRecord& element, uint8_t face, double center[3],
                       double normal[3], double (*corners)[3], int32_t* count)
{
    if (element.topology < TOPO_TRIA3 || element.topology > TOPO_BRICK20) return false;
    int32_t faces = 0;
    bool midside = false;
    const ElemFaceEntry* table = Elem_FaceTable(element.topology, &faces, &midside);
    // Face numbers start at 1 while the table starts at 0, so 0 must be refused before the
    // subtraction below.
    if (table == nullptr || face < 1 || face > faces) return false;
    const ElemFaceEntry& f = table[face - 1];
    const bool triangle = element.topology == TOPO_TRIA3 || element.topology == TOPO_TRIA6;
    double k[4][3];
    if (f.kind == ELEM_FACE_EDGE) {
        // The edge's corners, then the corner that follows the second one in element order.
        const int32_t ring = triangle ? 3 : 4;
        // The modulo wraps round the corner ring: on a quad, an edge ending in slot 3 takes slot 0
        // as its third corner.
        const int32_t slots[3] = {f.slot[0], f.slot[1], (f.slot[1] + 1) % ring};
        for (int i = 0; i < 3; i++)
            if (!ScaleNodePosition(ds, element.node[slots[i]], k[i])) return false;
        double u[3], w[3], n[3], c[3];
        for (int i = 0; i < 3; i++) u[i] = k[0][i] - k[1][i], w[i] = k[2][i] - k[1][i];
        // The first product is normal to the element's plane, the second lies in that plane at
        // right angles to the edge. For K = (0,0,0), (1,0,0), (1,1,0) they give (0,0,1) and then
        // (0,1,0), which points towards the third corner.
        Vec_Cross(w, u, &n[0], &n[1], &n[2]);
        Vec_Cross(u, n, &c[0], &c[1], &c[2]);
        Vec_Normalize(&c[0], &c[1], &c[2], true);
        for (int i = 0; i < 3; i++) center[i] = (k[0][i] + k[1][i]) / 2, normal[i] = c[i];
        if (corners != nullptr)
            for (int j = 0; j < 2; j++)
                for (int i = 0; i < 3; i++) corners[j][i] = k[j][i];
        if (count != nullptr) *count = 2;
        return true;
    }
    // The corner count comes from the face entry, not the element, so corners must have room for
    // four rows. Unlike Sym_ElementCenter, one unreadable node fails the whole call, before any
    // output is written.
    const int32_t n = f.triangle != 0 ? 3 : 4;
    for (int j = 0; j < n; j++)
        if (!ScaleNodePosition(ds, element.node[f.slot[j]], k[j])) return false;
    // Only the first three corners set the normal; a fourth one affects the centre alone. Corners
    // (0,0,0), (1,0,0), (1,1,0) give (0,0,1), so reversing the corner order flips the normal.
    double a[3], b[3], c[3];
    for (int i = 0; i < 3; i++) {
        a[i] = k[2][i] - k[1][i], b[i] = k[0][i] - k[1][i];
        double s = 0;
        for (int j = 0; j < n; j++) s += k[j][i];
        center[i] = s / n;
    }
    Vec_Cross(a, b, &c[0], &c[1], &c[2]);
    Vec_Normalize(&c[0], &c[1], &c[2], true);
    for (int i = 0; i < 3; i++) normal[i] = c[i];
    if (corners != nullptr)
        for (int j = 0; j < n; j++)
            for (int i = 0; i < 3; i++) corners[j][i] = k[j][i];
    if (count != nullptr) *count = n;
    return true;
}

bool Sym_LoadInGroup(int32_t loadSet, int32_t loadId, const GroupRecord* group)
{
    LoadRecord l;
    if (group == nullptr || !Gdi_ReadRecordBytes(DBT_LOAD, loadSet, loadId, &l, static_cast<int32_t>(sizeof l)))
        return false;
    // Membership covers more kinds than scaling does: 10, 11 and 47 have no scale slot but still
    // belong to a group list.
    if ((l.kind >= 1 && l.kind <= 8) || l.kind == 10 || l.kind == 11)
        return InGroupList(group, GCAT_NODAL_LOAD, l.entity);
    if (l.kind == 41 || l.kind == 42 || (l.kind >= 44 && l.kind <= 47))
        return InGroupList(group, GCAT_ELEM_LOAD, l.entity);
    return false;
}

bool Sym_GeomLoadInGroup(int32_t loadSet, int32_t loadId, const GroupRecord* group)
{
    GeometryLoadRecord g;
    if (group == nullptr || !Gdi_ReadRecordBytes(DBT_GEOM_LOAD, loadSet, loadId, &g, static_cast<int32_t>(sizeof g)))
        return false;
    const int32_t kind = g.load.kind;
    if (kind >= 81 && kind <= 101) return InGroupList(group, GCAT_POINT_LOAD, g.load.entity);
    if (kind >= 121 && kind <= 153) return InGroupList(group, GCAT_CURVE_LOAD, g.load.entity);
    if (kind >= 161 && kind <= 193) return InGroupList(group, GCAT_SURFACE_LOAD, g.load.entity);
    return false;
}

void Sym_ToLoadCsys(const double point[3], GeometryLoadRecord* load)
{
    // Csys 0 needs no turn, and loads whose direction is given another way keep their values.
    if (load == nullptr || load->dirMethod != LOAD_DIR_COMPONENTS || load->load.csys == 0) return;
    double v[3] = {load->load.value[0], load->load.value[1], load->load.value[2]};
    // The point is passed because the axes of a cylindrical or spherical system change direction
    // from place to place. The record is changed in place and keeps its csys, so a second call
    // would turn the values again.
    Csys_VectorToGlobal(load->load.csys, point, v);
    for (int i = 0; i < 3; i++) load->load.value[i] = v[i];
}

// Filtering the faces attached to a geometry.
#include "loads/expansion/expand_faces.h"

#include <algorithm>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/surface_record.h"
#include "entities/elements/elem_face_geometry.h"
#include "entities/elements/elem_faces.h"
#include "entities/entity_hooks.h"
#include "geometry/surf_definition.h"

namespace {

// Weeds a list of candidate faces in passes, each working on what the earlier ones left. Plot-only
// elements go first; if planar and solid elements both remain, solid faces lying wholly on planar
// nodes go next. When solids are present, the faces needing a direction check are then marked, and
// on a surface the marked ones are dropped by comparing normals. Dropped faces are only flagged on
// the way, so indexes hold until the list is compacted at the end.
constexpr int32_t MSG_PLOT_ONLY = 11015;
constexpr int32_t MSG_SOLID_AND_PLANAR = 11016;

// Each topology accepted here needs a case in SolidSlots: without one its slot list is empty, and
// the solid would count as lying wholly on the geometry.
bool IsSolid(int32_t t)
{
    return t == TOPO_TETRA4 || t == TOPO_WEDGE6 || t == TOPO_BRICK8 || t == TOPO_TETRA10 || t == TOPO_WEDGE15 ||
           t == TOPO_BRICK20;
}

bool IsPlanar(int32_t t) { return t == TOPO_TRIA3 || t == TOPO_QUAD4 || t == TOPO_TRIA6 || t == TOPO_QUAD8; }

// The node slots of a solid that must all lie on the geometry.
std::vector<int32_t> SolidSlots(int32_t t)
{
    std::vector<int32_t> s;
    auto range = [&](int32_t a, int32_t b) {
        for (int32_t i = a; i <= b; ++i) s.push_back(i);
    };
    switch (t) {
    case TOPO_TETRA4:
        // Both ends count, giving slots 0, 1 and 2; the fourth corner sits in slot 4, and slot 3
        // is left out.
        range(0, 2);
        s.push_back(4);
        break;
    case TOPO_WEDGE6:
        range(0, 2);
        range(4, 6);
        break;
    case TOPO_BRICK8: range(0, 7); break;
    case TOPO_TETRA10:
        range(0, 2);
        s.push_back(4);
        range(8, 10);
        range(12, 14);
        break;
    case TOPO_WEDGE15:
        range(0, 2);
        range(4, 6);
        range(8, 10);
        range(12, 14);
        range(16, 18);
        break;
    case TOPO_BRICK20: range(0, 19); break;
    default: break;
    }
    return s;
}

const char* FaceTypeName(int32_t type, char out[21]) { return Entities_TypeName(type, out); }

}  // namespace

bool Expand_FilterFaces(int32_t geomType, int32_t geomId, std::vector<int32_t>* elements,
                        std::vector<ExpandFace>* faces, bool faceMode)
{
    std::vector<bool> dropped(faces->size(), false);
    // In element mode the element leaves the caller's list at once, so a later failure returns
    // with that list already shortened. The find allows for an element already removed through
    // another of its faces.
    auto drop = [&](size_t i) {
        dropped[i] = true;
        if (!faceMode && elements) {
            auto it = std::find(elements->begin(), elements->end(), (*faces)[i].element);
            if (it != elements->end()) elements->erase(it);
        }
    };
    ExpandNodeSet planarNodes;
    bool planar = false, solids = false;
    char name[21];
    for (size_t i = 0; i < faces->size(); ++i) {
        ElementRecord e;
        if (!Db_Read((*faces)[i].element, &e)) continue;
        if (e.elemType == ELEM_PLOT_PLANAR) {
            Msg_Print(MSGF_ERROR, MSG_PLOT_ONLY, static_cast<long>((*faces)[i].element), FaceTypeName(geomType, name),
                      static_cast<long>(geomId));
            drop(i);
            continue;
        }
        // Plot-only elements never get here, so they cannot set off the planar-and-solid conflict
        // below.
        if (IsPlanar(e.topology)) planar = true;
        else if (IsSolid(e.topology)) solids = true;
    }
    if (planar && solids) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SOLID_AND_PLANAR, FaceTypeName(geomType, name), static_cast<long>(geomId));
        // The nodes of the planar elements: their corners and midside nodes.
        for (size_t i = 0; i < faces->size(); ++i) {
            ElementRecord e;
            if (dropped[i] || !Db_Read((*faces)[i].element, &e)) continue;
            const int32_t t = e.topology;
            const int32_t corners = t == TOPO_TRIA3 || t == TOPO_TRIA6 ? 3 : t == TOPO_QUAD4 || t == TOPO_QUAD8 ? 4 : 0;
            const int32_t mids = t == TOPO_TRIA6 ? 3 : t == TOPO_QUAD8 ? 4 : 0;
            for (int32_t s = 0; s < corners; ++s) planarNodes.insert(e.node[s]);
            // Midside nodes start at slot 4 for triangles too: a six-node triangle gives slots 0-2
            // and 4-6.
            for (int32_t s = 4; s < 4 + mids; ++s) planarNodes.insert(e.node[s]);
        }
        for (size_t i = 0; i < faces->size(); ++i) {
            ElementRecord e;
            if (dropped[i] || !Db_Read((*faces)[i].element, &e)) continue;
            if (e.elemType != ELEM_SOLID && e.elemType != ELEM_SOLID_PARABOLIC) continue;
            int32_t nodes[ELEM_FACE_NODES] = {0};
            uint8_t edgeFlag = 0, triFlag = 0, midFlag = 0;
            if (!Gdi_ElementFaceNodes(e, (*faces)[i].face, nodes, 1, 0, &edgeFlag, &triFlag, &midFlag)) return false;
            // Coverage is judged against the pooled nodes: a face with nodes 11, 12, 13 and 14
            // goes when all four belong to planar elements, even different ones, and stays if one
            // does not. Zeros are empty slots.
            bool covered = true;
            for (int32_t n : nodes)
                if (n != 0 && !planarNodes.count(n)) covered = false;
            if (covered) drop(i);
        }
    }
    bool marked = false;
    if (solids) {
        std::vector<int32_t> onGeometry;
        if (!Expand_GeometryNodes(geomType, geomId, true, &onGeometry)) return true;
        const ExpandNodeSet on(onGeometry.begin(), onGeometry.end());
        for (size_t i = 0; i < faces->size(); ++i) {
            ElementRecord e;
            if (dropped[i] || !Db_Read((*faces)[i].element, &e)) continue;
            // A solid with any listed node off the geometry keeps its mark and skips the normal
            // test; one with all of them on it is tested, as are the remaining elements that are
            // not solids.
            bool all = true;
            if (IsSolid(e.topology))
                for (int32_t s : SolidSlots(e.topology))
                    if (!on.count(e.node[s])) all = false;
            if (!IsSolid(e.topology) || all) {
                (*faces)[i].mark = 1;
                marked = true;
            }
        }
    }
    if (marked && geomType == DBT_SURFACE) {
        SurfaceRecord s;
        int32_t at = geomId;
        if (!Db_Read(at, &s)) return false;
        SurfaceDefinition* d = nullptr;
        if (!Surf_LoadDefinition(nullptr, geomId, &s, &d, false, false, false)) return false;
        // Failures end the loop through this flag instead of returning, because the loaded
        // definition must be freed first.
        bool ok = true;
        for (size_t i = 0; ok && i < faces->size(); ++i) {
            if (dropped[i] || (*faces)[i].mark != 1) continue;
            int32_t topology = 0;
            double centre[3], normal[3], area = 0, u = 0, v = 0, sn[3] = {0, 0, 0};
            ok = Elem_FaceGeometry((*faces)[i].element, (*faces)[i].face, &topology, centre, normal, &area) &&
                 Surf_ProjectOnDefinition(geomId, &s, centre, SURF_TOL_FINE, &u, &v);
            if (!ok) break;
            Surf_NormalOnDefinition(d, u, v, sn);
            // Opposed normals give a negative product and the face goes; a perpendicular face
            // gives 0, which is also below 1e-8, and goes too.
            if (normal[0] * sn[0] + normal[1] * sn[1] + normal[2] * sn[2] < 1e-8) drop(i);
        }
        Surf_FreeDefinition(&d);
        if (!ok) return false;
    }
    if (faceMode) {
        // Survivors move forward in their order: with the second of three dropped, entries 0 and 2
        // end up at 0 and 1. Element mode skips this, so its face list keeps dropped entries.
        size_t k = 0;
        for (size_t i = 0; i < faces->size(); ++i)
            if (!dropped[i]) (*faces)[k++] = (*faces)[i];
        faces->resize(k);
    }
    return true;
}

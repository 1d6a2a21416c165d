// Gathering the nodes, faces and elements of a geometry into the expansion's working lists.
#include "loads/expansion/expand_lists.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/link_anchor.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/surface_record.h"
#include "entities/elements/elem_faces.h"
#include "geometry/topology.h"

namespace {

// A free scratch set of the type, above every set in use.
int32_t FreeSet(int32_t type)
{
    const int32_t s = Db_NextSet(1, type, DB_SEEK_AT_OR_AFTER, 1);
    return Id_IsNone(s) ? 0 : s;
}

void ReadBits(int32_t set, std::vector<int32_t>* out)
{
    out->clear();
    for (int32_t id = IdList_Next(DBT_ID_BITS, set, -1); id >= ID_MIN && id <= ID_MAX;
         id = IdList_Next(DBT_ID_BITS, set, id))
        out->push_back(id);
}

bool FaceNodes(const void* element, int32_t face, int32_t nodes[8], bool edge)
{
    uint8_t edgeFlag = 0, triangleFlag = 0, midsideFlag = 0;
    return Gdi_ElementFaceNodes(*static_cast<const ElementRecord*>(element), face, nodes, 1, edge ? 1 : 0, &edgeFlag,
                                &triangleFlag, &midsideFlag);
}

// The curves and points bounding a solid's face, or the points ending a solid's edge.
bool SolidBounds(int32_t geomType, int32_t geomId, std::vector<int32_t>* curves, std::vector<int32_t>* points)
{
    curves->clear();
    points->clear();
    if (geomType == DBT_CURVE) {
        int32_t a = 0, b = 0;
        if (!Curve_EndPoints(geomId, &a, &b)) return false;
        for (int32_t p : {a, b})
            if (p > 0) points->push_back(p);
        return true;
    }
    if (geomType != DBT_SURFACE) return false;
    int32_t flag = 0, n = 0, *list = nullptr;
    if (!Surf_GetCurves(geomId, &flag, &n, &list)) return false;
    for (int32_t i = 0; i < n; ++i)
        if (list[i] != 0) curves->push_back(list[i] < 0 ? -list[i] : list[i]);
    Surf_FreeCurves(flag, list);
    if (Surf_GetPoints(geomId, false, &flag, &n, &list)) {
        for (int32_t i = 0; i < n; ++i)
            if (list[i] > 0) points->push_back(list[i]);
        Surf_FreePoints(flag, list);
    }
    return true;
}

}  // namespace

void Expand_InstallFaceLookup()
{
    static const GeomLinkNeighbours neighbours{nullptr, &FaceNodes, &SolidBounds};
    IdList_SetGeomLinkNeighbours(&neighbours);
}

namespace {
// Every program that links the loads installs the lookup before its first model opens, so the
// shell, the separate deck writers and the scripts expand a load on a surface or curve alike.
struct FaceLookupInstaller {
    FaceLookupInstaller() { Expand_InstallFaceLookup(); }
} s_faceLookupInstaller;
}  // namespace

TARKO_LINK_ANCHOR(ExpandFaceLookup)

std::vector<int32_t> Expand_RecordIds(int32_t type, int32_t set)
{
    std::vector<int32_t> ids;
    for (int32_t id : Db_Ids(type, set)) ids.push_back(id);
    return ids;
}

bool Expand_GeometryNodes(int32_t geomType, int32_t geomId, bool descend, std::vector<int32_t>* nodes)
{
    nodes->clear();
    const int32_t set = FreeSet(DBT_ID_BITS);
    if (set == 0) return false;
    const bool ok = IdList_CollectGeomLinks(geomType, geomId, DBT_ID_BITS, set, true, descend, false);
    if (ok) ReadBits(set, nodes);
    Db_DeleteSet(DBT_ID_BITS, set);
    return ok;
}

bool Expand_GeometryFaces(int32_t geomType, int32_t geomId, bool planar, bool solids, int32_t planarFace,
                          std::vector<ExpandFace>* faces)
{
    faces->clear();
    std::vector<GeomFace> found;
    if (!IdList_GatherGeomFaces(geomType, geomId, false, planar, solids, false, planarFace == 2, &found)) return false;
    faces->reserve(found.size());
    for (const GeomFace& f : found) faces->push_back({f.element, f.face, 0});
    return true;
}

bool Expand_GeometryElements(int32_t geomType, int32_t geomId, std::vector<int32_t>* elements)
{
    elements->clear();
    const int32_t set = FreeSet(DBT_ID_BITS);
    if (set == 0) return false;
    const bool ok = IdList_CollectGeomElements(geomType, geomId, DBT_ID_BITS, set, true, false, true);
    if (ok) ReadBits(set, elements);
    Db_DeleteSet(DBT_ID_BITS, set);
    return ok;
}

// Volume meshing: division counts from the bottom face and the face across the third direction,
// nodes at the volume's points over the parameter cube (collapsed rows and layers stop at their
// apex), tied to the volume or the face they lie on, then solid elements from the grid.
#include "mesh/mesh_volume_cmd.h"

#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/surface_record.h"
#include "editing/merge/merge_coincident.h"
#include "geometry/surf_definition.h"
#include "geometry/vol_definition.h"
#include "mesh/mesh_geom_options.h"
#include "mesh/mesh_grid_elements.h"
#include "mesh/mesh_messages.h"
#include "mesh/mesh_ui_hooks.h"

namespace {

// Turns each chosen volume into a grid of nodes and, if asked, solid elements. Mesh_VolumesCmd
// gathers the volumes and options, then calls MeshVolume for one after the other, carrying the
// node search position along. Two scratch sets link the steps: the order set maps grid positions
// to node IDs for the element generator and is cleared for each volume, while the node set
// collects the new nodes of all volumes for the final merge.
constexpr int32_t TITLE_VOLUMES = 22404;
constexpr int32_t MSG_BAD_VOLUME = 22407;
constexpr int32_t ORDER_SET = 1, NODE_SET = 1;

// Divisions of edge k of a volume's face, loaded with its mesh divisions; -1 when it cannot be.
int32_t FaceDivisions(int32_t surfaceId, int32_t edge)
{
    SurfaceRecord s;
    int32_t key = surfaceId;
    if (!Db_Read(key, &s)) return -1;
    SurfaceDefinition* d = nullptr;
    if (!Surf_LoadDefinition(nullptr, surfaceId, &s, &d, true, true, false)) {
        // Freed after a failed load too, in case part of the definition was already built.
        Surf_FreeDefinition(&d);
        return -1;
    }
    const int32_t n = d->edge[edge].divisionCount;
    Surf_FreeDefinition(&d);
    return n;
}

double VolumeDistance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// One volume's nodes (and elements). False at a node or link failure, or a degenerate volume.
bool MeshVolume(HWND parent, int32_t volumeId, const VolumeRecord& rec, const GeomMeshOptions& o, int32_t* nextNode,
                bool* degenerate)
{
    *degenerate = false;
    VolumeDefinition d{};
    if (!Vol_LoadDefinition(&rec, &d)) return true;  // skipped
    const int32_t step = Mesh_GridStep();
    // A -1 from FaceDivisions stays below 1 when scaled by a positive step, so the test below
    // catches it and the volume is passed over with true, letting the command go on.
    const int32_t nu = FaceDivisions(rec.surface[0], 0) * step, nv = FaceDivisions(rec.surface[0], 1) * step;
    const uint8_t* b = rec.faceOrient[2];
    // The orientation flags of the third face tell which of its edges runs along the third
    // direction: with b[2] set it is edge 2 or 0, otherwise 1 or 3, the first of each pair when
    // b[0] is set.
    const int32_t nw = FaceDivisions(rec.surface[2], b[2] != 0 ? (b[0] != 0 ? 2 : 0) : (b[0] != 0 ? 1 : 3)) * step;
    if (nu < 1 || nv < 1 || nw < 1) {
        Vol_FreeDefinition(&d);
        return true;
    }
    // Corners that coincide leave no volume to fill: refused before any node is made.
    double c000[3], c111[3], c100[3], c010[3];
    Vol_EvalPoint(&d, 0, 0, 0, c000);
    Vol_EvalPoint(&d, 1, 0, 0, c100);
    Vol_EvalPoint(&d, 0, 1, 0, c010);
    Vol_EvalPoint(&d, 1, 1, 1, c111);
    // These points are distinct grid positions in all four kinds, even where a row or layer
    // collapses, so a sound wedge or pyramid is not refused.
    if (VolumeDistance(c000, c100) < 1e-12 || VolumeDistance(c000, c010) < 1e-12 ||
        VolumeDistance(c000, c111) < 1e-12) {
        *degenerate = true;
        Vol_FreeDefinition(&d);
        return false;
    }
    // With two divisions each way a brick gets 27 nodes, a wedge 21 (three layers of 3 + 3 + 1), a
    // pyramid 19 (9 + 9 + 1) and a tetrahedron 15 (7 + 7 + 1).
    const bool apexLayer = rec.kind == VOL_PYRAMID || rec.kind == VOL_TETRA;
    const bool apexRow = rec.kind == VOL_WEDGE || rec.kind == VOL_TETRA;
    // Positions left from the previous volume would otherwise point the generator at its nodes.
    Db_DeleteSet(DBT_ID_ORDER, ORDER_SET);
    bool ok = true;
    for (int32_t k = 0; ok && k <= nw; k++)
        for (int32_t j = 0; ok && j <= nv; j++) {
            if (apexLayer && k == nw && j > 0) break;
            for (int32_t i = 0; ok && i <= nu; i++) {
                if ((apexLayer && k == nw && i > 0) || (apexRow && j == nv && i > 0)) break;
                double p[3];
                Vol_EvalPoint(&d, static_cast<double>(i) / nu, static_cast<double>(j) / nv, static_cast<double>(k) / nw,
                              p);
                // The search begins at the ID given out last. That one is taken once its node is
                // stored, so the next free ID above it is found without starting from 1 again.
                const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, *nextNode, 1);
                if (!Id_IsValid(id)) return false;
                *nextNode = id;
                NodeRecord n;
                Ent_InitNewRecord(DBT_NODE, &n);
                n.x = p[0];
                n.y = p[1];
                n.z = p[2];
                // A node on the boundary belongs to the face it lies on, an inner node to the volume.
                int32_t type = DBT_SURFACE, geom = 0;
                // The third direction is tested first, then the second, then the first, so a node
                // on an edge or corner is linked to one face only: the one at i = j = k = 0 goes
                // to surface[0].
                if (k == 0 || k == nw) geom = rec.surface[k == 0 ? 0 : 1];
                else if (j == 0 || j == nv) geom = rec.surface[j == 0 ? 2 : 4];
                else if (i == 0 || i == nu) geom = rec.surface[i == 0 ? 5 : 3];
                // Reached by inner nodes and also by nodes on a face whose surface entry is 0.
                if (geom == 0) {
                    type = DBT_SOLID_VOLUME;  // the volume's own link list
                    geom = volumeId;
                }
                ok = Ent_StoreNode(id, &n, false) && IdList_AddGeomLink(type, geom, id) &&
                     IdList_Add(DBT_ID_BITS, NODE_SET, id);
                if (ok && o.generateElements) {
                    IdOrderEntryRecord r{};
                    r.entity = id;
                    // Grid positions count from 1 and the sizes are in nodes, one more than the
                    // divisions. Positions skipped at an apex get no entry.
                    int32_t key = Mesh_GridIndex(i + 1, j + 1, k + 1, nu + 1, nv + 1);
                    ok = Db_Write(key, &r, ORDER_SET);
                }
            }
        }
    Vol_FreeDefinition(&d);
    if (!ok) return false;
    if (o.generateElements) {
        static const int32_t CORNERS[] = {GRID_BRICK, GRID_WEDGE, GRID_PYRAMID, GRID_QUAD};
        // A kind outside 0 to 3 is treated as a brick and never indexes past the table.
        const int32_t kind = rec.kind >= 0 && rec.kind <= 3 ? CORNERS[rec.kind] : GRID_BRICK;
        ok = Mesh_GenerateGridElements(parent, ORDER_SET, o.elementShape, o.rightBias, o.alternate, kind, nu + 1,
                                       nv + 1, nw + 1, 0, volumeId, true, true);
    }
    Db_DeleteSet(DBT_ID_ORDER, ORDER_SET);
    return ok;
}

}  // namespace

bool Mesh_VolumesCmd(HWND parent, int32_t rangeType, int32_t listSet)
{
    (void)rangeType;
    GeomMeshOptions o;
    Mesh_DefaultGeomOptions(&o, TOPO_BRICK8);
    std::vector<int32_t> volumes;
    if (listSet == 0) {
        if (MeshUi_SelectIds(parent, DBT_VOLUME, TITLE_VOLUMES, &volumes) < 1) return false;
        if (!Mesh_GeomOptionsDlg(parent, &o)) return false;
    } else {
        for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, listSet, id))
            volumes.push_back(id);
        // Overrides the defaults: a caller that passes a list gets nodes only.
        o.generateElements = 0;
        o.mergeNodes = 0;
    }
    // Both sets are emptied first, or entries left by an earlier run would enter this grid or the
    // merge.
    Db_DeleteSet(DBT_ID_ORDER, ORDER_SET);
    Db_DeleteSet(DBT_ID_BITS, NODE_SET);
    const ModelHeader* h = Db_Header();
    int32_t nextNode = h && h->nextFreeId[DBT_NODE] > 0 ? h->nextFreeId[DBT_NODE] : 1;
    int32_t counted = 0;
    bool ok = true;
    for (int32_t id : volumes) {
        VolumeRecord rec;
        int32_t key = id;
        if (!Db_Read(key, &rec)) continue;
        counted++;
        bool degenerate = false;
        // A degenerate volume is reported and the rest still run, with the result unaffected; any
        // other failure ends the command with false.
        if (!MeshVolume(parent, id, rec, o, &nextNode, &degenerate)) {
            if (degenerate) {
                Msg_Print(MSGF_ERROR, MSG_BAD_VOLUME, static_cast<long>(id));
                continue;
            }
            ok = false;
            break;
        }
    }
    // Each volume makes its own nodes on a face it shares with another, so merging matters only
    // from two volumes on.
    if (ok && counted > 1 && o.mergeNodes) {
        Msg_Print(MSGF_HILITE, MSG_MESH_MERGING);
        Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, NODE_SET, NODE_SET, Merge_DefaultTolerance(), true, false, false,
                              false, false, false);
    }
    Db_DeleteSet(DBT_ID_BITS, NODE_SET);
    return ok;
}

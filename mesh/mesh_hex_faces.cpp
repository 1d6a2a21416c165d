// The face tests of swept meshing on solids: the cap of coplanar faces grown from a start face with
// the side faces around it, and whether a face's mesh is a mapped grid.
#include <map>
#include <unordered_map>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "mesh/mesh_hex_sweep.h"

bool Hex_MarkCapFaces(int32_t start, std::vector<HexFaceEntry>* faces, int32_t* sides)
{
    *sides = 0;
    std::unordered_map<int32_t, size_t> index;
    for (size_t k = 0; k < faces->size(); k++) {
        index[(*faces)[k].surfaceId] = k;
        (*faces)[k].mark = HEX_FACE_NONE;
    }
    if (start < 0 || start >= static_cast<int32_t>(faces->size())) return false;
    std::vector<uint8_t> spread(faces->size(), 0);
    (*faces)[start].mark = HEX_FACE_CAP;
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t k = 0; k < faces->size(); k++) {
            HexFaceEntry& f = (*faces)[k];
            if (f.mark != HEX_FACE_CAP || spread[k] != 0 || f.planar == 0) continue;
            spread[k] = 1;
            for (int32_t n : f.neighbours) {
                const auto it = index.find(n);
                if (it == index.end()) return false;
                HexFaceEntry& g = (*faces)[it->second];
                if (g.mark != HEX_FACE_NONE || g.planar == 0) continue;
                if (f.normal[0] * g.normal[0] + f.normal[1] * g.normal[1] + f.normal[2] * g.normal[2] > 0.9999) {
                    g.mark = HEX_FACE_CAP;
                    changed = true;
                }
            }
        }
    }
    for (size_t k = 0; k < faces->size(); k++) {
        if ((*faces)[k].mark != HEX_FACE_CAP) continue;
        for (int32_t n : (*faces)[k].neighbours) {
            const auto it = index.find(n);
            if (it == index.end()) return false;
            HexFaceEntry& g = (*faces)[it->second];
            if (g.mark == HEX_FACE_NONE) {
                g.mark = HEX_FACE_SIDE;
                (*sides)++;
            }
        }
    }
    return true;
}

bool Hex_IsMappedFaceMesh(int32_t surfaceId)
{
    std::map<int32_t, int32_t> uses;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e) || e.attachTo != surfaceId) continue;
        const bool planar = e.topology >= TOPO_TRIA3 && e.topology <= TOPO_QUAD8;
        if (!planar) continue;  // solid elements meshed on the same ID are not the face's
        if (e.topology != TOPO_QUAD4 && e.topology != TOPO_QUAD8) return false;
        for (int32_t k = 0; k < 4; k++) uses[e.node[k]]++;
    }
    if (uses.empty()) return false;
    int32_t ones = 0, twos = 0;
    for (const auto& [node, n] : uses) {
        if (n != 1 && n != 2 && n != 4) return false;
        ones += n == 1;
        twos += n == 2;
    }
    return ones == 4 && twos % 2 == 0;
}

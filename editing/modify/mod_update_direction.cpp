// Element direction updates.
#include "editing/modify/mod_update_direction.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_ops_records.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "editing/modify/mod_update_frame.h"
#include "entities/elements/elem_reverse.h"
#include "platform/win/win.h"

namespace {

struct ShellElement {
    int32_t id;
    int32_t corners[4];
    int32_t n;
    bool flip = false;
    bool seen = false;
};

// Six times the volume the element's face sweeps towards the origin, by its stored node order.
double SweptVolume(const ShellElement& e)
{
    double p[4][3];
    for (int32_t i = 0; i < e.n; ++i)
        if (!Mod_NodePosition(e.corners[i], p[i])) return 0;
    double v = 0;
    for (int32_t i = 1; i + 1 < e.n; ++i) {
        const double* a = p[0];
        const double* b = p[i];
        const double* c = p[i + 1];
        v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
             a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    return v;
}

}  // namespace

bool Mod_IsPlanarTopology(int32_t topology)
{
    return topology == TOPO_TRIA3 || topology == TOPO_TRIA6 || topology == TOPO_QUAD4 || topology == TOPO_QUAD8;
}

int32_t Mod_OrientShells(int32_t list, bool outward)
{
    std::vector<ShellElement> elems;
    for (int32_t id : Mod_ListMembers(list)) {
        ElementRecord e;
        if (!Mod_ReadRecord(DBT_ELEMENT, id, &e, sizeof e) || !Mod_IsPlanarTopology(e.topology)) continue;
        ShellElement s{id, {e.node[0], e.node[1], e.node[2], e.node[3]}, e.topology <= TOPO_TRIA6 ? 3 : 4};
        elems.push_back(s);
    }
    // Each edge with the elements that use it and the direction each runs it.
    std::map<std::pair<int32_t, int32_t>, std::vector<std::pair<size_t, bool>>> edges;
    for (size_t i = 0; i < elems.size(); ++i)
        for (int32_t k = 0; k < elems[i].n; ++k) {
            const int32_t a = elems[i].corners[k], b = elems[i].corners[(k + 1) % elems[i].n];
            edges[{std::min(a, b), std::max(a, b)}].push_back({i, a < b});
        }
    int32_t reversed = 0;
    std::vector<size_t> shell, queue;
    for (size_t start = 0; start < elems.size(); ++start) {
        if (elems[start].seen) continue;
        shell.clear();
        queue.assign(1, start);
        elems[start].seen = true;
        while (!queue.empty()) {
            const size_t i = queue.back();
            queue.pop_back();
            shell.push_back(i);
            const ShellElement& e = elems[i];
            for (int32_t k = 0; k < e.n; ++k) {
                const int32_t a = e.corners[k], b = e.corners[(k + 1) % e.n];
                const bool forward = (a < b) != e.flip;
                // Two consistently oriented neighbours run their shared edge in opposite directions.
                for (const auto& [j, dir] : edges[{std::min(a, b), std::max(a, b)}]) {
                    if (j == i || elems[j].seen) continue;
                    elems[j].seen = true;
                    elems[j].flip = dir == forward;
                    queue.push_back(j);
                }
            }
        }
        double volume = 0;
        for (size_t i : shell) volume += elems[i].flip ? -SweptVolume(elems[i]) : SweptVolume(elems[i]);
        const bool flipAll = (volume > 0) != outward && volume != 0;
        for (size_t i : shell) {
            if (elems[i].flip == flipAll) continue;
            ElementRecord e;
            if (!Mod_ReadRecord(DBT_ELEMENT, elems[i].id, &e, sizeof e)) continue;
            Elem_ReverseNodeOrder(&e, false);
            Mod_WriteRecord(DBT_ELEMENT, elems[i].id, &e, sizeof e);
            ++reversed;
        }
    }
    return reversed;
}

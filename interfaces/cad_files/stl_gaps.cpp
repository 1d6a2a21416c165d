// Closing the T-shaped gaps of an imported triangle surface: where a vertex hangs on the free edge
// of a neighbouring triangle, that triangle is split in two at the vertex and the free-edge table
// follows the change. The table is worked on in memory and written back at the end.
#include "interfaces/cad_files/stl_file.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/node_record.h"
#include "entities/elements/elem_free_tables.h"

namespace {

struct GapEdge {
    FreeEdgeRecord r;
    bool alive;
};

struct GapTable {
    std::vector<GapEdge> edges;
    std::unordered_map<int32_t, std::vector<int32_t>> byNode;  // may hold stale entries
    int32_t nextElement = 1;

    void Index(int32_t e)
    {
        byNode[edges[e].r.node[0]].push_back(e);
        byNode[edges[e].r.node[1]].push_back(e);
    }
    // The live edges other than e that share a node with it, in table order.
    std::vector<int32_t> Neighbours(int32_t e)
    {
        std::vector<int32_t> out;
        for (int32_t k = 0; k < 2; k++) {
            auto it = byNode.find(edges[e].r.node[k]);
            if (it == byNode.end()) continue;
            for (int32_t j : it->second) {
                if (j == e || !edges[j].alive) continue;
                const FreeEdgeRecord& o = edges[j].r;
                if (o.node[0] == edges[e].r.node[k] || o.node[1] == edges[e].r.node[k]) out.push_back(j);
            }
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
};

bool ReadGapNode(int32_t id, double p[3])
{
    NodeRecord n;
    if (!Db_Read(id, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

double Distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

void Replace(FreeEdgeRecord& r, int32_t from, int32_t to)
{
    for (int32_t& n : r.node)
        if (n == from) n = to;
}

void MoveFreeEdges(GapTable& t, int32_t oldElement, int32_t newElement, int32_t node)
{
    auto it = t.byNode.find(node);
    if (it == t.byNode.end()) return;
    for (int32_t j : it->second) {
        FreeEdgeRecord& r = t.edges[j].r;
        if (t.edges[j].alive && r.element == oldElement && (r.node[0] == node || r.node[1] == node))
            r.element = newElement;
    }
}

// Splits triangle `element` (which has the free edge c-far) at node mid lying on that edge: the
// element keeps mid-far, a copy takes c-mid. The copy's ID, or 0 when nothing could be written.
int32_t SplitTriangle(GapTable& t, int32_t element, int32_t c, int32_t far, int32_t mid)
{
    ElementRecord e;
    int32_t key = element;
    if (!Db_Read(key, &e)) return 0;
    const int32_t sc = Stl_SlotOf(e.node, c, 3), sf = Stl_SlotOf(e.node, far, 3);
    if (e.node[sc] != c || e.node[sf] != far) return 0;
    ElementRecord copy = e;
    copy.node[sf] = mid;
    e.node[sc] = mid;
    int32_t id = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, t.nextElement, 1);
    if (!Id_IsValid(id)) return 0;
    t.nextElement = id + 1;
    if (!Db_Write(id, &copy)) return 0;
    if (!Db_Write(key, &e)) return 0;
    return id;
}

}  // namespace

int32_t Stl_CloseGaps(int32_t tableSet)
{
    GapTable t;
    std::vector<int32_t> ids;
    for (int32_t id : Db_Ids(DBT_FREE_EDGE, tableSet)) {
        GapEdge g{};
        int32_t key = id;
        if (!Db_Read(key, &g.r, tableSet)) continue;
        g.alive = true;
        ids.push_back(id);
        t.edges.push_back(g);
        t.Index(int32_t(t.edges.size()) - 1);
    }
    int32_t splits = 0;
    for (int32_t i = 0; i < int32_t(t.edges.size()); i++) {
        bool restart = true;
        while (restart && t.edges[i].alive) {
            restart = false;
            for (int32_t j : t.Neighbours(i)) {
                if (!t.edges[j].alive) continue;
                FreeEdgeRecord& e1 = t.edges[i].r;
                FreeEdgeRecord& e2 = t.edges[j].r;
                int32_t c = 0;
                for (int32_t a : e1.node)
                    if (a == e2.node[0] || a == e2.node[1]) c = a;
                if (c == 0) continue;
                const int32_t o1 = e1.node[0] == c ? e1.node[1] : e1.node[0];
                const int32_t o2 = e2.node[0] == c ? e2.node[1] : e2.node[0];
                if (o1 == o2) {
                    t.edges[i].alive = t.edges[j].alive = false;
                    break;
                }
                double pc[3], p1[3], p2[3];
                if (!ReadGapNode(c, pc) || !ReadGapNode(o1, p1) || !ReadGapNode(o2, p2)) continue;
                const double d1 = Distance(p1, pc), d2 = Distance(p2, pc);
                if (!(d1 > 0) || !(d2 > 0)) continue;
                double dot = 0;
                for (int k = 0; k < 3; k++) dot += (p1[k] - pc[k]) / d1 * ((p2[k] - pc[k]) / d2);
                if (!(dot > 0.999)) continue;
                if (d1 <= d2) {
                    // o1 hangs on e2: split e2's triangle at o1.
                    const int32_t copy = SplitTriangle(t, e2.element, c, o2, o1);
                    if (copy == 0) continue;
                    t.edges[i].alive = false;
                    Replace(e2, c, o1);
                    t.Index(j);
                    MoveFreeEdges(t, e2.element, copy, c);
                    splits++;
                    break;
                }
                // o2 hangs on e1: split e1's triangle at o2 and look again at the shorter e1.
                const int32_t copy = SplitTriangle(t, e1.element, c, o1, o2);
                if (copy == 0) continue;
                t.edges[j].alive = false;
                Replace(e1, c, o2);
                t.Index(i);
                MoveFreeEdges(t, e1.element, copy, c);
                splits++;
                // Scan again only when the edge really became shorter, so degenerate input ends.
                double q[3];
                restart = ReadGapNode(o1, q) && ReadGapNode(o2, p2) && Distance(q, p2) < d1;
                break;
            }
        }
    }
    // The table as it now stands: closed edges removed, changed ones rewritten.
    for (size_t k = 0; k < t.edges.size(); k++) {
        int32_t key = ids[k];
        if (!t.edges[k].alive) Db_Delete(DBT_FREE_EDGE, key, tableSet);
        else Db_Write(key, &t.edges[k].r, tableSet);
    }
    return splits;
}

// The sweep core: the grid of columns followed up the lateral meshes and matched on the top, the
// interpolated inner layers, the bricks and wedges stored with positive volume, and their checks.
#include "mesh/mesh_hex_sweep.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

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
#include "editing/delete/del_delete.h"
#include "entities/elements/elem_store.h"
#include "mesh/mesh_element_read.h"
#include "mesh/mesh_hex_solids.h"
#include "mesh/mesh_messages.h"

namespace {

constexpr int32_t MSG_NOT_MAPPED = 11187, MSG_TOP_MISMATCH = 11189, MSG_LAYERS = 11190;
// Bit set of the elements and nodes a discarded mesh removes.
constexpr int32_t HEX_DELETE_SET = 61;
constexpr uint16_t HEX_FAILED_COLOR = 4;

HexMeshOptions* g_hexSweepOptions = nullptr;

// The corners of a planar element (3 or 4), empty for any other topology.
std::vector<int32_t> PlanarCorners(const ElementRecord& e)
{
    if (e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6) return {e.node[0], e.node[1], e.node[2]};
    if (e.topology == TOPO_QUAD4 || e.topology == TOPO_QUAD8) return {e.node[0], e.node[1], e.node[2], e.node[3]};
    return {};
}

double HexSweepDet3(const double a[3], const double b[3], const double c[3])
{
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

int32_t NextFree(int32_t type, int32_t* next)
{
    const ModelHeader* h = Db_Header();
    if (*next <= 0) *next = h && h->nextFreeId[type] > 0 ? h->nextFreeId[type] : 1;
    const int32_t id = Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, *next, 1);
    if (Id_IsValid(id)) *next = id + 1;
    return id;
}

bool HexSweepSolidType(int32_t type) { return type == ELEM_SOLID || type == ELEM_SOLID_PARABOLIC; }

}  // namespace

HexMeshOptions* Hex_Options() { return g_hexSweepOptions; }
void Hex_SetOptions(HexMeshOptions* options) { g_hexSweepOptions = options; }

void Hex_DefaultOptions(HexMeshOptions* o, int32_t firstSolid, bool attributesOffered)
{
    *o = HexMeshOptions{};
    o->deleteSurfaceElements = 1;
    o->smoothTolerance = 1e-4;
    o->surfaceMeshOnlyOffered = 1;
    o->firstSolid = firstSolid;
    o->limitMidsideDistortion = 1;
    o->maxMidsideAngle = 10.0;
    o->attributesOffered = attributesOffered ? 1 : 0;
    o->mergeSlavedNodes = 1;
}

double Hex_MinCornerJacobian(const double (*p)[3], int32_t corners)
{
    const int32_t per = corners / 2;
    double best = 1e300;
    for (int32_t i = 0; i < per; i++) {
        const int32_t next = (i + 1) % per, prev = (i + per - 1) % per;
        double a[3], b[3], c[3];
        for (int32_t d = 0; d < 3; d++) {
            a[d] = p[next][d] - p[i][d];
            b[d] = p[prev][d] - p[i][d];
            c[d] = p[i + per][d] - p[i][d];
        }
        best = std::min(best, HexSweepDet3(a, b, c));
        for (int32_t d = 0; d < 3; d++) {
            a[d] = p[prev + per][d] - p[i + per][d];
            b[d] = p[next + per][d] - p[i + per][d];
            c[d] = p[i][d] - p[i + per][d];
        }
        best = std::min(best, HexSweepDet3(a, b, c));
    }
    return best;
}

bool Hex_MatchTopNodes(const std::vector<std::vector<int32_t>>& baseElems,
                       const std::vector<std::vector<int32_t>>& topElems, std::vector<int32_t>* adjacencyIds,
                       std::vector<std::pair<int32_t, int32_t>>* partnerPairs)
{
    std::unordered_map<int32_t, int32_t> partner;
    for (const auto& [a, b] : *partnerPairs) {
        partner[a] = b;
        partner[b] = a;
    }
    std::vector<std::pair<int32_t, int32_t>> baseEdges, topEdges;
    for (const auto& e : baseElems)
        for (size_t k = 0; k < e.size(); k++) {
            baseEdges.push_back({e[k], e[(k + 1) % e.size()]});
            baseEdges.push_back({e[(k + 1) % e.size()], e[k]});
        }
    for (const auto& e : topElems)
        for (size_t k = 0; k < e.size(); k++) topEdges.push_back({e[k], e[(k + 1) % e.size()]});
    if (2 * topEdges.size() != baseEdges.size()) return false;
    std::sort(baseEdges.begin(), baseEdges.end());
    baseEdges.erase(std::unique(baseEdges.begin(), baseEdges.end()), baseEdges.end());
    // Neighbours of each base node, in ascending start node.
    std::map<int32_t, std::vector<int32_t>> neighbours;
    for (const auto& [a, b] : baseEdges) neighbours[a].push_back(b);
    adjacencyIds->clear();
    for (const auto& [node, list] : neighbours) {
        adjacencyIds->push_back(-node);
        for (int32_t n : list) adjacencyIds->push_back(n);
    }
    std::set<int32_t> baseNodes;
    for (const auto& e : baseElems) baseNodes.insert(e.begin(), e.end());
    auto matched = [&](int32_t n) { return partner.count(n) != 0; };
    auto unmatchedCount = [&]() {
        size_t n = 0;
        for (int32_t b : baseNodes) n += !matched(b);
        return n;
    };
    // The top edges at each node, in top element order.
    std::unordered_map<int32_t, std::vector<int32_t>> topByNode;
    for (size_t k = 0; k < topEdges.size(); k++) {
        topByNode[topEdges[k].first].push_back(static_cast<int32_t>(k));
        topByNode[topEdges[k].second].push_back(static_cast<int32_t>(k));
    }
    std::unordered_map<int32_t, std::vector<int32_t>> topElemsByNode;
    for (size_t k = 0; k < topElems.size(); k++)
        for (int32_t n : topElems[k]) topElemsByNode[n].push_back(static_cast<int32_t>(k));
    std::unordered_set<int32_t> inactive;
    bool elementPassRan = false;
    while (unmatchedCount() > 0) {
        bool progress = false;
        for (const auto& [j, list] : neighbours) {
            if (inactive.count(j) != 0) continue;
            int32_t x = 0, open = 0;
            for (int32_t n : list)
                if (!matched(n)) {
                    open++;
                    x = n;
                }
            if (open != 1 || !matched(j)) continue;
            const int32_t t = partner[j];
            for (int32_t k : topByNode[t]) {
                const auto& [a, b] = topEdges[k];
                const int32_t o = a == t ? b : a;
                if (o != 0 && !matched(o)) {
                    partner[x] = o;
                    partner[o] = x;
                    progress = true;
                    break;
                }
            }
            inactive.insert(j);
        }
        if (progress) {
            elementPassRan = false;
            continue;
        }
        if (elementPassRan) return false;
        elementPassRan = true;
        // Element pass: a base element with all corners but one matched finds the single top
        // element holding those partners and one more corner.
        for (const auto& e : baseElems) {
            std::vector<int32_t> partners;
            int32_t first = 0;
            for (int32_t n : e) {
                if (matched(n)) partners.push_back(partner[n]);
                else if (first == 0) first = n;
            }
            if (first == 0 || partners.size() + 1 != e.size()) continue;
            const std::vector<int32_t>* found = nullptr;
            int32_t hits = 0;
            if (partners.empty()) continue;
            for (int32_t ti : topElemsByNode[partners[0]]) {
                const auto& t = topElems[ti];
                if (t.size() != e.size()) continue;
                bool all = true;
                for (int32_t p : partners) all = all && std::find(t.begin(), t.end(), p) != t.end();
                if (!all) continue;
                int32_t free = 0;
                for (int32_t n : t) free += !matched(n);
                if (partners.size() + free == e.size()) {
                    hits++;
                    found = &t;
                }
            }
            if (hits != 1) continue;
            for (int32_t n : *found)
                if (std::find(partners.begin(), partners.end(), n) == partners.end()) {
                    partner[first] = n;
                    partner[n] = first;
                    break;
                }
        }
    }
    partnerPairs->clear();
    for (int32_t b : baseNodes) partnerPairs->push_back({b, partner[b]});
    return true;
}

bool Hex_BuildSweepGridFromElements(int32_t solidId, const std::vector<int32_t>& base,
                                    const std::vector<int32_t>& bounding, HexSweepGrid* g)
{
    *g = HexSweepGrid{};
    std::vector<std::vector<int32_t>> baseElems, boundElems;
    for (int32_t id : base) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e)) continue;
        std::vector<int32_t> c = PlanarCorners(e);
        if (!c.empty()) baseElems.push_back(std::move(c));
    }
    for (int32_t id : bounding) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e)) continue;
        std::vector<int32_t> c = PlanarCorners(e);
        if (!c.empty()) boundElems.push_back(std::move(c));
    }
    std::set<int32_t> baseNodes, boundNodes;
    for (const auto& e : baseElems) baseNodes.insert(e.begin(), e.end());
    for (const auto& e : boundElems) boundNodes.insert(e.begin(), e.end());
    std::vector<int32_t> boundary, inner;
    for (int32_t n : baseNodes) (boundNodes.count(n) != 0 ? boundary : inner).push_back(n);
    if (boundElems.empty() || boundary.empty() || baseElems.empty()) return false;
    const int32_t H = static_cast<int32_t>(baseNodes.size()), G = static_cast<int32_t>(boundary.size());
    const int32_t S = static_cast<int32_t>(boundNodes.size());
    // Neighbours of every bounding node along the element sides, all of them: a fifth (a diagonal of
    // a split lateral face) must refuse the column rather than go unseen.
    std::unordered_map<int32_t, std::vector<int32_t>> adj;
    for (const auto& e : boundElems)
        for (size_t k = 0; k < e.size(); k++) {
            const int32_t n = e[k];
            for (int32_t m : {e[(k + e.size() - 1) % e.size()], e[(k + 1) % e.size()]}) {
                auto& list = adj[n];
                if (std::find(list.begin(), list.end(), m) == list.end()) list.push_back(m);
            }
        }
    if (S - H <= 0 || (S - H) % G != 0) {
        Msg_Print(MSGF_ERROR, MSG_LAYERS, static_cast<long>(solidId));
        return false;
    }
    const int32_t layers = (S - H) / G;
    g->L = layers + 1;
    g->H = H;
    g->G = G;
    g->E = static_cast<int32_t>(baseElems.size());
    g->grid.assign(static_cast<size_t>(g->L) * H, 0);
    std::unordered_map<int32_t, int32_t> column;
    for (int32_t c = 0; c < G; c++) column[boundary[c]] = c;
    for (int32_t c = G; c < H; c++) column[inner[c - G]] = c;
    for (const auto& [n, c] : column) g->grid[c] = n;
    // Lateral columns: each boundary node's only unvisited neighbour is the node above it.
    std::unordered_set<int32_t> visited(boundary.begin(), boundary.end());
    for (int32_t r = 1; r <= layers; r++) {
        for (int32_t c = 0; c < G; c++) {
            const int32_t cur = g->grid[static_cast<size_t>(r - 1) * H + c];
            int32_t up = 0, open = 0;
            for (int32_t m : adj[cur])
                if (visited.count(m) == 0) {
                    open++;
                    up = m;
                }
            if (open != 1) {
                Msg_Print(MSGF_ERROR, MSG_NOT_MAPPED, static_cast<long>(solidId));
                return false;
            }
            g->grid[static_cast<size_t>(r) * H + c] = up;
        }
        for (int32_t c = 0; c < G; c++) visited.insert(g->grid[static_cast<size_t>(r) * H + c]);
    }
    // The lateral elements touch a column node below the top row; the rest are the top.
    std::unordered_set<int32_t> below;
    for (int32_t r = 0; r < layers; r++)
        for (int32_t c = 0; c < G; c++) below.insert(g->grid[static_cast<size_t>(r) * H + c]);
    std::vector<std::vector<int32_t>> topElems;
    for (const auto& e : boundElems) {
        bool lateral = false;
        for (int32_t n : e) lateral = lateral || below.count(n) != 0;
        if (!lateral) topElems.push_back(e);
    }
    if (static_cast<int32_t>(topElems.size()) != g->E) {
        Msg_Print(MSGF_ERROR, MSG_TOP_MISMATCH, static_cast<long>(solidId));
        return false;
    }
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t c = 0; c < G; c++) pairs.push_back({g->grid[c], g->grid[static_cast<size_t>(layers) * H + c]});
    std::vector<int32_t> adjacencyIds;
    if (!Hex_MatchTopNodes(baseElems, topElems, &adjacencyIds, &pairs)) {
        Msg_Print(MSGF_ERROR, MSG_TOP_MISMATCH, static_cast<long>(solidId));
        return false;
    }
    for (const auto& [b, t] : pairs) {
        const int32_t c = column[b];
        if (c >= G) g->grid[static_cast<size_t>(layers) * H + c] = t;
    }
    // A top node matched twice, or a top node on the base, leaves no volume between them.
    std::unordered_set<int32_t> topRow;
    for (int32_t c = 0; c < H; c++) {
        const int32_t t = g->grid[static_cast<size_t>(layers) * H + c];
        if (t == 0 || !topRow.insert(t).second || baseNodes.count(t) != 0) {
            Msg_Print(MSGF_ERROR, MSG_TOP_MISMATCH, static_cast<long>(solidId));
            return false;
        }
    }
    for (const auto& e : baseElems) {
        for (int32_t k = 0; k < 4; k++) g->conn.push_back(k < static_cast<int32_t>(e.size()) ? column[e[k]] : -1);
    }
    for (int32_t v : adjacencyIds) g->adjacency.push_back(v < 0 ? -(column[-v] + 1) : column[v] + 1);
    g->adjacency.push_back(HEX_ADJACENCY_END);
    return true;
}

bool Hex_CreateLayers(int32_t solidId, HexSweepGrid* g)
{
    const int32_t L = g->L, H = g->H, G = g->G;
    int32_t nextNode = 0, nextElem = 0;
    // Positions of the whole grid: the base, the lateral columns and the top are read; the inner
    // nodes are made layer by layer (consecutive IDs within a layer keep the element stores below
    // on few database pages) and kept here for the orientation of every element.
    std::vector<NodeRecord> pos(static_cast<size_t>(L) * H);
    for (int32_t r = 0; r < L; r++)
        for (int32_t c = 0; c < H; c++) {
            const size_t i = static_cast<size_t>(r) * H + c;
            if ((r == 0 || r == L - 1 || c < G) && !Db_Read(g->grid[i], &pos[i])) return false;
        }
    for (int32_t r = 1; r < L - 1; r++) {
        const double f = static_cast<double>(r) / (L - 1);
        for (int32_t c = G; c < H; c++) {
            const NodeRecord& b = pos[c];
            const NodeRecord& t = pos[static_cast<size_t>(L - 1) * H + c];
            const int32_t id = NextFree(DBT_NODE, &nextNode);
            if (!Id_IsValid(id)) {
                Msg_Print(MSGF_ERROR, MSG_HEX_NO_MEMORY);
                return false;
            }
            NodeRecord& n = pos[static_cast<size_t>(r) * H + c];
            Ent_InitNewRecord(DBT_NODE, &n);
            n.x = b.x + (t.x - b.x) * f;
            n.y = b.y + (t.y - b.y) * f;
            n.z = b.z + (t.z - b.z) * f;
            if (!Ent_StoreNode(id, &n, false)) return false;
            if (solidId != 0) IdList_AddGeomLink(DBT_SOLID_VOLUME, solidId, id);
            g->grid[static_cast<size_t>(r) * H + c] = id;
        }
    }
    const ModelHeader* h = Db_Header();
    ElementRecord tmpl;
    Ent_InitRecord(DBT_ELEMENT, &tmpl);
    tmpl.property = h ? h->activeId[DBT_PROPERTY] : 0;
    int32_t type = ELEM_SOLID;
    PropertyRecord prop;
    int32_t key = tmpl.property;
    if (tmpl.property != 0 && Db_Read(key, &prop) && HexSweepSolidType(prop.propType & 0xff))
        type = ELEM_SOLID;  // linear until the midside nodes are added
    tmpl.elemType = type;
    tmpl.attachTo = solidId;
    g->elements.assign(static_cast<size_t>(L - 1) * g->E, 0);
    g->reversed.assign(g->elements.size(), 0);
    int32_t made = 0;
    for (int32_t r = 0; r < L - 1; r++)
        for (int32_t s = 0; s < g->E; s++) {
            const int32_t* c = &g->conn[static_cast<size_t>(s) * 4];
            const bool tri = c[3] < 0;
            const int32_t per = tri ? 3 : 4;
            // The usual order runs the base clockwise seen along the sweep (c0, c3, c2, c1); a
            // base whose normal points the other way takes c0, c1, c2, c3.
            int32_t cols[4];
            auto corners = [&](bool rev, double(*p)[3]) {
                for (int32_t k = 0; k < per; k++) cols[k] = rev ? c[k] : c[(per - k) % per];
                for (int32_t k = 0; k < per; k++)
                    for (int32_t lay = 0; lay < 2; lay++) {
                        const NodeRecord& n = pos[static_cast<size_t>(r + lay) * H + cols[k]];
                        p[k + lay * per][0] = n.x;
                        p[k + lay * per][1] = n.y;
                        p[k + lay * per][2] = n.z;
                    }
            };
            double p[8][3], q[8][3];
            corners(false, p);
            const double usual = Hex_MinCornerJacobian(p, 2 * per);
            bool rev = false;
            if (!(usual > 0)) {
                corners(true, q);
                rev = Hex_MinCornerJacobian(q, 2 * per) > usual;
                corners(rev, p);
            }
            ElementRecord e = tmpl;
            for (int32_t k = 0; k < per; k++) {
                e.node[k] = g->grid[static_cast<size_t>(r) * H + cols[k]];
                e.node[k + 4] = g->grid[static_cast<size_t>(r + 1) * H + cols[k]];
            }
            e.topology = tri ? TOPO_WEDGE6 : TOPO_BRICK8;
            const int32_t id = NextFree(DBT_ELEMENT, &nextElem);
            if (!Id_IsValid(id) || !Elem_Store(id, &e, false, false)) continue;
            g->elements[static_cast<size_t>(r) * g->E + s] = id;
            g->reversed[static_cast<size_t>(r) * g->E + s] = rev ? 1 : 0;
            made++;
        }
    // A run that stored no element has failed; it never reports success with nothing made.
    return made > 0;
}

void Hex_DeleteMesh(HexSweepGrid* g)
{
    Db_DeleteSet(DBT_ID_BITS, HEX_DELETE_SET);
    for (int32_t id : g->elements)
        if (id != 0) IdList_Add(DBT_ID_BITS, HEX_DELETE_SET, id);
    Del_DeleteSelected(DBT_ELEMENT, DBT_ID_BITS, HEX_DELETE_SET, 0, false, false);
    Db_DeleteSet(DBT_ID_BITS, HEX_DELETE_SET);
    if (g->grid.size() < static_cast<size_t>(g->L) * g->H) return;  // the grid was never filled
    for (int32_t r = 1; r < g->L - 1; r++)
        for (int32_t c = g->G; c < g->H; c++) {
            const int32_t node = g->grid[static_cast<size_t>(r) * g->H + c];
            if (node != 0) IdList_Add(DBT_ID_BITS, HEX_DELETE_SET, node);
        }
    Del_DeleteSelected(DBT_NODE, DBT_ID_BITS, HEX_DELETE_SET, 0, false, false);
    Db_DeleteSet(DBT_ID_BITS, HEX_DELETE_SET);
    g->elements.clear();
}

void Hex_FinishSurfaceElements(int32_t solidId, int32_t elementList, bool success)
{
    if (g_hexSweepOptions == nullptr || g_hexSweepOptions->deleteSurfaceElements == 0) return;
    if (elementList != 0) {
        if (success) Del_DeleteSelected(DBT_ELEMENT, DBT_ID_BITS, elementList, 0, false, false);
        return;
    }
    std::vector<std::pair<int32_t, int32_t>> elements;
    if (solidId == 0 || !Hex_SolidFaceElements(solidId, &elements)) return;
    Db_DeleteSet(DBT_ID_BITS, HEX_DELETE_SET);
    for (const auto& [id, face] : elements) IdList_Add(DBT_ID_BITS, HEX_DELETE_SET, id);
    if (success) {
        Del_DeleteSelected(DBT_ELEMENT, DBT_ID_BITS, HEX_DELETE_SET, 0, false, false);
    } else {
        // The surface mesh of a solid that could not be swept stays, marked in the failure colour.
        for (int32_t id = IdList_Next(DBT_ID_BITS, HEX_DELETE_SET, -1); Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, HEX_DELETE_SET, id)) {
            ElementRecord e;
            int32_t key = id;
            if (!Mesh_ReadElement(id, &e) || e.topology < TOPO_TRIA3 || e.topology > TOPO_QUAD8) continue;
            e.color = HEX_FAILED_COLOR;
            Db_Write(key, &e);
        }
    }
    Db_DeleteSet(DBT_ID_BITS, HEX_DELETE_SET);
}

// Cleanup Slivers: weights that keep nodes on free and sharp edges in place, the mesh statistics
// that dialog 348 shows, and edge collapses in passes. A collapse reconnects every element of the model
// that used the node that goes, so no element is left on a node that nothing else uses.
#include "mesh/mesh_edit_slivers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "editing/delete/del_delete.h"
#include "core/group_codes.h"
#include "entities/entity_hooks.h"
#include "mesh/mesh_element_read.h"
#include "platform/win/win.h"

namespace {

// Measures the sides and corner angles of shell elements and removes bad ones by merging the two
// nodes of a side. Mesh_FeatureNodeWeights fills an order set keyed by node id, and
// Mesh_CollapseEdge looks the weights up there to decide which node stays, so the set must be
// built before the passes that rely on it. Sliver_RemovePasses measures an element with
// Sliver_ElementShape, picks a side and hands it to Mesh_CollapseEdge, which edits the database
// directly. Side k runs from corner k to the next corner, wrapping at the corner count, in the
// measuring, the collapse and the edge search alike.
constexpr int32_t MSG_CHECKING = 10783, MSG_REMOVING = 10745;
// Serves as the start value for minima and maxima and also as the rating of a blocked collapse
// direction, so real lengths and angles must stay below it.
constexpr double SLIVER_BIG = 9.99e30;
constexpr int32_t MAX_PASSES = 7;

// Ids of 0 or less are refused before the database is asked, and p is written only on success.
bool NodePos(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (id <= 0 || !Db_Read(key, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

bool IsShell(const ElementRecord& e) { return e.topology == TOPO_TRIA3 || e.topology == TOPO_QUAD4; }
// A four-node topology whose fourth slot is 0 is measured as a triangle, so the wrap-around never
// reaches the empty slot. Other topologies would also give 3, which is why callers test IsShell
// first.
int32_t CornerCount(const ElementRecord& e) { return e.topology == TOPO_QUAD4 && e.node[3] != 0 ? 4 : 3; }

void Sub(const double a[3], const double b[3], double out[3])
{
    for (int32_t k = 0; k < 3; k++) out[k] = a[k] - b[k];
}
void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
// A vector too short to divide by is left as it is and reported with false; the callers then
// substitute a zero normal or a zero angle.
bool Unit(double v[3])
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l < 1e-300) return false;
    for (int32_t k = 0; k < 3; k++) v[k] /= l;
    return true;
}
double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The normal of corners p (3 or 4); a zero vector when degenerate.
void Normal(const double p[4][3], int32_t corners, double n[3])
{
    double u[3], v[3];
    Sub(p[1], p[0], u);
    if (corners == 3) {
        Sub(p[2], p[0], v);
        Cross(u, v, n);
        if (!Unit(n)) n[0] = n[1] = n[2] = 0;
        return;
    }
    double a[3], b[3], c[3], d[3];
    Sub(p[3], p[0], v);
    Cross(u, v, a);
    // The second normal is taken at corner 2, in the same turning sense as the one at corner 0.
    // Adding the two unit vectors averages the directions of a warped quadrilateral.
    Sub(p[3], p[2], c);
    Sub(p[1], p[2], d);
    Cross(c, d, b);
    if (!Unit(a)) a[0] = a[1] = a[2] = 0;
    if (!Unit(b)) b[0] = b[1] = b[2] = 0;
    for (int32_t k = 0; k < 3; k++) n[k] = a[k] + b[k];
    if (!Unit(n)) n[0] = n[1] = n[2] = 0;
}

double CornerAngle(const double p[4][3], int32_t corners, int32_t k)
{
    double a[3], b[3];
    Sub(p[(k + 1) % corners], p[k], a);
    Sub(p[(k + corners - 1) % corners], p[k], b);
    if (!Unit(a) || !Unit(b)) return 0.0;
    // Rounding can push the product of two unit vectors slightly past 1, where acos gives no
    // number, hence the clamp. The result lies in 0..180, so a reentrant corner reports the
    // smaller of its two angles.
    return std::acos(std::clamp(Dot(a, b), -1.0, 1.0)) * 180.0 / M_PI;
}

// The node ids come separately from the element, which only supplies the corner count, so a
// collapse can be tried with a replaced node before the record is touched.
bool SliverCorners(const ElementRecord& e, const int32_t* nodes, double p[4][3])
{
    for (int32_t k = 0; k < CornerCount(e); k++)
        if (!NodePos(nodes[k], p[k])) return false;
    return true;
}

// Finds the lowest set number from 1 up that holds no order record, so new weights do not mix with
// entries already stored.
int32_t FreeOrderSet()
{
    int32_t set = 1;
    while (Id_IsValid(Db_NextId(0, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, set, 1, 1))) set++;
    return set;
}

// The weight sits in the record's entity field. A node without a record, or a set of 0, gives
// weight 0 with *has false.
int32_t Weight(int32_t set, int32_t node, bool* has)
{
    IdOrderEntryRecord r;
    int32_t key = node;
    *has = set > 0 && Db_Read(key, &r, set);
    return *has ? r.entity : 0;
}

}  // namespace

// The outputs hold only as many values as the element has corners; for a triangle the fourth slot
// stays unset. *corners is written only on success.
bool Sliver_ElementShape(int32_t elementId, int32_t* corners, double lengths[4], double angles[4])
{
    ElementRecord e;
    if (!Mesh_ReadElement(elementId, &e) || !IsShell(e)) return false;
    double p[4][3];
    const int32_t n = CornerCount(e);
    if (!SliverCorners(e, e.node, p)) return false;
    *corners = n;
    for (int32_t k = 0; k < n; k++) {
        double d[3];
        Sub(p[(k + 1) % n], p[k], d);
        lengths[k] = std::sqrt(Dot(d, d));
        angles[k] = CornerAngle(p, n, k);
    }
    return true;
}

bool Mesh_FeatureNodeWeights(HWND, int32_t elementList, int32_t* weightSet)
{
    Msg_Print(MSGF_HILITE, MSG_CHECKING);
    // Each edge of the list's shell elements, keyed by its sorted node pair, with its faces' normals.
    std::map<std::pair<int32_t, int32_t>, std::vector<std::array<double, 3>>> edges;
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        double p[4][3];
        if (!Mesh_ReadElement(id, &e) || !IsShell(e) || !SliverCorners(e, e.node, p)) continue;
        const int32_t n = CornerCount(e);
        std::array<double, 3> normal;
        Normal(p, n, normal.data());
        for (int32_t k = 0; k < n; k++) {
            const int32_t a = e.node[k], b = e.node[(k + 1) % n];
            // Two neighbours usually run their common edge in opposite directions; sorting the
            // pair brings both normals under one key, and the number of normals then tells how
            // many faces meet there.
            edges[{std::min(a, b), std::max(a, b)}].push_back(normal);
        }
    }
    std::map<int32_t, int32_t> weights;
    for (const auto& [key, normals] : edges) {
        // A free edge is seen from its one face and adds 3; a sharp edge is seen from both faces
        // and adds 1 each time; an edge where more than two faces meet counts as free.
        int32_t add = 0;
        // cos 30 is about 0.866. A degenerate face has a zero normal, so its product is 0 and its
        // shared edges count as sharp.
        if (normals.size() == 1 || normals.size() > 2) add = 3;
        else if (Dot(normals[0].data(), normals[1].data()) < std::cos(30.0 * M_PI / 180.0)) add = 2;
        if (add == 0) continue;
        // The weights add up per node: a boundary node between two free edges reaches 3 + 3 = 6,
        // and a node inside a sharp crease 2 + 2 = 4.
        weights[key.first] += add;
        weights[key.second] += add;
    }
    *weightSet = FreeOrderSet();
    // Nodes that touch no free or sharp edge get no record, which Weight later reports as having
    // no weight.
    for (const auto& [node, w] : weights) {
        IdOrderEntryRecord r{};
        r.entity = w;
        int32_t key = node;
        if (!Db_Write(key, &r, *weightSet)) return false;
    }
    return true;
}

bool Sliver_Statistics(int32_t elementList, double* longest, double* average, double* shortest, double* largest,
                       double* smallest)
{
    *longest = *largest = -SLIVER_BIG;
    *shortest = *smallest = SLIVER_BIG;
    // With no measurable element the extremes keep their start values, and the average becomes 0
    // instead of a division by zero.
    double sum = 0;
    int32_t count = 0;
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        int32_t n = 0;
        double lengths[4], angles[4];
        if (!Sliver_ElementShape(id, &n, lengths, angles)) {
            IdList_Remove(DBT_ID_BITS, elementList, id);
            continue;
        }
        for (int32_t k = 0; k < n; k++) {
            // Sides are summed per element, so one shared by two elements counts twice in the
            // average.
            sum += lengths[k];
            count++;
            *longest = std::max(*longest, lengths[k]);
            *shortest = std::min(*shortest, lengths[k]);
            *largest = std::max(*largest, angles[k]);
            *smallest = std::min(*smallest, angles[k]);
        }
    }
    *average = count > 0 ? sum / count : 0.0;
    return true;
}

// Gathers the elements around both nodes, rates both directions and applies the weights; these
// refusals come before the first write, so they leave the model as it was.
bool Mesh_CollapseEdge(int32_t elementList, int32_t weightSet, int32_t elementId, int32_t edge, int32_t* deleted)
{
    (void)elementList;  // every element of the model that uses the nodes takes part
    ElementRecord e;
    if (!Mesh_ReadElement(elementId, &e) || !IsShell(e)) return false;
    const int32_t n = CornerCount(e);
    if (edge < 0 || edge >= n) return false;
    const int32_t nodeA = e.node[edge], nodeB = e.node[(edge + 1) % n];
    if (nodeA == nodeB || nodeA <= 0 || nodeB <= 0) return false;
    // The elements holding A only, B only, and both.
    std::vector<std::pair<int32_t, ElementRecord>> onlyA, onlyB, both;
    // The elements are collected before anything changes, so the later deletions and rewrites
    // cannot disturb this scan.
    for (int32_t id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1)) {
        ElementRecord r;
        if (!Mesh_ReadElement(id, &r)) continue;
        bool hasA = false, hasB = false;
        for (int32_t k = 0; k < 20; k++) {
            hasA = hasA || r.node[k] == nodeA;
            hasB = hasB || r.node[k] == nodeB;
        }
        if (hasA && hasB) both.push_back({id, r});
        else if (hasA) onlyA.push_back({id, r});
        else if (hasB) onlyB.push_back({id, r});
    }
    // Only a triangle or quadrilateral may lose the edge.
    for (const auto& [id, r] : both)
        if (!IsShell(r)) return false;
    // Rate both directions: the mean corner angle at the moved corners, blocked where an element would turn over.
    auto rate = [&](const std::vector<std::pair<int32_t, ElementRecord>>& moved, int32_t from, int32_t to) {
        // Gives the mean angle after the move, or SLIVER_BIG when the direction is blocked.
        double sum = 0;
        int32_t count = 0;
        for (const auto& [id, r] : moved) {
            if (!IsShell(r)) {
                // Line and point elements follow the node; anything else could turn inside out unseen.
                if (r.topology == TOPO_LINE2 || r.topology == TOPO_LINE3 || r.topology == TOPO_POINT1 ||
                    r.topology == TOPO_RIGID)
                    continue;
                return SLIVER_BIG;
            }
            const int32_t c = CornerCount(r);
            int32_t changed[4];
            int32_t corner = 0;
            for (int32_t k = 0; k < c; k++) {
                changed[k] = r.node[k] == from ? to : r.node[k];
                if (r.node[k] == from) corner = k;
            }
            double before[4][3], after[4][3], n0[3], n1[3];
            if (!SliverCorners(r, r.node, before) || !SliverCorners(r, changed, after)) return SLIVER_BIG;
            Normal(before, c, n0);
            Normal(after, c, n1);
            // A product of 0 or less means the face turned by 90 degrees or more, or that one of
            // the normals is zero because the element is or would become flat.
            if (Dot(n0, n1) <= 0) return SLIVER_BIG;
            // Takes the angle at the moved corner and at the corner before it, two values per
            // element.
            sum += CornerAngle(after, c, corner) + CornerAngle(after, c, (corner + c - 1) % c);
            count += 2;
        }
        // A node with no shell element to move rates 0 and so is preferred as the one that goes.
        return count > 0 ? sum / count : 0.0;
    };
    const double rateA = rate(onlyA, nodeA, nodeB), rateB = rate(onlyB, nodeB, nodeA);
    if (rateA >= SLIVER_BIG && rateB >= SLIVER_BIG) return false;
    // The node with the lower rating goes and a tie removes B. A blocked direction rates
    // SLIVER_BIG and therefore loses to an open one.
    int32_t going = rateA < rateB ? nodeA : nodeB;
    bool hasGoing = false, hasStaying = false;
    const int32_t wGoing = Weight(weightSet, going, &hasGoing);
    const int32_t staying0 = going == nodeA ? nodeB : nodeA;
    const int32_t wStaying = Weight(weightSet, staying0, &hasStaying);
    // The heavier node has to stay. If the node picked to go weighs 6 and the other 4, or the
    // other has no weight, the roles are swapped.
    if (hasGoing) {
        if (!hasStaying || wGoing > wStaying) going = staying0;
        else if (wGoing >= 6 && wStaying >= 6) return false;
    }
    // Two nodes of weight 6 or more are both held in place, for example two neighbours on a free
    // boundary with two free edges each.
    if (hasGoing && hasStaying && wGoing >= 6 && wStaying >= 6) return false;
    const int32_t staying = going == nodeA ? nodeB : nodeA;
    // The direction chosen by weight must not turn an element over either.
    if ((going == nodeA ? rateA : rateB) >= SLIVER_BIG) return false;
    for (auto& [id, r] : both) {
        if (r.topology == TOPO_TRIA3) {
            if (Del_DeleteSelected(DBT_ELEMENT, DBT_ID_BITS, 0, id, false, false) > 0) ++*deleted;
            continue;
        }
        int32_t k = 0;
        while (k < 4 && r.node[k] != going) k++;
        // The quadrilateral is rewritten, not deleted, so its reference to the node that goes must
        // be taken off by hand; its other three nodes keep theirs.
        Db_AdjustRefCounts(DBT_NODE, SET_MAIN, going, going, 1, DBT_ELEMENT, -1);
        // Closes the gap while keeping the corner order: nodes 10, 20, 30, 40 without 20 become
        // 10, 30, 40. If the last corner goes, the loop does nothing and clearing slot 3 is
        // enough.
        for (; k < 3; k++) r.node[k] = r.node[k + 1];
        r.node[3] = 0;
        r.topology = TOPO_TRIA3;
        Db_Write(id, &r);
    }
    for (auto& [id, r] : going == nodeA ? onlyA : onlyB) {
        for (int32_t k = 0; k < 20; k++)
            if (r.node[k] == going) {
                // Each replaced slot moves one reference from the old node to the new one, which
                // keeps the node counts in step with the records.
                r.node[k] = staying;
                Db_AdjustRefCounts(DBT_NODE, SET_MAIN, going, going, 1, DBT_ELEMENT, -1);
                Db_AdjustRefCounts(DBT_NODE, SET_MAIN, staying, staying, 1, DBT_ELEMENT, 1);
            }
        Db_Write(id, &r);
    }
    return true;
}

int32_t Sliver_RemovePasses(HWND, int32_t elementList, int32_t weightSet, bool byLength, bool byAngle, double minLength,
                            double minAngle)
{
    // Several passes are made because a collapse also reshapes neighbours that the current pass
    // has already visited.
    int32_t total = 0;
    for (int32_t pass = 0; pass < MAX_PASSES; pass++) {
        int32_t deleted = 0;
        for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, elementList, id)) {
            int32_t n = 0;
            double lengths[4], angles[4];
            // An element deleted by an earlier collapse can no longer be measured and is passed
            // over here.
            if (!Sliver_ElementShape(id, &n, lengths, angles)) continue;
            if (byLength) {
                for (int32_t k = 0; k < n; k++)
                    if (lengths[k] < minLength) {
                        Mesh_CollapseEdge(elementList, weightSet, id, k, &deleted);
                        // One attempt per element and pass: after a collapse the measured lengths
                        // no longer describe the element.
                        break;
                    }
                // The length test takes precedence; when byLength is set, angles are not looked at
                // even if byAngle is set too.
                continue;
            }
            if (!byAngle) continue;
            for (int32_t k = 0; k < n; k++) {
                // With a limit of 20 degrees, corners under 20 and over 160 both qualify.
                if (!(angles[k] < minAngle || angles[k] > 180.0 - minAngle)) continue;
                // In a triangle this is the side opposite corner k: for corner 0 it is side 1,
                // from corner 1 to corner 2.
                int32_t edge = (k + 1) % 3;
                if (n == 4) {
                    // Row k lists the two sides of a quadrilateral that do not touch corner k, and
                    // the shorter one is collapsed. For corner 0 with side 1 at 2.0 and side 2 at
                    // 0.5, side 2 is taken.
                    static const int32_t PAIRS[4][2] = {{1, 2}, {2, 3}, {0, 3}, {0, 1}};
                    const int32_t a = PAIRS[k][0], b = PAIRS[k][1];
                    edge = lengths[b] < lengths[a] ? b : a;
                }
                Mesh_CollapseEdge(elementList, weightSet, id, edge, &deleted);
                break;
            }
        }
        total += deleted;
        if (deleted == 0) break;
    }
    Msg_Print(MSGF_HILITE, MSG_REMOVING, static_cast<long>(total));
    return total;
}

// The element of the list with nodes a and b adjacent among its corners, and that edge's index.
bool Sliver_FindEdge(int32_t list, int32_t a, int32_t b, int32_t* element, int32_t* edge)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e) || !IsShell(e)) continue;
        const int32_t n = CornerCount(e);
        for (int32_t k = 0; k < n; k++) {
            const int32_t p = e.node[k], q = e.node[(k + 1) % n];
            // Either direction matches, because neighbours may store the edge reversed. For a
            // shared edge the first element in list order is returned.
            if ((p == a && q == b) || (p == b && q == a)) {
                *element = id;
                *edge = k;
                return true;
            }
        }
    }
    return false;
}

// The rules that keep a coincident pair apart (shared element, contact segment, curve, output
// system, solid vertex), the node-element index of the in-memory search, and the coordinate and
// pair-map look-ups shared by the searches and the merges.
#include <algorithm>
#include <iterator>
#include <cmath>
#include <new>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/contact_record.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "editing/merge/merge_coincident.h"
#include "editing/merge/merge_internal.h"

namespace {

// Visits every node an element names in its slots, its two node tables and its two contact lists.
template <typename Visit> void ForEachElementNode(const ElementRecord& e, Visit visit)
{
    for (int32_t n : e.node)
        if (n != 0) visit(n);
    for (int32_t table : {e.nodeListA, e.nodeListB}) {
        if (table == 0) continue;
        for (int32_t row : Db_Ids(DBT_ID_TABLE, table)) {
            IdTableRecord r{};
            if (Merge_Read(DBT_ID_TABLE, table, row, &r) && r.node != 0) visit(r.node);
        }
    }
    for (int32_t segment : {e.masterSegment, e.slaveSegment}) {
        if (segment <= 0) continue;
        for (int32_t k : Db_Ids(DBT_CONTACT_ENTRY, segment)) {
            ContactSegmentEntry c{};
            if (Merge_Read(DBT_CONTACT_ENTRY, segment, k, &c) && c.entityType == DBT_NODE) visit(c.entity);
        }
    }
}

bool ElementHolds(const ElementRecord& e, int32_t node)
{
    bool found = false;
    ForEachElementNode(e, [&](int32_t n) { found = found || n == node; });
    return found;
}

bool CurveHolds(int32_t curveId, const CurveRecord& c, int32_t point)
{
    if (c.kind == CURVE_BSPLINE) {
        BsplineRecord b{};
        if (!Merge_Read(DBT_ENGINE_CURVE, SET_MAIN, curveId, &b)) return false;
        return std::find(std::begin(b.point), std::end(b.point), point) != std::end(b.point);
    }
    return std::find(std::begin(c.point), std::end(c.point), point) != std::end(c.point);
}

}  // namespace

bool Merge_GetEntityXYZ(int32_t type, int32_t id, double* x, double* y, double* z)
{
    double p[3];
    if (type == DBT_NODE) {
        NodeRecord n;
        if (!Merge_Read(DBT_NODE, SET_MAIN, id, &n)) return false;
        p[0] = n.x, p[1] = n.y, p[2] = n.z;
    } else if (type == DBT_POINT) {
        PointRecord r;
        if (!Merge_Read(DBT_POINT, SET_MAIN, id, &r)) return false;
        p[0] = r.x, p[1] = r.y, p[2] = r.z;
    } else {
        return false;
    }
    // A position that is not a number is no position: it never pairs.
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
    *x = p[0], *y = p[1], *z = p[2];
    return true;
}

void Merge_MapThroughPairs(int32_t pairSet, int32_t* id)
{
    if (id == nullptr || *id <= 0) return;
    IdSortRecord r{};
    if (Merge_Read(DBT_ID_SORT, pairSet, *id, &r) && r.entity > 0) *id = r.entity;
}

int32_t Merge_SharedContactSegment(int32_t nodeA, int32_t nodeB)
{
    for (int32_t s : Db_Ids(DBT_CONTACT_SEGMENT)) {
        bool a = false, b = false;
        for (int32_t k : Db_Ids(DBT_CONTACT_ENTRY, s)) {
            ContactSegmentEntry c{};
            if (!Merge_Read(DBT_CONTACT_ENTRY, s, k, &c) || c.entityType != DBT_NODE) continue;
            a = a || c.entity == nodeA;
            b = b || c.entity == nodeB;
        }
        if (a && b) return s;
    }
    return 0;
}

int32_t Merge_SharedElement(int32_t nodeA, int32_t nodeB)
{
    NodeRecord a, b;
    if (!Merge_Read(DBT_NODE, SET_MAIN, nodeA, &a) || !Merge_Read(DBT_NODE, SET_MAIN, nodeB, &b)) return -1;
    int32_t leftA = a.refCount[1], leftB = b.refCount[1];
    for (int32_t id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
         Id_IsValid(id) && leftA > 0 && leftB > 0; id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        ElementRecord e;
        if (!Merge_Read(DBT_ELEMENT, SET_MAIN, id, &e)) continue;
        const bool holdsA = ElementHolds(e, nodeA), holdsB = ElementHolds(e, nodeB);
        if (holdsA && holdsB) return id;
        if (holdsA) --leftA;
        if (holdsB) --leftB;
    }
    return 0;
}

bool Merge_SameOutputCsys(int32_t nodeA, int32_t nodeB)
{
    NodeRecord a, b;
    return Merge_Read(DBT_NODE, SET_MAIN, nodeA, &a) && Merge_Read(DBT_NODE, SET_MAIN, nodeB, &b) &&
           a.outCsys == b.outCsys;
}

int32_t Merge_SharedCurve(int32_t pointA, int32_t pointB)
{
    PointRecord a, b;
    if (!Merge_Read(DBT_POINT, SET_MAIN, pointA, &a) || !Merge_Read(DBT_POINT, SET_MAIN, pointB, &b)) return -1;
    int32_t leftA = a.refCount[1], leftB = b.refCount[1];
    for (int32_t id = Db_NextId(0, DBT_CURVE, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
         Id_IsValid(id) && leftA > 0 && leftB > 0; id = Db_NextId(0, DBT_CURVE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        CurveRecord c;
        if (!Merge_Read(DBT_CURVE, SET_MAIN, id, &c)) continue;
        const bool holdsA = CurveHolds(id, c, pointA), holdsB = CurveHolds(id, c, pointB);
        if (holdsA && holdsB) return id;
        if (holdsA) --leftA;
        if (holdsB) --leftB;
    }
    return 0;
}

int32_t Merge_SolidPointOf(int32_t pointA, int32_t pointB)
{
    for (int32_t id : {pointA, pointB}) {
        PointRecord p;
        if (Merge_Read(DBT_POINT, SET_MAIN, id, &p) && p.pointKind == POINT_SOLID_VERTEX) return id;
    }
    return 0;
}

bool Merge_BuildNodeElementIndex(int32_t listSet, MergeNodeIndex* index)
{
    try {
        index->nodes.clear();
        index->start.clear();
        index->elements.clear();
        for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, listSet, id))
            if (Db_RecordExists(DBT_NODE, SET_MAIN, id)) index->nodes.push_back(id);
        // (node position, element) for every reference, then grouped by node.
        std::vector<std::pair<int32_t, int32_t>> refs;
        std::vector<int32_t> named;
        for (int32_t id : Db_Ids(DBT_ELEMENT)) {
            ElementRecord e;
            if (!Merge_Read(DBT_ELEMENT, SET_MAIN, id, &e)) continue;
            named.clear();
            ForEachElementNode(e, [&](int32_t n) { named.push_back(n); });
            std::sort(named.begin(), named.end());
            named.erase(std::unique(named.begin(), named.end()), named.end());
            for (int32_t n : named) {
                const auto at = std::lower_bound(index->nodes.begin(), index->nodes.end(), n);
                if (at != index->nodes.end() && *at == n)
                    refs.emplace_back(static_cast<int32_t>(at - index->nodes.begin()), id);
            }
        }
        std::stable_sort(refs.begin(), refs.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
        index->start.assign(index->nodes.size() + 1, 0);
        for (const auto& r : refs) ++index->start[static_cast<size_t>(r.first) + 1];
        for (size_t i = 1; i < index->start.size(); ++i) index->start[i] += index->start[i - 1];
        index->elements.resize(refs.size());
        for (size_t i = 0; i < refs.size(); ++i) index->elements[i] = refs[i].second;
        return true;
    } catch (const std::bad_alloc&) {
        *index = MergeNodeIndex{};
        return false;
    }
}

int32_t Merge_SharedElementIndexed(int32_t nodeA, int32_t nodeB, const MergeNodeIndex& index)
{
    auto range = [&](int32_t node, const int32_t** first, const int32_t** last) {
        const auto at = std::lower_bound(index.nodes.begin(), index.nodes.end(), node);
        if (at == index.nodes.end() || *at != node) return false;
        const size_t k = static_cast<size_t>(at - index.nodes.begin());
        *first = index.elements.data() + index.start[k];
        *last = index.elements.data() + index.start[k + 1];
        return true;
    };
    const int32_t *a0, *a1, *b0, *b1;
    if (!range(nodeA, &a0, &a1) || !range(nodeB, &b0, &b1)) return 0;
    for (const int32_t* p = a0; p != a1; ++p)
        for (const int32_t* q = b0; q != b1; ++q)
            if (*p == *q) return *p;
    return 0;
}

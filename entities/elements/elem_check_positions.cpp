// Node positions held for a run of element checks: one table by node ID, filled from the node
// pages in one walk, so that a check reads a position with one look instead of a record lookup.
#include <cstring>
#include <new>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "entities/elements/elem_check.h"

namespace {

// A held table may span at most this many IDs beyond four per node (sparse IDs are read as before).
constexpr int64_t ELEMCHECKPOS_SPARE_IDS = 1000000;

struct ElemCheckPosHeld {
    bool held = false;
    std::vector<double> xyz;       // 3 per ID
    std::vector<uint8_t> present;  // 1 for an ID that had a node
};
ElemCheckPosHeld g_elemCheckPos;

struct ElemCheckPosExtent {
    int64_t nodes = 0;
    int32_t highest = 0;
};

bool ElemCheckPos_Measure(void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t*,
                          int32_t)
{
    auto* e = static_cast<ElemCheckPosExtent*>(context);
    for (int32_t s = 0; s < slots; ++s) {
        if (!Db_SlotInUse(useBits, s)) continue;
        ++e->nodes;
        e->highest = firstId + s;
    }
    return true;
}

bool ElemCheckPos_Fill(void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t* records,
                       int32_t recordSize)
{
    auto* h = static_cast<ElemCheckPosHeld*>(context);
    for (int32_t s = 0; s < slots; ++s) {
        const int64_t id = static_cast<int64_t>(firstId) + s;
        if (!Db_SlotInUse(useBits, s) || id < 1 || id >= static_cast<int64_t>(h->present.size())) continue;
        NodeRecord n;
        std::memcpy(&n, records + static_cast<size_t>(s) * static_cast<size_t>(recordSize), sizeof n);
        double* p = &h->xyz[static_cast<size_t>(id) * 3];
        p[0] = n.x;
        p[1] = n.y;
        p[2] = n.z;
        h->present[static_cast<size_t>(id)] = 1;
    }
    return true;
}

}  // namespace

bool Elem_HoldNodePositions()
{
    Elem_ReleaseNodePositions();
    if (Db_RecordSize(DBT_NODE) < static_cast<int32_t>(sizeof(NodeRecord))) return false;
    ElemCheckPosExtent extent;
    if (!Db_VisitPages(DBT_NODE, SET_MAIN, ElemCheckPos_Measure, &extent) || extent.nodes == 0) return false;
    if (extent.highest > 4 * extent.nodes + ELEMCHECKPOS_SPARE_IDS) return false;
    ElemCheckPosHeld h;
    const size_t ids = static_cast<size_t>(extent.highest) + 1;
    try {
        h.xyz.assign(ids * 3, 0.0);
        h.present.assign(ids, 0);
    } catch (const std::bad_alloc&) {
        return false;  // no room for the table: the checks read the records as before
    }
    if (!Db_VisitPages(DBT_NODE, SET_MAIN, ElemCheckPos_Fill, &h)) return false;
    h.held = true;
    g_elemCheckPos = std::move(h);
    return true;
}

void Elem_ReleaseNodePositions() { g_elemCheckPos = ElemCheckPosHeld{}; }

bool Elem_HeldNodePosition(int32_t nodeId, double p[3])
{
    const ElemCheckPosHeld& h = g_elemCheckPos;
    if (!h.held || nodeId < 1 || static_cast<size_t>(nodeId) >= h.present.size() ||
        !h.present[static_cast<size_t>(nodeId)])
        return false;
    const double* q = &h.xyz[static_cast<size_t>(nodeId) * 3];
    p[0] = q[0];
    p[1] = q[1];
    p[2] = q[2];
    return true;
}

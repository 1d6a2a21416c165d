// Refinement of line elements: every selected line element split into equal segments, new nodes
// between them, end offsets interpolated, releases kept at the element's two ends.
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "entities/elements/elem_store.h"
#include "entities/entity_hooks.h"
#include "mesh/mesh_ui_hooks.h"
#include "mesh/mesh_refine.h"

namespace {

constexpr int32_t TITLE_RATIO = 21842, LABEL_PER_ELEM = 21843, MSG_LOADS = 26604, MSG_OFFSETS = 26605;

// Type codes 1 to 10, 30 and 31 count as line elements; Refine_SplitLineElements passes over the
// rest of the list without a message.
bool IsLineType(int32_t type) { return (type >= 1 && type <= 10) || type == 30 || type == 31; }

bool ReadRefineLineNode(int32_t id, NodeRecord* n)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, n);
}

// A beam whose property gives its two ends different shear-centre offsets.
bool VaryingOffsets(int32_t property)
{
    // The two offset pairs are copied as raw bytes from positions 512 and 672 of the record, so a
    // change to PropertyRecord's layout must keep them there or move these numbers too. A missing
    // property counts as not varying.
    PropertyRecord p;
    int32_t key = property;
    if (property <= 0 || !Db_Read(key, &p)) return false;
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&p);
    double a[2], b[2];
    std::memcpy(a, raw + 512, sizeof a);
    std::memcpy(b, raw + 672, sizeof b);
    return a[0] != b[0] || a[1] != b[1];
}

// Searches from the header's next free ID, or from 1 when that is not set, and moves the header
// past the ID found so the next call does not start over. Elements step by the header's increment:
// with increment 5 and ID 100 found, the next search starts at 105.
int32_t RefineLineNextFree(int32_t type)
{
    ModelHeader* h = Db_Header();
    const int32_t step = type == DBT_ELEMENT && h->idIncrement[type] > 0 ? h->idIncrement[type] : 1;
    const int32_t id =
        Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, h->nextFreeId[type] > 0 ? h->nextFreeId[type] : 1, step);
    if (Id_IsValid(id)) h->nextFreeId[type] = id + step;
    return id;
}

}  // namespace

bool Refine_SplitLineElements(HWND window, int32_t listType, int32_t list, int32_t segments)
{
    int32_t n = segments;
    if (n <= 0) {
        n = 2;
        if (!MeshUi_EnterIntInRange(window, 2, 255, TITLE_RATIO, LABEL_PER_ELEM, &n)) return false;
    }
    char name[21];
    Entities_TypeName(DBT_ELEMENT, name);
    for (int32_t id = IdList_Next(listType, list, -1); Id_IsValid(id); id = IdList_Next(listType, list, id)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        if (!IsLineType(e.elemType)) continue;
        if (e.refCount[0] != 0) Msg_Print(MSGF_ERROR, MSG_LOADS, name, static_cast<long>(id));
        if (e.elemType == ELEM_BEAM && VaryingOffsets(e.property))
            Msg_Print(MSGF_ERROR, MSG_OFFSETS, name, static_cast<long>(id));
        // Both end nodes must be readable before a reference count is touched; an element skipped
        // here is left as it was.
        NodeRecord n1, n2;
        if (!ReadRefineLineNode(e.node[0], &n1) || !ReadRefineLineNode(e.node[1], &n2)) continue;
        // Every stored segment counts its references again.
        if (e.elemType != 10 && e.property > 0)
            Db_AdjustRefCounts(DBT_PROPERTY, SET_MAIN, e.property, e.property, 1, DBT_ELEMENT, -1);
        if (e.orientNode > 0) Db_AdjustRefCounts(DBT_NODE, SET_MAIN, e.orientNode, e.orientNode, 1, DBT_ELEMENT, -1);
        Db_AdjustRefCounts(DBT_NODE, SET_MAIN, e.node[0], e.node[0], 1, DBT_ELEMENT, -1);
        Db_AdjustRefCounts(DBT_NODE, SET_MAIN, e.node[1], e.node[1], 1, DBT_ELEMENT, -1);
        const int32_t lastNode = e.node[1];
        double a0[3], b0[3];
        // End B is set aside because work is overwritten segment by segment. The interpolation
        // runs between these original ends, not from the previous segment.
        std::memcpy(a0, e.offsetA, sizeof a0);
        std::memcpy(b0, e.offsetB, sizeof b0);
        uint8_t releaseB[6];
        std::memcpy(releaseB, e.releaseB, sizeof releaseB);
        ElementRecord work = e;
        // Releases belong to the outer ends: the first segment keeps those of end A, the inner
        // joints get none, and the last segment gets releaseB back.
        std::memset(work.releaseB, 0, sizeof work.releaseB);
        for (int32_t k = 1; k < n; k++) {
            const double t = static_cast<double>(k) / n;
            // The new node inherits the first node's other fields, but starts with no references
            // of its own.
            NodeRecord mid = n1;
            std::memset(mid.refCount, 0, sizeof mid.refCount);
            mid.x = n1.x + t * (n2.x - n1.x);
            mid.y = n1.y + t * (n2.y - n1.y);
            mid.z = n1.z + t * (n2.z - n1.z);
            const int32_t nodeId = RefineLineNextFree(DBT_NODE);
            if (!Id_IsValid(nodeId) || !Ent_StoreNode(nodeId, &mid, false)) return false;
            work.node[1] = nodeId;
            // With 4 segments, k = 1 gives t = 0.25, so an offset going from 0 to 8 is 2 at this
            // node.
            for (int32_t d = 0; d < 3; d++) work.offsetB[d] = a0[d] + t * (b0[d] - a0[d]);
            // The first segment takes over the original ID, so whatever refers to the element by
            // ID still finds one.
            const int32_t elemId = k == 1 ? id : RefineLineNextFree(DBT_ELEMENT);
            ElementRecord stored = work;
            if (!Id_IsValid(elemId) || !Elem_Store(elemId, &stored, false, false)) return false;
            // The original's reference count stays with the segment under the old ID; the segments
            // with new IDs start at zero.
            work.refCount[0] = 0;
            work.node[0] = nodeId;
            std::memcpy(work.offsetA, work.offsetB, sizeof work.offsetA);
            std::memset(work.releaseA, 0, sizeof work.releaseA);
        }
        // The loop stores all segments but the last. For 3 segments it makes two nodes and two
        // elements, and this third one runs from the second new node to the original end.
        work.node[1] = lastNode;
        std::memcpy(work.offsetB, b0, sizeof b0);
        std::memcpy(work.releaseB, releaseB, sizeof releaseB);
        const int32_t elemId = RefineLineNextFree(DBT_ELEMENT);
        if (!Id_IsValid(elemId) || !Elem_Store(elemId, &work, false, false)) return false;
    }
    return true;
}

// Record access and element visiting shared by the display-table builders.
#include <algorithm>
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/group_codes.h"
#include "results/output_store.h"
#include "results/post_view_internal.h"

// Wraps the database calls that the display-table builders share, and classifies elements by type.
// Single table reads and writes refuse a set ID that is not above 0, while PostTableRun collects
// records and hands them over as one ascending run, remembering a failure so that later calls
// stop. Post_GroupNodes gathers nodes through Post_ReadElement and skips elements that cannot be
// read.
void Post_GroupNodes(const GroupRecord* group, std::vector<int32_t>* ids)
{
    ids->clear();
    const int32_t elements = group->listSet[GCAT_ELEMENT], nodes = group->listSet[GCAT_NODE];
    if (elements != 0)
        for (int32_t e = IdList_Next(DBT_GROUP_LIST, elements, -1); !Id_IsNone(e);
             e = IdList_Next(DBT_GROUP_LIST, elements, e)) {
            ElementRecord r;
            if (!Post_ReadElement(e, &r)) continue;
            for (int32_t n : r.node)
                if (n > 0) ids->push_back(n);
        }
    if (nodes != 0)
        for (int32_t n = IdList_Next(DBT_GROUP_LIST, nodes, -1); !Id_IsNone(n);
             n = IdList_Next(DBT_GROUP_LIST, nodes, n))
            ids->push_back(n);
    // std::unique drops only neighbouring repeats, so the sort has to come first: 12, 7, 12
    // becomes 7, 12.
    std::sort(ids->begin(), ids->end());
    ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
}

bool Post_ReadElement(int32_t id, ElementRecord* element)
{
    int32_t at = id;
    return Db_Read(at, element);
}

bool Post_ReadNodePosition(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t at = id;
    if (!Db_Read(at, &n)) return false;
    p[0] = n.x, p[1] = n.y, p[2] = n.z;
    return true;
}

bool Post_ReadTable(int32_t type, int32_t set, int32_t id, void* record, int32_t size)
{
    int32_t at = id;
    return set > 0 && Db_ReadBytes(type, at, record, size, set);
}

bool Post_WriteTable(int32_t type, int32_t set, int32_t id, const void* record, int32_t size)
{
    int32_t at = id;
    return set > 0 && Db_WriteBytes(type, at, const_cast<void*>(record), size, set);
}

namespace {
constexpr size_t POST_TABLE_RUN_RECORDS = 65536;  // held at most, so that a large table needs little memory
}  // namespace

// Keeps the held IDs strictly ascending for Db_WriteSorted: with 3 and 7 held, adding 5 or another
// 7 writes both out first. bytes grows by size for each ID, so the two lists stay in step.
bool PostTableRun::Add(int32_t id, const void* record)
{
    if (failed) return false;
    if (!ids.empty() && id <= ids.back() && !Flush()) return false;
    ids.push_back(id);
    const auto* b = static_cast<const uint8_t*>(record);
    bytes.insert(bytes.end(), b, b + size);
    return ids.size() < POST_TABLE_RUN_RECORDS || Flush();
}

bool PostTableRun::Flush()
{
    if (failed) return false;
    if (ids.empty()) return true;
    const bool ok = set > 0 && Db_WriteSorted(type, set, static_cast<int32_t>(ids.size()), ids.data(), bytes.data(),
                                              size, size);
    // Cleared on failure too; the failed flag then refuses later calls, so these records are not
    // tried again.
    ids.clear();
    bytes.clear();
    failed = !ok;
    return ok;
}

bool Post_IsPlanarType(int32_t t)
{
    return (t >= ELEM_SHEAR && t <= ELEM_AXISYMMETRIC_PARABOLIC) || t == ELEM_PLOT_PLANAR;
}
bool Post_IsCornerType(int32_t t) { return Post_IsPlanarType(t) || t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC; }

int32_t Post_DataSetOf(int32_t setId, int32_t vectorId)
{
    if (vectorId == 0) return 0;
    OutputVectorRecord r;
    return Out_ReadVector(setId, vectorId, &r) ? r.dataSet : 0;
}

void PostRange::Store(OutputVectorRecord* r) const
{
    // Call this only when Found is true, or the starting limits of 9.99e30 are stored. The
    // absolute maximum may come from either end: a maximum of -2 with a minimum of -9 gives 9.
    r->maxValue = static_cast<float>(maximum);
    r->minValue = static_cast<float>(minimum);
    r->maxId = maxId;
    r->minId = minId;
    r->absMax = static_cast<float>(std::fmax(std::fabs(maximum), std::fabs(minimum)));
}

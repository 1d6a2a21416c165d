// The targets of the load edit command: the load category of each load-type bit and the records
// of a set that the edit opens.
#include "loads/loads/load_edit.h"

#include <algorithm>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "editing/delete/del_commands.h"
#include "loads/loads/load_create.h"
#include "loads/loads/load_nonlinear.h"
#include "loads/loads/load_rules.h"
#include "loads/loads_hooks.h"
#include "loads/loadsets/load_set_walk.h"

namespace {

// Translates a load-type bit into a load category and collects the records of a set that match a
// category and a selection of entities. Load_EditTargets walks the set in the order of
// LoadSet_Next and keeps that order in its result.
struct BitCategory {
    uint32_t bit;
    int32_t category;
};
constexpr BitCategory CATEGORIES[] = {
    {0x2, 11},     {0x4, 10},     {0x10, 1},     {0x20, 3},     {0x40, 7},      {0x80, 41},     {0x100, 42},
    {0x200, 47},   {0x400, 44},   {0x800, 5},    {0x1000, 9},   {0x2000, 43},   {0x4000, 45},   {0x8000, 46},
    {0x10000, 12}, {0x20000, 13}, {0x40000, 15}, {0x80000, 19}, {0x100000, 20}, {0x200000, 21}, {0x400000, 22},
};

}  // namespace

int32_t Load_CategoryOfBit(uint32_t bit)
{
    // The whole value must equal one bit: 0x20 gives 3, while the combination 0x60 matches no row
    // and falls back to 1.
    for (const BitCategory& c : CATEGORIES)
        if (c.bit == bit) return c.category;
    return 1;
}

std::vector<int32_t> Load_EditTargets(int32_t set, int32_t recordType, int32_t category, int32_t entityType,
                                      const std::vector<int32_t>& entities)
{
    std::vector<int32_t> sorted = entities, out;
    std::sort(sorted.begin(), sorted.end());
    // The binary search relies on the sort just above.
    auto has = [&](int32_t id) { return std::binary_search(sorted.begin(), sorted.end(), id); };
    for (int32_t id = LoadSet_First(recordType, set); id != 0; id = LoadSet_Next(recordType, set, id)) {
        // Temperature records are keyed by the node or element itself, so the record ID is
        // compared directly and category and entityType play no part.
        if (recordType == DBT_NODAL_TEMP || recordType == DBT_ELEM_TEMP) {
            if (has(id)) out.push_back(id);
            continue;
        }
        LoadRecord r;
        if (!LoadSet_Read(recordType, set, id, &r)) continue;  // unreadable records are skipped
        if (Load_KindMatches(r.kind, category, entityType) && has(r.entity)) out.push_back(id);
    }
    return out;
}

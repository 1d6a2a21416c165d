// The beam writer's property numbers: each bar or beam property carries one set of end offsets in
// the file, so every further combination of offsets among its elements, and the rigid elements,
// get extra property numbers above the model's. The tables live for one beam group.
#include <array>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "interfaces/brantor/brantor.h"

namespace {

using BrtOffsets = std::array<double, 6>;
std::map<int32_t, std::vector<BrtOffsets>> g_brtOffsetsEntries;  // property ID: entries 1, 2, ...
std::map<int32_t, BrtPropertyNumberEntry> g_brtPropertyNumbers;  // extra number: what it stands for

BrtOffsets BrtOffsetsOf(const ElementRecord& e)
{
    return {e.offsetA[0], e.offsetA[1], e.offsetA[2], e.offsetB[0], e.offsetB[1], e.offsetB[2]};
}

}  // namespace

void BrtPropertyNumbers_Reset()
{
    g_brtOffsetsEntries.clear();
    g_brtPropertyNumbers.clear();
}

int32_t Brt_NewPropertyNumber(int32_t type, int32_t property, int32_t entry)
{
    BrtWriteOptions& o = g_BrtWrite;
    int64_t id = o.nextProperty + 1;
    while (id <= ID_MAX && (Db_RecordExists(DBT_PROPERTY, SET_MAIN, static_cast<int32_t>(id)) ||
                            g_brtPropertyNumbers.count(static_cast<int32_t>(id)) != 0))
        ++id;
    if (id > ID_MAX) {
        o.ok = 0;
        return 0;
    }
    o.nextProperty = static_cast<int32_t>(id);
    g_brtPropertyNumbers[o.nextProperty] = BrtPropertyNumberEntry{type, property, entry};
    return o.nextProperty;
}

int32_t Brt_FindPropertyNumber(int32_t type, int32_t property, int32_t entry)
{
    for (const auto& kv : g_brtPropertyNumbers)
        if (kv.second.elemType == type && kv.second.property == property && kv.second.offsetsEntry == entry)
            return kv.first;
    return BRT_NO_ID;
}

int32_t Brt_BeamPropertyNumber(const ElementRecord& e)
{
    std::vector<BrtOffsets>& entries = g_brtOffsetsEntries[e.property];
    const BrtOffsets mine = BrtOffsetsOf(e);
    for (size_t k = 0; k < entries.size(); ++k) {
        if (entries[k] != mine) continue;
        if (k == 0) return e.property;
        const int32_t number = Brt_FindPropertyNumber(e.elemType, e.property, static_cast<int32_t>(k + 1));
        if (number != BRT_NO_ID) return number;
    }
    entries.push_back(mine);
    const int32_t entry = static_cast<int32_t>(entries.size());
    return entry == 1 ? e.property : Brt_NewPropertyNumber(e.elemType, e.property, entry);
}

bool Brt_OffsetsEntry(int32_t property, int32_t entry, double out[6])
{
    const auto it = g_brtOffsetsEntries.find(property);
    if (it == g_brtOffsetsEntries.end() || entry < 1 || static_cast<size_t>(entry) > it->second.size()) return false;
    for (int32_t k = 0; k < 6; ++k) out[k] = it->second[static_cast<size_t>(entry - 1)][static_cast<size_t>(k)];
    return true;
}

std::vector<std::pair<int32_t, BrtPropertyNumberEntry>> Brt_PropertyNumberEntries()
{
    return {g_brtPropertyNumbers.begin(), g_brtPropertyNumbers.end()};
}

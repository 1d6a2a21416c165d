// Renumbering's carriers of IDs inside lists: output values keyed by node or element, the extremes
// of the output vectors, and the range records of group rules.
#include <map>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/records/output_record.h"
#include "core/group_codes.h"
#include "editing/modify/mod_renumber.h"

namespace {

using IdMap = std::map<int32_t, int32_t>;

IdMap LoadMap()
{
    IdMap m;
    for (int32_t id : Db_Ids(DBT_ID_ORDER, RENUM_MAP_SET)) {
        IdOrderRecord r{};
        int32_t key = id;
        if (Db_Read(key, &r, RENUM_MAP_SET)) m[id] = r.entry;
    }
    return m;
}

int32_t Mapped(const IdMap& m, int32_t id)
{
    const auto it = m.find(id);
    return it == m.end() ? id : it->second;
}

template <typename F> void ForEachCarriedId(int32_t type, int32_t set, F f)
{
    for (int32_t id : Db_Ids(type, set)) f(id);
}

// The values of the renumbered IDs leave their old keys before any is written under a new one,
// so that IDs swapping places keep their own values.
void MoveValues(int32_t dataSet, const IdMap& m)
{
    std::vector<std::pair<int32_t, OutputDataRecord>> moving;
    for (const auto& [from, to] : m) {
        OutputDataRecord v{};
        int32_t key = from;
        if (Db_Read(key, &v, dataSet)) moving.emplace_back(to, v);
    }
    for (const auto& [from, to] : m) {
        int32_t key = from;
        if (Db_RecordExists(DBT_OUTPUT_DATA, dataSet, from)) Db_Delete(DBT_OUTPUT_DATA, key, dataSet);
    }
    for (auto& [to, v] : moving) {
        int32_t key = to;
        Db_Write(key, &v, dataSet);
    }
}

// Membership of one rule over the renumbered type as it was before the renumbering: an ID counts
// when it is an old ID of the map, or exists now without being one of the new IDs (a new ID that
// was free before must not join the rule under its old range).
std::map<int32_t, int16_t> EvaluateRule(int32_t type, int32_t ruleSet, const IdMap& m,
                                        const std::map<int32_t, bool>& newIds)
{
    std::map<int32_t, int16_t> marks;
    ForEachCarriedId(DBT_GROUP_RULE, ruleSet, [&](int32_t rid) {
        IdRangeRecord r{};
        int32_t key = rid;
        if (!Db_Read(key, &r, ruleSet)) return;
        const int32_t step = r.step < 1 ? 1 : r.step;
        const int32_t last = r.to == 0 ? r.from : r.to;
        for (int64_t id = r.from; id <= last && id <= ID_MAX; id += step) {
            const int32_t i = static_cast<int32_t>(id);
            const bool existed = m.count(i) != 0 || (newIds.count(i) == 0 && Db_RecordExists(type, SET_MAIN, i));
            if (i < ID_MIN || !existed) continue;
            const auto it = marks.find(i);
            if (it != marks.end() && it->second == IDRANGE_EXCLUDE) continue;
            if (r.mode == IDRANGE_EXCLUDE) marks[i] = IDRANGE_EXCLUDE;
            else if (r.mode == IDRANGE_ADD) marks[i] = IDRANGE_ADD;
            else marks.erase(i);
        }
    });
    return marks;
}

void RebuildRule(int32_t ruleSet, const std::map<int32_t, int16_t>& marks)
{
    Db_DeleteSet(DBT_GROUP_RULE, ruleSet);
    int32_t n = 0;
    IdRangeRecord cur{};
    auto flush = [&]() {
        if (n == 0) return;
        int32_t key = n;
        Db_Write(key, &cur, ruleSet);
    };
    for (const auto& [id, mode] : marks) {
        const int32_t end = cur.to == 0 ? cur.from : cur.to;
        if (n > 0 && id == end + 1 && mode == cur.mode) {
            cur.to = id;
            continue;
        }
        flush();
        ++n;
        cur = IdRangeRecord{};
        cur.from = id;
        cur.step = 1;
        cur.mode = mode;
    }
    flush();
}

}  // namespace

void Renum_MapOutputData(int32_t entityKind)
{
    const IdMap m = LoadMap();
    if (m.empty()) return;
    ForEachCarriedId(DBT_OUTPUT_SET, SET_MAIN, [&](int32_t outSet) {
        ForEachCarriedId(DBT_OUTPUT_VECTOR, outSet, [&](int32_t vid) {
            OutputVectorRecord v{};
            int32_t key = vid;
            if (!Db_Read(key, &v, outSet)) return;
            if (v.entityKind != entityKind) return;
            const int32_t maxId = Mapped(m, v.maxId), minId = Mapped(m, v.minId);
            if (maxId != v.maxId || minId != v.minId) {
                v.maxId = maxId;
                v.minId = minId;
                Db_Write(key, &v, outSet);
            }
            if (v.dataSet > 0) MoveValues(v.dataSet, m);
        });
    });
}

void Renum_FixGroupRules(int32_t type)
{
    const IdMap m = LoadMap();
    if (m.empty()) return;
    std::map<int32_t, bool> newIds;
    for (const auto& [from, to] : m) newIds[to] = true;
    ForEachCarriedId(DBT_GROUP, SET_MAIN, [&](int32_t gid) {
        GroupRecord g{};
        int32_t key = gid;
        if (!Db_Read(key, &g)) return;
        if (g.noRenumber != 0) return;
        bool rebuilt = false;
        for (int32_t rule = 0; rule < GROUP_RULES; ++rule) {
            if (g.ruleSet[rule] == 0 || Grp_RuleInputTypeForRenumber(rule) != type) continue;
            const std::map<int32_t, int16_t> marks = EvaluateRule(type, g.ruleSet[rule], m, newIds);
            std::map<int32_t, int16_t> carried;
            bool changed = false;
            for (const auto& [id, mode] : marks) {
                const int32_t to = Mapped(m, id);
                changed = changed || to != id;
                carried[to] = mode;
            }
            if (!changed) continue;
            RebuildRule(g.ruleSet[rule], carried);
            rebuilt = true;
        }
        if (!rebuilt) return;
        g.evalFlags = GRP_EVAL_PENDING;
        Db_Write(key, &g);
    });
}

// Summing expanded loads that meet on a node.
#include "loads/expansion/expand_combine.h"

#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "loads/expansion/expand_loads.h"
#include "loads/loads/load_store.h"

namespace {

constexpr int32_t MSG_DIFFERENT_PHASES = 11021;
constexpr int32_t MSG_DIFFERENT_FUNCTIONS = 11022;
constexpr int32_t MSG_DIFFERENT_PHASE_FUNCTIONS = 11023;
constexpr int32_t MSG_COMBINE_FAILED = 11024;
constexpr int32_t MSG_MOTIONS_DISAGREE = 11025;

// The combinable kinds in the order the rebuild writes them.
constexpr int32_t KIND_ORDER[] = {LOAD_FORCE,
                                  LOAD_MOMENT,
                                  LOAD_NODAL_HEAT_FLUX,
                                  LOAD_NODAL_HEAT_GEN,
                                  LOAD_DISPLACEMENT,
                                  LOAD_ROTATION,
                                  LOAD_VELOCITY,
                                  LOAD_ROT_VELOCITY,
                                  LOAD_ACCELERATION,
                                  LOAD_ROT_ACCELERATION,
                                  LOAD_FLUID_STATIC_PRESSURE,
                                  LOAD_FLUID_TOTAL_PRESSURE,
                                  LOAD_FLUID_SCALAR,
                                  LOAD_FLUID_STEAM_QUALITY,
                                  LOAD_FLUID_HUMIDITY,
                                  LOAD_FLUID_HEIGHT,
                                  LOAD_FLUID_UNKNOWN,
                                  LOAD_FLUID_SLIP_WALL};

bool IsMotion(int32_t k) { return k >= LOAD_DISPLACEMENT && k <= LOAD_ROT_ACCELERATION; }
bool IsVector(int32_t k) { return k >= LOAD_FORCE && k <= LOAD_ROT_ACCELERATION; }
bool IsCombinable(int32_t k)
{
    for (int32_t c : KIND_ORDER)
        if (c == k) return true;
    return false;
}

struct Accumulated {
    double value[3] = {0, 0, 0};
    bool given[3] = {false, false, false};  // a gathered load gave the component
    double phase = 0;
    int32_t function = 0;
    int32_t phaseFunction = 0;
};

}  // namespace

bool Expand_CombineNodalLoads(int32_t loadSet)
{
    std::map<int32_t, std::map<int32_t, Accumulated>> lists;  // kind -> node -> sums
    std::vector<LoadRecord> setAside;
    bool combined = false;
    std::vector<int32_t> ids;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) ids.push_back(id);
    for (int32_t id : ids) {
        LoadRecord r;
        int32_t at = id;
        if (!Db_Read(at, &r, loadSet)) continue;
        if (r.expanded == 0 || !IsCombinable(r.kind)) continue;
        auto& list = lists[r.kind];
        auto it = list.find(r.entity);
        if (it == list.end()) {
            Accumulated a;
            for (int i = 0; i < 3; ++i) {
                a.value[i] = IsVector(r.kind) || i == 0 ? r.value[i] : 0.0;
                a.given[i] = IsVector(r.kind) ? LoadRec_ComponentOn(r, i) : i == 0;
            }
            a.phase = IsVector(r.kind) ? r.value[4] : 0.0;
            a.function = r.function[0];
            a.phaseFunction = IsVector(r.kind) ? r.function[4] : 0;
            list.emplace(r.entity, a);
            continue;
        }
        combined = true;
        Accumulated& a = it->second;
        bool dropped = false;
        if (IsMotion(r.kind)) {
            for (int i = 0; i < 3 && !dropped; ++i) {
                if (std::fabs(a.value[i]) > 1e-8 && std::fabs(r.value[i]) > 1e-8 &&
                    std::fabs((a.value[i] - r.value[i]) / a.value[i]) > 0.001) {
                    Msg_Print(MSGF_ERROR, MSG_MOTIONS_DISAGREE, static_cast<long>(r.entity), static_cast<long>(i + 1));
                    dropped = true;
                }
            }
            if (dropped) continue;  // the disagreeing load goes with the expansion
            for (int i = 0; i < 3; ++i)
                if (std::fabs(a.value[i]) < 1e-8) a.value[i] = r.value[i];
        }
        const double phase = IsVector(r.kind) ? r.value[4] : 0.0;
        const int32_t phaseFunction = IsVector(r.kind) ? r.function[4] : 0;
        int32_t differs = 0;
        if (std::fabs(phase - a.phase) > 1e-8) differs = MSG_DIFFERENT_PHASES;
        else if (r.function[0] != a.function) differs = MSG_DIFFERENT_FUNCTIONS;
        else if (phaseFunction != a.phaseFunction) differs = MSG_DIFFERENT_PHASE_FUNCTIONS;
        if (differs != 0) {
            Msg_Print(MSGF_ERROR, differs, static_cast<long>(r.entity));
            setAside.push_back(r);
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && !IsVector(r.kind)) break;
            if (!IsMotion(r.kind)) a.value[i] += r.value[i];
            // A component stays given when any gathered load gave it, also when its value is zero
            // (an enforced zero displacement is a support).
            a.given[i] = a.given[i] || (IsVector(r.kind) ? LoadRec_ComponentOn(r, i) : true);
        }
    }
    if (!combined) return true;

    // Colour and layer of the latest expanded load seen, kept for every node walked.
    std::unordered_map<int32_t, std::pair<uint16_t, int32_t>> look;
    uint16_t color = 0;
    int32_t layer = 0;
    for (int32_t id : ids) {
        LoadRecord r;
        int32_t at = id;
        if (!Db_Read(at, &r, loadSet)) continue;
        if (r.expanded != 0) {
            color = r.color;
            layer = r.layer;
        }
        look[r.entity] = {color, layer};
    }
    Expand_RemoveExpanded(loadSet, false);
    bool ok = true;
    for (int32_t kind : KIND_ORDER) {
        auto list = lists.find(kind);
        if (!ok || list == lists.end()) continue;
        for (const auto& [node, a] : list->second) {
            LoadRecord r;
            std::memset(&r, 0, sizeof r);
            r.entity = node;
            r.kind = kind;
            r.expanded = 1;
            r.color = look[node].first;
            r.layer = look[node].second;
            r.function[0] = a.function;
            if (IsVector(kind)) {
                for (int i = 0; i < 3; ++i) {
                    r.value[i] = a.value[i];
                    LoadRec_SetComponent(r, i, a.given[i] || std::fabs(a.value[i]) > 1e-8);
                }
                r.value[4] = a.phase;
                r.function[4] = a.phaseFunction;
            } else {
                r.value[0] = a.value[0];
                LoadRec_SetComponent(r, 0, true);
            }
            if (!Load_StoreRecord(loadSet, -1, &r, false)) {
                Msg_Print(MSGF_ERROR, MSG_COMBINE_FAILED, static_cast<long>(node));
                ok = false;
                break;
            }
        }
    }
    for (LoadRecord& r : setAside) {
        r.expanded = 1;
        if (!Load_StoreRecord(loadSet, -1, &r, false)) ok = false;
    }
    return ok;
}

// Shared pieces of the merge module: record access, the entity-type names of its messages, the
// pair evaluation that both searches share and the message numbers of the check commands.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "editing/editing_messages.h"

constexpr int32_t MSG_MOVED_ONTO_PLANE = 10154;
constexpr int32_t MSG_COLINEAR = 10403;
constexpr int32_t MSG_MERGED = 10659;  // "%ld %s(s) Merged."
constexpr int32_t MSG_SOLID_CURVES = 11069, MSG_NO_CURVES_LEFT = 11070;
constexpr int32_t ASK_SECOND_RANGE = 15022;
constexpr int32_t PROMPT_MERGE = 20518;
constexpr int32_t STR_PAIR_LINE = 20520;
constexpr int32_t STR_PLANE_TITLE = 20521, STR_PLANARITY = 20522, STR_PLANE_BASE = 20523, STR_PLANE_NORMAL = 20524;
constexpr int32_t STR_OUT_OF_PLANE = 20525;
constexpr int32_t STR_CURVE_PAIR = 21075;
constexpr int32_t IDD_MERGE_OPTIONS = 118, IDD_PLANARITY = 122;
constexpr int32_t MERGE_SELECT_BY_ID = 90;

template <typename T> bool Merge_Read(int32_t type, int32_t set, int32_t id, T* out)
{
    std::memset(out, 0, sizeof *out);
    int32_t key = id;
    return Db_ReadAs(type, key, out, set);
}
template <typename T> bool Merge_Write(int32_t type, int32_t set, int32_t id, const T& record)
{
    int32_t key = id;
    return Db_WriteBytes(type, key, const_cast<T*>(&record), sizeof record, set);
}
inline bool Merge_Delete(int32_t type, int32_t set, int32_t id)
{
    int32_t key = id;
    return Db_Delete(type, key, set);
}

// The entity-type name without trailing blanks ("Node", "Point", "Curve", ...).
std::string Merge_TypeName(int32_t type);

// One candidate pair of a search: the rules are evaluated, the pair is reported (when listing)
// and added to the groups; true when it is to be recorded (B removed, A surviving).
struct MergePairReport {
    int32_t type;
    bool recordAll;
    bool list;
    bool headerPrinted;
    int32_t keepList, mergeList;  // DBT_GROUP_LIST sets, 0 = none
    int32_t candidates;           // candidate pairs seen
};
// sameCsys: the nodes' output systems agree (ignored for points); sharedElement: the answer of
// the element rule (taken from the index by the in-memory search).
bool Merge_EvaluatePair(MergePairReport* report, int32_t a, int32_t b, double distance, int32_t sharedElement,
                        bool sameCsys);

// The in-memory node search of one bit-set list: the pairs to merge (removed, survivor, distance)
// in the order they were found, nothing written. False when memory ran out.
struct MergeFoundPair {
    int32_t removed, survivor;
    double distance;
};
// The search itself, for points or nodes of one list or of a check list against a merge list: every
// candidate pair weighed once through Merge_EvaluatePair (listed and grouped as the report asks),
// the ones to record in pairs. False when memory ran out.
bool Merge_FindPairs(int32_t type, int32_t checkSet, int32_t mergeSet, double tolerance, MergePairReport* report,
                     std::vector<MergeFoundPair>* pairs);
bool Merge_FindNodePairsInMemory(int32_t listSet, double tolerance, std::vector<MergeFoundPair>* pairs);

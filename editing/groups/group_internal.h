// Shared helpers of the group modules: entity records read into one buffer, their layer, colour
// and references, the in-memory selection that a rule's ranges evaluate to, and a guard that
// deletes scratch sets on every return path.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/record_address.h"

constexpr int32_t GRP_RECORD_BUFFER = 8192;
constexpr int32_t DBT_BSPLINE_RECORD = 38;
constexpr int32_t GRP_TYPE_CODE_LIMIT = 65535;  // type codes (element types, shapes ...) lie below

struct alignas(8) GrpRecordBuffer {
    uint8_t bytes[GRP_RECORD_BUFFER];
};

bool Grp_ReadEntity(int32_t type, int32_t id, GrpRecordBuffer* buffer);
// Layer and colour word of a record of type held in buffer; false for a type that carries none.
bool Grp_EntityLayer(int32_t type, const GrpRecordBuffer* buffer, int32_t* layer);
bool Grp_EntityColor(int32_t type, const GrpRecordBuffer* buffer, int32_t* color);
// First, next existing entity of a type in the main set; outside 1..99999999 when none.
int32_t Grp_FirstEntity(int32_t type);
int32_t Grp_NextEntity(int32_t type, int32_t id);
// Reads the next existing entity of the type after *id (0 starts) into buffer; false at the end.
// Tries *id + 1 first, so a walk over consecutive IDs looks each record up once. A length reads
// only the record's first bytes (the rest of the buffer is left as it was).
bool Grp_ReadNextEntity(int32_t type, int32_t* id, GrpRecordBuffer* buffer, int32_t length = 0);
inline bool Grp_IdValid(int32_t id) { return id >= ID_MIN && id <= ID_MAX; }
// Element and property type codes that carry no material.
bool Grp_TypeHasNoMaterial(int32_t typeCode);

// What a rule's range records select: per value 1 present (added) or 0 excluded.
struct GrpSelection {
    std::unordered_map<int32_t, int8_t> state;
    std::vector<int8_t> dense;  // state by value when the values are small enough, -1 not named
    // 1 present, 0 excluded, -1 not named.
    int32_t Find(int32_t value) const
    {
        if (!dense.empty()) return value >= 0 && static_cast<size_t>(value) < dense.size() ? dense[value] : -1;
        auto it = state.find(value);
        return it == state.end() ? -1 : it->second;
    }
};
// Evaluates range records against the existing entities of inputType (0: the values as they
// are, up to GRP_TYPE_CODE_LIMIT; coordinate systems 0 to 2 as they are). False when the range
// list cannot be read.
bool Grp_EvalSelection(int32_t inputType, int32_t rangeType, int32_t rangeSet, GrpSelection* out);
// Applies mode (1 add, 0 remove, -1 exclude) to the output list; false when a write fails.
bool Grp_ApplyMode(int32_t outType, int32_t outSet, int32_t mode, int32_t id);

// Applies modes to a bit list in ascending ID order, reading and writing each list record once.
class GrpBitsBatch {
public:
    GrpBitsBatch(int32_t type, int32_t set) : type_(type), set_(set) {}
    GrpBitsBatch(const GrpBitsBatch&) = delete;
    GrpBitsBatch& operator=(const GrpBitsBatch&) = delete;
    ~GrpBitsBatch() { Flush(); }
    bool Apply(int32_t mode, int32_t id);  // false when a write failed
    bool Flush();

private:
    int32_t type_, set_;
    int32_t record_ = 0;  // the record held, 0 none
    uint16_t member_ = 0, exclude_ = 0;
    bool changed_ = false, ok_ = true;
};

// Deletes the sets it holds when it goes out of scope.
class GrpScratchSets {
public:
    GrpScratchSets() = default;
    GrpScratchSets(const GrpScratchSets&) = delete;
    GrpScratchSets& operator=(const GrpScratchSets&) = delete;
    ~GrpScratchSets();
    // Takes the first unused set of type at or after from (reserving bit sets); 0 when none.
    int32_t Take(int32_t type, int32_t from = 1);
    void Release(int32_t type, int32_t set);  // deletes it now
private:
    static constexpr int32_t MAX_SETS = 8;
    int32_t types_[MAX_SETS] = {};
    int32_t sets_[MAX_SETS] = {};
    int32_t count_ = 0;
};

// Messages of the group modules.
enum : int32_t {
    MSG_GRP_EVALUATING = 10269,
    MSG_GRP_BAD_RULE = 11960,
    MSG_GRP_BAD_SET = 11961,
    MSG_GRP_BAD_PLANE = 11962,
    MSG_GRP_MAX_GT_MIN = 10148,
    MSG_GRP_SAME_GROUP = 10149,
};

// Helpers shared by the group command modules.
#pragma once
#include <cstdint>

#include "core/records/group_record.h"

void Grp_SetPending(GroupRecord* g);  // pending set, always kept
int32_t Grp_NewSet(int32_t type);     // first unused set of the type, 0 when none
bool Grp_SetIsEmpty(int32_t type, int32_t set);
bool Grp_AppendRange(int32_t ruleSet, int32_t from, int32_t to);  // step 1, add
// Stores the members of bit list (bitsType, bitsSet) as ranges under the category's first rule,
// allocating its rule set when 0. False when a write fails.
bool Grp_StoreListUnderFirstRule(GroupRecord* g, int32_t category, int32_t bitsType, int32_t bitsSet);
// The next unused group ID at or after from.
int32_t Grp_NextFreeGroupId(int32_t from);
// Group operations: the kinds, the new group each builds from the active group (and the other group
// of the two-group kinds) into out, false when a write fails; and the settings of the operation
// dialog, kept between runs until Grp_OperationReset.
enum : int32_t { OP_COPY = 0, OP_NOT = 1, OP_CONDENSE = 2, OP_AND = 10, OP_OR = 11, OP_XOR = 12 };
bool Grp_BuildOperationResult(int32_t state, const GroupRecord& active, const GroupRecord& other, GroupRecord* out);
struct GroupOperationSettings {
    int32_t state;
    bool evalActive, evalOther;
    int32_t newId;
    char title[26];
    int32_t otherId;
};
GroupOperationSettings* Grp_OperationSettings();
void Grp_OperationReset();
void Grp_AutoReset();
// Clipping planes of a screen shape (method 0 rectangle of corners 0 and 2, 1 to 3: a polygon of
// method + 1 corners) for the screen axes h, v, d, and of a box of eight corners.
void Grp_ScreenPlanes(GroupRecord* g, int32_t method, bool inside, const double corners[4][3], const double h[3],
                      const double v[3], const double d[3]);
void Grp_VolumePlanes(GroupRecord* g, bool inside, const double corners[8][3]);

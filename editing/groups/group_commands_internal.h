// Helpers shared by the group command modules.
#pragma once
#include <cstdint>

#include "core/records/group_record.h"

void Grp_SetPending(GroupRecord* g);            // pending set, always kept
int32_t Grp_NewSet(int32_t type);               // first unused set of the type, 0 when none
bool Grp_SetIsEmpty(int32_t type, int32_t set);
bool Grp_AppendRange(int32_t ruleSet, int32_t from, int32_t to);   // step 1, add
// Stores the members of bit list (bitsType, bitsSet) as ranges under the category's first rule,
// allocating its rule set when 0. False when a write fails.
bool Grp_StoreListUnderFirstRule(GroupRecord* g, int32_t category, int32_t bitsType, int32_t bitsSet);
// The next unused group ID at or after from.
int32_t Grp_NextFreeGroupId(int32_t from);
void Grp_OperationReset();
void Grp_AutoReset();
// Clipping planes of a screen shape (method 0 rectangle of corners 0 and 2, 1 to 3: a polygon of
// method + 1 corners) for the screen axes h, v, d, and of a box of eight corners.
void Grp_ScreenPlanes(GroupRecord* g, int32_t method, bool inside, const double corners[4][3], const double h[3],
                      const double v[3], const double d[3]);
void Grp_VolumePlanes(GroupRecord* g, bool inside, const double corners[8][3]);

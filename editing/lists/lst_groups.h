// The group listing of the List menu: title, layer limit and clipping, rules and evaluated
// members of each chosen group. Owns the three group list options of dialog 116.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct GroupListOptions {
    bool clipping;  // layer limit and clipping
    bool rules;
    bool entities;  // evaluated members
};
GroupListOptions& Lst_GroupOptions();

// Evaluates and lists the groups of bit-set list 1 in ascending ID by the options.
void Lst_ListGroups();
void Lst_GroupHeader(int32_t groupId);
void Lst_GroupClipping(int32_t groupId);
bool Lst_GroupRules(int32_t groupId);
bool Lst_GroupEntities(int32_t groupId);
// kind 25: the heading of rule code; 26: of category; other kinds: a clipping section.
void Lst_GroupSectionHeading(int32_t kind, int32_t code);

void Lst_GroupsReset();

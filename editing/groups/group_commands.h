// The Group menu commands: rules, layer limit, evaluation, renumber option, group operations,
// clipping, generation and automatic add, and the hooks through which they reach the selection
// dialog, the plane and locate dialogs, the active view and the free faces. Owns the hook table,
// the operation dialog's settings and the automatic-add target.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// What a command asks of the entity selection dialog.
struct GroupSelectRequest {
    int32_t mode;    // selection mode (17, or 1, 273 ... for the rule commands)
    int32_t method;  // rule code, or 90
    int32_t category;
    int32_t entityType;
    int32_t prompt;               // message number
    int32_t rangeType, rangeSet;  // where the ranges go
    int32_t bitsType, bitsSet;    // where the members go
    bool clearRanges, clearBits;
    uint8_t finalFlag;
};

// Services of the input and view subsystems. Every entry may be null; a missing selection is
// answered Cancel (noted as an unanswered dialog), a missing plane or locate dialog likewise.
struct GroupUiHooks {
    int32_t (*selectEntities)(const GroupSelectRequest* request);  // count, -1 cancelled
    bool (*definePlane)(int32_t prompt, double point[3], double normal[3]);
    bool (*locate)(int32_t prompt, double xyz[3]);
    // Screen directions of the active view: horizontal, vertical, viewing; false: none active.
    bool (*viewAxes)(double h[3], double v[3], double d[3]);
    // Free faces of the elements in bit list 78/set: the owning element of each face into
    // bit list 78/ownersSet; false when they cannot be built.
    bool (*freeFaceOwners)(int32_t set, int32_t ownersSet);
    const char* (*elementTypeName)(int32_t code);
};
void Grp_SetUiHooks(const GroupUiHooks* hooks);  // null: none
// The free-face owners the program installs: the elements of bit list 78/set that own a face no
// other element of the list has (solids by their corners), into bit list 78/ownersSet, through the
// free-face table builder. False when the table cannot be built.
bool Grp_FreeFaceOwners(int32_t set, int32_t ownersSet);
const GroupUiHooks* Grp_UiHooks();

// Runs the selection through the hook (Cancel without one).
int32_t Grp_Select(const GroupSelectRequest* request);

// 16.103 rules and operations
bool Grp_AddByRuleCmd(int32_t rule, int32_t category, int32_t entityType, int32_t prompt);
bool Grp_DeleteRulesCmd();
bool Grp_SelectModelCmd();
bool Grp_EvaluateCmd();
bool Grp_EvaluateAlwaysCmd();
bool Grp_RenumberOptionCmd();
bool Grp_AddByEntityCmd();
bool Grp_AndLists(int32_t typeA, int32_t setA, int32_t typeB, int32_t setB, int32_t outType, int32_t outSet);
bool Grp_CombineLists(int32_t typeA, int32_t setA, int32_t typeB, int32_t setB, int32_t outType, int32_t outSet,
                      bool unionFlag);
bool Grp_NotList(int32_t entityType, int32_t listType, int32_t listSet, int32_t outType, int32_t outSet);

// 16.106 automatic add
int32_t Grp_AutoAddTarget();  // -1 active group, 0 none, else a group ID
void Grp_SetAutoAddTarget(int32_t target);
int32_t Grp_AutoAddNewEntities(int32_t value);

void Grp_CommandsReset();

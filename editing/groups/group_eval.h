// Group evaluation: turns a group's clipping, layer limit and rules into its member lists, and the
// rule appliers that the selection dialog and other commands use to widen a selection. Owns the
// geometry-topology hooks (curve points, surface curves, solid curves and surfaces).
#pragma once
#include <cstdint>

#include "core/records/group_record.h"

// Topology of geometry that only the geometry and solid subsystems know (faces of solids,
// boundary and solid-face surfaces). Each fills ids (capacity entries) and returns the count,
// or -1 when it cannot say. Without a hook, plain curves give their point slots, plain surfaces
// their curve slots, and solids nothing.
struct GroupTopologyHooks {
    int32_t (*curvePoints)(int32_t curveId, int32_t* ids, int32_t capacity);
    int32_t (*surfaceCurves)(int32_t surfaceId, int32_t* ids, int32_t capacity);
    int32_t (*solidCurves)(int32_t solidId, int32_t* ids, int32_t capacity);
    int32_t (*solidSurfaces)(int32_t solidId, int32_t* ids, int32_t capacity);
};
void Grp_SetTopologyHooks(const GroupTopologyHooks* hooks);  // null: none

bool Grp_Evaluate(int32_t groupId, uint8_t force, uint8_t* evaluated);
// The rule's members go into the category's list of listType (the group's lists, or the scratch
// bit lists an evaluation fills before it compares them with the group's).
bool Grp_EvaluateRule(int32_t rule, int32_t category, GroupRecord* group, int32_t listType = DBT_GROUP_LIST);
bool Grp_ApplyRule(const GroupRecord* group, int32_t rule, int32_t rangeType, int32_t rangeSet, int32_t outType,
                   int32_t outSet);
bool Grp_ApplyIdRangeRule(const GroupRecord* group, int32_t inputType, int32_t rangeType, int32_t rangeSet,
                          int32_t outType, int32_t outSet, int32_t rule);
bool Grp_ApplyIdToList(const GroupRecord* group, int32_t entityType, int32_t mode, int32_t outType, int32_t outSet,
                       int32_t id);
bool Grp_LayerAllowed(const GroupRecord* group, int32_t entityType, int32_t id, int32_t layer);
bool Grp_CollectRelated(const GroupRecord* group, int32_t inputType, int32_t rangeType, int32_t rangeSet,
                        int32_t outType, int32_t outSet, int32_t rule);
bool Grp_ApplyAttributeRule(const GroupRecord* group, int32_t rangeType, int32_t rangeSet, int32_t outType,
                            int32_t outSet, int32_t rule);
bool Grp_ApplyMatchRule(const GroupRecord* group, int32_t rangeType, int32_t rangeSet, int32_t outType, int32_t outSet,
                        int32_t rule);
bool Grp_ApplyElementMaterialRule(const GroupRecord* group, int32_t rangeType, int32_t rangeSet, int32_t outType,
                                  int32_t outSet, int32_t rule);
bool Grp_ApplyTypeRule(const GroupRecord* group, int32_t rangeType, int32_t rangeSet, int32_t outType, int32_t outSet,
                       int32_t rule);
bool Grp_ApplyGeometryMeshRule(const GroupRecord* group, int32_t rangeType, int32_t rangeSet, int32_t outType,
                               int32_t outSet, int32_t rule);

// Clipping.
bool Grp_ApplyClipping(GroupRecord* group, int32_t listType = DBT_GROUP_LIST);
bool Grp_CoordClipAllows(const GroupRecord* group, double x, double y, double z);
bool Grp_PlaneClipAllows(const GroupRecord* group, double x, double y, double z);
bool Grp_FillDerivedCategory(GroupRecord* group, int32_t category, int32_t rangeType, int32_t rangeSet, int32_t rule,
                             bool reference, bool related, int32_t listType = DBT_GROUP_LIST);

// Checks what evaluation would read before anything is changed: rule and list set numbers, the
// range records of every rule (to 0 or at least from, step at least 1, values within 0 to
// 99999999, mode -1, 0 or 1) and the active clipping planes (finite, normal not of zero length).
// Prints the reason and gives false for the first fault.
bool Grp_CheckGroup(int32_t groupId, const GroupRecord* group);

// Group records: read, write and the model header's active group.
bool Grp_Read(int32_t groupId, GroupRecord* group);
bool Grp_Write(int32_t groupId, GroupRecord* group);
int32_t Grp_ActiveGroup();
void Grp_EvalReset();

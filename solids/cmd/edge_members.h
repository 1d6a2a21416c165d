// Mesh, Edge Members: line elements along the free edges of selected elements, or planar
// elements on the free faces of selected solid elements, limited to a node selection.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ElementRecord;

// The scratch set of the free-edge and free-face tables.
constexpr int32_t EDGE_MEMBERS_TABLE_SET = 99999999;

// How a property type is placed: 0 refused, 1 line members, 2 oriented line members, 3 faces.
int32_t Mesh_EdgeMemberKind(int32_t elemType);

// Makes the members of the elements of bit-set list elementList whose nodes the bit-set list
// nodeList allows, from the template (property, type and, for oriented lines, the orientation
// vector set); kind as Mesh_EdgeMemberKind. Returns the number made; the scratch tables are
// deleted before and after.
int32_t Mesh_MakeEdgeMembers(int32_t elementList, int32_t nodeList, const ElementRecord& templ, int32_t kind);

bool Mesh_EdgeMembersCmd(HWND owner);

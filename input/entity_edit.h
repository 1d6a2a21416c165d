// Edit Point and Edit Node: a point or node created or moved through the Locate dialog, whose
// Parameters button edits the model's creation defaults; an edited entity takes its settings from
// them. Owns no state.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// id -1 (or one that does not exist) creates a new entity at the last position with the next free
// ID; an existing one is moved and takes the defaults as shown for it. True when stored, with the
// stored ID in *outId (may be null).
bool Ent_EditPoint(HWND owner, int32_t id, int32_t* outId);
bool Ent_EditNode(HWND owner, int32_t id, int32_t* outId);
// Modify commands: the selected points (nodes) edited in ascending ID order until one is cancelled.
void Ent_EditPointsCmd(HWND owner);
void Ent_EditNodesCmd(HWND owner);

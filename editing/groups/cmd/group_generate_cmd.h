// The commands and dialogs of editing/groups/group_generate.h: the declarations whose code runs the dialogs, menus and
// selections of that module (in this folder).
#pragma once
#include <cstdint>

#include "editing/groups/group_generate.h"

// The segmentation dialog (241) started from options; true on OK with them rewritten.
bool Grp_SegmentDialog(SegmentOptions* options);
bool Grp_GenerateSegmentsCmd();
bool Grp_PeelCmd();

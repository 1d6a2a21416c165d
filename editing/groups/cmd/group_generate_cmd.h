// Commands and dialogs declared apart from the model header
// editing/groups/group_generate.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "editing/groups/group_generate.h"

// The segmentation dialog (241) started from options; true on OK with them rewritten.
bool Grp_SegmentDialog(SegmentOptions* options);
bool Grp_GenerateSegmentsCmd();
bool Grp_PeelCmd();

// Tools > Check > Sum Forces: the menu command over the sums of the active load set. Keeps its
// dialog's choices between runs.
#pragma once
#include "loads/loadsets/load_sum_forces.h"

#include <cstdint>
#include <vector>

// The menu command (location, dialog 370, optional selections, listing).
void Load_SumForcesCmd();
void Load_SumForcesReset();  // tests: the dialog's defaults

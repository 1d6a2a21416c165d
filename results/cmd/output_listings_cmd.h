// Commands and dialogs declared apart from the model header
// results/output_listings.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "results/output_listings.h"

void Lst_UnformattedOutputCmd();
void Lst_ForceBalanceCmd();
// Dialog 188: one query after another until OK or Cancel.
void Lst_OutputQueryCmd();

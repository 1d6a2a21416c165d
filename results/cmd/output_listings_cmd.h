// The commands and dialogs of results/output_listings.h: the declarations whose code runs the dialogs, menus and
// selections of that module (in this folder).
#pragma once
#include <cstdint>

#include "results/output_listings.h"

void Lst_UnformattedOutputCmd();
void Lst_ForceBalanceCmd();
// Dialog 188: one query after another until OK or Cancel.
void Lst_OutputQueryCmd();

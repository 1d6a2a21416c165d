// Commands and dialogs declared apart from the model header
// results/output_report.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "results/output_report.h"

// library 0: a format of the model (Use Format); 1: an entry of the report-format library.
void Lst_FormattedOutputCmd(int32_t library);

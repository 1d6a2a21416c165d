// The commands and dialogs of results/output_report.h: the declarations whose code runs the dialogs, menus and
// selections of that module (in this folder).
#pragma once
#include <cstdint>

#include "results/output_report.h"

// library 0: a format of the model (Use Format); 1: an entry of the report-format library.
void Lst_FormattedOutputCmd(int32_t library);

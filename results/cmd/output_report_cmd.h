// Commands and dialogs declared apart from the model header
// results/output_report.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "results/output_report.h"

// library 0: a format of the model (Use Format); 1: an entry of the report-format library.
void Lst_FormattedOutputCmd(int32_t library);

// The report-format library as the shell reaches it: the rows of its entry list and the reading
// of entry number into a record (false with its message when it cannot be read).
struct ReportLibraryHooks {
    std::vector<std::string> (*entryTitles)();
    bool (*readEntry)(int32_t number, OutputFormatRecord* format);  // number -1: the user picks
    bool (*writeEntry)(const OutputFormatRecord* format);           // appends after asking
};
void Lst_SetReportLibraryHooks(const ReportLibraryHooks& hooks);

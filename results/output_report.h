// The formatted output report (List, Output, Use Format and Standard): output values of chosen
// nodes or elements printed through an output format, sorted by a vector, limited, cut to the top
// or bottom N, with per-set and final summaries. Owns the report options remembered for the run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/records/output_record.h"

enum : int32_t { REPORT_ALL = 0, REPORT_BOTTOM = 1, REPORT_TOP = 2 };
enum : int32_t { LIMIT_NONE = 0, LIMIT_ABOVE = 1, LIMIT_BELOW = 2, LIMIT_BETWEEN = 3, LIMIT_OUTSIDE = 4 };

struct ReportOptions {
    int32_t sortVector;  // 0: none
    bool ascending;
    bool absoluteSort;
    int32_t topMode;    // REPORT_*
    int32_t count;      // N
    int32_t limitMode;  // LIMIT_*
    double maximum;
    double minimum;
    bool absoluteLimits;
    bool summaries;
    bool details;
    bool skipEmpty;
    bool reportHeader;
    bool entityList;
    char title[80];
};

// The options of the last report of this run (the start values before the first).
ReportOptions& Lst_ReportOptions();
void Lst_ResetReportOptions();

// Prints the report inside an open listing; format's entity kind must be set (format check).
// False when the user ended the listing at once.
bool Lst_FormattedReport(const ReportOptions& options, const OutputFormatRecord& format,
                         const std::vector<int32_t>& sets, const std::vector<int32_t>& entities);

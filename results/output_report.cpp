// The formatted output report: the walk of sets and entities, formatted lines, summaries and
// the report dialog 141.
#include "results/output_report.h"
#include "results/output_report_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/entity_types.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "platform/win/win.h"
#include "results/output_cmd_common.h"
#include "results/output_format.h"
#include "results/output_store.h"

namespace {

// Prints output values of the chosen entities through the lines of an output format, one output
// set after another. Lst_FormattedReport builds a ReportRun, and for each set it looks up the data
// sets, sorts and cuts the entity list, and prints the lines and the set summary. FormatLine both
// makes the text and feeds the minimum and maximum of each field, so the summaries depend on the
// lines having been formatted first. The page headings are callbacks that get only a set and an
// entity; they find the rest through s_run, which must be set while a report runs.
enum : int32_t {
    MSG_SUMMARY_HEAD = 20581,
    MSG_REPORT_SUMMARY_MIN = 20582,
    MSG_REPORT_SUMMARY_MAX = 20583,
    MSG_VERSION = 21111,
    MSG_MODEL = 21112,
    MSG_TITLE = 21113,
    MSG_FORMAT = 21114,
    MSG_ENTITIES = 21115,
    MSG_SORT = 21116,
    MSG_INCLUDES = 21117,
    MSG_LIMIT_TWO = 21118,
    MSG_LIMIT_ONE = 21119,
};
// Start mark of the extremes: minima begin at +UNSET and maxima at -UNSET, so the first ordinary
// value replaces both.
constexpr double UNSET = 9.99e30;

// One field of the format with its running extremes. The set members start afresh with each output
// set, while the all members run through the whole report and also remember the set. An ID of 0
// means that no value has been taken yet.
struct FieldState {
    ListFmtField field;
    int32_t dataSet;
    double setMin, setMax;
    int32_t setMinId, setMaxId;
    double allMin, allMax;
    int32_t allMinId, allMaxId, allMinSet, allMaxSet;
};

// State of one report. It points to the caller's options and format, which must outlive the run;
// sortDataSet and the data sets in fields belong to the set being printed.
struct ReportRun {
    const ReportOptions* options;
    const OutputFormatRecord* format;
    std::vector<FieldState> fields;
    bool used[OUTPUT_FORMAT_LINES];
    int32_t longest;
    int32_t headerLines;
    // HasAnyValue starts its search here, so values in the heading lines don't make an entity
    // count as filled.
    int32_t firstDataField;  // index of the first field of line 4 (or of the format)
    int32_t sortDataSet;
    // Tells ReportHeading whether to print the version, model, format, sort and limit lines before
    // the title.
    bool reportBlock;
    bool firstPage;
};

// The report being printed, null when none is. ReportHeading, PageHeader and PrintLine read it
// without a null test.
ReportRun* s_run = nullptr;

// Members not named here stay zero or false: no sort vector, all entities, no limit, empty
// entities not skipped, no title.
ReportOptions StartOptions()
{
    ReportOptions o{};
    o.ascending = true;
    o.summaries = true;
    o.details = true;
    o.reportHeader = true;
    return o;
}
// Lst_ReportOptions hands this out by reference, so changes made through it last until
// Lst_ResetReportOptions. A report run works from the options passed to it and does not write
// here.
ReportOptions s_reportOptions = StartOptions();

std::string ReportString(int32_t id)
{
    char buf[256] = "";
    Msg_LoadString(id, buf, sizeof buf);
    return buf;
}

// An unreadable vector and one with a blank title end alike: with its ID as text, or with the
// untitled string. The bounded length copes with a title that fills its whole array.
std::string VectorTitle(int32_t set, int32_t vector, bool idWhenEmpty)
{
    OutputVectorRecord r{};
    std::string t;
    if (Out_ReadVector(set, vector, &r)) t.assign(r.title, strnlen(r.title, sizeof r.title));
    if (t.empty()) t = idWhenEmpty ? std::to_string(vector) : ReportString(MSG_UNTITLED);
    return t;
}

// Without given digits, five places of the width are set aside, but at least 3 digits are asked
// for: width 12 gives 7, width 6 gives 3. Values within 1e-15 of zero take the plain form even in
// an exponent field.
std::string FormatReal(double v, const ListFmtField& f)
{
    const int32_t digits = f.digitsGiven ? f.digits : std::max(3, f.width - 5);
    char buf[64];
    if (f.exponent && std::fabs(v) > 1e-15) std::snprintf(buf, sizeof buf, "%s", Txt_FormatExp(v, f.width, digits));
    else std::snprintf(buf, sizeof buf, "%s", Txt_FormatReal(v, f.width, digits));
    return buf;
}

// One format line for the set and entity, with the values folded into the accumulators.
std::string FormatLine(ReportRun* r, int32_t lineIndex, bool centred, int32_t set, int32_t entity)
{
    const std::string line(r->format->line[lineIndex], strnlen(r->format->line[lineIndex], OUTPUT_FORMAT_LINE_CHARS));
    std::string out;
    if (centred && r->options->details) {
        // Centres against the longest format line: with longest 60, a line of 40 characters gets
        // 10 blanks in front.
        const int32_t pad = (r->longest - static_cast<int32_t>(line.size())) / 2;
        if (pad > 0) out.assign(static_cast<size_t>(pad), ' ');
    }
    OutputSetRecord s{};
    const bool haveSet = Out_ReadSet(set, &s);
    size_t at = 0;
    // Copies the fixed text between fields and puts each value in its field's place. The fields of
    // one line must come in rising start order without overlap, since at only moves forward and
    // the length f.start - at must not go below zero.
    for (FieldState& fs : r->fields) {
        if (fs.field.line != lineIndex + 1) continue;
        const ListFmtField& f = fs.field;
        out += line.substr(at, static_cast<size_t>(f.start) - at);
        std::string text;
        bool missing = false;
        if (f.code == LISTFMT_CODE_ENTITY_ID) {
            text = std::to_string(entity);
        } else if (f.code == LISTFMT_CODE_SET_ID) {
            text = std::to_string(set);
        } else if (f.code == LISTFMT_CODE_SET_VALUE) {
            text = FormatReal(haveSet ? s.value : 0.0, f);
        } else {
            float v = 0;
            // Only values found here reach the extremes, so a missing one cannot pass for a zero.
            // The comparisons are strict: on a tie the entity formatted first keeps its place.
            if (fs.dataSet != 0 && Out_GetValue(fs.dataSet, entity, &v)) {
                text = OutReport_Trim(FormatReal(v, f).c_str());
                if (v > fs.setMax) fs.setMax = v, fs.setMaxId = entity;
                if (v < fs.setMin) fs.setMin = v, fs.setMinId = entity;
                if (v > fs.allMax) fs.allMax = v, fs.allMaxId = entity, fs.allMaxSet = set;
                if (v < fs.allMin) fs.allMin = v, fs.allMinId = entity, fs.allMinSet = set;
            } else {
                missing = true;
            }
        }
        if (missing) {
            // A vector missing from the set, or an entity without a value in it, shows as a field
            // full of asterisks.
            out.append(static_cast<size_t>(f.width), '*');
        } else {
            char buf[256];
            // The width pads but doesn't cut: a longer text pushes the rest of the line to the
            // right.
            std::snprintf(buf, sizeof buf, f.leftJustify ? "%-*s" : "%*s", static_cast<int>(f.width), text.c_str());
            out += buf;
        }
        // Counts in columns of the format line, not of the output, so a text wider than its field
        // doesn't disturb where the fixed text resumes.
        at = static_cast<size_t>(f.start + f.width);
    }
    if (at < line.size()) out += line.substr(at);
    return out;
}

// With details off nothing is printed, yet the callers have already formatted the line, which is
// how a report of summaries alone still gets its extremes.
void PrintLine(const std::string& text)
{
    if (s_run->options->details) Msg_PrintId(MSGF_NEWLINE, 0, MSG_PLAIN_TEXT, text.c_str());
}

void ReportHeading(int32_t set, int32_t)
{
    ReportRun* r = s_run;
    const ReportOptions* o = r->options;
    if (r->reportBlock) {
        const std::time_t now = std::time(nullptr);
        std::string when = std::ctime(&now);
        // ctime ends its text with a newline, which would break the heading line.
        if (!when.empty() && when.back() == '\n') when.pop_back();
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_VERSION, Shell_Caption(), 7.1, when.c_str());
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_MODEL, Model_FileName(), Shell_EntityTypeName(r->format->entityKind));
        const std::string formatTitle(r->format->title, strnlen(r->format->title, sizeof r->format->title));
        if (!formatTitle.empty()) Msg_PrintId(MSGF_NEWLINE, 0, MSG_FORMAT, formatTitle.c_str());
        // Tests the data set rather than the option, so the sort line is left out for a set that
        // lacks the sort vector.
        if (r->sortDataSet != 0)
            Msg_PrintId(MSGF_NEWLINE, 0, MSG_SORT, (long)o->sortVector, VectorTitle(set, o->sortVector, false).c_str(),
                        o->ascending ? "Ascending" : "Descending", o->absoluteSort ? "(Absolute Value)" : " ");
        if (o->topMode == REPORT_BOTTOM || o->topMode == REPORT_TOP)
            Msg_PrintId(MSGF_NEWLINE, 0, MSG_INCLUDES, o->topMode == REPORT_BOTTOM ? "Bottom" : "Top",
                        std::to_string(o->count).c_str());
        const char* abs = o->absoluteLimits ? "(Absolute Value)" : " ";
        char a[32], b[32];
        Txt_FormatRealTo(o->minimum, 10, 7, a);
        Txt_FormatRealTo(o->maximum, 10, 7, b);
        // The bounds match PassesLimit: "Above" compares with the maximum and "Below" with the
        // minimum.
        if (o->limitMode == LIMIT_ABOVE) Msg_PrintId(MSGF_NEWLINE, 0, MSG_LIMIT_ONE, "Above", b, abs);
        if (o->limitMode == LIMIT_BELOW) Msg_PrintId(MSGF_NEWLINE, 0, MSG_LIMIT_ONE, "Below", a, abs);
        if (o->limitMode == LIMIT_BETWEEN || o->limitMode == LIMIT_OUTSIDE)
            Msg_PrintId(MSGF_NEWLINE, 0, MSG_LIMIT_TWO, o->limitMode == LIMIT_BETWEEN ? "Between" : "Outside", a, b,
                        abs);
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_PLAIN_TEXT, "");
    }
    if (o->title[0] != '\0') Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_TITLE, o->title);
    OutputSetRecord s{};
    // Set 0 stands for no particular set, as in the final summary after a full walk; no set title
    // is printed then.
    if (set > 0 && Out_ReadSet(set, &s)) {
        std::string t(s.title, strnlen(s.title, sizeof s.title));
        if (t.empty()) t = ReportString(MSG_UNTITLED);
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_ENTITY_HEADER, Shell_EntityTypeName(DBT_OUTPUT_SET), (long)set,
                    t.c_str());
    }
}

void PageHeader(int32_t set, int32_t entity)
{
    ReportRun* r = s_run;
    ReportHeading(set, entity);
    if (!r->options->details) return;
    for (int32_t i = 0; i < 2; i++) {
        if (!r->used[i]) continue;
        const bool centred = i == 0 ? r->format->title1Centered : r->format->title2Centered;
        const bool blank = i == 0 ? r->format->title1Blank : r->format->title2Blank;
        PrintLine(FormatLine(r, i, centred, set, entity));
        if (blank) PrintLine("");
    }
    PrintLine(FormatLine(r, 2, false, set, entity));
}

// ID and set-value fields don't count; one vector field with a stored value is enough.
bool HasAnyValue(const ReportRun* r, int32_t entity)
{
    for (size_t i = static_cast<size_t>(r->firstDataField); i < r->fields.size(); i++) {
        const FieldState& fs = r->fields[i];
        float v = 0;
        if (fs.field.code > 0 && fs.dataSet != 0 && Out_GetValue(fs.dataSet, entity, &v)) return true;
    }
    return false;
}

// Format lines from the fourth on repeat for each entity. A skipped entity is not formatted
// either, so it adds nothing to the extremes.
void PrintData(ReportRun* r, int32_t set, int32_t entity)
{
    if (r->options->skipEmpty && !HasAnyValue(r, entity)) return;
    for (int32_t i = 3; i < OUTPUT_FORMAT_LINES; i++)
        if (r->used[i]) PrintLine(FormatLine(r, i, false, set, entity));
}

void PrintReportSummary(const ReportRun* r, int32_t set, bool final)
{
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_SUMMARY_HEAD, final ? "Final" : "Set");
    for (const FieldState& fs : r->fields) {
        if (fs.field.code <= 0) continue;
        const int32_t minId = final ? fs.allMinId : fs.setMinId;
        const int32_t minSet = final ? fs.allMinSet : set;
        // An ID of 0 means that the field took no value. In the final summary the vector is looked
        // up in the set that gave the minimum, as the maximum may come from another set.
        if (minId == 0 || !Out_VectorExists(minSet, fs.field.code)) continue;
        char a[32], b[32];
        Txt_FormatRealTo(final ? fs.allMin : fs.setMin, 12, 6, a);
        Txt_FormatRealTo(final ? fs.allMax : fs.setMax, 12, 6, b);
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_REPORT_SUMMARY_MIN, VectorTitle(minSet, fs.field.code, true).c_str(),
                    (long)minSet, (long)minId, a);
        // The maximum line carries no title, as the minimum line above it has just named the
        // vector.
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_REPORT_SUMMARY_MAX, (long)(final ? fs.allMaxSet : set),
                    (long)(final ? fs.allMaxId : fs.setMaxId), b);
    }
}

void SummaryHeading(int32_t set, int32_t entity) { ReportHeading(set, entity); }

// The bounds themselves fail: with minimum 2 and maximum 5, "between" takes 3 but not 2 or 5, and
// "outside" takes 1 and 6 but not 5. With absolute limits -6 is tested as 6.
bool PassesLimit(const ReportOptions* o, double v)
{
    if (o->absoluteLimits) v = std::fabs(v);
    switch (o->limitMode) {
    case LIMIT_ABOVE: return v > o->maximum;
    case LIMIT_BELOW: return v < o->minimum;
    case LIMIT_BETWEEN: return v > o->minimum && v < o->maximum;
    case LIMIT_OUTSIDE: return v > o->maximum || v < o->minimum;
    default: return true;
    }
}

void PrintEntityList(const std::vector<int32_t>& entities)
{
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_ENTITIES);
    std::string line;
    // Starting past the edge makes the first ID open a line; the line is still empty then, so
    // nothing is printed before it.
    int32_t column = 81;
    for (int32_t id : entities) {
        const std::string text = std::to_string(id);
        column += static_cast<int32_t>(text.size()) + 1;
        if (column > 80) {
            if (!line.empty()) Msg_PrintId(MSGF_NEWLINE, 0, MSG_PLAIN_TEXT, line.c_str());
            line = "          " + text + ",";
            // Ten blanks, the ID and its comma: 1234 leaves the column at 15, and a following 5678
            // takes it to 20.
            column = static_cast<int32_t>(text.size()) + 11;
        } else {
            line += text + ",";
        }
    }
    if (!line.empty()) Msg_PrintId(MSGF_NEWLINE, 0, MSG_PLAIN_TEXT, line.c_str());
}

}  // namespace

// Strips blanks only, not tabs. "  12 " has its first character at 2 and its last at 3, which
// gives "12"; a text of blanks alone gives an empty string.
std::string OutReport_Trim(const char* text)
{
    std::string t = text;
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

ReportOptions& Lst_ReportOptions() { return s_reportOptions; }
void Lst_ResetReportOptions() { s_reportOptions = StartOptions(); }

bool Lst_FormattedReport(const ReportOptions& options, const OutputFormatRecord& format,
                         const std::vector<int32_t>& sets, const std::vector<int32_t>& entities)
{
    ReportRun run{};
    run.options = &options;
    run.format = &format;
    for (const ListFmtField& f : ListFmt_Fields(&format)) {
        FieldState fs{};
        fs.field = f;
        fs.allMin = UNSET, fs.allMax = -UNSET;
        run.fields.push_back(fs);
    }
    run.firstDataField = -1;
    for (int32_t i = 0; i < OUTPUT_FORMAT_LINES; i++) {
        const int32_t len = static_cast<int32_t>(strnlen(format.line[i], OUTPUT_FORMAT_LINE_CHARS));
        run.used[i] = len > 0;
        if (!run.used[i]) continue;
        // A title line followed by a blank one takes two lines on the page; this count goes into
        // the page check.
        run.headerLines += (i == 0 && format.title1Blank) || (i == 1 && format.title2Blank) ? 2 : 1;
        run.longest = std::max(run.longest, len);
    }
    for (size_t k = 0; k < run.fields.size(); k++)
        if (run.fields[k].field.line == 4) {
            run.firstDataField = static_cast<int32_t>(k);
            break;
        }
    if (run.firstDataField < 0) run.firstDataField = 0;
    run.firstPage = true;
    // The previous pointer is put back at the end, so s_run never keeps pointing at this
    // function's local run.
    ReportRun* outer = s_run;
    s_run = &run;
    std::vector<int32_t> sorted = entities;
    std::sort(sorted.begin(), sorted.end());
    if (options.entityList) PrintEntityList(sorted);
    int32_t stoppedAt = 0;
    bool ended = false;
    for (int32_t set : sets) {
        if (List_CheckAbort()) {
            stoppedAt = set;
            break;
        }
        for (FieldState& fs : run.fields) {
            // Data-set numbers differ from set to set, so they are looked up anew; 0 marks a field
            // that is no vector or whose vector this set lacks.
            fs.dataSet = fs.field.code > 0 ? Out_GetVectorDataSet(set, fs.field.code) : 0;
            fs.setMin = UNSET, fs.setMax = -UNSET, fs.setMinId = fs.setMaxId = 0;
        }
        run.sortDataSet = options.sortVector > 0 ? Out_GetVectorDataSet(set, options.sortVector) : 0;
        struct Entry {
            double key;
            int32_t id;
            bool has;
            double value;
        };
        std::vector<Entry> list;
        for (int32_t id : sorted) {
            Entry e{0.0, id, false, 0.0};
            float v = 0;
            if (run.sortDataSet != 0 && Out_GetValue(run.sortDataSet, id, &v)) {
                e.has = true;
                // Keeps the sign, while the key may be absolute: PassesLimit decides by its own
                // option whether to drop it.
                e.value = v;
                e.key = options.absoluteSort ? std::fabs(v) : v;
            }
            // An entity without a sort value stays in the list with key 0 and so sorts among the
            // zeros.
            list.push_back(e);
        }
        // Without a sort vector the list stays in ID order. Keys within 1e-15 of each other count
        // as equal, and the lower ID comes first.
        if (run.sortDataSet != 0)
            std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
                return std::fabs(a.key - b.key) > 1e-15 ? a.key < b.key : a.id < b.id;
            });
        const int32_t m = static_cast<int32_t>(list.size());
        // The list is in rising order, and a descending report walks it backwards. The limit m + 1
        // cannot be reached, so by default nothing is cut off.
        int32_t limit = m + 1, index = options.ascending ? 0 : m - 1;
        // With 10 entities and a count of 3, bottom covers indexes 0 to 2 and top 7 to 9.
        // Ascending bottom starts at 0 and descending at 2; ascending top starts at 7 and
        // descending at 9.
        if (options.topMode == REPORT_BOTTOM) {
            limit = options.count;
            if (!options.ascending) index = std::min(options.count, m) - 1;
        } else if (options.topMode == REPORT_TOP) {
            limit = options.count;
            if (options.ascending) index = std::max(0, m - options.count);
        }
        int32_t listed = 0;
        int32_t firstEntity = 0;
        for (; index >= 0 && index < m && listed < limit; index += options.ascending ? 1 : -1) {
            // This check ends only the entity walk, and the set summary still follows. The poll
            // below ends the whole report without further summaries and makes the result false.
            if (List_CheckAbort()) break;
            if (List_PollAbort()) {
                ended = true;
                break;
            }
            const Entry& e = list[static_cast<size_t>(index)];
            // Entities without a sort value are not tested. One that fails the limit is passed
            // over without adding to listed.
            if (run.sortDataSet != 0 && options.limitMode != LIMIT_NONE && e.has && !PassesLimit(&options, e.value))
                continue;
            // The heading waits for the first entity that is really listed, because the heading
            // lines may show that entity's values.
            if (listed == 0) {
                firstEntity = e.id;
                // The report block goes with the first heading of the run and is left out when a
                // later set starts. Setting it to true afterwards gives it back to headings
                // printed while the lines go out.
                run.reportBlock = run.firstPage;
                List_PageCheck(PageHeader, run.headerLines + 2, set, firstEntity);
                run.reportBlock = true;
                run.firstPage = false;
            }
            listed++;
            PrintData(&run, set, e.id);
        }
        if (ended) break;
        if (options.summaries) {
            run.reportBlock = run.firstPage;
            List_PageCheck(SummaryHeading, 1, set, 0);
            run.reportBlock = true;
            run.firstPage = false;
            PrintReportSummary(&run, set, false);
        }
    }
    if (!ended && options.summaries) {
        run.reportBlock = run.firstPage;
        // stoppedAt is the set at which the walk was broken off, or 0 after a full walk, which
        // leaves the set title out of this heading.
        List_PageCheck(SummaryHeading, 1, stoppedAt, 0);
        run.reportBlock = true;
        run.firstPage = false;
        PrintReportSummary(&run, 0, true);
    }
    s_run = outer;
    return !ended;
}

// The deck reader's keywords that take their values from the results of another analysis (a
// results or restart file the deck names): the table of their forms, the test of a keyword line
// against it, and the count of those passed over with the line that names each at the end.
#include <cstring>
#include <string>
#include <vector>

#include "core/msg/message_output.h"
#include "interfaces/abaqus/abq_read_internal.h"

namespace {

// A keyword, and the parameter that makes it one of these (nullptr: the keyword alone does), with
// the name the message gives it.
struct AbqResultForm {
    const char* keyword;
    bool exact;
    const char* parameter;
    const char* label;
};

const AbqResultForm RESULT_FORMS[] = {
    {"*SUBM", false, nullptr, "*SUBMODEL"},         {"*BOU", false, "SUBM", "*BOUNDARY, SUBMODEL"},
    {"*TEMP", false, "FILE", "*TEMPERATURE, FILE"}, {"*INI", false, "FILE", "*INITIAL CONDITIONS, FILE"},
    {"*RESTART", true, "READ", "*RESTART, READ"},   {"*IMPORT", true, nullptr, "*IMPORT"},
};

// A blank-free, upper-case keyword line split at its commas.
std::vector<std::string> SplitAtCommas(const char* line)
{
    std::vector<std::string> fields;
    for (const char* p = line;;) {
        const char* comma = std::strchr(p, ',');
        if (comma == nullptr) {
            fields.emplace_back(p);
            return fields;
        }
        fields.emplace_back(p, static_cast<size_t>(comma - p));
        p = comma + 1;
    }
}

}  // namespace

const char* Abq_ResultKeywordLabel(const char* line)
{
    if (line == nullptr || line[0] != '*' || line[1] == '*') return nullptr;
    const std::vector<std::string> fields = SplitAtCommas(line);
    for (const AbqResultForm& form : RESULT_FORMS) {
        if (!Abq_KeywordIs(fields[0].c_str(), form.keyword, form.exact)) continue;
        if (form.parameter == nullptr) return form.label;
        for (size_t i = 1; i < fields.size(); ++i)
            if (Abq_ParamIs(fields[i].c_str(), form.parameter)) return form.label;
    }
    return nullptr;
}

bool Abq_SkipResultKeyword(int32_t pass)
{
    std::string line = Abq_Field(0);
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) line += std::string(",") + Abq_Field(i);
    const char* label = Abq_ResultKeywordLabel(line.c_str());
    if (label == nullptr) return false;
    // Every pass meets the keyword: the first counts it.
    if (pass == 0) ++Abq_Reader()->resultKeywordSkips[label];
    return true;
}

void Abq_ReportResultKeywords()
{
    for (const auto& [label, count] : Abq_Reader()->resultKeywordSkips)
        Msg_Print(MSGF_ERROR, ABQ_MSG_RESULT_KEYWORDS, count, label.c_str());
}

// The Olmid results reader's record readers: the step record and its output set, the nodal
// solution (displacements, rotations, temperatures), the reactions and the element-data record
// that names the element the next element block belongs to.
#include <cstdio>
#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/olmid/olm_messages.h"
#include "interfaces/olmid/olm_numbering.h"
#include "interfaces/olmid/olm_read_internal.h"
#include "results/output_messages.h"
#include "results/output_store.h"

namespace {

// Sizes the per-node arrays in Olm_ReadDisplacements. A larger label count is cut to this, so a
// seventh column is never taken.
constexpr int32_t OLM_MAX_DOF_LABELS = 6;

struct OlmVectorRow {
    const char* label;
    int32_t vector;
    const char* title;
    int32_t outputType;
};
// The vector numbers have gaps (4 to 6, 8 to 31), so a column finds its vector by label and not by
// position. TEMP stands here too, so temperatures come in through the displacement reader.
constexpr OlmVectorRow OLM_DOF_VECTORS[] = {
    {"UX", 2, "X Translation", 1},  {"UY", 3, "Y Translation", 1}, {"UZ", 4, "Z Translation", 1},
    {"RX", 6, "X Rotation", 1},     {"RY", 7, "Y Rotation", 1},    {"RZ", 8, "Z Rotation", 1},
    {"TEMP", 31, "Temperature", 6},
};
constexpr OlmVectorRow OLM_REACTION_VECTORS[] = {
    {"FX", 52, "X Constraint Force", 3},  {"FY", 53, "Y Constraint Force", 3},  {"FZ", 54, "Z Constraint Force", 3},
    {"MX", 56, "X Constraint Moment", 3}, {"MY", 57, "Y Constraint Moment", 3}, {"MZ", 58, "Z Constraint Moment", 3},
};

// Exact, case-sensitive match. The result points into the constant table and is not freed; nullptr
// means an unknown label, which both callers skip without an error.
const OlmVectorRow* OlmFindRow(const OlmVectorRow* rows, size_t count, const char* label)
{
    for (size_t k = 0; k < count; ++k)
        if (std::strcmp(rows[k].label, label) == 0) return &rows[k];
    return nullptr;
}

// A real for a title: formatted in width 10 with 7 digits, leading blanks dropped.
void OlmTitleReal(double value, char* out)
{
    char text[TXT_RING_CHARS];
    Txt_FormatRealTo(value, 10, 7, text);
    const char* p = text;
    while (*p == ' ') ++p;
    // The bound is fixed, so the caller's buffer must hold at least TXT_RING_CHARS characters.
    std::snprintf(out, TXT_RING_CHARS, "%s", p);
}

}  // namespace

// Takes the fields of the next line in their fixed order and leaves the step number, analysis type
// and output set in the shared state, where the other readers find them. False means the input
// ended or the output set could not be created.
bool Olm_ReadStepHeader()
{
    OlmResultsState* s = g_OlmRead;
    if (!Olm_NextLine()) return false;
    const int32_t step = Olm_TakeInt();
    const int32_t iteration = Olm_TakeInt();
    const double time = Olm_TakeReal();
    const int32_t mode = Olm_TakeInt();
    const double frequency = Olm_TakeReal();
    // Two fields are taken and dropped to reach the kind that follows; without these calls the
    // kind would come from the wrong field.
    Olm_TakeInt();
    Olm_TakeReal();
    const int32_t kind = Olm_TakeInt();
    char title[96], real[TXT_RING_CHARS];
    double value = 0.0;
    // Default for every kind. Kinds 2 and 6 replace it with the mode number, so mode 3 of step 1
    // is later reported as 3.
    s->stepNumber = step;
    switch (kind) {
    case 0:
        std::snprintf(title, sizeof title, "Olmid Step %ld, Iter %ld", (long)step, (long)iteration);
        s->analysisType = ATYPE_STATIC;
        break;
    case 1:
        OlmTitleReal(time, real);
        std::snprintf(title, sizeof title, "Temp %ld Time %s", (long)mode, real);
        s->analysisType = ATYPE_TRANSIENT_HEAT;
        value = time;
        break;
    case 2:
        OlmTitleReal(frequency, real);
        std::snprintf(title, sizeof title, "Mode %ld %s Hz", (long)mode, real);
        s->analysisType = ATYPE_MODES;
        value = frequency;
        s->stepNumber = mode;
        break;
    case 3:
        OlmTitleReal(frequency, real);
        std::snprintf(title, sizeof title, "Case %ld %s Hz", (long)mode, real);
        s->analysisType = ATYPE_FREQUENCY;
        value = frequency;
        break;
    case 4:
        OlmTitleReal(time, real);
        std::snprintf(title, sizeof title, "Case %ld Time %s", (long)mode, real);
        s->analysisType = ATYPE_TRANSIENT;
        value = time;
        break;
    case 6:
        OlmTitleReal(frequency, real);
        std::snprintf(title, sizeof title, "Value %ld %s", (long)mode, real);
        s->analysisType = ATYPE_BUCKLING;
        value = frequency;
        s->stepNumber = mode;
        break;
    default:
        // A kind the record does not define: the previous step's analysis type, value 0.
        std::snprintf(title, sizeof title, "Olmid Step %ld Kind %ld", (long)step, (long)kind);
        break;
    }
    // One set is made per header, for an unknown kind too. While outputSet is 0 the nodal and
    // reaction readers parse their lines but store nothing.
    s->outputSet = Out_CreateSet(s->analysisType, PROG_OLMID, value, title);
    if (s->outputSet == 0) return false;
    Msg_Print(MSGF_WARNING, MSG_CREATING, Out_SetTypeName(), (long)s->outputSet);
    return true;
}

// Begins on the line already loaded, which holds the number of node lines; the labels and the
// nodes follow on new lines. Input that ends early returns true and keeps what was stored. False
// comes only from a vector or value that could not be stored.
bool Olm_ReadDisplacements()
{
    OlmResultsState* s = g_OlmRead;
    Olm_TakeChars(6, nullptr);
    const int32_t nodeLines = Olm_TakeInt();
    Msg_Print(MSGF_WARNING, MSG_READING_DISPLACEMENTS, (long)s->stepNumber);
    if (!Olm_NextLine()) return true;
    int32_t labels = Olm_TakeInt();
    // Both limits keep k inside the six-element arrays, whatever count the record gives; a
    // negative count acts as no columns.
    if (labels > OLM_MAX_DOF_LABELS) labels = OLM_MAX_DOF_LABELS;
    if (labels < 0) labels = 0;
    // Stays parallel to values. With labels UX, an unknown one and UZ, the middle entry stays 0
    // while its number is still taken from each line, so UZ is not shifted.
    int32_t dataSets[OLM_MAX_DOF_LABELS] = {};
    for (int32_t k = 0; k < labels; ++k) {
        char label[13];
        Olm_TakeLabel(label);
        const OlmVectorRow* row = OlmFindRow(OLM_DOF_VECTORS, std::size(OLM_DOF_VECTORS), label);
        if (row == nullptr || s->outputSet == 0) continue;
        dataSets[k] = Out_FindOrCreateVector(s->outputSet, row->vector, row->outputType, row->title);
        if (dataSets[k] == 0) return false;
    }
    for (int32_t n = 0; n < nodeLines; ++n) {
        if (!Olm_NextLine()) break;
        const int32_t node = Olm_TakeInt();
        double values[OLM_MAX_DOF_LABELS] = {};
        for (int32_t k = 0; k < labels; ++k) values[k] = Olm_TakeReal();
        // The line is already consumed, so skipping a node number of zero or less does not disturb
        // the count of lines.
        if (node <= 0 || s->outputSet == 0) continue;
        if (!Out_PutEntityValues(labels, node, dataSets, values)) return false;
    }
    return true;
}

// Skips to the heading with NODE, then takes one row per node and label until a node number of
// zero or less, or the end of the input. Without a heading the scan uses up the input and returns
// true with nothing stored.
bool Olm_ReadReactions(bool shifted)
{
    OlmResultsState* s = g_OlmRead;
    bool found = false;
    while (Olm_NextLine())
        if (std::strstr(s->line, "NODE") != nullptr) {
            found = true;
            break;
        }
    if (!found) return true;
    Msg_Print(MSGF_WARNING, MSG_READING_CONSTRAINT_FORCES, (long)s->stepNumber);
    while (Olm_NextLine()) {
        // Drops the first character in place when the rows stand one column to the right. Moving
        // strlen bytes from the second character includes the terminator: for "X12" the three
        // bytes '1', '2' and NUL move.
        if (shifted && s->line[0] != '\0') std::memmove(s->line, s->line + 1, std::strlen(s->line));
        const int32_t node = Olm_TakeInt();
        if (node <= 0) break;
        char label[13];
        Olm_TakeLabel(label);
        const OlmVectorRow* row = OlmFindRow(OLM_REACTION_VECTORS, std::size(OLM_REACTION_VECTORS), label);
        // The value is left untaken here, which does no harm because the next row starts on a
        // fresh line.
        if (row == nullptr || s->outputSet == 0) continue;
        const double value = Olm_TakeReal();
        const int32_t ds = Out_FindOrCreateVector(s->outputSet, row->vector, row->outputType, row->title);
        if (ds == 0 || !Out_PutValueRange(1, node, ds, &value)) return false;
    }
    return true;
}

// Sets the station count, Olmid number, type and model element for the block that follows. Every
// path returns true; an element that cannot be matched is marked by element 0 and type 0 instead.
bool Olm_ReadElementData()
{
    OlmResultsState* s = g_OlmRead;
    Olm_TakeChars(6, nullptr);
    s->stationCount = Olm_TakeInt();
    s->olmidElement = Olm_TakeInt();
    s->olmidType = Olm_TakeInt();
    // In this form the element number stands three fields further on and replaces the one taken
    // above.
    if (s->outputElementForm) {
        Olm_TakeInt();
        Olm_TakeInt();
        Olm_TakeInt();
        s->olmidElement = Olm_TakeInt();
    }
    // Cleared before the lookups, so a failed one cannot leave the previous element's id for the
    // next block.
    s->element = 0;
    OlmElementMapRecord map;
    if (s->olmidElement <= 0 || !Db_Read(s->olmidElement, &map) || map.element <= 0) {
        s->olmidType = 0;
        return true;
    }
    ElementRecord e;
    if (!Db_Read(map.element, &e)) {
        s->olmidType = 0;
        return true;
    }
    s->element = map.element;
    int32_t expected = s->stationCount;
    // Tubes are compared by their two end nodes only. The deck writer may add a centre node to a
    // curved tube, and that node is not part of the model element.
    if (e.elemType == ELEM_TUBE || e.elemType == ELEM_CURVED_TUBE) expected = 2;
    // One rigid element may have been written as several links, so its node list is not compared;
    // only the type is checked, against the LIB 72 that the deck writer gives it.
    if (e.elemType == ELEM_RIGID) {
        if (s->olmidType != 72)
            Msg_Print(MSGF_ERROR, OLM_MSG_ELEMENT_DIFFERS, Shell_EntityTypeName(DBT_ELEMENT), (long)s->olmidElement,
                      Shell_EntityTypeName(DBT_ELEMENT), (long)s->element);
        return true;
    }
    if (expected > ELEM_NODE_SLOTS) expected = ELEM_NODE_SLOTS;
    if (expected < 0) expected = 0;
    int32_t order[ELEM_NODE_SLOTS];
    // The same conversion orders the nodes on the deck's element cards, so both lists can be
    // compared position by position.
    Olm_ToOlmidNodeOrder(e, order);
    bool same = true;
    if (expected > 0 && !Olm_NextLine()) return true;
    for (int32_t k = 0; k < expected; ++k) {
        // Thirteen node numbers stand on a line: k = 13 needs the second line, k = 26 the third.
        // The first was loaded before the loop.
        if (k > 0 && k % 13 == 0 && !Olm_NextLine()) {
            same = false;
            break;
        }
        // The loop goes on after a difference, so that all node lines of this record are consumed.
        if (Olm_TakeInt() != order[k]) same = false;
    }
    if (!same)
        Msg_Print(MSGF_ERROR, OLM_MSG_ELEMENT_DIFFERS, Shell_EntityTypeName(DBT_ELEMENT), (long)s->olmidElement,
                  Shell_EntityTypeName(DBT_ELEMENT), (long)s->element);
    return true;
}

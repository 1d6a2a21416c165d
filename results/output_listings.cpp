// List, Output, Unformatted and List, Output, Force Balance: plain listings of the output store.
#include "results/output_listings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/app_services.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/output_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "platform/win/win.h"
#include "results/output_cmd_common.h"
#include "results/output_messages.h"
#include "results/output_store.h"

namespace {

// Prints stored results into an open listing in three ways: whole sets with their vectors and
// values, a force balance by node, and the values of one entity across vectors. The first way
// passes one options record along: the extremes in it are reset for each set, gathered while the
// vectors print, and printed after the last one. The force balance first indexes the element
// corners at the chosen nodes, then walks nodes and index side by side. Most wording is loaded by
// string number, and the loops ask regularly whether the user has stopped the listing.
enum : int32_t {
    MSG_NO_FORCE_BALANCE = 11146,
    MSG_SET_DATA = 20567,
    MSG_VECTOR_HEADER = 20568,
    MSG_MAXIMUM = 20569,
    MSG_MINIMUM = 20570,
    MSG_TYPE_LINE = 20571,
    MSG_COMPONENT = 20572,
    MSG_THREE_PAIRS = 20573,
    MSG_SUM = 20590,
    MSG_SUM_SQUARES = 20591,
    MSG_ONE_PAIR = 20747,
    MSG_NOTES = 20906,
    MSG_SUMMARY = 21102,
    MSG_SUMMARY_MAX = 21103,
    MSG_SUMMARY_MIN = 21104,
    MSG_FORCE_ROW = 22355,
    MSG_FORCE_TITLE = 22356,
    MSG_FORCE_COLUMNS = 22357,
    MSG_QUERY_VALUE = 11946,   // "    %s %-8ld - %-25s = %-s"
    STR_SOURCE_FIRST = 11910,  // source program names by source code, 11910 + code
    STR_APPLIED = 11940,
    STR_CONSTRAINT = 11941,
    STR_MPC = 11942,
    STR_TOTAL = 11943,
    STR_ELEM_ROW = 11944,
};
// A class maximum starts at minus this value and a minimum at plus this value, so the first vector
// with ordinary values takes both places.
constexpr double SUMMARY_START = 9.99e30;
constexpr int32_t COMPONENT_SLOTS = 20;

// Null until the shell installs it; until then PrintSet shows the analysis type as a number.
int32_t (*s_typeNameHook)(int32_t) = nullptr;

std::string String(int32_t id)
{
    char buf[256] = "";
    Msg_LoadString(id, buf, sizeof buf);
    return buf;
}

// The length is bounded by the field size, so a title that fills its field without a closing null
// is still read correctly.
std::string Title(const char* title, size_t size)
{
    std::string t(title, strnlen(title, size));
    return t.empty() ? String(MSG_UNTITLED) : t;
}

std::string SourceName(int32_t code)
{
    if (code == OSRC_THIS_PROGRAM) return String(App_EditionTitleId(0));
    if (code == OSRC_NEUTRAL) return String(App_EditionTitleId(1));
    // Codes that pass this test must stay below 30, because 11910 + 30 is already STR_APPLIED, the
    // first force balance label.
    if (code < OSRC_KZW_TOVEL2 || code > OSRC_MARC || code == 27) return String(STR_UNKNOWN);  // 27: no source
    return String(STR_SOURCE_FIRST + code);
}

std::string TypeName(int32_t type)
{
    if (type >= 0 && type <= 6) return String(STR_TYPE_ANY + type);
    return std::to_string(type);
}

// Each print here uses this at most once; lines with several numbers format them into buffers of
// their own with Txt_FormatRealTo.
const char* Real(double v) { return Txt_FormatReal(v, 12, 6); }

// Keeps the result a valid index into the summary arrays. Type 0 and types outside 1..6 share
// class 0, so a type 9 vector competes with those of type 0.
int32_t SummaryClass(int32_t outputType) { return outputType >= 1 && outputType <= 6 ? outputType : 0; }

void PrintSet(int32_t setId, const UnformattedOutputOptions* o)
{
    OutputSetRecord s{};
    // A set that cannot be read prints nothing, not even its heading.
    if (!Out_ReadSet(setId, &s)) return;
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_ENTITY_HEADER, Shell_EntityTypeName(DBT_OUTPUT_SET), (long)setId,
                Title(s.title, sizeof s.title).c_str());
    if (!o->listSetData) return;
    const std::string source = SourceName(s.sourceCode).substr(0, 20);
    std::string type =
        s_typeNameHook != nullptr ? String(s_typeNameHook(s.analysisType)) : std::to_string(s.analysisType);
    type = type.substr(0, 9);
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SET_DATA, source.c_str(), type.c_str(), Real(s.value));
    std::string notes(s.notes, strnlen(s.notes, sizeof s.notes));
    // Carriage returns go first, so that notes stored with Windows line ends split cleanly at the
    // line feeds alone.
    notes.erase(std::remove(notes.begin(), notes.end(), '\r'), notes.end());
    std::vector<std::string> lines;
    size_t at = 0;
    // Blank lines inside the notes are kept, but a line feed at the very end adds none: for "a\n"
    // the position becomes 2, the size of the text, and the loop stops after "a".
    while (at < notes.size()) {
        const size_t end = notes.find('\n', at);
        lines.push_back(notes.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (lines.empty()) return;
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_NOTES);
    for (std::string& l : lines) {
        // A line of 160 characters or more is cut to its first 159.
        if (l.size() >= 160) l.resize(159);
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_PLAIN_TEXT, l.c_str());
    }
}

void PrintVector(int32_t setId, int32_t vectorId, UnformattedOutputOptions* o)
{
    OutputVectorRecord v{};
    if (!Out_ReadVector(setId, vectorId, &v)) return;
    // The extremes come from the maximum and minimum stored in the vector's record, not from its
    // values, so the summary works even when no values are listed. This runs before the early
    // return below, which would otherwise skip it when vector data is off.
    if (o->listSummary) {
        const int32_t c = SummaryClass(v.outputType);
        // The strict comparison lets the earlier vector keep its place on a tie; as vectors are
        // walked by ascending ID, that is the lowest ID.
        if (v.maxValue > o->summaryMax[c]) {
            o->summaryMax[c] = v.maxValue;
            o->summaryMaxVector[c] = vectorId;
        }
        if (v.minValue < o->summaryMin[c]) {
            o->summaryMin[c] = v.minValue;
            o->summaryMinVector[c] = vectorId;
        }
    }
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_VECTOR_HEADER, Shell_EntityTypeName(DBT_OUTPUT_VECTOR),
                (long)vectorId, Title(v.title, sizeof v.title).c_str(), (long)v.dataSet);
    if (!o->listVectorData) return;
    const char* kind = Shell_EntityTypeName(v.entityKind == DBT_ELEMENT ? DBT_ELEMENT : DBT_NODE);
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_MAXIMUM, kind, (long)v.maxId, Real(v.maxValue));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_MINIMUM, kind, (long)v.minId, Real(v.minValue));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_TYPE_LINE, TypeName(v.outputType).c_str(), v.calc ? 'Y' : 'N',
                v.compLayout ? 'Y' : 'N', v.centroid ? 'Y' : 'N');
    for (int32_t k = 0; k < COMPONENT_SLOTS; k++) {
        OutputVectorRecord c{};
        // A zero slot names no component. A slot whose vector cannot be read is passed over too,
        // so the printed slot numbers may have gaps.
        if (v.component[k] == 0 || !Out_ReadVector(setId, v.component[k], &c)) continue;
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_COMPONENT, static_cast<int>(k), (long)v.component[k],
                    std::string(c.title, strnlen(c.title, sizeof c.title)).c_str());
    }
}

void PrintPairs(int filled, bool threeColumns, char ids[3][32], char values[3][32])
{
    if (threeColumns) {
        // The three-pair line takes six strings whatever the count, so the unused places of a
        // last, short row are emptied; they could still hold text from the row before.
        for (int i = filled; i < 3; i++) ids[i][0] = values[i][0] = '\0';
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_THREE_PAIRS, ids[0], values[0], ids[1], values[1], ids[2], values[2]);
    } else {
        for (int i = 0; i < filled; i++) Msg_PrintId(MSGF_NEWLINE, 0, MSG_ONE_PAIR, ids[i], values[i]);
    }
}

// False when the user ended the listing.
bool PrintValues(int32_t setId, int32_t vectorId, const UnformattedOutputOptions* o)
{
    OutputVectorRecord v{};
    // A vector that cannot be read counts as done, since false would end the whole listing.
    if (!Out_ReadVector(setId, vectorId, &v)) return true;
    char ids[3][32], values[3][32];
    int slot = 0;
    double sum = 0, squares = 0;
    int32_t count = 0;
    int32_t id = 0;
    float value = 0;
    for (;;) {
        // The two checks differ: this one only ends the reading, and pairs still waiting are
        // printed below, while the next one leaves at once and drops them.
        if (List_CheckAbort()) break;
        if (List_PollAbort()) return false;
        if (!Out_NextValue(v.dataSet, &id, &value)) break;
        if (o->listOutputData) {
            std::snprintf(ids[slot], sizeof ids[slot], "%ld", (long)id);
            Txt_FormatRealTo(value, 12, 6, values[slot]);
            // Pairs are gathered in threes for both layouts; PrintPairs decides whether they share
            // a line.
            if (++slot == 3) {
                PrintPairs(3, o->threeColumns, ids, values);
                slot = 0;
            }
        }
        if (o->listStatistics) {
            count++;
            sum += value;
            // Widened before multiplying, because a float product could overflow: 1e20 squared is
            // beyond the float range but fits a double.
            squares += static_cast<double>(value) * value;
        }
    }
    // Prints the one or two pairs left when the number of values is no multiple of three.
    if (o->listOutputData && slot > 0) PrintPairs(slot, o->threeColumns, ids, values);
    if (o->listStatistics && count > 0) {
        const double n = count;
        // Sample standard deviation from the running sums: values 1, 2, 3 give n = 3, sum 6,
        // squares 14, so (42 - 36) / 3 / 2 = 1 and the root is 1. Rounding can push the difference
        // slightly below zero for nearly equal values, hence fabs. A single value would divide by
        // zero and gets 0.
        const double deviation = count > 1 ? std::sqrt(std::fabs((n * squares - sum * sum) / n / (n - 1))) : 0.0;
        char a[32], b[32], c[32];
        Txt_FormatRealTo(sum, 12, 6, a);
        Txt_FormatRealTo(sum / n, 12, 6, b);
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_SUM, a, (long)count, b);
        Txt_FormatRealTo(squares, 12, 6, a);
        Txt_FormatRealTo(deviation, 12, 6, c);
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_SUM_SQUARES, a, c);
    }
    return true;
}

void PrintSummary(int32_t setId, const UnformattedOutputOptions* o)
{
    for (int32_t c = 0; c < LST_SUMMARY_CLASSES; c++) {
        // Vector ID 0 marks an extreme that was never set, so classes without vectors in this set
        // print nothing.
        if (o->summaryMaxVector[c] == 0 || o->summaryMinVector[c] == 0) continue;
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_SUMMARY, c == 0 ? "" : TypeName(c).c_str());
        OutputVectorRecord v{};
        if (Out_ReadVector(setId, o->summaryMaxVector[c], &v))
            Msg_PrintId(MSGF_NEWLINE, 0, MSG_SUMMARY_MAX, Real(o->summaryMax[c]), (long)o->summaryMaxVector[c],
                        std::string(v.title, strnlen(v.title, sizeof v.title)).c_str());
        if (Out_ReadVector(setId, o->summaryMinVector[c], &v))
            Msg_PrintId(MSGF_NEWLINE, 0, MSG_SUMMARY_MIN, Real(o->summaryMin[c]), (long)o->summaryMinVector[c],
                        std::string(v.title, strnlen(v.title, sizeof v.title)).c_str());
    }
}

// Must run before the first vector of each set. Without it a maximum of 500 from one set would
// hide a maximum of 300 in the next, and the summary would look up a vector ID belonging to the
// earlier set.
void ResetSummary(UnformattedOutputOptions* o)
{
    for (int32_t c = 0; c < LST_SUMMARY_CLASSES; c++) {
        o->summaryMaxVector[c] = o->summaryMinVector[c] = 0;
        o->summaryMax[c] = -SUMMARY_START;
        o->summaryMin[c] = SUMMARY_START;
    }
}

// ---------------------------------------------------------------- dialog 140

// ---------------------------------------------------------------- dialog 188

// ---------------------------------------------------------------- force balance

struct ListedCornerEntry {
    int32_t node;
    // Zero-based position in the element's node array; it also selects the row of cornerSets.
    int32_t corner;
    int32_t element;
};

// Corner c and component k are at 85000 + 10 * c + k, so corner 2 uses 85020 to 85025.
constexpr int32_t FB_ELEMENT_BASE = 85000;
constexpr int32_t FB_SOURCES = 4;  // applied, constraint, MPC, total
// The order must match the labels in Lst_ListForceBalance, with the total last, since the last row
// is the one printed even when zero.
constexpr int32_t FB_NODE_BASE[FB_SOURCES] = {172, 182, 192, 162};
// Nodal components come in two triples with a gap at offset 3: the applied row reads 172, 173,
// 174, then 176, 177, 178. Element corner IDs have no such gap.
constexpr int32_t FB_OFFSETS[6] = {0, 1, 2, 4, 5, 6};

// Goes through the elements once for all nodes instead of once per node. The nodes must be in
// ascending order, because they are searched by bisection.
std::vector<ListedCornerEntry> BuildCornerIndex(const std::vector<int32_t>& nodes)
{
    std::vector<ListedCornerEntry> index;
    if (nodes.empty()) return index;
    for (int32_t e : Db_Ids(DBT_ELEMENT)) {
        ElementRecord r{};
        int32_t id = e;
        if (!Db_Read(id, &r)) continue;
        // Elements of these topologies get no entries and therefore no rows in the balance.
        if (r.topology == TOPO_RIGID || r.topology == TOPO_MASTER_SLAVE || r.topology == TOPO_CONTACT) continue;
        for (int32_t c = 0; c < 20; c++)
            if (r.node[c] != 0 && std::binary_search(nodes.begin(), nodes.end(), r.node[c]))
                index.push_back({r.node[c], c, e});
    }
    // The caller's walk relies on ascending nodes. Entries with the same node and corner stay in
    // the order in which the elements were read.
    std::stable_sort(index.begin(), index.end(), [](const ListedCornerEntry& a, const ListedCornerEntry& b) {
        return a.node != b.node ? a.node < b.node : a.corner < b.corner;
    });
    return index;
}

// A missing data set or value reads as 0, so a component without results does not stop its row
// from printing.
double ValueOf(int32_t dataSet, int32_t entity)
{
    float v = 0;
    if (dataSet == 0 || !Out_GetValue(dataSet, entity, &v)) return 0.0;
    return v;
}

void PrintForceRow(int32_t node, const std::string& source, double v[6], int32_t csys, bool always)
{
    // Tested before the turn into csys, so a zero row is dropped without any transformation.
    if (!always && v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0 && v[4] == 0 && v[5] == 0) return;
    if (csys != 0) {
        // The two triples are turned separately and in place, so the caller's array no longer
        // holds global components afterwards.
        Csys_NodeVectorFromGlobal(csys, node, v);
        Csys_NodeVectorFromGlobal(csys, node, v + 3);
    }
    char t[6][32];
    for (int i = 0; i < 6; i++) Txt_FormatRealTo(v[i], 12, 9, t[i]);
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_FORCE_ROW, (long)node, source.c_str(), t[0], t[1], t[2], t[3], t[4], t[5]);
}

}  // namespace

UnformattedOutputOptions Lst_DefaultUnformattedOptions()
{
    // Everything not set below starts at zero: statistics and three columns are off, and
    // chosenVector is 0, so a caller that turns allVectors off must also choose a vector.
    UnformattedOutputOptions o{};
    o.listSetData = o.listVectorData = o.listOutputData = o.listSummary = o.allVectors = true;
    ResetSummary(&o);
    return o;
}

bool Lst_ListUnformattedOutput(const std::vector<int32_t>& sets, UnformattedOutputOptions* o)
{
    for (int32_t set : sets) {
        if (List_CheckAbort()) return false;
        if (o->listSummary) ResetSummary(o);
        PrintSet(set, o);
        if (List_PollAbort()) return false;
        if (o->listVectorData || o->listStatistics || o->listOutputData || o->listSummary) {
            // Without allVectors the loop makes a single pass for the chosen vector.
            int32_t vector = o->allVectors ? Out_FirstVectorFrom(set, ID_MIN) : o->chosenVector;
            while (!Id_IsNone(vector)) {
                // Breaking here leaves only the vector loop, so the summary of the vectors seen so
                // far still prints; a stop inside PrintValues returns without it.
                if (List_CheckAbort()) break;
                // Matters for a chosen vector, which may exist in some of the sets and not in
                // others; it is then skipped quietly.
                if (Out_VectorExists(set, vector)) {
                    PrintVector(set, vector, o);
                    if (List_PollAbort()) break;
                    if ((o->listOutputData || o->listStatistics) && !PrintValues(set, vector, o)) return false;
                }
                if (!o->allVectors) break;
                vector = Out_FirstVectorFrom(set, vector + 1);
            }
        }
        if (o->listSummary) PrintSummary(set, o);
    }
    return true;
}

void Lst_ListForceBalance(const std::vector<int32_t>& sets, const std::vector<int32_t>& nodes, int32_t csys)
{
    // Works on a sorted copy, which serves both the bisection in BuildCornerIndex and the
    // side-by-side walk below; the rows therefore come out by ascending node, not in the caller's
    // order.
    std::vector<int32_t> sorted = nodes;
    std::sort(sorted.begin(), sorted.end());
    const std::vector<ListedCornerEntry> index = BuildCornerIndex(sorted);
    const std::string labels[FB_SOURCES] = {String(STR_APPLIED), String(STR_CONSTRAINT), String(STR_MPC),
                                            String(STR_TOTAL)};
    const std::string elemRow = String(STR_ELEM_ROW);
    for (int32_t set : sets) {
        if (List_CheckAbort()) return;
        // A set without any vector in this range gets an error message, and the listing goes on
        // with the next set.
        if (!Out_HasVectorIn(set, 85000, 86999)) {
            Msg_Print(MSGF_ERROR, MSG_NO_FORCE_BALANCE, Shell_EntityTypeName(DBT_OUTPUT_SET), (long)set);
            continue;
        }
        OutputSetRecord s{};
        // A failed read falls back to a blank record, so the set is still listed, with an empty
        // title.
        if (!Out_ReadSet(set, &s)) s = OutputSetRecord{};
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_ENTITY_HEADER, Shell_EntityTypeName(DBT_OUTPUT_SET), (long)set,
                    std::string(s.title, strnlen(s.title, sizeof s.title)).c_str());
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_FORCE_TITLE, (long)csys);
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_FORCE_COLUMNS);
        // The data set numbers are looked up once per set, 120 for corners and 24 for nodes, so
        // that the rows below only fetch values.
        int32_t cornerSets[20][6], nodeSets[FB_SOURCES][6];
        for (int32_t c = 0; c < 20; c++)
            for (int32_t k = 0; k < 6; k++)
                cornerSets[c][k] = Out_GetVectorDataSet(set, FB_ELEMENT_BASE + 10 * c + static_cast<int32_t>(k));
        for (int32_t r = 0; r < FB_SOURCES; r++)
            for (int32_t k = 0; k < 6; k++) nodeSets[r][k] = Out_GetVectorDataSet(set, FB_NODE_BASE[r] + FB_OFFSETS[k]);
        // Starts again for each set, since the same index serves them all. Within a set it only
        // moves forward, which works because nodes and index are both ascending.
        size_t at = 0;
        for (int32_t node : sorted) {
            if (List_CheckAbort()) return;
            while (at < index.size() && index[at].node < node) at++;
            for (; at < index.size() && index[at].node == node; at++) {
                const ListedCornerEntry& e = index[at];
                double v[6];
                for (int32_t k = 0; k < 6; k++) v[k] = ValueOf(cornerSets[e.corner][k], e.element);
                char label[40];
                // The loaded string is itself the format, so its text must contain one conversion
                // that takes a long.
                std::snprintf(label, sizeof label, elemRow.c_str(), (long)e.element);
                PrintForceRow(node, label, v, csys, false);
            }
            for (int32_t r = 0; r < FB_SOURCES; r++) {
                double v[6];
                for (int32_t k = 0; k < 6; k++) v[k] = ValueOf(nodeSets[r][k], node);
                // Only the total prints when all six components are zero, so each node has at
                // least one row.
                PrintForceRow(node, labels[r], v, csys, r == FB_SOURCES - 1);
            }
        }
    }
}

bool Lst_ListOutputQuery(int32_t category, bool allSets, int32_t setId, int32_t entityKind, int32_t entityId)
{
    int32_t set = allSets ? Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1) : setId;
    while (!Id_IsNone(set)) {
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, STR_NAME_ID, Shell_EntityTypeName(entityKind), (long)entityId);
        OutputSetRecord s{};
        if (Out_ReadSet(set, &s)) {
            Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, STR_SUB_LINE, Shell_EntityTypeName(DBT_OUTPUT_SET), (long)set,
                        Title(s.title, sizeof s.title).c_str());
            for (int32_t v = Out_FirstVectorFrom(set, ID_MIN); !Id_IsNone(v); v = Out_FirstVectorFrom(set, v + 1)) {
                if (List_PollAbort()) return false;
                OutputVectorRecord r{};
                // Nodes and elements can share ID numbers, so the kind must match before the value
                // is fetched; otherwise the value of element 12 could be listed for node 12.
                if (!Out_ReadVector(set, v, &r) || r.entityKind != entityKind) continue;
                if (category != 0 && category != r.outputType) continue;
                float value = 0;
                // A vector without a value for this entity is left out, not shown as 0 as the
                // force balance would treat it.
                if (!Out_GetValue(r.dataSet, entityId, &value)) continue;
                Msg_PrintId(MSGF_NEWLINE, 0, MSG_QUERY_VALUE, Shell_EntityTypeName(DBT_OUTPUT_VECTOR), (long)v,
                            Title(r.title, sizeof r.title).c_str(), Real(value));
            }
        }
        if (!allSets) break;
        set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, set, 1);
    }
    return true;
}

// The hook is shared by all later listings, and passing null brings back the plain numbers.
void Lst_SetAnalysisTypeNameHook(int32_t (*shortNameId)(int32_t analysisType)) { s_typeNameHook = shortNameId; }

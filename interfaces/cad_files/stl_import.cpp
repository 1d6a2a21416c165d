// STL import: the two file forms, one node per vertex and one plot-only triangle per facet (short
// edges skipped or remembered), the merge of coincident vertices and the closing of gaps.
#include "interfaces/cad_files/stl_file.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/util/file_util.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "editing/merge/merge_coincident.h"
#include "editing/update/update_database.h"
#include "entities/elements/elem_free_tables.h"
#include "interfaces/interfaces_messages.h"

namespace {

enum : int32_t {
    NODE_LIST = 1,
    ELEMENT_LIST = 2,
    VIEW_RECORD = 22,
};
constexpr int32_t LINE_CHARS = 256;
constexpr double NO_EDGE_YET = 9.99e30;
constexpr size_t RECORD_BYTES = 50;

// One import's working state.
struct StlImportState {
    char line[LINE_CHARS];
    NodeRecord node;
    ElementRecord element;
    double shortest;
    double vertex[3][3];
    FILE* file;
    bool binary;
    unsigned char record[RECORD_BYTES];
    StlImportOptions options;
    int32_t nextNode, nextElement;
    StlImportCounts counts;
    int64_t zeroed;  // text form: vertex coordinates missing or no finite number, read as 0
    bool cutFacet;   // text form: the file ends inside a facet
};

StlImportOptions s_stlOptions;

float FloatAt(const unsigned char* p)
{
    uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

// The facet keyword starts a facet; "endfacet" (read as part of the facet before) does not.
bool IsFacetLine(const char* line)
{
    while (*line == ' ' || *line == '\t') line++;
    return strncmp(line, "FACET", 5) == 0;
}

bool ReadFacet(StlImportState& s)
{
    if (s.binary) {
        if (fread(s.record, 1, RECORD_BYTES, s.file) != RECORD_BYTES) return false;
        for (int v = 0; v < 3; v++)
            for (int k = 0; k < 3; k++) s.vertex[v][k] = FloatAt(s.record + 12 + 12 * v + 4 * k);
        return true;
    }
    Txt_ReadLine(s.line);  // outer loop
    for (int v = 0; v < 3; v++) {
        Txt_ReadLine(s.line);
        if (!Txt_LineWasRead()) {  // the file ends inside the facet
            s.cutFacet = true;
            return false;
        }
        const int32_t n = Fld_SplitFields(s.line);
        const FieldTable* t = Fld_Table();
        for (int k = 0; k < 3; k++) {
            double value = 0;
            bool read = n > k + 1 && t->field[k + 1][0] != '\0';
            if (n > k + 1 && !Fld_ParseReal(t->field[k + 1], 0.0, &value)) read = false;
            if (!read || !std::isfinite(value)) {
                value = 0;
                s.zeroed++;
            }
            s.vertex[v][k] = value;
        }
    }
    Txt_ReadLine(s.line);  // endloop
    Txt_ReadLine(s.line);  // endfacet
    return true;
}

// False when the edge is too short to keep the facet.
bool TestEdge(StlImportState& s, int from, int to)
{
    double d[3], len2 = 0;
    for (int k = 0; k < 3; k++) {
        d[k] = s.vertex[to][k] - s.vertex[from][k];
        len2 += d[k] * d[k];
    }
    if (!(d[0] < s.shortest && d[1] < s.shortest && d[2] < s.shortest)) return true;
    const double len = std::sqrt(len2);
    if (!(len < s.shortest)) return true;
    if (s.options.skipShortEdges && len < s.options.minLength) return false;
    s.shortest = len;
    return true;
}

void StoreFacet(StlImportState& s)
{
    s.counts.facets++;
    for (int v = 0; v < 3; v++) {
        s.node.x = s.vertex[v][0];
        s.node.y = s.vertex[v][1];
        s.node.z = s.vertex[v][2];
        int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, s.nextNode, 1);
        if (!Id_IsValid(id)) return;
        s.nextNode = id + 1;
        s.element.node[v] = id;
        IdList_Add(DBT_ID_BITS, NODE_LIST, id);
        if (Db_Write(id, &s.node)) s.counts.nodes++;
        if (v >= 1 && !TestEdge(s, v - 1, v)) return;
        if (v == 2 && !TestEdge(s, 2, 0)) return;
    }
    int32_t id = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, s.nextElement, 1);
    if (!Id_IsValid(id)) return;
    s.nextElement = id + 1;
    IdList_Add(DBT_ID_BITS, ELEMENT_LIST, id);
    if (Db_Write(id, &s.element)) s.counts.elements++;
}

void ClearLists()
{
    Db_DeleteSet(DBT_ID_BITS, NODE_LIST);
    Db_DeleteSet(DBT_ID_BITS, ELEMENT_LIST);
}

// The file's name without its folders, for the lines that name what was not read.
const char* BaseName(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// One line about the file: an error (a refusal, or triangles lost) or a warning.
void SayAboutFile(int32_t flags, const char* path, const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The whole name: a long line goes on in the next one, never cut.
    char line[FILE_MAX_PATH + 300];
    snprintf(line, sizeof line, "STL file %s %s", BaseName(path), text);
    Msg_Print(flags, MSG_PLAIN_TEXT, line);
}

// What a binary file's header and size allow to be read: the triangles to read (0 when the file
// is refused, said at once) and what is said after the read about the bytes left out.
struct BinaryPlan {
    uint64_t toRead = 0;
    uint64_t counted = 0, whole = 0, tailBytes = 0;
};

// The header's count against the whole 50-byte records the file holds: a file whose count says
// none or whose first record is cut is refused; otherwise the records that both count and file
// hold are read, and the rest is named after the read.
bool PlanBinary(const char* path, const unsigned char* head, size_t got, uint64_t size, BinaryPlan* plan)
{
    if (got < 84 || size < 84) {
        SayAboutFile(MSGF_ERROR, path, "not read: it is shorter than the 84-byte header of the binary form");
        return false;
    }
    plan->counted = uint64_t(head[80]) | uint64_t(head[81]) << 8 | uint64_t(head[82]) << 16 | uint64_t(head[83]) << 24;
    plan->whole = (size - 84) / RECORD_BYTES;
    plan->tailBytes = (size - 84) % RECORD_BYTES;
    if (plan->counted == 0 && size > 84) {
        SayAboutFile(MSGF_ERROR, path, "not read: its header counts no triangle, yet %llu bytes follow it",
                     (unsigned long long)(size - 84));
        return false;
    }
    if (plan->counted > 0 && plan->whole == 0) {
        SayAboutFile(MSGF_ERROR, path, "not read: its header counts %llu triangle(s), yet it ends inside the first",
                     (unsigned long long)plan->counted);
        return false;
    }
    plan->toRead = plan->counted < plan->whole ? plan->counted : plan->whole;
    return true;
}

// The records to read hold finite coordinates only; false, said, at the first that does not.
bool CheckBinaryRecords(const char* path, FILE* file, uint64_t count)
{
    unsigned char record[RECORD_BYTES];
    fseek(file, 84, SEEK_SET);
    for (uint64_t i = 0; i < count; i++) {
        if (fread(record, 1, RECORD_BYTES, file) != RECORD_BYTES) {
            SayAboutFile(MSGF_ERROR, path, "not read: triangle %llu could not be read", (unsigned long long)(i + 1));
            return false;
        }
        for (int k = 0; k < 9; k++)
            if (!std::isfinite(FloatAt(record + 12 + 4 * k))) {
                SayAboutFile(MSGF_ERROR, path, "not read: triangle %llu has a coordinate that is no finite number",
                             (unsigned long long)(i + 1));
                return false;
            }
    }
    return true;
}

// After the read: the triangles and bytes of a binary file that were left out, once each.
void ReportBinaryRest(const char* path, const BinaryPlan& plan)
{
    if (plan.counted > plan.whole) {
        SayAboutFile(MSGF_ERROR, path, "ends after %llu of the %llu triangles its header counts: %llu not read",
                     (unsigned long long)plan.whole, (unsigned long long)plan.counted,
                     (unsigned long long)(plan.counted - plan.whole));
    } else if (plan.whole > plan.counted) {
        SayAboutFile(MSGF_ERROR, path, "holds %llu byte(s) after the %llu triangles its header counts: not read",
                     (unsigned long long)((plan.whole - plan.counted) * RECORD_BYTES + plan.tailBytes),
                     (unsigned long long)plan.counted);
    } else if (plan.tailBytes > 0) {
        SayAboutFile(MSGF_WARNING, path, "holds %llu byte(s) after its last triangle, too few for one: not read",
                     (unsigned long long)plan.tailBytes);
    }
}

}  // namespace

StlImportOptions& Stl_Options() { return s_stlOptions; }
void Stl_Reset() { s_stlOptions = StlImportOptions{}; }

int32_t Stl_SlotOf(const int32_t* array, int32_t value, int32_t count)
{
    for (int32_t i = 0; i < count; i++)
        if (array[i] == value) return i;
    return 0;
}

bool Stl_IsBinary(const unsigned char* head, size_t headLength, uint64_t fileSize)
{
    if (headLength >= 84) {
        const uint64_t count =
            uint64_t(head[80]) | uint64_t(head[81]) << 8 | uint64_t(head[82]) << 16 | uint64_t(head[83]) << 24;
        if (fileSize == 84 + 50 * count) return true;
    }
    if (headLength >= 5 && strncasecmp(reinterpret_cast<const char*>(head), "solid", 5) == 0) return false;
    for (size_t i = 80; i < 208 && i < headLength; i++)
        if (head[i] > 127) return true;
    return false;
}

bool Stl_ReadFile(const char* path, const StlImportOptions& options, StlImportCounts* counts)
{
    StlImportState s{};
    s.shortest = NO_EDGE_YET;
    s.options = options;
    s.nextNode = s.nextElement = 1;

    s.file = fopen(path, "rb");
    if (!s.file) return false;
    unsigned char head[208];
    const size_t got = fread(head, 1, sizeof head, s.file);
    if (got == 0) {
        fclose(s.file);
        return false;
    }
    fseek(s.file, 0, SEEK_END);
    const long size = ftell(s.file);
    s.binary = Stl_IsBinary(head, got, size < 0 ? 0 : uint64_t(size));
    // A file that is no text can only be of the binary form, even when its header begins with the
    // text form's keyword and its count does not match its size.
    if (!s.binary && !Txt_FileIsText(path)) s.binary = true;
    // A damaged binary file is refused before the model is touched.
    BinaryPlan plan;
    if (s.binary && (!PlanBinary(path, head, got, size < 0 ? 0 : uint64_t(size), &plan) ||
                     !CheckBinaryRecords(path, s.file, plan.toRead))) {
        fclose(s.file);
        return false;
    }
    ClearLists();
    Ent_InitRecord(DBT_NODE, &s.node);
    Ent_InitRecord(DBT_ELEMENT, &s.element);
    s.element.elemType = ELEM_PLOT_PLANAR;
    s.element.topology = TOPO_TRIA3;
    if (!s.binary) {
        fclose(s.file);
        s.file = nullptr;
        if (!Txt_Open(path, TXT_UPPERCASE, 0, LINE_CHARS)) return false;
        Msg_Print(MSGF_HILITE, MSG_READING);
        int64_t facetLines = 0;
        while (!Txt_AtEnd()) {
            Txt_ReadLine(s.line);
            if (!Txt_LineWasRead()) break;
            if (!IsFacetLine(s.line)) continue;
            facetLines++;
            if (ReadFacet(s)) StoreFacet(s);
        }
        Txt_Close();
        // A text without one facet line is no STL file (a text of another kind): refused.
        if (facetLines == 0) {
            SayAboutFile(MSGF_ERROR | MSGF_REFUSAL, path, "not read: it holds no facet");
            return false;
        }
        // A facet not read and coordinates read as 0 are losses of the file's values.
        if (s.cutFacet) SayAboutFile(MSGF_ERROR, path, "ends inside its last facet: that facet not read");
        if (s.zeroed > 0)
            SayAboutFile(MSGF_ERROR, path, "has %lld vertex coordinate(s) missing or no finite number: read as 0",
                         (long long)s.zeroed);
    } else {
        fseek(s.file, 84, SEEK_SET);
        for (uint64_t i = 0; i < plan.toRead && ReadFacet(s); i++) StoreFacet(s);
        fclose(s.file);
        ReportBinaryRest(path, plan);
    }

    Msg_Print(MSGF_HILITE, MSG_MERGING);
    if (options.mergeNodes) {
        s.counts.tolerance = options.skipShortEdges ? options.minLength * 1.01 : s.shortest * 0.01;
        if (s.counts.tolerance < NO_EDGE_YET * 0.01 && s.counts.nodes > 0)
            Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, NODE_LIST, NODE_LIST, s.counts.tolerance, true, false, false,
                                  false, false, false);
        if (options.closeGaps && s.counts.elements > 0) {
            Msg_Print(MSGF_HILITE, MSG_CHECKING_MODEL);
            int32_t table = 1;
            while (Db_RecordExists(VIEW_RECORD, SET_MAIN, table)) table++;
            if (ElemFree_BuildEdges(ELEMENT_LIST, table) >= 0) s.counts.splits = Stl_CloseGaps(table);
            Db_DeleteSet(DBT_FREE_EDGE, table);
        }
    }
    ClearLists();
    Model_UpdateDatabase(false);
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    s.counts.shortestEdge = s.shortest;
    if (counts) *counts = s.counts;
    return true;
}

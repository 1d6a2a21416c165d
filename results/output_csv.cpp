// Comma-separated tables of output: the reader (file choice, dialog 223, columns, rows, the XYZ
// magnitudes) and the writer (file choice, dialog 224, the selection, titles row and value rows).
#include "results/output_csv.h"
#include "core/analysis_codes.h"
#include "results/output_csv_internal.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "platform/win/win.h"
#include "results/output_cleanup.h"
#include "results/output_cmd_common.h"
#include "results/output_derived.h"
#include "results/output_store.h"
#include "results/output_bulk.h"

namespace {

// Converts between comma-separated text and output vectors in the store. A read goes through
// Out_ReadCsvFile: SetUpColumns takes the first line, settles the output set and creates one
// vector per value column, ReadRows stores the values line by line, and AddMagnitudes may then
// derive totals. These steps share one CsvReader whose line buffer holds the next row to process,
// so their order matters. A write goes through Out_WriteCsvFile, which opens the file, has
// Out_WriteCsvRows put out titles and rows, and closes it.
enum : int32_t {
    MSG_MAGNITUDE_COLUMNS = 10510,
    MSG_TOO_MANY_COLUMNS = 11904,  // "The Table has %ld Columns. At most %ld can be Read."
    STR_SET_TITLE = 11905,         // "Table Output"
    STR_COLUMN_TITLE = 11906,      // "Table Output Vector %i"
    STR_MAGNITUDE = 11907,         // "Table XYZ Magnitude"
    STR_ROT_MAGNITUDE = 11908,     // "Table XYZ Rot Magnitude"
};
constexpr int32_t TITLE_CHARS = 25;

// ---------------------------------------------------------------- reading

struct CsvReader {
    const OutCsvReadOptions* options;
    // Counts the ID column too. The arrays below are indexed by file column, so their slot 0 stays
    // unused when the table has IDs.
    int32_t columns;
    int32_t setId;
    char line[OUT_CSV_LINE_SIZE];
    int32_t vectorIds[OUT_CSV_MAX_COLUMNS];
    int32_t dataSets[OUT_CSV_MAX_COLUMNS];
    double values[OUT_CSV_MAX_COLUMNS];
    int32_t firstValueColumn;
    int32_t notNumbers;  // value fields that held something, but no number: stored as 0
};

// The next non-empty line into r->line; false at the end of the file.
bool NextLine(CsvReader* r)
{
    // A file that ends in blank lines gives false here, not an empty row.
    for (;;) {
        Txt_ReadLine(r->line);
        if (!Txt_LineWasRead()) return false;
        if (r->line[0] != '\0') return true;
        if (Txt_AtEnd()) return false;
    }
}

bool SetUpColumns(CsvReader* r)
{
    if (!NextLine(r)) return false;
    // The first line fixes the table's width, whether it holds titles or values. Later rows are
    // filled up with 0 or cut to it.
    r->columns = Out_CsvCountFields(r->line);
    if (r->columns <= 0) return false;
    if (r->columns > OUT_CSV_MAX_COLUMNS) {
        Msg_Print(MSGF_ERROR, MSG_TOO_MANY_COLUMNS, (long)r->columns, (long)OUT_CSV_MAX_COLUMNS);
        return false;
    }
    const OutCsvReadOptions* o = r->options;
    if (o->addToActive) {
        const ModelHeader* h = Db_Header();
        r->setId = h != nullptr ? h->activeId[DBT_OUTPUT_SET] : 0;
        if (r->setId <= 0 || !Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, r->setId)) {
            // Cleared so that Out_ReadCsvFile reports no set and skips the cleanup.
            r->setId = 0;
            return false;
        }
    } else {
        r->setId = Out_CreateSet(ATYPE_NONE, OSRC_CSV_TABLE, 0.0, OutCmd_String(STR_SET_TITLE));
        if (r->setId == 0) return false;
    }
    r->firstValueColumn = o->ids ? 1 : 0;
    const char* cursor = r->line;
    // The title above the ID column belongs to no vector, so it is consumed before titles are
    // paired with value columns.
    if (o->titles && o->ids) {
        char skip[OUT_CSV_LINE_SIZE];
        Out_CsvNextField(&cursor, skip, sizeof skip);
    }
    int32_t vectorId = 0;
    for (int32_t i = r->firstValueColumn; i < r->columns; i++) {
        char title[OUT_CSV_LINE_SIZE];
        // Without a title row the line holds values, so no field is taken from it and the column
        // gets a numbered title.
        if (!(o->titles && Out_CsvNextField(&cursor, title, sizeof title)))
            std::snprintf(title, sizeof title, OutCmd_String(STR_COLUMN_TITLE), static_cast<int>(i));
        title[TITLE_CHARS] = '\0';
        // Each search starts after the previous column's ID, so IDs rise from left to right even
        // around existing vectors. Starting at 300000 with 300001 taken, three columns get 300000,
        // 300002 and 300003.
        vectorId = Out_FirstFreeVectorId(r->setId, i == r->firstValueColumn ? o->firstVector : vectorId + 1);
        if (Id_IsNone(vectorId)) return false;
        const int32_t ds = Out_CreateVectorOfKind(r->setId, vectorId, 0, o->entityKind, title);
        if (ds == 0) return false;
        r->vectorIds[i] = vectorId;
        r->dataSets[i] = ds;
    }
    // Moves on to the first value row, which ReadRows expects in r->line. Without titles the line
    // already counted is that row and must not be skipped.
    if (o->titles && !NextLine(r)) return false;
    return true;
}

bool ReadRows(CsvReader* r)
{
    const OutCsvReadOptions* o = r->options;
    const int32_t count = r->columns - r->firstValueColumn;
    int32_t entity = 0;
    for (;;) {
        // A row with fewer fields than columns stores 0 for the rest instead of repeating the
        // values of the row before.
        std::memset(r->values, 0, sizeof r->values);
        const char* cursor = r->line;
        char field[OUT_CSV_LINE_SIZE];
        if (o->ids) {
            Out_CsvNextField(&cursor, field, sizeof field);
            if (!Fld_ParseInt(field, 0, &entity)) entity = 0;
            // A row that ends with its ID field ends the table.
            if (cursor == nullptr) return true;
        } else {
            // Without IDs, rows go to the model's existing entities in ascending order; 0 means
            // none was used yet. With nodes 1, 2 and 5, the third row goes to node 5, and a fourth
            // finds no entity and ends the read as failed.
            entity = entity == 0 ? Db_NextId(0, o->entityKind, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)
                                 : Db_NextId(0, o->entityKind, DB_SEEK_NEXT, SET_MAIN, entity, 1);
            if (Id_IsNone(entity)) return false;
        }
        for (int32_t i = r->firstValueColumn; i < r->columns; i++) {
            if (!Out_CsvNextField(&cursor, field, sizeof field)) break;
            double v = 0.0;
            if (!Fld_ParseReal(field, 0.0, &v) || !std::isfinite(v)) {
                v = 0.0;
                // A field of only blanks and tabs is an accepted 0. Other text that does not
                // parse, or a value that is not finite, is counted for the loss message.
                bool blank = true;
                for (const char* c = field; *c != '\0' && blank; ++c) blank = *c == ' ' || *c == '\t';
                if (!blank) ++r->notNumbers;
            }
            r->values[i] = v;
        }
        if (Id_IsNone(entity)) return false;
        // Both arrays are shifted by the same offset, so each value stays paired with its column's
        // data set.
        if (!Out_PutEntityValues(count, entity, r->dataSets + r->firstValueColumn, r->values + r->firstValueColumn))
            return false;
        if (!NextLine(r)) return true;
    }
}

// The total lists its components in slots 0 to 2, while each component carries -1 in its own slot:
// the second one passes {0, -1, 0, 0, 0, 0, 0, 0}.
void LinkFamily(int32_t setId, int32_t total, const int32_t c[3])
{
    const int32_t comps[8] = {c[0], c[1], c[2], 0, 0, 0, 0, 0};
    Out_LinkComponents(COMP_LAYOUT_FAMILY, setId, 0, total, comps);
    for (int32_t k = 0; k < 3; k++) {
        int32_t own[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        own[k] = -1;
        Out_LinkComponents(COMP_LAYOUT_FAMILY, setId, 0, c[k], own);
    }
}

// Three value columns form one group, six form two. With columns in 300000 to 300005 and free IDs
// above, the totals become 300006 and 300007, the second search starting after the first total.
void AddMagnitudes(CsvReader* r)
{
    const int32_t count = r->columns - r->firstValueColumn;
    if (count != 3 && count != 6) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MAGNITUDE_COLUMNS, static_cast<int>(count));
        return;
    }
    const int32_t* v = r->vectorIds + r->firstValueColumn;
    int32_t after = v[count - 1];
    for (int32_t group = 0; group < count / 3; group++) {
        const int32_t total = Out_FirstFreeVectorId(r->setId, after + 1);
        if (Id_IsNone(total)) return;
        const char* title = OutCmd_String(group == 0 ? STR_MAGNITUDE : STR_ROT_MAGNITUDE);
        const int32_t* c = v + 3 * group;
        // The null work table is allowed because Out_ComputeMagnitudeVector reads the components
        // whole and ignores that argument.
        if (!Out_ComputeMagnitudeVector(r->setId, r->options->entityKind, 0, total, c[0], c[1], c[2], title, nullptr))
            return;
        LinkFamily(r->setId, total, c);
        after = total;
    }
}

// ---------------------------------------------------------------- the read dialog

// ---------------------------------------------------------------- writing

// A title between double quotes, a quote inside it doubled so that readers get it back whole.
void WriteQuotedTitle(const char* title, size_t size)
{
    std::string text = "\"";
    // The size limit ends a title that fills its record field without a terminator.
    for (size_t i = 0; i < size && title[i] != '\0'; i++) {
        if (title[i] == '"') text += '"';
        text += title[i];
    }
    text += '"';
    OutFile_Write(text.data(), text.size());
}

}  // namespace

std::vector<int32_t> OutCsv_VectorsOf(const OutCsvWriteOptions* o)
{
    std::vector<int32_t> out;
    // The search returns the next existing vector, so gaps in the range cost nothing and the
    // result is ascending.
    for (int32_t v = Out_FirstVectorFrom(o->outputSet, o->firstVector); !Id_IsNone(v) && v <= o->lastVector;
         v = Out_FirstVectorFrom(o->outputSet, v + 1))
        out.push_back(v);
    return out;
}

// A null cursor means the line is used up, which differs from a cursor at an empty rest: "a,b,"
// gives three fields, the last one empty, and only the fourth call returns false.
bool Out_CsvNextField(const char** cursor, char* out, size_t outSize)
{
    if (outSize > 0) out[0] = '\0';
    const char* p = *cursor;
    if (p == nullptr || outSize == 0) return false;
    std::string raw;
    // Only a quote in first position opens a quoted field; a later one is ordinary text.
    const bool quoted = *p == '"';
    if (quoted) {
        // To the closing quote; "" inside stands for one quote and does not close the field.
        raw += *p++;
        while (*p != '\0') {
            if (*p == '"' && p[1] == '"') {
                raw += "\"\"";
                p += 2;
                continue;
            }
            const bool closing = *p == '"';
            raw += *p++;
            if (closing) break;
        }
    }
    while (*p != '\0' && *p != ',') raw += *p++;
    *cursor = *p == ',' ? p + 1 : nullptr;  // after a last comma an empty field remains
    if (quoted) {
        raw.erase(0, 1);
        if (!raw.empty()) raw.pop_back();
        std::string plain;
        // Doubled quotes were kept as pairs so far and shrink to one here: the field "a,""b""" is
        // a,""b"" without its outer quotes and ends as a,"b".
        for (size_t i = 0; i < raw.size(); i++) {
            plain += raw[i];
            if (raw[i] == '"' && i + 1 < raw.size() && raw[i + 1] == '"') i++;
        }
        raw.swap(plain);
    }
    // The cursor has already passed the whole field, so cutting the text does not shift the fields
    // after it.
    const size_t n = raw.size() < outSize - 1 ? raw.size() : outSize - 1;
    std::memcpy(out, raw.data(), n);
    out[n] = '\0';
    return true;
}

int32_t Out_CsvCountFields(const char* line)
{
    if (line == nullptr || line[0] == '\0') return 0;
    int32_t count = 0;
    const char* cursor = line;
    // The text is thrown away, so a tiny buffer that cuts it does not affect the count.
    char field[8];
    while (Out_CsvNextField(&cursor, field, sizeof field)) count++;
    return count;
}

bool Out_ReadCsvFile(const char* path, const OutCsvReadOptions* options, int32_t* setId)
{
    if (setId != nullptr) *setId = 0;
    if (path == nullptr || options == nullptr) return false;
    if (!Txt_Open(path, TXT_TRIM | TXT_SKIP_EMPTY, 0, OUT_CSV_LINE_SIZE)) return false;
    Msg_Print(MSGF_WARNING, MSG_READING);
    CsvReader* r = new CsvReader{};
    r->options = options;
    bool read;
    {
        // The batch is ended before AddMagnitudes derives from these columns, and a failed end
        // counts as a failed read.
        OutBulkScope bulk;  // the rows' values go to the pages a whole column at a time
        read = SetUpColumns(r) && ReadRows(r);
        if (!bulk.End()) read = false;
    }
    if (read && options->xyzComponents) AddMagnitudes(r);
    // A damaged value (a letter or a control byte in a number) is stored as 0: said, as a loss.
    if (r->notNumbers > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0, "%ld value(s) of the file are no number: stored as 0.",
                      static_cast<long>(r->notNumbers));
    Txt_Close();
    const int32_t set = r->setId;
    delete r;
    if (setId != nullptr) *setId = set;
    // A read that stopped part way still has its set and is cleaned up too. The read flag only
    // decides whether magnitudes are added.
    if (set == 0) return false;
    return Out_RunCleanup(set, false, false, false);
}

bool Out_WriteCsvRows(const OutCsvWriteOptions* o, const std::vector<int32_t>& entities)
{
    const std::vector<int32_t> vectors = OutCsv_VectorsOf(o);
    std::vector<int32_t> dataSets;
    // Kept parallel to vectors, so each row uses the data sets without looking them up again.
    for (int32_t v : vectors) dataSets.push_back(Out_GetVectorDataSet(o->outputSet, v));
    if (o->titles) {
        bool first = true;
        // With IDs the title row starts with a comma, leaving an empty title above the ID column,
        // which SetUpColumns skips on reading.
        if (o->ids) first = false;
        for (int32_t v : vectors) {
            if (!first) OutFile_Write(",", 1);
            first = false;
            OutputVectorRecord r{};
            Out_ReadVector(o->outputSet, v, &r);
            WriteQuotedTitle(r.title, sizeof r.title);
        }
        OutFile_Write("\n", 1);
        if (OutFile_Error() != 0) return false;
    }
    const int32_t width = o->digits + 8;
    for (int32_t id : entities) {
        std::string row;
        if (o->ids) row = std::to_string(id);
        for (size_t k = 0; k < vectors.size(); k++) {
            if (o->ids || k > 0) row += ',';
            float v = 0.0f;
            // An entity without a value in this vector is written as 0, so the columns stay
            // aligned; reading the file back stores a real 0.
            if (!Out_GetValue(dataSets[k], id, &v)) v = 0.0f;
            char text[TXT_RING_CHARS];
            Txt_FormatRealTo(v, width, o->digits, text);
            row += text;
        }
        row += '\n';
        OutFile_Write(row.data(), row.size());
        if (OutFile_Error() != 0) return false;
    }
    return true;
}

bool Out_WriteCsvFile(const char* path, bool append, const OutCsvWriteOptions* options,
                      const std::vector<int32_t>& entities)
{
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        return false;
    }
    const bool ok = Out_WriteCsvRows(options, entities);
    // Taken before closing so the message can name the write error; EIO stands in when none was
    // recorded.
    const int32_t error = OutFile_Error();
    const bool closed = OutFile_Close() == 0;
    if (!ok || !closed) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, std::strerror(error != 0 ? error : EIO));
        return false;
    }
    return true;
}

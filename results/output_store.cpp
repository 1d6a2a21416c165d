// Output sets, vectors and values: creation, value storage and the range of a vector.
#include "results/output_store.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "editing/edit_hooks.h"
#include "results/output_bulk.h"
#include "results/output_derived.h"
#include "results/output_ids.h"
#include "results/output_messages.h"
#include "results/output_sums.h"
#include "core/link_anchor.h"

namespace {

// The largest ID that a float carries exactly, and so every ID up to it.
constexpr float OUT_PAIR_ID_LIMIT = 16777216.0f;

bool ReadRec(int32_t type, int32_t set, int32_t id, void* buf)
{
    return Db_ReadBytes(type, id, buf, DB_ALL_RECORD, set);
}
// Writes of output records (sets, vectors, values) since the model was opened: a command's stamp.
uint32_t s_outputWrites = 0;

bool WriteRec(int32_t type, int32_t set, int32_t id, const void* buf)
{
    ++s_outputWrites;
    return Db_WriteBytes(type, id, const_cast<void*>(buf), DB_ALL_RECORD, set);
}

inline float Narrow(double v) { return Out_NarrowValue(v); }

inline bool IdInRange(int64_t id) { return id >= ID_MIN && id <= ID_MAX; }

// One value: written now, or gathered while a bulk batch is open. A batch takes the value only
// where the write would have found its record address valid, so that a call fails at the same value.
inline bool PutValue(int32_t dataSet, int32_t id, float value)
{
    if (Out_BulkIsOpen()) {
        if (!IdInRange(dataSet) || !IdInRange(id)) return false;
        return Out_BulkAdd(dataSet, id, value);
    }
    OutputDataRecord r{value};
    return WriteRec(DBT_OUTPUT_DATA, dataSet, id, &r);
}

void CopyTitle(char (&dest)[OUTPUT_TITLE_CHARS + 1], const char* title)
{
    Txt_CopyBounded(dest, title ? title : "", OUTPUT_TITLE_CHARS + 1);
}

// Appends text to the notes (size OUTPUT_NOTES_SIZE); the caller has checked that it fits.
void AppendNotes(char* notes, const char* text)
{
    size_t l = strnlen(notes, OUTPUT_NOTES_SIZE);
    size_t t = strlen(text);
    if (l + t >= (size_t)OUTPUT_NOTES_SIZE) return;
    memcpy(notes + l, text, t + 1);
}

int32_t CreateVector(int32_t setId, int32_t vectorId, int32_t outputType, int32_t statedKind, const char* title)
{
    if (Id_IsNone(setId) || Id_IsNone(vectorId)) return 0;
    OutputVectorRecord rec;
    if (ReadRec(DBT_OUTPUT_VECTOR, setId, vectorId, &rec)) return rec.dataSet;

    const int32_t vclass = Out_VectorClass(vectorId);
    int32_t kind = Out_ClassEntityKind(vclass);
    if (kind == 0) kind = statedKind;
    // Values are keyed by node or element IDs; any other kind would key them by nothing.
    if (kind != OUT_KIND_NODAL && kind != OUT_KIND_ELEMENTAL) return 0;

    Ent_InitRecord(DBT_OUTPUT_VECTOR, &rec);
    rec.outputType = outputType;
    rec.calc = 0;
    CopyTitle(rec.title, title);
    rec.maxValue = (float)-OUTPUT_UNDEFINED;
    rec.minValue = (float)OUTPUT_UNDEFINED;
    rec.absMax = (float)-OUTPUT_UNDEFINED;
    rec.entityKind = kind;
    rec.centroid = Out_ClassCentroid(vclass);
    rec.dataSet = Out_NextDataSet();
    if (rec.dataSet == 0) return 0;
    // Values that the clean-up derives principal values from are held for it as they are written,
    // and the components of nodal totals summed (when the model has nodes to give totals at). What
    // a clean-up derives is never a source of its derivations: those vectors are not held.
    if (Out_HoldForDerivations(vectorId) && !Out_CleanupRunning()) Out_HoldValuesOf(rec.dataSet);
    int32_t totalId, rank;
    if (Out_TotalOfComponent(vectorId, &totalId, &rank) && Db_Header()->recordCount[DBT_NODE] > 0)
        OutSums_NoteComponent(setId, totalId, rank, rec.dataSet);
    if (!WriteRec(DBT_OUTPUT_VECTOR, setId, vectorId, &rec)) return 0;
    Db_Header()->activeId[DBT_OUTPUT_VECTOR] = vectorId;
    return rec.dataSet;
}

}  // namespace

// ---------------------------------------------------------------- sets

int32_t Out_CreateSet(int32_t analysisType, int32_t sourceCode, double value, const char* title)
{
    OutputSetRecord rec;
    Ent_InitRecord(DBT_OUTPUT_SET, &rec);
    rec.value = value;
    rec.sourceCode = sourceCode;
    rec.analysisType = analysisType;
    CopyTitle(rec.title, title);

    ModelHeader* h = Db_Header();
    int32_t start = 1;
    if (h->recordCount[DBT_OUTPUT_SET] > 0 && h->highestId[DBT_OUTPUT_SET] >= ID_MIN)
        start = h->highestId[DBT_OUTPUT_SET];
    int32_t id = Db_NextId(1, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, start, 1);
    if (Id_IsNone(id)) return 0;
    if (!WriteRec(DBT_OUTPUT_SET, SET_MAIN, id, &rec)) return 0;
    h->activeId[DBT_OUTPUT_SET] = id;
    return id;
}

bool Out_AppendSetNotes(int32_t setId, const char* text, bool withSource)
{
    OutputSetRecord rec;
    if (!Out_ReadSet(setId, &rec)) return false;
    if (!text) text = "";
    rec.notes[OUTPUT_NOTES_SIZE - 1] = '\0';
    const size_t l = strlen(rec.notes);
    const size_t t = strlen(text);
    // The room for "From: " and the line end is counted with or without the prefix.
    if (l + t + 8 < (size_t)OUTPUT_NOTES_SIZE) {
        if (withSource) AppendNotes(rec.notes, "From: ");
        AppendNotes(rec.notes, text);
        AppendNotes(rec.notes, "\r\n");
    }
    if (withSource) {
        time_t now = time(nullptr);
        struct tm local;
        char stamp[64] = "";
        if (localtime_r(&now, &local) != nullptr) {
            // asctime's text: "Www Mmm dd hh:mm:ss yyyy"; its newline is left off.
            strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y", &local);
        }
        char line[96];
        snprintf(line, sizeof line, "Date : %s\r\n", stamp);
        if (strlen(rec.notes) + strlen(line) < (size_t)OUTPUT_NOTES_SIZE) AppendNotes(rec.notes, line);
    }
    return WriteRec(DBT_OUTPUT_SET, SET_MAIN, setId, &rec);
}

bool Out_UpdateSet(int32_t setId, double value, const char* title)
{
    OutputSetRecord rec;
    if (!Out_ReadSet(setId, &rec)) return false;
    rec.value = value;
    CopyTitle(rec.title, title);
    return WriteRec(DBT_OUTPUT_SET, SET_MAIN, setId, &rec);
}

// ---------------------------------------------------------------- vectors

int32_t Out_FindOrCreateVector(int32_t setId, int32_t vectorId, int32_t outputType, const char* title)
{
    return CreateVector(setId, vectorId, outputType, 0, title);
}

int32_t Out_CreateVectorOfKind(int32_t setId, int32_t vectorId, int32_t outputType, int32_t entityKind,
                               const char* title)
{
    return CreateVector(setId, vectorId, outputType, entityKind, title);
}

int32_t Out_GetVectorDataSet(int32_t setId, int32_t vectorId)
{
    OutputVectorRecord rec;
    if (!Out_ReadVector(setId, vectorId, &rec)) return 0;
    return rec.dataSet;
}

bool Out_SetVectorFlag(int32_t setId, int32_t vectorId, int32_t blockOffset, uint8_t flag)
{
    const int32_t id = vectorId + blockOffset;
    OutputVectorRecord rec;
    if (!Out_ReadVector(setId, id, &rec)) return false;
    rec.calc = flag;
    return Out_WriteVector(setId, id, &rec);
}

int32_t Out_NextDataSet()
{
    // The model header's counter at 4524 is the last data-set number handed out.
    ModelHeader* h = Db_Header();
    int32_t n = h->highestOutputSet;
    if (n < 0) n = 0;
    for (;;) {
        if (n >= ID_MAX) return 0;  // numbers are never reused while the model is open
        n++;
        h->highestOutputSet = n;
        if (Id_IsNone(Db_NextId(0, DBT_OUTPUT_DATA, DB_SEEK_AT_OR_AFTER, n, ID_MIN, 1))) {
            Out_NoteEmptyDataSet(n);
            return n;
        }
    }
}

// ---------------------------------------------------------------- values

bool Out_PutValueRange(int32_t count, int32_t firstId, int32_t dataSet, const double* values)
{
    if (count > 0 && !values) return false;
    for (int32_t i = 0; i < count; i++) {
        int64_t id = (int64_t)firstId + i;
        if (id > ID_MAX) return false;
        if (!PutValue(dataSet, (int32_t)id, Narrow(values[i]))) return false;
    }
    return true;
}

bool Out_PutValuePairs(int32_t count, int32_t dataSet, const float* pairs)
{
    if (count > 0 && !pairs) return false;
    // A float above 2^24 stands for several neighbouring IDs: storing it would put the value on
    // whichever entity the rounding chose. Refuse the call before anything is written.
    for (int32_t i = 0; i < count; i++) {
        const float f = pairs[2 * i];
        if (!(std::fabs(f) <= OUT_PAIR_ID_LIMIT)) {
            Out_PrintMessage(MSGF_ERROR, OUT_MSG_PAIR_ID_INEXACT, (double)f);
            return false;
        }
    }
    for (int32_t i = 0; i < count; i++) {
        const int32_t id = Vec_Round(pairs[2 * i]);
        if (!PutValue(dataSet, id, pairs[2 * i + 1])) return false;
    }
    return true;
}

namespace {
bool PutIdValuePairs(int32_t count, int32_t dataSet, const int32_t* ids, const float* values,
                     const OutValueRange* range, std::vector<float>* own = nullptr)
{
    if (count > 0 && (!ids || !values)) return false;
    if (Out_BulkIsOpen()) return Out_BulkAddVector(dataSet, count, ids, values, range, own);
    for (int32_t i = 0; i < count; i++)
        if (!PutValue(dataSet, ids[i], values[i])) return false;
    return true;
}
}  // namespace

bool Out_PutIdValuePairs(int32_t count, int32_t dataSet, const int32_t* ids, const float* values)
{
    return PutIdValuePairs(count, dataSet, ids, values, nullptr);
}

bool Out_PutRangedIdValuePairs(int32_t count, int32_t dataSet, const int32_t* ids, const float* values,
                               const OutValueRange& range)
{
    return PutIdValuePairs(count, dataSet, ids, values, &range);
}

bool Out_PutRangedIdValueBuffer(int32_t count, int32_t dataSet, const int32_t* ids, std::vector<float>* values,
                                const OutValueRange& range)
{
    if (!values || values->size() < (size_t)std::max(count, 0)) return false;
    return PutIdValuePairs(count, dataSet, ids, values->data(), &range, values);
}

namespace {
bool RowsValid(int32_t columns, const int32_t* dataSets, int32_t rows, const int32_t* ids)
{
    for (int32_t k = 0; k < columns; k++)
        if (dataSets[k] != 0 && !IdInRange(dataSets[k])) return false;
    for (int32_t r = 0; r < rows; r++)
        if (!IdInRange(ids[r])) return false;
    return true;
}

// Row r's value of column k at values[r * rowStep + k * columnStep], stored as single writes row by
// row store them.
bool PutFloatsBySteps(int32_t columns, const int32_t* dataSets, int32_t rows, const int32_t* ids, const float* values,
                      size_t rowStep, size_t columnStep)
{
    if (Out_BulkIsOpen() && RowsValid(columns, dataSets, rows, ids))
        return Out_BulkAddRows(columns, dataSets, rows, ids, values, rowStep, columnStep);
    for (int32_t r = 0; r < rows; r++)
        for (int32_t k = 0; k < columns; k++)
            if (dataSets[k] != 0 && !PutValue(dataSets[k], ids[r], values[(size_t)r * rowStep + (size_t)k * columnStep]))
                return false;
    return true;
}
}  // namespace

bool Out_PutRows(int32_t columns, const int32_t* dataSets, int32_t rows, const int32_t* ids, const double* values)
{
    if (columns <= 0 || rows <= 0) return true;
    if (!dataSets || !ids || !values) return false;
    if (Out_BulkIsOpen() && RowsValid(columns, dataSets, rows, ids)) {
        std::vector<float> narrowed((size_t)columns * (size_t)rows);
        for (size_t i = 0; i < narrowed.size(); i++) narrowed[i] = Narrow(values[i]);
        return Out_BulkAddRows(columns, dataSets, rows, ids, narrowed.data(), (size_t)columns, 1);
    }
    // Value by value, stopping where a single write fails.
    for (int32_t r = 0; r < rows; r++)
        for (int32_t k = 0; k < columns; k++)
            if (dataSets[k] != 0 && !PutValue(dataSets[k], ids[r], Narrow(values[(size_t)r * columns + k])))
                return false;
    return true;
}

bool Out_PutFloatRows(int32_t columns, const int32_t* dataSets, int32_t rows, const int32_t* ids, const float* values)
{
    if (columns <= 0 || rows <= 0) return true;
    if (!dataSets || !ids || !values) return false;
    return PutFloatsBySteps(columns, dataSets, rows, ids, values, (size_t)columns, 1);
}

bool Out_PutFloatColumns(int32_t columns, const int32_t* dataSets, int32_t rows, const int32_t* ids,
                         const float* values, size_t columnLength)
{
    if (columns <= 0 || rows <= 0) return true;
    if (!dataSets || !ids || !values || columnLength < (size_t)rows) return false;
    return PutFloatsBySteps(columns, dataSets, rows, ids, values, 1, columnLength);
}

bool Out_PutEntityValues(int32_t count, int32_t entityId, const int32_t* dataSets, const double* values)
{
    if (count > 0 && (!dataSets || !values)) return false;
    if (Out_BulkIsOpen() && count > 0 && IdInRange(entityId)) {
        bool valid = true;
        // Elements with output at many points and layers hand hundreds of values at a time.
        static std::vector<float> s_outNarrowed;
        if (s_outNarrowed.size() < (size_t)count) s_outNarrowed.resize((size_t)count);
        float* narrowed = s_outNarrowed.data();
        for (int32_t i = 0; i < count; i++) narrowed[i] = Narrow(values[i]);
        for (int32_t i = 0; i < count; i++) valid &= dataSets[i] == 0 || IdInRange(dataSets[i]);
        // An invalid data set fails the call where the single writes would: the loop below.
        if (valid) return Out_BulkAddEntity(count, entityId, dataSets, narrowed);
    }
    for (int32_t i = 0; i < count; i++) {
        if (dataSets[i] == 0) continue;
        if (!PutValue(dataSets[i], entityId, Narrow(values[i]))) return false;
    }
    return true;
}

// ---------------------------------------------------------------- range

bool Out_FinishVector(int32_t setId, int32_t vectorId, bool store, OutputVectorRecord* record)
{
    if (!record) return false;
    float maxV = (float)-OUTPUT_UNDEFINED, minV = (float)OUTPUT_UNDEFINED;
    int32_t maxId = record->maxId, minId = record->minId;
    bool any = false;
    OutColumnFacts facts;
    // What a batch gathered is written first, whichever way the range is found. The store's facts
    // of the values it wrote give it without a walk; the walk would give the same.
    if (!Out_FlushBulk()) return false;
    if (Out_ColumnFacts(record->dataSet, &facts)) {
        if (facts.any) {
            maxV = facts.maxValue;
            maxId = facts.maxId;
            minV = facts.minValue;
            minId = facts.minId;
        }
    }
    // Otherwise the values are walked page by page in ID order.
    else if (!Out_ForEachValue(record->dataSet, [&](int32_t id, float v) {
        if (std::isnan(v)) return;  // compares with nothing
        // The first value sets both ends, so that even a value at the unset marks gets its ID.
        // After it only a strictly greater or smaller value moves an end: on ties the lowest ID stays.
        if (!any || v > maxV) {
            maxV = v;
            maxId = id;
        }
        if (!any || v < minV) {
            minV = v;
            minId = id;
        }
        any = true;
    }))
        return false;
    record->maxValue = maxV;
    record->minValue = minV;
    record->maxId = maxId;
    record->minId = minId;
    record->absMax = std::fabs(minV) < std::fabs(maxV) ? std::fabs(maxV) : std::fabs(minV);
    if (!store) return true;
    return Out_WriteVector(setId, vectorId, record);
}

// ---------------------------------------------------------------- reading

bool Out_ReadSet(int32_t setId, OutputSetRecord* record) { return ReadRec(DBT_OUTPUT_SET, SET_MAIN, setId, record); }

bool Out_ReadVector(int32_t setId, int32_t vectorId, OutputVectorRecord* record)
{
    return ReadRec(DBT_OUTPUT_VECTOR, setId, vectorId, record);
}

bool Out_WriteVector(int32_t setId, int32_t vectorId, const OutputVectorRecord* record)
{
    return WriteRec(DBT_OUTPUT_VECTOR, setId, vectorId, record);
}

bool Out_VectorExists(int32_t setId, int32_t vectorId) { return Db_RecordExists(DBT_OUTPUT_VECTOR, setId, vectorId); }

bool Out_GetValue(int32_t dataSet, int32_t entityId, float* value)
{
    if (Out_BulkIsOpen() && IdInRange(entityId)) {
        const int32_t gathered = Out_BulkLookup(dataSet, entityId, value);
        if (gathered >= 0) return gathered == 1;
    }
    OutputDataRecord r;
    if (!ReadRec(DBT_OUTPUT_DATA, dataSet, entityId, &r)) return false;
    *value = r.value;
    return true;
}

bool Out_AnyValueOnModel(const OutputVectorRecord& record)
{
    if (record.entityKind != DBT_NODE && record.entityKind != DBT_ELEMENT) return true;
    int32_t id = 0;
    float value = 0;
    // The first value mostly names an entity of the model: the walk ends there.
    while (Out_NextValue(record.dataSet, &id, &value))
        if (Db_RecordExists(record.entityKind, SET_MAIN, id)) return true;
    return false;
}

bool Out_NextValue(int32_t dataSet, int32_t* entityId, float* value)
{
    OutputDataRecord r;
    // Values mostly come for runs of consecutive IDs: the neighbour is tried first, which costs one
    // page lookup where the search for the next used ID and its read cost two.
    if (*entityId >= 0 && *entityId < ID_MAX) {
        int32_t next = *entityId + 1;
        if (Db_Read(next, &r, dataSet)) {
            *entityId = next;
            *value = r.value;
            return true;
        }
    }
    if (!Db_ReadNext(entityId, &r, dataSet)) return false;
    *value = r.value;
    return true;
}

int32_t Out_FirstValueId(int32_t dataSet)
{
    OutColumnFacts facts;
    if (Out_ColumnFacts(dataSet, &facts)) return facts.firstId;
    return Db_NextId(0, DBT_OUTPUT_DATA, DB_SEEK_AT_OR_AFTER, dataSet, ID_MIN, 1);
}

int32_t Out_LastValueId(int32_t dataSet)
{
    OutColumnFacts facts;
    if (Out_ColumnFacts(dataSet, &facts)) return facts.lastId;
    return Db_NextId(0, DBT_OUTPUT_DATA, DB_SEEK_AT_OR_BEFORE, dataSet, ID_MAX, 1);
}

int32_t Out_FirstVectorFrom(int32_t setId, int32_t fromId)
{
    return Db_NextId(0, DBT_OUTPUT_VECTOR, DB_SEEK_AT_OR_AFTER, setId, fromId, 1);
}

int32_t Out_FirstFreeVectorId(int32_t setId, int32_t fromId)
{
    int32_t id = fromId < ID_MIN ? ID_MIN : fromId;
    while (id < ID_MAX && Out_VectorExists(setId, id)) id++;
    return id;
}

bool Out_HasVectorIn(int32_t setId, int32_t fromId, int32_t toId)
{
    int32_t id = Out_FirstVectorFrom(setId, fromId);
    return !Id_IsNone(id) && id <= toId;
}

namespace {

// Update Database, in editing below the results, finishes the output vectors through its hook.
struct EditingOutputHookInstaller {
    EditingOutputHookInstaller()
    {
        EditingHooks hooks{};
        hooks.finishOutputVector = Out_FinishVector;
        Edit_InstallHooks(hooks);
    }
} s_editingOutputHookInstaller;

}  // namespace

TARKO_LINK_ANCHOR(EditingOutputHooks)

uint32_t Out_WriteStamp() { return s_outputWrites; }

void Out_SetWriteStamp(uint32_t stamp) { s_outputWrites = stamp; }

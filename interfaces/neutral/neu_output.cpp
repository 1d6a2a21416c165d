// Neutral-file blocks of the results: report formats (411, also the library form of one format),
// output sets (450, older 200) and output vectors with their values (451, older 201). Set IDs
// given as -k name the k-th ID after the highest set the model held when the read began.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"
#include "interfaces/neutral/neu_messages.h"
#include "results/output_bulk.h"
#include "results/output_ids.h"
#include "results/output_store.h"

namespace {

constexpr int32_t MSG_DUPLICATE_VECTOR = 10935;
constexpr int32_t MSG_DAMAGED_ENTRY = 11947;  // "Damaged %s Library Entry. Nothing was Read."
constexpr int32_t OLD_VECTOR_SHIFT = 300000;
// A vector's second flag is an integer whose low byte is its component layout; the byte above
// carries the axes of plate components (OUT_PLATE_AXES_*), so that 0 there, as every older
// writer leaves it, reads as the element axes and readers that keep the low byte read as before.
constexpr int32_t NEU_PLATE_AXES_SHIFT = 8;

// The set ID of the file, negative ones relative to the model's highest set before the read;
// 0 when it is out of range.
int32_t ResolveSetId(int32_t fileId)
{
    const NeutralReadContext* c = Neu_ReadState();
    int64_t id = fileId;
    if (fileId < 0) {
        // With 7 as the highest set before the read, -2 gives 9. The sum is made in 64 bits, so a
        // large negative ID cannot overflow before the range test.
        id = static_cast<int64_t>(c->lastOutputSet) - fileId;
    } else {
        int32_t v = fileId;
        if (!Neu_ApplyIdOffset(false, &v)) return 0;
        id = v;
    }
    return id >= NEU_ID_LOW && id <= NEU_ID_HIGH ? static_cast<int32_t>(id) : 0;
}

void ReportReading(int32_t type, int32_t id)
{
    if (Neu_ReadState()->statusMessages)
        Msg_Print(MSGF_WARNING, MSG_READING_ENTITY, Neu_TypeName(type), static_cast<long>(id));
}

}  // namespace

// ---------------------------------------------------------------- report formats

bool Neu_ReadOutputFormats(OutputFormatRecord* format)
{
    // With format null, all entries of the block go into the model. Otherwise one library entry is
    // read into *format, and the model is not touched.
    int32_t count = 0;
    do {
        OutputFormatRecord r;
        Ent_InitRecord(DBT_OUTPUT_FORMAT, &r);
        int32_t id = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        bool read = Neu_ReadShortInt(&r.entityKind);
        Neu_NextLine();
        // The call stands to the left of &&, so the field is read even after an earlier failure.
        // The other way round, a failed field would leave the next ones unread and shift
        // everything after them.
        read = Neu_ReadString(r.title, sizeof r.title) && read;
        Neu_NextLine();
        int32_t titleLines = 0, formatLines = 0;
        read = Neu_ReadInt(&titleLines) && read;
        Neu_NextLine();
        read = Neu_ReadBool(&r.title1Centered) && read;
        read = Neu_ReadBool(&r.title1Blank) && read;
        Neu_NextLine();
        read = Neu_ReadBool(&r.title2Centered) && read;
        read = Neu_ReadBool(&r.title2Blank) && read;
        Neu_NextLine();
        read = Neu_ReadInt(&formatLines) && read;
        // The number of lines read is that of the array, not formatLines. The two counts from the
        // file are only checked, and only for a library entry.
        for (auto& line : r.line) {
            Neu_NextLine();
            read = Neu_ReadString(line, OUTPUT_FORMAT_LINE_CHARS) && read;
        }
        if (format != nullptr) {
            // A library entry: every count and field must be what the entry's layout holds, and
            // the block must end after the seventh line; a damaged entry changes nothing.
            const bool kindOk = r.entityKind == 0 || r.entityKind == DBT_NODE || r.entityKind == DBT_ELEMENT;
            const bool whole =
                read && !Neu_Exhausted() && kindOk && titleLines == 2 && formatLines == OUTPUT_FORMAT_LINES;
            // The entry is tested only after stepping past its last line, since the block end has
            // to be the current line by then. *format is assigned after that test, so a failure
            // leaves the caller's record as it was.
            Neu_NextLine();
            if (!whole || !Neu_AtBlockEnd()) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DAMAGED_ENTRY, Neu_TypeName(DBT_OUTPUT_FORMAT));
                return false;
            }
            *format = r;
            return true;
        }
        // An entry with ID 0, which is what the library form is written with, gets an ID looked up
        // here instead of replacing a format.
        if (id == 0) id = Db_NextId(1, DBT_OUTPUT_FORMAT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
        // Entries that are passed over are not counted, so the final report gives the number of
        // formats stored.
        if (Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_OUTPUT_FORMAT, SET_MAIN, id)) {
            if (!Neu_StoreRecord(DBT_OUTPUT_FORMAT, SET_MAIN, id, &r)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_OUTPUT_FORMAT);
    return true;
}

namespace {
void WriteOneFormat(int32_t id, const OutputFormatRecord& r)
{
    Neu_WriteId(id);
    Neu_WriteShort(r.entityKind);
    Neu_EndLine();
    // The copy is one character longer than the field and zeroed, so a title that fills the whole
    // field still ends in a NUL.
    char title[sizeof r.title + 1] = {};
    std::memcpy(title, r.title, sizeof r.title);
    Neu_WriteString(title);
    Neu_EndLine();
    // This 2 and the OUTPUT_FORMAT_LINES below are what the reader demands of a library entry; any
    // other value makes it reject the entry as damaged.
    Neu_WriteInt(2);
    Neu_EndLine();
    Neu_WriteBool(r.title1Centered);
    Neu_WriteBool(r.title1Blank);
    Neu_EndLine();
    Neu_WriteBool(r.title2Centered);
    Neu_WriteBool(r.title2Blank);
    Neu_EndLine();
    Neu_WriteInt(OUTPUT_FORMAT_LINES);
    Neu_EndLine();
    for (const auto& line : r.line) {
        char text[OUTPUT_FORMAT_LINE_CHARS + 1] = {};
        std::memcpy(text, line, OUTPUT_FORMAT_LINE_CHARS);
        Neu_WriteString(text);
        Neu_EndLine();
    }
}
}  // namespace

void Neu_WriteOutputFormats(const OutputFormatRecord* format)
{
    Neu_BeginBlock(411);
    // The library form holds one entry with ID 0 and reports no count, as nothing of the model is
    // written.
    if (format != nullptr) {
        WriteOneFormat(0, *format);
        Neu_EndBlock();
        return;
    }
    int32_t count = 0;
    for (int32_t id = Neu_NextWriteId(DBT_OUTPUT_FORMAT, 0); id != 0; id = Neu_NextWriteId(DBT_OUTPUT_FORMAT, id)) {
        OutputFormatRecord r;
        int32_t rid = id;
        // A format that cannot be read is left out of both the block and the count.
        if (!Db_Read(rid, &r)) continue;
        WriteOneFormat(id, r);
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_OUTPUT_FORMAT);
}

// ---------------------------------------------------------------- output sets

bool Neu_ReadOutputSets()
{
    // Files before 4.0 have no notes after the value. Reading them anyway would consume the lines
    // of the next set.
    const bool notes = Neu_ReadFrom(4.0);
    int32_t count = 0;
    do {
        OutputSetRecord r;
        Ent_InitRecord(DBT_OUTPUT_SET, &r);
        int32_t fileId = 0;
        Neu_ReadInt(&fileId);
        const int32_t id = ResolveSetId(fileId);
        ReportReading(DBT_OUTPUT_SET, id);
        Neu_NextLine();
        Neu_ReadString(r.title, sizeof r.title);
        Neu_NextLine();
        Neu_ReadShortInt(&r.analysisType);
        Neu_ReadShortInt(&r.sourceCode);
        Neu_NextLine();
        Neu_ReadReal(&r.value);
        if (notes) {
            Neu_NextLine();
            Neu_ReadTextLines(r.notes, sizeof r.notes);
        }
        // A set whose ID could not be resolved is read to its end but not stored, so the sets
        // after it are still found.
        if (id != 0) {
            if (!Neu_StoreRecord(DBT_OUTPUT_SET, SET_MAIN, id, &r)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_OUTPUT_SET);
    return true;
}

void Neu_WriteOutputSets()
{
    int32_t count = 0;
    Neu_BeginBlock(450);
    for (int32_t id = Neu_NextWriteId(DBT_OUTPUT_SET, 0); id != 0; id = Neu_NextWriteId(DBT_OUTPUT_SET, id)) {
        OutputSetRecord r;
        if (!Out_ReadSet(id, &r)) continue;
        Neu_WriteId(id);
        Neu_EndLine();
        char title[sizeof r.title + 1] = {};
        std::memcpy(title, r.title, sizeof r.title);
        Neu_WriteString(title);
        Neu_EndLine();
        Neu_WriteShort(r.analysisType);
        Neu_WriteShort(r.sourceCode);
        Neu_EndLine();
        Neu_WriteReal(r.value);
        Neu_EndLine();
        char notes[sizeof r.notes + 1] = {};
        std::memcpy(notes, r.notes, sizeof r.notes);
        // Written even when the notes are empty, because a reader of 4.0 or later expects them
        // after each value.
        Neu_WriteTextLines(notes);
        Neu_EndLine();
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_OUTPUT_SET);
}

// ---------------------------------------------------------------- output vectors

namespace {

// Deletes the values of a vector's data set.
// A vector's values, stored page by page; a failure ends the read as a failed record write does.
bool StoreValues(int32_t dataSet, int32_t count, const int32_t* ids, const float* values)
{
    NeutralReadContext* c = Neu_ReadState();
    // The result goes into running as well as to the caller, so other code that looks at the read
    // state sees the failure too.
    c->running = Out_PutVectorValues(dataSet, count, ids, values) ? 1 : 0;
    return c->running != 0;
}

void DeleteValues(int32_t dataSet)
{
    // Data set 0 stands for a vector without values, so there is nothing to delete for it.
    if (dataSet > 0) Db_DeleteSet(DBT_OUTPUT_DATA, dataSet);
}

}  // namespace

// Reads each vector in two steps: the header is read and its record stored or created, then the
// value list is collected and stored under that record's data set. If storing the values fails,
// the vector record is already in the model.
bool Neu_ReadOutputVectors()
{
    NeutralReadContext* c = Neu_ReadState();
    // The layout changed twice: 4.0 brought the fresh flag and one value pair a line, 4.1 the
    // integer second flag. A 4.0 file therefore has the new value list but still a one-byte layout
    // flag.
    const bool current = Neu_ReadFrom(4.0);
    const bool flagInt = Neu_ReadFrom(4.1);
    int32_t count = 0;
    int32_t unknownAxes = 0;  // vectors whose axes code is none this program has for them
    do {
        OutputVectorRecord r;
        Ent_InitRecord(DBT_OUTPUT_VECTOR, &r);
        int32_t fileSet = 0;
        int32_t vectorId = 0;
        uint8_t fresh = 1;
        Neu_ReadInt(&fileSet);
        Neu_ReadInt(&vectorId);
        if (current) Neu_ReadBool(&fresh);
        const int32_t setId = ResolveSetId(fileSet);
        Neu_NextLine();
        Neu_ReadString(r.title, sizeof r.title);
        Neu_NextLine();
        Neu_ReadFloat(&r.minValue);
        Neu_ReadFloat(&r.maxValue);
        Neu_ReadFloat(&r.absMax);
        Neu_NextLine();
        for (int32_t i = 0; i < 10; ++i) Neu_ReadInt(&r.component[i]);
        Neu_NextLine();
        for (int32_t i = 10; i < 20; ++i) Neu_ReadInt(&r.component[i]);
        Neu_NextLine();
        Neu_ReadId(false, &r.minId);
        Neu_ReadId(false, &r.maxId);
        int32_t dropped = 0;
        // Older files have one more number before the output type. It is read only to be passed
        // over; otherwise it would be taken for the type.
        if (!current) Neu_ReadShortInt(&dropped);
        Neu_ReadShortInt(&r.outputType);
        int32_t kind = 0;
        Neu_ReadShortInt(&kind);
        // Older files use a code of their own, in which 2 is nodal and any other value is taken as
        // elemental.
        r.entityKind = current ? kind : (kind == 2 ? OUT_KIND_NODAL : OUT_KIND_ELEMENTAL);
        Neu_NextLine();
        Neu_ReadBool(&r.calc);
        uint32_t axes = 0;
        if (flagInt) {
            int32_t v = 0;
            Neu_ReadInt(&v);
            r.compLayout = static_cast<uint8_t>(v & 0xFF);
            // A flag of 513 gives layout 1 and axes code 2. The shift is made on the unsigned
            // value, so a negative flag yields a large code, not a negative one.
            axes = static_cast<uint32_t>(v) >> NEU_PLATE_AXES_SHIFT;
        } else {
            Neu_ReadBool(&r.compLayout);
        }
        Neu_ReadBool(&r.centroid);
        if (!current) {
            vectorId += OLD_VECTOR_SHIFT;
            // Components are vector IDs and must move with the vectors: 7 becomes 300007. A 0
            // names no vector and stays 0.
            for (int32_t& k : r.component)
                if (k != 0) k += OLD_VECTOR_SHIFT;
            fresh = 1;
        }
        // A vector whose set or ID is unusable still has its values read over.
        const bool usable = setId != 0 && Neu_ValidId(vectorId) && Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, setId);
        int32_t dataSet = 0;
        if (usable && fresh) {
            OutputVectorRecord old;
            if (Out_ReadVector(setId, vectorId, &old)) {
                Msg_Print(MSGF_WARNING, MSG_DUPLICATE_VECTOR, static_cast<long>(vectorId));
                // The new record gets a data set of its own and replaces the old one, so the old
                // values go first; afterwards no vector would lead to them.
                DeleteValues(old.dataSet);
            }
            // An axes code is taken only if it is in range and the vector is one that can have
            // plate axes. Otherwise the vector is still stored, without the code, and counted for
            // the message at the end.
            if (axes != 0 && axes <= OUT_PLATE_AXES_MATERIAL && Out_IsPlateAxesVector(vectorId))
                r.plateAxes = static_cast<uint8_t>(axes);
            else if (axes != 0)
                ++unknownAxes;
            dataSet = Out_NextDataSet();
            if (dataSet == 0) {
                c->running = 0;
                return false;
            }
            // The data set has to be in the record before it is stored, as the values are found
            // through it later.
            r.dataSet = dataSet;
            if (!Neu_StoreRecord(DBT_OUTPUT_VECTOR, setId, vectorId, &r)) return false;
        } else if (usable) {
            // A vector not marked fresh passes on only its type, kind and title; the limits,
            // components and axes read above are not used for it.
            dataSet = Out_CreateVectorOfKind(setId, vectorId, r.outputType, r.entityKind, r.title);
            if (dataSet == 0) {
                c->running = 0;
                return false;
            }
            c->outputCleanup = 1;
        }
        if (usable) ++count;
        // The values: one pair a line, three a line before 4.0; the first ID below 1 ends them.
        // They are stored together, page by page, once the vector's list has been read.
        const int32_t perLine = current ? 1 : 3;
        std::vector<int32_t> ids;
        std::vector<float> values;
        bool done = false;
        while (!done && !Neu_Exhausted()) {
            Neu_NextLine();
            for (int32_t k = 0; k < perLine; ++k) {
                int32_t entity = 0;
                float value = 0;
                Neu_ReadId(false, &entity);
                Neu_ReadFloat(&value);
                // The end mark can stand anywhere in a line: with three pairs a line and seven
                // values, it is the second pair of the third line. A pair cut off by the end of
                // the file is dropped, and those before it are kept.
                if (entity < 1 || c->truncated) {
                    done = true;
                    break;
                }
                // With no data set the pairs are read but not kept, which brings the reader to the
                // next vector all the same.
                if (dataSet != 0) {
                    ids.push_back(entity);
                    values.push_back(value);
                }
            }
        }
        if (dataSet != 0 && !ids.empty() && !StoreValues(dataSet, (int32_t)ids.size(), ids.data(), values.data()))
            return false;
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    // One message covers all vectors concerned, so a large file does not give one for each.
    if (unknownAxes > 0) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "%ld Output Vector(s) give an axes code this program has no plate axes for: read as in the "
                      "element axes.",
                      static_cast<long>(unknownAxes));
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    Neu_ReportTranslated(count, DBT_OUTPUT_VECTOR);
    return true;
}

void Neu_WriteOutputVectors()
{
    int32_t count = 0;
    int32_t axesLost = 0;  // plate vectors in other axes than the element axes a file this old cannot say
    Neu_BeginBlock(451);
    for (int32_t set = Neu_NextWriteId(DBT_OUTPUT_SET, 0); set != 0; set = Neu_NextWriteId(DBT_OUTPUT_SET, set)) {
        for (int32_t id = Db_NextId(0, DBT_OUTPUT_VECTOR, DB_SEEK_AT_OR_AFTER, set, 1, 1); Neu_ValidId(id);
             id = Db_NextId(0, DBT_OUTPUT_VECTOR, DB_SEEK_NEXT, set, id, 1)) {
            OutputVectorRecord r;
            if (!Out_ReadVector(set, id, &r)) continue;
            Neu_WriteId(set);
            Neu_WriteInt(id);
            // The fresh flag is written as 1 for each vector, so reading the file back replaces a
            // vector of the same set and ID together with its values.
            Neu_WriteBool(1);
            Neu_EndLine();
            char title[sizeof r.title + 1] = {};
            std::memcpy(title, r.title, sizeof r.title);
            Neu_WriteString(title);
            Neu_EndLine();
            Neu_WriteFloat(r.minValue);
            Neu_WriteFloat(r.maxValue);
            Neu_WriteFloat(r.absMax);
            Neu_EndLine();
            for (int32_t i = 0; i < 10; ++i) Neu_WriteInt(r.component[i]);
            Neu_EndLine();
            for (int32_t i = 10; i < 20; ++i) Neu_WriteInt(r.component[i]);
            Neu_EndLine();
            Neu_WriteId(r.minId);
            Neu_WriteId(r.maxId);
            Neu_WriteShort(r.outputType);
            Neu_WriteShort(r.entityKind);
            Neu_EndLine();
            int32_t flag2 = r.compLayout;
            // Layout 1 with axes code 2 is written as 1 + 2 * 256 = 513. The limit of 4.1 must
            // stay the one the reader uses; below it the reader takes the flag as a single byte,
            // so the axes are left out and counted.
            if (r.plateAxes != 0 && Neu_WriteFrom(4.1)) flag2 |= static_cast<int32_t>(r.plateAxes) << NEU_PLATE_AXES_SHIFT;
            else if (r.plateAxes != 0) ++axesLost;
            Neu_WriteBool(r.calc);
            Neu_WriteInt(flag2);
            Neu_WriteBool(r.centroid);
            Neu_EndLine();
            // A vector without a data set has no value lines, only the end mark below.
            if (r.dataSet > 0) {
                for (int32_t e = Db_NextId(0, DBT_OUTPUT_DATA, DB_SEEK_AT_OR_AFTER, r.dataSet, 1, 1); Neu_ValidId(e);
                     e = Db_NextId(0, DBT_OUTPUT_DATA, DB_SEEK_NEXT, r.dataSet, e, 1)) {
                    OutputDataRecord d{};
                    int32_t rid = e;
                    if (!Db_Read(rid, &d, r.dataSet)) continue;
                    Neu_WriteId(e);
                    Neu_WriteFloat(d.value);
                    Neu_EndLine();
                }
            }
            // The end mark is needed even after an empty list. Without it the reader would take
            // the next vector's header for more values.
            Neu_WriteId(-1);
            Neu_WriteFloat(0.0f);
            Neu_EndLine();
            ++count;
        }
    }
    Neu_EndBlock();
    if (axesLost > 0) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "%ld Output Vector(s) of plate components in other axes than the element axes: a file of this "
                      "version has no room for their axes, which read back as the element axes.",
                      static_cast<long>(axesLost));
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    Neu_ReportTranslated(count, DBT_OUTPUT_VECTOR);
}

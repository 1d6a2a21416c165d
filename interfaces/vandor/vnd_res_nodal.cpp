// The Vandor results reader's nodal results: the displacement, reaction and error-estimate pages
// of the listing, and the binary displacement, mode-shape and heat-transfer files with their
// directories of cases. Every length, count and record position read from a file is checked
// against the file's size and the buffer it fills.
#include <cstring>

#include "core/analysis_codes.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/vandor/vandor_results.h"
#include "interfaces/vandor/vnd_res_internal.h"
#include "platform/win/win_defs.h"
#include "results/output_store.h"

namespace {

// A row's position in its table is also the index of its value in the array handed to the store,
// and its three members go to Out_FindOrCreateVector. Moving a row therefore sends a value to the
// wrong vector.
struct VndResVector {
    int32_t id;
    int32_t outputType;
    const char* title;
};
// The rows follow the six columns after the node number in the listing and the six doubles of a
// binary node record. The ids step over 5, so an id is not simply 2 plus the index.
const VndResVector VND_RES_MOTION[6] = {{2, 1, "X Translation"}, {3, 1, "Y Translation"}, {4, 1, "Z Translation"},
                                        {6, 1, "X Rotation"},    {7, 1, "Y Rotation"},    {8, 1, "Z Rotation"}};
// Indexed by degree of freedom less one: a listing line for degree of freedom 4 goes to row 3, the
// X moment with id 56.
const VndResVector VND_RES_REACTION[6] = {{52, 3, "X Reaction Force"},  {53, 3, "Y Reaction Force"},
                                          {54, 3, "Z Reaction Force"},  {56, 3, "X Reaction Moment"},
                                          {57, 3, "Y Reaction Moment"}, {58, 3, "Z Reaction Moment"}};
// The heat node record's nine values in their order in the record.
const VndResVector VND_RES_HEAT[9] = {
    {37, 6, "X Heat Flux"},          {31, 6, "Temperature"},     {38, 6, "Y Heat Flux"},
    {33, 6, "X Temp Gradient"},      {34, 6, "Y Temp Gradient"}, {35, 6, "Z Temp Gradient"},
    {40, 6, "Heat Flow Cumulative"}, {39, 6, "Z Heat Flux"},     {104, 6, "Voltage"}};

// Stops at the first vector that cannot be found or made. The later entries of dataSets are then
// unset, so a caller that gets false has to leave without using the array.
bool VndResVectors(const VndResVector* v, int32_t n, int32_t* dataSets)
{
    VndReadState* s = Vnd_ResState();
    for (int32_t i = 0; i < n; ++i) {
        dataSets[i] = Out_FindOrCreateVector(s->outputSet, v[i].id, v[i].outputType, v[i].title);
        if (dataSets[i] == 0) {
            s->ok = 0;
            return false;
        }
    }
    return true;
}

// Parses a copy, so the field table stays as it was split. The outcome of the parse call is not
// examined; the caller gets a number whatever the field holds.
int32_t VndResFieldInt(int32_t i)
{
    char text[FLD_FIELD_CHARS];
    Txt_CopyBounded(text, Fld_Table()->field[i], sizeof text);
    int32_t v = 0;
    Fld_ParseInt(text, 0, &v);
    return v;
}

double VndResFieldReal(int32_t i)
{
    double v = 0.0;
    Fld_ParseReal(Fld_Table()->field[i], 0.0, &v);
    return v;
}

// The listing line split with its run-together exponents apart.
void VndResSplitLine()
{
    VndReadState* s = Vnd_ResState();
    // The 40 extra characters leave room for the text to grow when the exponents are split apart.
    // The state's own line is not changed, so it can still be examined by the next reader.
    char text[VND_RES_LINE_CHARS + 40];
    Txt_CopyBounded(text, s->line, sizeof text);
    Vnd_SplitExponents(text, sizeof text);
    Fld_SplitFields(text);
}

// The record length R of a header, checked against the largest buffer and the smallest record.
bool VndResRecordLength(int32_t r, int32_t smallest, int32_t largest)
{
    VndReadState* s = Vnd_ResState();
    // The length goes into the state only after this test, because Vnd_ResReadRecord computes file
    // positions from it and the callers read that many bytes into fixed buffers. A length that
    // decodes as negative fails the lower bound.
    if (r < smallest || r > largest) {
        Msg_Print(MSGF_ERROR, VND_RES_MSG_RECORD_LENGTH, s->filePath, 1L * r);
        s->failed = 1;  // a file cut or damaged: the read is taken back
        return false;
    }
    s->recordLength = r;
    return true;
}

}  // namespace

// The bytes are joined as an int and then narrowed, so the top bit becomes the sign: 50 00 gives
// 80, while FF FF gives 65535 and then -1.
int16_t Vnd_ResInt16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

int32_t Vnd_ResInt32(const uint8_t* p)
{
    // Each byte is widened to unsigned before its shift; as a signed int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

float Vnd_ResFloat32(const uint8_t* p)
{
    const uint32_t bits = static_cast<uint32_t>(Vnd_ResInt32(p));
    float f;
    // Copying the bits reinterprets them without an aliased pointer, and p needs no particular
    // alignment, which matters for values that start at odd places in a record.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double Vnd_ResFloat64(const uint8_t* p)
{
    uint64_t bits = 0;
    // Runs from the last byte to the first, so that the most significant byte ends up at the top
    // of the 64 bits.
    for (int32_t i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

bool Vnd_ResReadRecord(int64_t record, void* buffer, int32_t length)
{
    VndReadState* s = Vnd_ResState();
    // Records count from 1: with a record length of 80, record 3 starts at byte 160. The product
    // is taken in 64 bits because record numbers come from the file.
    const int64_t start = static_cast<int64_t>(s->recordLength) * (static_cast<int64_t>(record) - 1);
    // The number and the end of the requested bytes are tested before the seek, so a bad position
    // does not move the file. The caller's buffer has to hold length bytes.
    if (record < 1 || start + length > s->fileSize || File_Seek(s->file, start, 0) != start ||
        File_Read(s->file, buffer, static_cast<size_t>(length)) != length) {
        Msg_Print(MSGF_ERROR, VND_RES_MSG_PAST_END, s->filePath, static_cast<long>(record));
        s->failed = 1;  // a file cut or damaged: the read is taken back
        return false;
    }
    return true;
}

// Reads one case either from the listing page or from the binary file. In the binary case the file
// must already stand at the case's first node record. The static branch reads count records; the
// other takes the state's modeNodeCount, which Vnd_ReadModeFile also passes as count.
void Vnd_ReadNodalVectors(bool fromFile, int32_t count)
{
    VndReadState* s = Vnd_ResState();
    // Has to come before the vectors are made: once vector 2 exists in the output set, the message
    // is held back, so a case spread over several pages announces itself once.
    if (Out_GetVectorDataSet(s->outputSet, 2) == 0)
        Msg_Print(MSGF_WARNING, MSG_READING_DISPLACEMENTS, 1L * s->caseNumber);
    int32_t motion[6];
    if (!VndResVectors(VND_RES_MOTION, 6, motion)) return;
    if (!fromFile) {
        // Two lines are passed over and a third is read as the first candidate for data. If the
        // listing ends on the way, haveLine stays false and no further read is tried.
        for (int32_t i = 0; i < 2 && s->haveLine; ++i) s->haveLine = Vnd_ResNextLine();
        s->haveLine = s->haveLine && Vnd_ResNextLine();
        while (Vnd_ResLineIsData()) {
            VndResSplitLine();
            double v[6];
            for (int32_t k = 0; k < 6; ++k) v[k] = VndResFieldReal(1 + k);
            if (!Out_PutEntityValues(6, VndResFieldInt(0), motion, v)) {
                s->ok = 0;
                return;
            }
            s->haveLine = Vnd_ResNextLine();
        }
        return;
    }
    uint8_t record[VND_RES_NODE_RECORD_MAX];
    const int32_t r = s->recordLength;
    // A seek by 0 from the current position returns that position, which gives back the record
    // number: byte 320 with records of 80 is record 5. This undoes the callers' seek to r *
    // (firstRecord - 1).
    const int64_t first = File_Seek(s->file, 0, 1) / r + 1;
    if (s->analysisType == ATYPE_STATIC) {
        int32_t reaction[6];
        if (!VndResVectors(VND_RES_REACTION, 6, reaction)) return;
        Msg_Print(MSGF_WARNING, MSG_READING_CONSTRAINT_FORCES, 1L * s->caseNumber);
        for (int32_t n = 0; n < count; ++n) {
            if (!Vnd_ResReadRecord(first + n, record, r)) return;
            double v[6], f[6];
            bool any = false;
            for (int32_t k = 0; k < 6; ++k) {
                // A node record holds the node number in bytes 0 to 3, six doubles from byte 4 and
                // six floats from byte 52. It ends at byte 76, the smallest record length
                // Vnd_ReadDisplacementFile accepts.
                v[k] = Vnd_ResFloat64(record + 4 + 8 * k);
                f[k] = Vnd_ResFloat32(record + 52 + 4 * k);
                // A node whose six reactions are all zero gets its displacements but no reaction
                // values.
                any = any || f[k] != 0.0;
            }
            const int32_t node = Vnd_ResInt32(record);
            if (!Out_PutEntityValues(6, node, motion, v) || (any && !Out_PutEntityValues(6, node, reaction, f))) return;
        }
        return;
    }
    for (int32_t n = 0; n < s->modeNodeCount; ++n) {
        if (!Vnd_ResReadRecord(first + n, record, r)) return;
        double v[6];
        for (int32_t k = 0; k < 6; ++k) v[k] = Vnd_ResFloat64(record + 4 + 8 * k);
        if (!Out_PutEntityValues(6, Vnd_ResInt32(record), motion, v)) return;
    }
}

void Vnd_ReadHeatRecords(int32_t nodeCount, int32_t r)
{
    VndReadState* s = Vnd_ResState();
    if (Out_GetVectorDataSet(s->outputSet, 31) == 0)
        Msg_Print(MSGF_WARNING, MSG_READING_TEMPERATURES, 1L * s->caseNumber);
    int32_t sets[9];
    if (!VndResVectors(VND_RES_HEAT, 9, sets)) return;
    // Sized for the largest length Vnd_ReadHeatFile lets through; r must not exceed it.
    uint8_t record[VND_RES_HEAT_RECORD_MAX];
    const int64_t first = File_Seek(s->file, 0, 1) / r + 1;
    for (int32_t n = 0; n < nodeCount; ++n) {
        if (!Vnd_ResReadRecord(first + n, record, r)) return;  // a step that ends short
        double v[9];
        // The nine floats fill bytes 4 to 39 after the node number, hence the smallest accepted
        // heat record of 40 bytes. Index k is also the row of VND_RES_HEAT.
        for (int32_t k = 0; k < 9; ++k) v[k] = Vnd_ResFloat32(record + 4 + 4 * k);
        if (!Out_PutEntityValues(9, Vnd_ResInt32(record), sets, v)) {
            s->ok = 0;
            return;
        }
    }
}

// Form 0 has one value per line: node, degree of freedom, value. Another form has the six
// components on one line from field 2 on.
void Vnd_ReadReactionPage(int32_t form)
{
    VndReadState* s = Vnd_ResState();
    int32_t reaction[6];
    if (!VndResVectors(VND_RES_REACTION, 6, reaction)) return;
    Msg_Print(MSGF_WARNING, MSG_READING_CONSTRAINT_FORCES, 1L * s->caseNumber);
    for (int32_t i = 0; i < 2 && s->haveLine; ++i) s->haveLine = Vnd_ResNextLine();
    s->haveLine = s->haveLine && Vnd_ResNextLine();
    while (Vnd_ResLineIsData()) {
        VndResSplitLine();
        const int32_t node = VndResFieldInt(0);
        if (form == 0) {
            const int32_t dof = VndResFieldInt(1);
            const double v = VndResFieldReal(2);
            // Tested before dof is used as an index. A line out of range is reported and passed
            // over, and the page goes on.
            if (dof < 1 || dof > 6) {
                Msg_Print(MSGF_ERROR, VND_RES_MSG_BAD_DOF, 1L * dof, 1L * node);
            } else if (!Out_PutValueRange(1, node, reaction[dof - 1], &v)) {
                s->ok = 0;
                return;
            }
        } else {
            for (int32_t k = 0; k < 6; ++k) {
                // A dashed field means the component has no value there, so nothing is stored for
                // it, not even a zero.
                if (std::strstr(Fld_Table()->field[k + 2], "----") != nullptr) continue;
                const double v = VndResFieldReal(k + 2);
                if (!Out_PutValueRange(1, node, reaction[k], &v)) {
                    s->ok = 0;
                    return;
                }
            }
        }
        s->haveLine = Vnd_ResNextLine();
    }
}

void Vnd_ReadErrorEstimatePage()
{
    VndReadState* s = Vnd_ResState();
    // Starts with the line after the current one. The vector is made after the heading has been
    // found, so a listing that ends first adds no empty vector.
    while ((s->haveLine = Vnd_ResNextLine()) && std::strstr(s->line, "ELEMENT NO.") == nullptr) {}
    if (!s->haveLine) return;
    const int32_t set = Out_FindOrCreateVector(s->outputSet, 80003, 0, "Element Error Estimate");
    if (set == 0) {
        s->ok = 0;
        return;
    }
    s->haveLine = Vnd_ResNextLine();
    while (Vnd_ResLineIsData()) {
        VndResSplitLine();
        const double v = VndResFieldReal(1);
        if (!Out_PutValueRange(1, VndResFieldInt(0), set, &v)) {
            s->ok = 0;
            return;
        }
        s->haveLine = Vnd_ResNextLine();
    }
}

// Returns true even for a damaged file, which shows in the state's failed flag; false is kept for
// a case set that could not be selected and ends the whole reading.
bool Vnd_ReadDisplacementFile()
{
    VndReadState* s = Vnd_ResState();
    uint8_t header[160];
    s->recordLength = 160;
    if (s->fileSize < 160 || File_Seek(s->file, 0, 0) != 0 || File_Read(s->file, header, 160) != 160) {
        Msg_Print(MSGF_ERROR, VND_RES_MSG_PAST_END, s->filePath, 1L);
        s->failed = 1;  // a file cut or damaged: the read is taken back
        return true;
    }
    // A record holds a directory record or a node record: both buffers bound its length.
    if (!VndResRecordLength(Vnd_ResInt16(header + 4), 76, VND_RES_NODE_RECORD_MAX)) return true;
    const int32_t entries = Vnd_ResInt32(header + 8);
    if (s->analysisType == ATYPE_NONE) s->analysisType = ATYPE_STATIC;
    const int32_t r = s->recordLength, perRecord = r / 8;
    const int32_t records = entries > 0 ? entries / perRecord : 0;
    uint8_t directory[VND_RES_DIRECTORY_MAX];
    for (int32_t i = 0; i < records; ++i) {
        // Record 1 is the header, so the directory begins at record 2.
        if (!Vnd_ResReadRecord(i + 2, directory, r)) return true;
        for (int32_t j = 0; j < perRecord; ++j) {
            const int32_t firstRecord = Vnd_ResInt32(directory + 8 * j);
            const int32_t count = Vnd_ResInt32(directory + 8 * j + 4);
            if (firstRecord == 0) continue;
            // The case number is the entry's place in the whole directory: with 10 entries per
            // record, the third entry of the second directory record is case 13. Empty entries
            // keep their number but get no output set.
            if (!Vnd_SelectCaseSet("", i * perRecord + j + 1, 0.0)) return false;
            const int64_t start = static_cast<int64_t>(r) * (static_cast<int64_t>(firstRecord) - 1);
            if (firstRecord < 1 || count < 0 || start + static_cast<int64_t>(r) * count > s->fileSize) {
                Msg_Print(MSGF_ERROR, VND_RES_MSG_PAST_END, s->filePath, 1L * firstRecord);
                s->failed = 1;  // a file cut or damaged: the read is taken back
                continue;
            }
            // The position is the way the first record is handed to Vnd_ReadNodalVectors, so
            // nothing may move the file between this seek and the call.
            File_Seek(s->file, start, 0);
            Vnd_ReadNodalVectors(true, count);
            s->ok = 1;  // a failed store ends only its case
        }
    }
    return true;
}

bool Vnd_ReadModeFile()
{
    VndReadState* s = Vnd_ResState();
    uint8_t header[240];
    if (s->fileSize < 240 || File_Seek(s->file, 0, 0) != 0 || File_Read(s->file, header, 240) != 240) {
        Msg_Print(MSGF_ERROR, VND_RES_MSG_PAST_END, s->filePath, 1L);
        s->failed = 1;  // a file cut or damaged: the read is taken back
        return true;
    }
    if (!VndResRecordLength(Vnd_ResInt16(header + 4), 52, VND_RES_NODE_RECORD_MAX)) return true;
    const int32_t entries = Vnd_ResInt32(header + 8);
    // The header's word at byte 16 decides when no analysis type has been set before: 1 means
    // buckling, another value means modes.
    if (s->analysisType == ATYPE_NONE) s->analysisType = Vnd_ResInt32(header + 16) == 1 ? ATYPE_BUCKLING : ATYPE_MODES;
    s->modeNodeCount = Vnd_ResInt32(header + 20);
    // A directory entry here takes 12 bytes: the first record, then the mode's value as a float;
    // its last four bytes are not read. Records of 80 bytes hold 6 entries.
    const int32_t r = s->recordLength, perRecord = r / 12;
    const int32_t records = entries > 0 ? entries / perRecord : 0;
    uint8_t directory[VND_RES_MODE_DIRECTORY_MAX];
    for (int32_t i = 0; i < records; ++i) {
        if (!Vnd_ResReadRecord(i + 2, directory, r)) return true;
        for (int32_t j = 0; j < perRecord; ++j) {
            const int32_t firstRecord = Vnd_ResInt32(directory + 12 * j);
            const double value = Vnd_ResFloat32(directory + 12 * j + 4);
            if (firstRecord == 0) continue;
            if (!Vnd_SelectCaseSet("", i * perRecord + j + 1, value)) return false;
            const int64_t start = static_cast<int64_t>(r) * (static_cast<int64_t>(firstRecord) - 1);
            if (firstRecord < 1 || s->modeNodeCount < 0 ||
                start + static_cast<int64_t>(r) * s->modeNodeCount > s->fileSize) {
                Msg_Print(MSGF_ERROR, VND_RES_MSG_PAST_END, s->filePath, 1L * firstRecord);
                s->failed = 1;  // a file cut or damaged: the read is taken back
                continue;
            }
            File_Seek(s->file, start, 0);
            Vnd_ReadNodalVectors(true, s->modeNodeCount);
            s->ok = 1;
        }
    }
    return true;
}

bool Vnd_ReadHeatFile(bool pathGiven, bool* declined)
{
    VndReadState* s = Vnd_ResState();
    *declined = false;
    uint8_t header[160];
    if (s->fileSize < 160 || File_Seek(s->file, 0, 0) != 0 || File_Read(s->file, header, 160) != 160) {
        Msg_Print(MSGF_ERROR, VND_RES_MSG_PAST_END, s->filePath, 1L);
        s->failed = 1;  // a file cut or damaged: the read is taken back
        return true;
    }
    const int32_t steps = Vnd_ResInt32(header + 4), nodes = Vnd_ResInt32(header + 20);
    Msg_Print(MSGF_HILITE, VND_RES_MSG_HEAT_COUNTS, 1L * nodes, 1L * Vnd_ResInt32(header + 28));
    const int32_t steady = Vnd_ResInt32(header + 40);
    // A value other than 0 or 1 leaves the analysis type as it was.
    if (steady == 0) s->analysisType = ATYPE_TRANSIENT_HEAT;
    else if (steady == 1) s->analysisType = ATYPE_SS_HEAT;
    // The counts have been printed and the analysis type set by now, so both stand even when the
    // user declines. Nothing is stored before the answer.
    if (!pathGiven && Msg_Ask(MB_YESNO, MSG_BEGIN_READING, s->filePath) != 1) {
        *declined = true;
        return true;
    }
    if (!VndResRecordLength(Vnd_ResInt16(header), 40, VND_RES_HEAT_RECORD_MAX)) return true;
    const int32_t r = s->recordLength, perRecord = r / 8;
    // Each step takes two 4-byte words, and the count of records is rounded up: with r = 80 there
    // are 20 words to a record, so 25 steps need (50 + 19) / 20 = 3 records. The 64-bit sum keeps
    // a large step count from overflowing.
    const int64_t records = steps > 0 ? (2LL * steps + r / 4 - 1) / (r / 4) : 0;
    uint8_t directory[VND_RES_HEAT_DIRECTORY_MAX];
    for (int64_t i = 0; i < records; ++i) {
        if (!Vnd_ResReadRecord(i + 2, directory, r)) return true;
        for (int32_t j = 0; j < perRecord; ++j) {
            const int32_t firstRecord = Vnd_ResInt32(directory + 8 * j);
            const double time = Vnd_ResFloat32(directory + 8 * j + 4);
            if (firstRecord == 0) continue;
            // Case numbers are 32-bit, so the walk ends before the cast below could wrap.
            if (i * perRecord + j + 1 > 0x7fffffffLL) return true;
            if (!Vnd_SelectCaseSet("", static_cast<int32_t>(i * perRecord + j + 1), time)) return false;
            if (firstRecord < 1 || nodes < 0) continue;
            // The step's full extent is not tested here. Vnd_ReadHeatRecords stores nodes until a
            // record lies past the end, so a step that was cut short keeps the nodes it has.
            File_Seek(s->file, static_cast<int64_t>(r) * (static_cast<int64_t>(firstRecord) - 1), 0);
            Vnd_ReadHeatRecords(nodes, r);
            s->ok = 1;
        }
    }
    return true;
}

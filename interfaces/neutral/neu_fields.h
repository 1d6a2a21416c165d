// Neutral-file framing and fields: the reader's and the writer's state, and the primitives every
// block reader and writer is built on, one set for both forms (text lines of comma-separated fields,
// or the same fields as little-endian binary values). Owns the pointers to the current states.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <cstdio>

#include "interfaces/iface_id_runs.h"

constexpr int32_t NEU_LINE_CHARS = 1000;     // a text line, terminator included
constexpr size_t NEU_FILE_BUFFER = 1 << 20;  // stream buffer of a binary file
constexpr double NEU_CURRENT_VERSION = 7.1;
constexpr int32_t NEU_MAGIC_BYTES = 26;  // "TARKO Binary Neutral File" and its NUL
extern const char NEU_BINARY_MAGIC[NEU_MAGIC_BYTES];
constexpr int32_t NEU_ID_LOW = 1;
constexpr int32_t NEU_ID_HIGH = 99999999;

struct NeuLayout70;

struct NeutralReadContext {
    uint8_t running;  // 0 once a database write failed: the read ends after the block
    uint8_t readGeometry;
    uint8_t readAnalysis;
    uint8_t readOutput;
    uint8_t binary;
    uint8_t statusMessages;  // a line for each entity of the kinds that announce themselves
    std::FILE* file;         // binary form
    uint8_t outputCleanup;
    uint8_t oldSprings;  // old spring or damper definitions were read
    int32_t idOffset;
    char line[NEU_LINE_CHARS];  // text form: the line last read
    int32_t fieldCursor;
    int32_t orderScratchSet;
    uint8_t offsetIncomplete;  // an ID could not be offset
    double fileVersion;
    int64_t nextBlockPos;  // binary form: just after the current block
    int32_t lastOutputSet;
    uint8_t library;              // "$COM" lines set the version
    uint8_t excessReported;       // a count beyond a record's room was reported in this block
    uint8_t truncated;            // binary form: a read came up short
    int32_t skippedOverwrites;    // records left out because their ID could not be offset
    const char* path;             // the file being read
    const NeuLayout70* layout70;  // NeutralReadOptions::layout70
    uint8_t declined;             // the question about a newer file was answered No
    uint8_t noEngines;            // NeutralReadOptions::noEngines
    uint8_t skipOldestLayouts;    // NeutralReadOptions::skipOldestLayouts
    int32_t errorsAtStart;        // errors printed before the read began
    int32_t readErrors;           // errors printed while the file was read, once it is
    int32_t rolledBack;           // text form: the damage found put the model back as it was
    int64_t badFieldAt;           // text form: 1 + the offset of the first line with a field that is no number (0: none)
    // Text form: the "-1" lines read so far, the count that makes the open block's closing one and
    // 1 + its offset once read, and 1 + the offset of the first line of the block its reader passed
    // over unread (0: none).
    int64_t markersRead;
    int64_t closingMarker;
    int64_t closingAt;
    int64_t unreadAt;
    // The IDs this file gave so far, by type and set, and the records it gave again (a file
    // followed by a copy of itself, a block given twice), by type; the type and set of the last.
    std::map<int64_t, IfaceIdRuns> given;
    std::map<int32_t, long> givenAgain;
    int64_t lastGivenKey = -1;
    IfaceIdRuns* lastGiven = nullptr;
};

struct NeutralWriteContext {
    int32_t programCode;
    uint8_t minimizeSize;
    uint8_t writeGeometry;
    uint8_t writeAnalysis;
    uint8_t writeOutput;
    uint8_t writeAdditional;
    uint8_t expandGeometricLoads;
    uint8_t binary;
    double targetVersion;
    int32_t digits;
    int32_t fieldWidth;  // digits + 7
    std::FILE* file;     // binary form
    int64_t lengthPos;   // binary form: the open block's length field
    uint8_t groupOnly;
    int32_t group;                // the group of a group-only write
    const NeuLayout70* layout70;  // NeutralWriteOptions::layout70
    uint8_t writeFailed;          // binary form: a write failed
    int64_t nonFinite;            // text form: values that were no number, written as 0
};

// The current states; null when none. The drivers and the library entries set them for one read
// or write.
NeutralReadContext* Neu_ReadState();
NeutralWriteContext* Neu_WriteState();
void Neu_SetReadState(NeutralReadContext* ctx);
void Neu_SetWriteState(NeutralWriteContext* ctx);

// Version tests of the current read (file version) or write (target version).
bool Neu_ReadFrom(double version);   // the file is of this version or later
bool Neu_WriteFrom(double version);  // the target is of this version or later

// ---- reading ----
bool Neu_AtEnd();
void Neu_NextLine();
bool Neu_ReadInt(int32_t* out);
// Text form, a file of the reader's own version: a line of a one-line record that holds values past
// the last one its layout gives (the next record's line joined to it, its line end lost) is damage,
// marked for the block loop as a field that is no number is.
void Neu_CheckLineHoldsNoMore();
// False when the ID had to keep its value because the offset would move it out of 1 to 99999999.
bool Neu_ApplyIdOffset(bool csys, int32_t* id);
bool Neu_ReadId(bool csys, int32_t* id);
bool Neu_ReadReal(double* out);
bool Neu_ReadByte(uint8_t* out);
bool Neu_ReadChar(char* out);
bool Neu_ReadSmallInt(int8_t* out);
bool Neu_ReadShort(int16_t* out);
bool Neu_ReadShortInt(int32_t* out);  // a 16-bit field kept in a 32-bit record word
bool Neu_ReadUShort(uint16_t* out);   // a 16-bit field stored unsigned (colours)
bool Neu_ReadCount(int16_t* out);
bool Neu_ReadFloat(float* out);
bool Neu_ReadBool(uint8_t* out);
// n values of one kind in a row, each as its single reader reads it; the binary form decodes a run
// that lies whole in the read-ahead without a call per value.
void Neu_ReadIds(bool csys, int32_t* ids, int32_t n);
void Neu_ReadReals(double* out, int32_t n);
void Neu_ReadBools(uint8_t* out, int32_t n);
// Binary form: the next n bytes when they lie whole in the read-ahead (taken), else null, as for
// the text form: a block reader then decodes a record in place or reads it field by field.
const uint8_t* Neu_BinaryTake(size_t n);
bool Neu_ReadString(char* dest, int32_t size);
bool Neu_ReadTextLines(char* dest, int32_t size);
bool Neu_AtBlockEnd();
// Nothing more can be read: a binary read came up short, or the text file ended.
bool Neu_Exhausted();
bool Neu_ReadBlockStart(int32_t* blockId, bool library);
bool Neu_SkipBlock();
// Raw bytes of the binary form (bodies carried whole); false when the file ended first.
bool Neu_ReadBytes(void* dest, size_t n);
// Bytes of the file after the current position: binary form, the next value; text form, the
// start of the next line. -1 when unknown.
int64_t Neu_BytesLeft();
// After the last field a reader takes: passes over whatever else the block holds up to and
// including its terminator (text: lines; binary: values up to the closing -1). A text line passed
// over is one the block's layout does not have: marked for the block loop, which refuses the file.
void Neu_FinishBlock();
void Neu_ReportEntity(int32_t msgId, int32_t type, int32_t id);
void Neu_ConvertOldColor(uint16_t* color);
// Whether Neu_ConvertOldColor changes any colour of the file being read (one before 4.0): a block
// of many records asks once.
bool Neu_OldColors();
// A count read from the file that is larger than the record holds: reported once per block
// (10318) with the block's entity name; the caller reads and drops the excess.
void Neu_ReportExcess(int32_t type, int32_t id);
// A record whose own ID could not be offset and that would overwrite an existing record of the
// model: true when it must be left out (counted for the offset message).
bool Neu_MustSkipRecord(bool offsetOk, int32_t type, int32_t set, int32_t id);
// Names once per entity type the records the file gave more than once (each kept as given last).
void Neu_NameRecordsGivenAgain();
// Writes a record read from the file into the model; the result also goes to the running flag.
bool Neu_StoreRecord(int32_t type, int32_t set, int32_t id, const void* record);
// The same write held back: records of one type and set with rising IDs are kept together and
// written page by page once the run breaks (another type, set or a lower ID), fills, or
// Neu_FlushHeld is called; the model ends as the writes one by one leave it. A block reader that
// holds records flushes them before it returns. False when a write failed.
bool Neu_HoldRecord(int32_t type, int32_t set, int32_t id, const void* record, int32_t size);
bool Neu_FlushHeld();
inline bool Neu_ValidId(int32_t id) { return id >= NEU_ID_LOW && id <= NEU_ID_HIGH; }
// The entity type's name for messages.
const char* Neu_TypeName(int32_t type);
// Message 10068 with the count and the entity type's name.
void Neu_ReportTranslated(int32_t count, int32_t type);
// Opens the text or binary reading of a file: binary when the handle is given (positioned after
// the magic), else the line reader is already open.
void Neu_StartReading(std::FILE* binary);

// ---- writing ----
bool Neu_BeginBlock(int32_t blockId);
// The text form's count of blocks a write holds, its header included: a field after the version in
// the header's version line, written as 0 where it stands and put back with the count once the
// last block is written. Files of other programs, the links' files and files that cannot be
// returned to (a FIFO) give none (give false), and their readers hold them to none.
void Neu_WriteBlockCountField(bool give);
void Neu_PutBackBlockCount();
bool Neu_EndBlock();
void Neu_EndLine();
void Neu_WriteInt(int32_t value);
void Neu_WriteId(int32_t value);  // an ID: written as an integer
void Neu_WriteChar(char value);
void Neu_WriteByte(uint8_t value);
void Neu_WriteShort(int32_t value);
void Neu_WriteCount(int32_t value);
void Neu_WriteReal(double value);
void Neu_WriteFloat(float value);
void Neu_WriteBool(uint8_t value);
void Neu_WriteSmallInt(int32_t value);
// n values of one kind in a row, each as its single writer writes it; the binary form encodes them
// straight into the file buffer.
void Neu_WriteIds(const int32_t* ids, int32_t n);
void Neu_WriteReals(const double* values, int32_t n);
void Neu_WriteBools(const uint8_t* flags, int32_t n);
// Binary form: room for n more bytes (at most NEU_FILE_BUFFER) in the file buffer, which the caller
// fills; null for the text form or a file that is not open, where values go field by field.
uint8_t* Neu_BinaryRoom(size_t n);
void Neu_WriteString(const char* text);
void Neu_WriteTextLines(char* text);
// Raw bytes: binary form into the file, text form after the current line's text.
void Neu_WriteBytes(const void* src, size_t n);
// Sends what the text form holds for the current line to the output file.
void Neu_FlushText();
// Binary form: writes the magic at the start of a new file.
bool Neu_WriteMagic();
// Binary form: hands what is written so far to the file, before the file itself is flushed or
// closed; false when a write failed.
bool Neu_FlushBinary();

void Neu_FieldsReset();

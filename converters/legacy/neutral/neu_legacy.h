// The old-model converters' neutral writer: the fixed write context, the record tables that say
// which field of an old record goes into which field of a block line, the one driver that walks
// them, the record walks over the old database, the driver and the dialects of 6.0, 5.0, 4.5
// and 4.4. Owns the run's write context.
//
// A dialect adds its blocks as tables: for each record layout one LneuField array (offset, field
// writer, count, stride, fields a line, version gate) registered in an LneuLayout row keyed by
// block ID and the file version it holds for (see g_lneuLayouts in neu_tables60.cpp). Lneu_Layout
// finds the row of the open model's version, or of the highest version below it. A row without
// fields has the lines of the same block's row of the next newer version over its own record
// size, so an older dialect names a shared layout without copying it. Each dialect registers its
// rows, its shape and its block order as one LneuDialect (the list is in neu_table.cpp). What a
// table cannot say (counts read from the record, sub-lists in other sets) stays in the block's
// writer, which calls Lneu_WriteFields for the fixed parts.
#pragma once
#include <cstdint>

struct NeutralWriteContext;

namespace Legacy {

// The field writers the tables name; each is the main program's field writer of the same name.
enum LneuKind : uint8_t {
    LNEU_END = 0,      // end of the table
    LNEU_LINE,         // Neu_EndLine
    LNEU_INT,          // int32 at the offset
    LNEU_REAL,         // double
    LNEU_FLOAT,        // 32-bit float
    LNEU_BOOL,         // byte, 0 or 1
    LNEU_BYTE,         // byte 0 to 255
    LNEU_CHAR,         // signed byte
    LNEU_SMALLINT,     // byte, as Neu_WriteSmallInt
    LNEU_COLOR,        // uint16, zero-extended, as Neu_WriteShort
    LNEU_SHORT32,      // the whole int32, as Neu_WriteShort
    LNEU_COUNT16,      // int16, sign-extended, as Neu_WriteCount
    LNEU_STRING,       // text of arg characters, cut there when it holds no NUL
    LNEU_TEXTLINES,    // text of arg characters, as Neu_WriteTextLines
    LNEU_ID,           // the record's ID (no offset)
    LNEU_CONST_INT,    // the value arg
    LNEU_CONST_SHORT,  // the value arg, as Neu_WriteShort
    LNEU_CONST_COUNT,  // the value arg, as Neu_WriteCount
    LNEU_CONST_BOOL,   // the value arg, as Neu_WriteBool
    LNEU_CONST_BYTE,   // the value arg, as Neu_WriteByte
};

struct LneuField {
    LneuKind kind;
    int32_t offset;     // byte offset in the record
    int16_t count;      // fields written (1 when 0)
    int16_t stride;     // bytes between them (the field's width when 0)
    int16_t perLine;    // a line break after every perLine fields and after the last (0: none)
    int32_t arg;        // text width or constant value
    float fromVersion;  // written only at this version or later (0: always)
};

struct LneuLayout {
    int32_t block;   // block ID, or a record's layout ID above 100000 for sub-records
    double version;  // the file version the table holds from
    const LneuField* fields;
    int32_t recordSize;  // the record's size in that version: no field may read beyond it
};

// The counts and places of a dialect that its block writers read and that are not lines of a
// table: list lengths, the offsets of the kind fields the writers branch on, scratch list types.
struct LneuShape {
    int32_t meshLocations;                            // custom mesh locations a curve holds
    int32_t meshSizeAt, meshPositionAt;               // offsets of their sizes and positions in the record
    int32_t surfaceKindAt;                            // the surface kind's offset in the surface record
    bool volumeEntryProperty;                         // the solid/volume entry carries a meshing property
    bool propertyOutline;                             // a property ends with its cross-section outline
    int32_t elementNodeLists;                         // node-list slots of an element, from offset 104
    int32_t nodeListEntryType;                        // record type of their entries
    int32_t linkBitsType, linkRangeType;              // scratch list types of the geometry association
    int32_t ruleCodes, categories, categoryAt;        // a group's rule codes and ID-list categories
    int32_t groupType, groupRuleType, groupListType;  // record types of groups, rules, ID lists
    int32_t outputSetType;  // output sets; their vectors and values are the two types after it
    int32_t functionType;   // functions; their points are the type after it
};

struct LneuDialect {
    double version;  // the model file version it reads
    double stamp;    // the version its neutral file is written as (4.41 for a 4.4 model)
    const LneuLayout* layouts;
    int32_t layoutCount;
    const LneuShape* shape;
    void (*writeBlocks)();  // every block, the header first, in the dialect's order
};

const LneuDialect* Lneu_Dialect60();
const LneuDialect* Lneu_Dialect50();
const LneuDialect* Lneu_Dialect45();
const LneuDialect* Lneu_Dialect44();
// The dialect of a file version (exactly that version); nullptr when none is built.
const LneuDialect* Lneu_DialectFor(double version);
// The shape of the open model's dialect.
const LneuShape* Lneu_Shape();

// The layout of a block for the open model's version; nullptr when no dialect has one.
const LneuLayout* Lneu_Layout(int32_t block);
const LneuLayout* Lneu_LayoutFor(int32_t block, double version);
// Every registered row of every dialect in turn, shared rows resolved (index from 0; nullptr past
// the last), for the check that no field reaches past its record.
const LneuLayout* Lneu_LayoutAt(int32_t index);
bool Lneu_LayoutFits(const LneuLayout* layout);

// Writes the fields of a table from the record bytes (size bytes held) of the record id. A field
// that reaches past the record is written as zero and reported once per block.
void Lneu_WriteFields(const LneuField* fields, const uint8_t* record, int32_t size, int32_t id);
void Lneu_WriteLayout(int32_t block, const uint8_t* record, int32_t id);

// ---- the run's context

// The context every converter writes with: program code 9, compact text, every entity class, no
// additional information, the whole model, the given version and digits (width digits + 7).
void Lneu_MakeContext(NeutralWriteContext* ctx, double version, int32_t digits);

// ---- records of the open old model

constexpr int32_t LNEU_RECORD_MAX = 2048;  // room for any record of the old files
constexpr int32_t LNEU_ID_LIMIT = 99999999;

// Reads the record (type, set, id) whole into buf (LNEU_RECORD_MAX bytes, zeroed first).
bool Lneu_Read(int32_t type, int32_t set, int32_t id, uint8_t* buf);
// The lowest ID at or after from of the type in the set, and the one after id; 0 when none.
int32_t Lneu_FirstId(int32_t type, int32_t set, int32_t from);
int32_t Lneu_NextId(int32_t type, int32_t set, int32_t id);

// Walks the records of a type in a set in ascending ID order from first, calling write(id, bytes)
// for each record that can be read (one that cannot is passed over); the count of records read.
template <typename Fn> int32_t Lneu_Walk(int32_t type, int32_t set, int32_t first, Fn write)
{
    uint8_t rec[LNEU_RECORD_MAX];  // on the stack: walks nest (sets inside their parents)
    int32_t count = 0;
    for (int32_t id = Lneu_FirstId(type, set, first); id != 0; id = Lneu_NextId(type, set, id)) {
        if (!Lneu_Read(type, set, id, rec)) continue;
        write(id, static_cast<const uint8_t*>(rec));
        ++count;
    }
    return count;
}

// A block of one record type in the main set written with the block's layout alone, from the ID
// first; reportType names the entity (in the current numbering) whose "Translated" count is
// printed after it (0: no count). The count written.
int32_t Lneu_WriteTableBlock(int32_t block, int32_t type, int32_t first, int32_t reportType);

// A count from an old record clamped to the room its record has (0 to room): a count outside it
// is reported once per block (error flag) with the entity and the count.
int32_t Lneu_Clamp(int32_t count, int32_t room, int32_t type, int32_t id);
// A new block starts: the clamp report may be printed again. Enter names the block for the
// reports without writing its frame (a block whose records are read before it is begun).
void Lneu_StartBlock(int32_t block);
void Lneu_EnterBlock(int32_t block);
void Lneu_EndBlock();
// Blocks in which a clamp was reported during this write; a write starts with none.
int32_t Lneu_ClampedBlocks();
void Lneu_ResetClamps();

// Little-endian field accessors over record bytes.
int32_t Lneu_I32(const uint8_t* r, int32_t at);
int16_t Lneu_I16(const uint8_t* r, int32_t at);
uint16_t Lneu_U16(const uint8_t* r, int32_t at);
float Lneu_F32(const uint8_t* r, int32_t at);
double Lneu_F64(const uint8_t* r, int32_t at);
// A text field of width characters as a NUL-ended string in out (width + 1 bytes).
void Lneu_Text(const uint8_t* r, int32_t at, int32_t width, char* out);

// ---- the 6.0 dialect's blocks (their writers read the open model's tables and shape)

void Neu_WriteHeader60();
void Neu_WriteCoordSystems60();
void Neu_WriteText60();
void Neu_WriteVariables60();
void Neu_WriteLayers60();
void Neu_WritePoints60();
void Neu_WriteCurves60();
void Neu_WriteSurfaces60();
void Neu_WriteSolids60();
bool Neu_WriteSolidBody60(int32_t solidId);
void Neu_WriteMaterials60();
void Neu_WriteProperties60();
void Neu_WriteNodes60();
void Neu_WriteElements60();
void Neu_WriteContactSegments60();
void Neu_WriteGeometryAssociativity60();
void Neu_WriteConstraints60();
void Neu_WriteLoadSets60();
void Neu_WriteGroups60();
void Neu_WriteViews60();
void Neu_WriteOutputFormats60();
void Neu_WriteFunctions60();
void Neu_WriteDesignOptimization60();
void Neu_WriteActiveIds60();
void Neu_WriteModelNotes60();
void Neu_WriteOutputSets60();
void Neu_WriteOutputVectors60();
// Every block of a 6.0 file in its order.
void Neu_WriteBlocks60();
// The B-spline lines after its flags line (layout 571003): the knot count, then a line a knot;
// type names the B-spline record in a clamp report.
void Lneu_WriteBsplineKnots(int32_t id, const uint8_t* bspline, int32_t type);
// The terms of a constraint equation of 70 slots: the count of used slots, then a line a term.
void Lneu_WriteEquationTerms(const uint8_t* equation);

// ---- the 5.0 dialect: the 6.0 block writers over the 5.0 tables and shape, and its own
// material block 401

// Block 401: each material with the flag of its function record (functionType) and, when it has
// one, its sixteen function lines.
void Neu_WriteMaterials401(int32_t functionType);
void Neu_WriteBlocks50();

// ---- the 4.5 and 4.4 dialect: blocks 470 to 474, 406 and 407 for geometry, constraints and
// loads, the 4.x type numbers, one writer for both versions

void Neu_WriteBlocks4x();

// The driver: writes the open model as a text neutral file of its version's dialect at path with
// its extension replaced by ".neu"; true when the file was written whole. A file whose writing
// failed is deleted; a version without a dialect writes nothing.
bool Neu_Write(int32_t reserved, int32_t programCode, int32_t* selection, int32_t noAsk, const char* path,
               int32_t digits);
// The path the last Neu_Write wrote (or tried to).
const char* Neu_LastPath();

}  // namespace Legacy

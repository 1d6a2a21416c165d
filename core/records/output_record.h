// The output store: output sets (DBT_OUTPUT_SET, 28, main set), output vectors (29, in the set of
// their output set), values (30, one float per node or element in the vector's data set), and the
// report formats that list them (DBT_OUTPUT_FORMAT, 31, main set).
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

constexpr double OUTPUT_UNDEFINED = 9.99e30;

enum : int32_t {
    OTYPE_ANY = 0,
    OTYPE_DISPLACEMENT = 1,
    OTYPE_VELOCITY_ACCEL = 2,
    OTYPE_FORCE = 3,
    OTYPE_STRESS = 4,
    OTYPE_STRAIN = 5,
    OTYPE_TEMPERATURE = 6,
};

struct OutputSetRecord {
    static constexpr int32_t DB_TYPE = DBT_OUTPUT_SET;
    double value;            // 0: time, frequency, eigenvalue or load factor
    int32_t sourceCode;      // 8: OutputSourceCode, 1 = this program
    int32_t analysisType;    // 12: AnalysisType, 0 none
    char title[26];          // 16
    char notes[256];         // 42: lines ended by CR LF
    uint8_t reserved298[6];  // 298
};
static_assert(sizeof(OutputSetRecord) == 304);
static_assert(offsetof(OutputSetRecord, value) == 0);
static_assert(offsetof(OutputSetRecord, sourceCode) == 8);
static_assert(offsetof(OutputSetRecord, analysisType) == 12);
static_assert(offsetof(OutputSetRecord, title) == 16);
static_assert(offsetof(OutputSetRecord, notes) == 42);
static_assert(offsetof(OutputSetRecord, reserved298) == 298);

struct OutputVectorRecord {
    static constexpr int32_t DB_TYPE = DBT_OUTPUT_VECTOR;
    int32_t dataSet;         // 0: set number of the vector's values
    int32_t component[20];   // 4: related vector IDs of the same output set
    int32_t outputType;      // 84: OTYPE_*
    int32_t entityKind;      // 88: 7 nodal, 8 elemental
    uint8_t calc;            // 92: computed from other vectors; does not combine linearly
    uint8_t compLayout;      // 93: CompLayout code
    uint8_t centroid;        // 94: 1 centre values, 0 element-corner output
    uint8_t plateAxes;       // 95: OUT_PLATE_AXES_* of plate components (0 on every other vector)
    float absMax;            // 96
    float maxValue;          // 100
    float minValue;          // 104
    int32_t maxId;           // 108
    int32_t minId;           // 112
    char title[26];          // 116
    uint8_t reserved142[2];  // 142
};
static_assert(sizeof(OutputVectorRecord) == 144);
static_assert(offsetof(OutputVectorRecord, dataSet) == 0);
static_assert(offsetof(OutputVectorRecord, component) == 4);
static_assert(offsetof(OutputVectorRecord, outputType) == 84);
static_assert(offsetof(OutputVectorRecord, entityKind) == 88);
static_assert(offsetof(OutputVectorRecord, calc) == 92);
static_assert(offsetof(OutputVectorRecord, compLayout) == 93);
static_assert(offsetof(OutputVectorRecord, centroid) == 94);
static_assert(offsetof(OutputVectorRecord, plateAxes) == 95);
static_assert(offsetof(OutputVectorRecord, absMax) == 96);
static_assert(offsetof(OutputVectorRecord, maxValue) == 100);
static_assert(offsetof(OutputVectorRecord, minValue) == 104);
static_assert(offsetof(OutputVectorRecord, maxId) == 108);
static_assert(offsetof(OutputVectorRecord, minId) == 112);
static_assert(offsetof(OutputVectorRecord, title) == 116);
static_assert(offsetof(OutputVectorRecord, reserved142) == 142);

struct OutputDataRecord {
    static constexpr int32_t DB_TYPE = DBT_OUTPUT_DATA;
    float value;  // 0
};
static_assert(sizeof(OutputDataRecord) == 4);

constexpr int32_t OUTPUT_FORMAT_LINES = 7;
constexpr int32_t OUTPUT_FORMAT_LINE_CHARS = 133;

struct OutputFormatRecord {
    static constexpr int32_t DB_TYPE = DBT_OUTPUT_FORMAT;
    int32_t entityKind;                                        // 0: 7 or 8; 0 until the format check has set it
    uint8_t title1Centered;                                    // 4
    uint8_t title2Centered;                                    // 5
    uint8_t title1Blank;                                       // 6: an empty line after page title 1
    uint8_t title2Blank;                                       // 7
    char line[OUTPUT_FORMAT_LINES][OUTPUT_FORMAT_LINE_CHARS];  // 8: page titles, column title, data lines
    char title[26];                                            // 939
    uint8_t reserved965[3];                                    // 965
};
static_assert(sizeof(OutputFormatRecord) == 968);
static_assert(offsetof(OutputFormatRecord, entityKind) == 0);
static_assert(offsetof(OutputFormatRecord, title1Centered) == 4);
static_assert(offsetof(OutputFormatRecord, title2Centered) == 5);
static_assert(offsetof(OutputFormatRecord, title1Blank) == 6);
static_assert(offsetof(OutputFormatRecord, title2Blank) == 7);
static_assert(offsetof(OutputFormatRecord, line) == 8);
static_assert(offsetof(OutputFormatRecord, title) == 939);
static_assert(offsetof(OutputFormatRecord, reserved965) == 965);

// A solver message found in a printed-output file: scratch records of one read, the set being the
// category (1 warning, 2 information, 3 fatal) and the key the running number in it.
constexpr int32_t DBT_SOLVER_MESSAGE = 93;
constexpr int32_t SOLVER_MESSAGE_CHARS = 160;

struct SolverMessageRecord {
    static constexpr int32_t DB_TYPE = DBT_SOLVER_MESSAGE;
    int32_t fileOffset;               // 0: start of the message's line in the file
    char text[SOLVER_MESSAGE_CHARS];  // 4: NUL-terminated, at most 159 characters
};
static_assert(sizeof(SolverMessageRecord) == 164);
static_assert(offsetof(SolverMessageRecord, fileOffset) == 0);
static_assert(offsetof(SolverMessageRecord, text) == 4);

// ---- codes and limits of the output store ----

// The float bit patterns of the unset range of a vector record: +9.99e30 and -9.99e30.
constexpr uint32_t OUTPUT_UNSET_MIN_BITS = 0x72FC2EDDu;
constexpr uint32_t OUTPUT_UNSET_MAX_BITS = 0xF2FC2EDDu;
constexpr int32_t OUTPUT_TITLE_CHARS = 25;  // titles of sets and vectors, NUL not counted
constexpr int32_t OUTPUT_NOTES_SIZE = 256;  // notes of a set, NUL included

// Entity kind of a vector: the type whose IDs key its values.
enum : int32_t { OUT_KIND_NODAL = 7, OUT_KIND_ELEMENTAL = 8 };

// CompLayout: how the component IDs of a vector record are read.
enum : uint8_t {
    COMP_LAYOUT_NONE = 0,      // empty, or centroid vectors naming their corner vectors
    COMP_LAYOUT_FAMILY = 1,    // slots 0..2: X, Y, Z components
    COMP_LAYOUT_END_PAIR = 2,  // slots 0, 1: end A, end B; end B shown reversed
    COMP_LAYOUT_END_PAIR_KEEP = 3,
};

// The axes that plate components (X, Y and XY of forces, stresses and strains, the transverse
// shears and principal angles) are given in. 0, the element axes this program takes for plate
// output, is what a vector says unless its reader or command knows better: the first edge of a
// triangle, the bisector of the diagonals of a quadrilateral (the defaults of Transform).
enum : uint8_t {
    OUT_PLATE_AXES_ELEMENT = 0,
    OUT_PLATE_AXES_FIRST_EDGE = 1,  // the first edge of every shape
    OUT_PLATE_AXES_MATERIAL = 2,    // the element's material direction
};

// OutputSourceCode: the program whose results an output set holds.
enum : int32_t {
    OSRC_THIS_PROGRAM = 1,
    OSRC_KZW_TOVEL2 = 3,
    OSRC_KZW_NASTRAN = 4,
    OSRC_ANSYS = 5,
    OSRC_BRANTOR = 6,
    OSRC_VANDOR = 7,
    OSRC_LUMBRA_NEUTRAL = 8,
    OSRC_NEUTRAL = 9,
    OSRC_ALGOR = 10,
    OSRC_ZYT_NASTRAN = 11,
    OSRC_CSV_TABLE = 12,
    OSRC_VYR_NASTRAN = 13,
    OSRC_COSMIC_NASTRAN = 14,
    OSRC_PONDREL = 15,
    OSRC_ABAQUS = 16,
    OSRC_OLMID = 17,
    OSRC_TESSMAR = 18,
    OSRC_SPRINT = 19,
    OSRC_CAEFEM = 20,
    OSRC_ORVESSA = 21,
    OSRC_ME_NASTRAN = 22,
    OSRC_ADINA = 23,
    OSRC_GENESIS = 24,
    OSRC_ODBC = 25,
    OSRC_JEL_NASTRAN = 26,
    OSRC_LS_DYNA = 28,
    OSRC_MARC = 29,
};

// Vector ID blocks: IDs below OUT_ID_BLOCK_LIMIT repeat the same classes every OUT_ID_BLOCK.
constexpr int32_t OUT_ID_BLOCK = 1000000;
constexpr int32_t OUT_ID_BLOCK_LIMIT = 4000000;
constexpr int32_t OUT_ID_FIRST_FREE = 300000;  // first ID of vectors made by commands and tables

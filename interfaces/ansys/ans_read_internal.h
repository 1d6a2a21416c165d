// Shared between the files of the ANSYS prep7 reader only: the reader's state for one read, the
// line and field routines and the command handlers the driver's table calls.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "interfaces/iface_coupled_rigids.h"
#include "interfaces/interfaces_messages.h"

struct ElementRecord;
struct NodeRecord;

// Block lines of later CDB files run to 171 characters and more: physical lines are read up to
// 400 characters, command lines are cut at 160.
constexpr int32_t ANS_LINE_CHARS = 401;
constexpr int32_t ANS_COMMAND_CHARS = 160;
constexpr int32_t ANS_WIDTHS = 20;

enum : int32_t {
    ANS_MSG_WRONG_KEYOPT = 10104,
    ANS_MSG_WRONG_VERSION = 10185,
    ANS_MSG_CE_CONSTANT = 10262,
    ANS_MSG_STIFF_MATRIX = 10264,
    ANS_MSG_MASS_MATRIX = 10265,
    ANS_MSG_TAPERED_LAMINATE = 10339,
    ANS_MSG_NONUNIFORM_TEMP = 10372,
    ANS_MSG_SELECTION = 10398,
    ANS_MSG_LOAD_CASES = 10399,
    ANS_MSG_ELLIPTICAL = 10418,
    ANS_MSG_NEGATIVE_NODE = 10419,
    ANS_MSG_PICKING = 10420,
    ANS_MSG_MATL_COEFFICIENTS = 10421,
    ANS_MSG_RANGE_SKIPPED = 10422,
    ANS_MSG_VARYING_CORNERS = 10423,
    ANS_MSG_UNSUPPORTED_TYPE = 10483,
    ANS_MSG_NONUNIFORM_LOAD = 10617,
    ANS_MSG_TORSION_ZERO = 11233,
    ANS_MSG_BLOCK_FORMAT = 10315,      // "Skipping %s block. Its format %s cannot be read."
    ANS_MSG_ELEMENTS_SKIPPED = 10316,  // "%ld %s(s) of unsupported types or with missing nodes skipped."
    ANS_MSG_BLOCK_SHORT = 10317,       // "%s block ends before its last line."
    ANS_MSG_BAD_FIELD = 10319,         // "Unreadable field read as 0 in: %s"
    ANS_MSG_PROPERTY_KEPT = 10320,  // "%s %ld exists and is kept: real constant set %ld gives its properties free IDs."
    ANS_MSG_MISSING_NODE = 10321,   // "%s %ld skipped: %s %ld does not exist."
    ANS_MSG_COMPONENT_MISSING = 10322,  // "Component %s: %s %ld and others missing from the model are left out."
    ANS_MSG_CE_ONE_TERM = 10323,        // "Constraint Equation %ld of %s %ld has one term: it fixes that freedom."
    ANS_STR_FILTER = 21466,
};

// One ET entry: element number, option 1, KEYOPT(3), KEYOPT(4) (for 44: KEYOPT(7), KEYOPT(8)).
struct AnsElementType {
    int32_t number;
    int32_t option1;
    int32_t keyopt3;
    int32_t keyopt4;
};

struct AnsRigidRegion {
    int32_t master;
    int32_t slave;
    int32_t dofCode;
};

using AnsCoupledEntry = IfaceCoupledEntry;

struct AnsReaderState {
    int32_t revision;      // 40 for 4.4, 50 for 5.x; 51, 53, 55 by revision tags
    uint8_t thermal;       // an element type of a thermal kind was mapped
    uint8_t continuation;  // the buffer holds a further command behind the current one
    uint8_t lineKept;      // the next logical line is the current one again
    uint8_t ok;            // cleared by a failed write or a revision conflict: reading stops
    uint8_t correctionFailed;
    uint8_t loadSetNeeded, constraintSetNeeded, masterSetNeeded;
    char line[ANS_LINE_CHARS];
    int32_t restAt;  // offset of the rest of the physical line after a "$"
    int32_t pass;
    int32_t nextCsys;  // systems of rotated nodes take free IDs above this
    int32_t nodeCsysMade, firstNodeCsys, lastNodeCsys;  // the systems made for rotated nodes
    int32_t nextLoad;
    double tref;
    int32_t constraintSet, masterSet;
    int32_t activeCsys;
    int32_t mat, real, type, esys;
    uint8_t matGiven, realGiven, typeGiven, esysGiven;
    double esysMatrix[3][3];
    int32_t massCsys;
    int32_t lastProperty;
    int32_t emoreElement, emoreSlots, emoreVariant;
    int32_t emoreNodes[21];  // the deck's nodes 1 to 20 of the EMORE element
    int32_t lastElement;
    int32_t highestCoupled;
    int32_t highestEquation;
    int32_t currentEquation;
    int32_t currentReal, rmorePosition;
    int32_t nCsys, nNodes, nLoadSets, nConstraintSets, nElements, nMaterials, nProperties;
    int32_t nSkippedElements;
    int32_t widths[ANS_WIDTHS];
    int32_t lastRigidElement;  // search start of the rigid elements made at the end
    std::map<int32_t, AnsElementType> elementTypes;
    std::set<int32_t> reportedTypes;    // ITYPEs whose 10483 was printed
    std::map<int64_t, double> reals;    // (set, constant k from 1) to value
    std::set<int64_t> realRecords;      // (set, table record from 1) that exist
    std::set<int32_t> builtProperties;  // properties this read made
    std::set<int32_t> propertiesWithoutReals;  // made for elements whose real constant set never came
    std::set<int32_t> elementsWithoutReals;    // the elements that have them
    std::set<int32_t> constraintSets;   // constraint sets this read made
    std::set<int32_t> materialsRead;
    // This program's writer gives a MAT line before each REAL of elements that take a material, and
    // an R set only for elements that name it: in its own file (writerFile) a REAL after no MAT since
    // the last element, or a set no element names, tells a selector line lost.
    uint8_t writerFile;
    uint8_t matSinceElements;  // a MAT line came since the last element line
    uint8_t realWithoutMat;    // the REAL line now in force came after no MAT since the last element
    int32_t realsWithoutMat, firstRealWithoutMat;
    std::set<int32_t> realsNamed;  // the sets REAL had selected when element lines came
    std::map<int32_t, std::vector<AnsCoupledEntry>> coupled;
    std::vector<AnsRigidRegion> rigidRegions;
};

AnsReaderState* Ans_State();

// ---- lines and fields ----
char* Ans_Field(int32_t i);  // field i (0 = the command), "" beyond the table
int32_t Ans_FieldInt(int32_t i, int32_t defaultValue);
double Ans_FieldReal(int32_t i, double defaultValue);
bool Ans_FieldEmpty(int32_t i);
void Ans_ClearFields();
bool Ans_NextLogicalLine();  // false at the end of the file
void Ans_KeepLine();
void Ans_SkipLine(bool report);
bool Ans_MatchCommand(const char* field, const char* name);
int32_t Ans_MatchLabel(const char* field, const char* name1, const char* name2, const char* name3, bool report);
void Ans_SetColumnWidths(const int32_t widths[ANS_WIDTHS]);
void Ans_SplitFixedFields(const char* text, int32_t count);
bool Ans_ParseNodeField(const char* field, int32_t* result, const char* command);
int32_t Ans_CheckRevisionTag(int32_t index);
// One physical line with its blanks kept; false at the end of the file.
bool Ans_ReadRawLine(char* line);
// A block's format line "(3i9,6e21.13)": its field widths into widths (numeric), true when the
// format can be read: integer and real groups only, at most count fields, each at least 1 wide.
bool Ans_WidthsFromFormat(const char* format, int32_t count, int32_t widths[ANS_WIDTHS]);
bool Ans_IsFormatLine(const char* line);
// Reads over the lines of a refused block: every following line of numbers.
void Ans_PassOverBlock();
bool Ans_BlankLine(const char* line);
// The next data line of a block into raw, its format line setting the column widths (at most
// fields of them): 1 a data line, 0 the block's end (or the file's, reported), -1 a format that
// cannot be read (reported, the block read over).
int32_t Ans_NextBlockLine(const char* block, int32_t fields, char* raw);
// True once after a field of the current line did not parse (it was read as 0).
bool Ans_TakeBadFieldMark();

// ---- nodes and coordinate systems ----
void Ans_ReadLocal();
void Ans_ReadNode();
void Ans_ReadNodeBlock();
void Ans_ReadNodeModify();
void Ans_ReadNodeRotation();
void Ans_ReadEsys();
bool Ans_CreateNodeCsys(double x, double y, double z, double aboutX, double aboutY, double aboutZ, int32_t* id);
void Ans_AnglesToModel5(double angles[3]);
void Ans_AnglesToModel44(double angles[3]);
void Ans_LocalAnglesToModel44(double angles[3]);
bool Ans_ReadNodeRecord(int32_t id, NodeRecord* node);
bool Ans_SphericalActive(int32_t csys);

// ---- element types, real constants, properties, elements ----
void Ans_ReadElementType();
void Ans_ReadKeyopt();
int32_t Ans_MapElementType(int32_t itype, int32_t* variant, int32_t* formulation);
void Ans_ReadRealConstants(int32_t kind);
void Ans_ReadRealBlock(bool passOver);
std::set<int32_t> Ans_RealSetsGiven();  // the sets the R commands gave
bool Ans_RealExists(int32_t set, int32_t k);
double Ans_RealValue(int32_t set, int32_t k);
bool Ans_BuildProperty(int32_t id, int32_t realSet, int32_t material, int32_t elemType, int32_t variant);
bool Ans_ReadElement(bool en, int32_t blockFields);
void Ans_ReadElementBlock();
void Ans_ReadEmore();
void Ans_SetReleaseFlags(int32_t end, int32_t code, ElementRecord* e);

// ---- materials ----
void Ans_ReadMaterialProperty(int32_t kind, int32_t place);
bool Ans_RewriteMaterialCommand(bool mpdata);
void Ans_CompleteMaterials();

// ---- constraints and loads ----
bool Ans_NewConstraintSet(bool master);
void Ans_ReadConstraint(bool master);
void Ans_ReadCoupledSet();
void Ans_ReadRigidRegion();
void Ans_ReadConstraintEquation();
void Ans_CreateRigidElements();
void Ans_CreateCoupledElements();
void Ans_CheckEquations();
bool Ans_NewLoadSet();
bool Ans_StoreLoad(void* load);  // LoadRecord at the next free ID from the next load ID
void Ans_ReadForce();
void Ans_ReadTemperature(int32_t form, int32_t recordType);  // form 0 T/TE, 1 BF/BFE, 2 D
void Ans_ReadHeatGeneration(int32_t kind);
void Ans_ReadSurfaceLoad(int32_t kind);
void Ans_ReadPressure(bool sfe);
void Ans_ReadBeamPressure();
void Ans_ReadBodyLoad(int32_t selector);
int32_t Ans_MapFaceNumber(int32_t face, int32_t topology, int32_t elemType);

// ---- components ----
void Ans_ReadComponent();

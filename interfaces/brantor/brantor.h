// The Brantor model file (.sdn) interface: the state of one read (BrtReadState) and of one write
// (BrtWriteOptions), the card field helpers every card reader uses, the two drivers of File Import
// and File Export, and the card group readers and writers of the entity families.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

struct ElementRecord;
struct NodeRecord;
struct TemperatureRecord;

constexpr int32_t BRT_IDD_OPTIONS = 106;
constexpr double BRT_DEFAULT_GRAVITY = 386.4;
constexpr int32_t BRT_NO_REFERENCE_NODE = 9999;
constexpr int32_t BRT_LINE_CHARS = 161;  // 160 characters and the terminator
constexpr int32_t BRT_FIELDS = 35;
constexpr int32_t BRT_FIELD_CHARS = 80;
constexpr int32_t BRT_FAMILIES = 5;
constexpr int32_t BRT_NO_ID = 100000000;

enum BrtElementFamily : int32_t {
    BRT_FAMILY_BEAM = 0,
    BRT_FAMILY_TRIANGLE = 1,
    BRT_FAMILY_QUAD = 2,
    BRT_FAMILY_SOLID = 3,
    BRT_FAMILY_MATRIX = 4,
};

struct BrtReadState {
    char line[BRT_LINE_CHARS];
    char previousKeyword[10];
    char keyword[10];
    int32_t layout[17];
    char field[BRT_FIELDS][BRT_FIELD_CHARS];
    uint8_t ok;
    uint8_t columnForm;
    uint8_t correctionsFailed;
    uint8_t globalLoads;
    uint8_t extraProperties;
    uint8_t duplicateIds;
    uint8_t askElbow;
    uint8_t elbowAnswer;
    uint8_t atEnd;    // the last Brt_NextCardLine found the end of the file
    uint8_t writerFile;  // the file opens (after START) with this program's writer block
    uint8_t badLine;  // a line refused by a field check was reported
    uint8_t fieldRefused;    // a field of the line split last holds something other than a number
    int64_t refusedLines;    // lines skipped for such a field
    int64_t defaultedLines;  // lines of other cards read with such a field taken as its default
    int64_t strayFreedoms;   // DOF cards read by column whose field holds a digit no column takes
    char strayFreedomCard[48];  // the first of them
    double gravity;
    int32_t familyMin[BRT_FAMILIES];
    int32_t familyMax[BRT_FAMILIES];
    int32_t overallMax;
    int32_t familyOffset[BRT_FAMILIES];
    int32_t loadSet;  // the active load set of the read, 0 before the first case
};
extern BrtReadState g_BrtRead;
void BrtReadState_Reset();

struct BrtWriteOptions {
    int32_t analysisType;
    uint8_t ok;
    int32_t lastNodeId;
    int32_t nextElement;
    int32_t nextProperty;
    int32_t rigidProperty;
    int32_t blockCounter;
    char blank[2];
    uint8_t dofSetChosen[3];
    int32_t dofSet[3];
    int32_t thickPlate;     // 0 off, 1 triangles only, 2 quadrilaterals and triangles
    int32_t trianglePlate;  // 1 full, 2 membrane, 3 bending, 4 shear only
    int32_t quadPlate;      // 1 full, 2 membrane, 3 bending
    uint8_t hybrid;
    double gravity;
    uint8_t output[5];
    uint8_t post[6];
    int32_t modalSolution;  // 0 Householder, 1 Lanczos
    int32_t eigenvectors;
    double upperFrequency;
    double shiftFrequency;
    char terminator[8];
    uint8_t strainEnergy;
    uint8_t strains;
    uint8_t cornerStresses;
};
extern BrtWriteOptions g_BrtWrite;
void BrtWriteOptions_Reset(int32_t analysisType);

// The clock of the comment blocks and TITLE5 (null: the system clock); tests fix it for goldens.
void Brt_SetWriterClock(time_t (*clock)());
void BrantorWriter_Reset();

// Field helpers.
bool Brt_NextCardLine();
void Brt_ReadKeyword(int32_t width);
bool Brt_KeywordIs(const char* name, bool exact);
void Brt_SetFieldLayout(int32_t w0, int32_t w1 = 0, int32_t w2 = 0, int32_t w3 = 0, int32_t w4 = 0, int32_t w5 = 0,
                        int32_t w6 = 0, int32_t w7 = 0, int32_t w8 = 0, int32_t w9 = 0, int32_t w10 = 0,
                        int32_t w11 = 0, int32_t w12 = 0, int32_t w13 = 0, int32_t w14 = 0, int32_t w15 = 0,
                        int32_t w16 = 0);
void Brt_SetFieldLayoutArray(const int32_t* widths, int32_t count);
bool Brt_SplitFields();
// Whether text (len characters) holds white space between two characters that are not.
bool Brt_HasInnerBlank(const char* text, size_t len);
bool Brt_NameIsPrefixOf(const char* name, const char* text);
// Numeric fields of the current split; the default for an empty field and for a text that is no
// number, which also marks the line (Brt_SkipDamaged).
int32_t Brt_IntField(int32_t k, int32_t defaultValue);
double Brt_RealField(int32_t k, double defaultValue);
// True when a field of the line split last holds something other than a number (a letter for a
// digit, a control byte): the line is counted as skipped, and its card makes nothing.
bool Brt_SkipDamaged();
// Names the lines skipped for such fields, once with their count, after the read.
void Brt_NameDamagedLines();
// Reports the current line as refused (12401) and marks the read as having errors.
void Brt_RefuseLine();
// "%ld %s(s) Translated." for a group of cards read whole: nothing once the read is aborting, so
// that no count stands for records a failed write left half made.
void Brt_ReportTranslated(int64_t count, int32_t type);

// Geometry of line elements.
void Brt_BeamOrientationFromAngle(const NodeRecord& a, const NodeRecord& b, ElementRecord* e, double angle);
double Brt_BeamOrientationAngle(const ElementRecord& e);

// The reader: File Import (path null: the file dialog), and its card groups.
bool Brt_ReadModel(const char* path);
void Brt_CollectElementIds(int32_t family);
void Brt_AssignElementOffsets();
void Brt_ReadMaterialCards();
void Brt_ReadNodeCards();
void Brt_ReadNewSystemCard();      // NEWSYS, NEWSYSA, NEWSYSJ: the system of later nodes
void Brt_ReadOutputSystemCards();  // the ASYSG group
int32_t Brt_CurrentCsys();         // the system nodes are read in (0 global)
// A rectangular system from origin, a point on X and one in XY; requested below 3 or taken: the
// next free ID from 3. 0 when the points are collinear (10095) or the write failed.
int32_t Brt_MakeCsysFromPoints(const double p0[3], const double p1[3], const double p2[3], int32_t requested);
void Brt_ReadBeamCards();
void Brt_ReadBeamPropertyCards();
void Brt_ReadTriangleCards();
void Brt_ReadQuadCards();
void Brt_ReadSolidCards();
// Laminates of the quadrilateral group: stacks, blocks and the stack each QUADC property names,
// made into plies by Brt_BuildLaminateProperties; the MATLG5 bond shear allowables they take.
void Brt_ReadStackCard();
void Brt_ReadBlockCard();
void Brt_NoteLaminateStack(int32_t property, int32_t stack);
void Brt_NoteBondShear(int32_t material, double allowable);
void Brt_BuildLaminateProperties();
void BrtLaminates_Reset();
void BrtBondShear_Reset();
void Brt_ReadLoadCaseTitle();
void Brt_ReadDofSetCards(int32_t kind);  // 0 RESTG, 1 BOUNG, 2 GUYAN
void BrtReadElements_Reset();            // forgets the beam property numbers of the last read
// Names the properties the read made for plate and solid cards, with their first and last numbers.
void Brt_ReportMadeProperties();
// The model properties above 9999 the beam cards made for a property number with a second material.
void Brt_ExtraBeamProperties(std::vector<int32_t>* ids);
// The answer to the ELBOW question for tests and tools (1 curved beams, 0 curved tubes, -1 ask).
void Brt_PresetElbowAnswer(int32_t answer);
// The most elements one card's ID range may make (0, the default: no limit); a longer range is
// refused with its line. The fuzz target keeps its runs short with it.
void Brt_SetRangeLimit(int64_t most);
int64_t Brt_RangeLimit();
// The matrix-addition group: MADDEL, MADDX, ENDEL and MADDXINC as springs and DOF springs.
void Brt_ReadMatrixCards();
void BrtMatrix_Reset();  // the next free property and node searches of a read start at 1
// A MASSX card (a mass matrix term), which the reader makes nothing of: counted with its node for
// the one line that names them after the read.
void Brt_CountSkippedMassTerm();
// The current card stands inside a group of other cards (the group's END line lost, or the card out
// of its place): the group's reader passes it over, and it is named with its count after the read.
void Brt_NoteStrayCard();

// The writer: File Export (asks for the file and dialog 106) and the file of a write already set up.
void Brt_WriteDeck(int32_t analysisType, uint8_t* changed);
bool Brt_WriteDeckFile(const char* path, bool append);
// withLineCount: the block also holds the "Lines" line (the first block only), written as 0 and put
// back in place with the count of the file's lines once the file is written.
void Brt_WriteHeaderBlock(bool withLineCount = false);
// The first comment block's line of the count of the file's lines, the block's own included (ten
// columns wide; "-" where the file could not be returned to, a FIFO).
constexpr const char* BRT_LINES_TEXT = "     Lines      : ";
void Brt_WriteCommentLine(const char* text, bool last);
void Brt_CleanTitle(const char* title, char* out);  // at most 10 characters, upper case, no commas
void Brt_WriteMaterialCards();
void Brt_WriteNodeCards();
void Brt_WriteOutputSystemCards();   // ASYSG runs of the nodes' output systems
void Brt_WriteDummyRestraintCard();  // RESTG fixing the dummy nodes of the systems
void BrtNodeWriter_Reset();
void Brt_WriteRestraintCards();
void Brt_WriteDofSetCards(int32_t kind);  // BOUNG (1) or GUYAN (2) of the chosen set
void Brt_WriteLoadSetCards(int32_t loadSet);
void Brt_ReadLoadCards();
// BMLOAD, TPRS, QPRS and CPRS groups both ways (the element IDs with their family offsets).
void Brt_ReadElementLoadCards();
void Brt_WriteElementLoadCards(int32_t loadSet);
void Brt_ReadControlCard();
void Brt_ReadWeightCards();  // collected for Brt_StoreWeights
void Brt_StoreWeights();     // at ENDGEOM: the weights read as mass elements
void BrtWeights_Reset();
void Brt_ReadAccelCards();
void Brt_ReadTemperatureCards();
// Stores t on every existing element of first..last by step, the family's ID offset added.
void Brt_ApplyElementTemperature(int32_t family, int32_t first, int32_t last, int32_t step, const TemperatureRecord& t,
                                 int64_t* count);
void Brt_WriteTemperatureCards(int32_t loadSet);
void Brt_WriteAccelCards(int32_t loadSet);
void Brt_WriteElements();
void Brt_WriteBeamCards(int32_t* count);
void Brt_WriteWeightCards(int32_t* count);
// A property whose element goes out on a card that carries no property number (plate, solid and
// WGHT cards, MADDXINC terms): the write names them once at its end.
void Brt_NoteUnnumberedProperty(int32_t property);
void Brt_WriteMatrixAdditionCards(int32_t* count);
void Brt_WriteMassMatrixCards(int32_t* count);
void Brt_WriteBeamCard(const char* keyword, int32_t id, int32_t nodeA, int32_t nodeB, int32_t reference,
                       int32_t material, int32_t property, const int32_t releases[6], double angle);
bool Brt_ReleasesAre(const ElementRecord& e, const uint8_t flags[8]);
void Brt_WriteBeamPropertyCards();
// The number the file gives a bar's or beam's section: its property ID for the first combination
// of end offsets met among the property's elements, an extra number for each further one.
struct BrtPropertyNumberEntry {
    int32_t elemType;
    int32_t property;
    int32_t offsetsEntry;
};
void BrtPropertyNumbers_Reset();
int32_t Brt_NewPropertyNumber(int32_t type, int32_t property, int32_t entry);
int32_t Brt_FindPropertyNumber(int32_t type, int32_t property, int32_t entry);  // BRT_NO_ID when none
int32_t Brt_BeamPropertyNumber(const ElementRecord& e);
bool Brt_OffsetsEntry(int32_t property, int32_t entry, double out[6]);
std::vector<std::pair<int32_t, BrtPropertyNumberEntry>> Brt_PropertyNumberEntries();
// The section cards of one bar or beam property number; false when nothing was written.
bool Brt_WriteBeamSectionCards(int32_t number, int32_t property, int32_t offsetsEntry);
void Brt_WriteTriangleCards(int32_t* count);
void Brt_WriteQuadCards(int32_t* count);
void Brt_WriteSolidCards(int32_t* count);
void Brt_WriteGroupEnd(int32_t written);
const char* Brt_Real(double value);  // the closest text of 10 characters (at least 6 digits)

// Dialog 106 (in cmd/): runs it over g_BrtWrite; IDOK when accepted.
intptr_t Brt_RunOptionsDialog();

// Shared between the files of the printed-output (.f06) reader only: the reader's state for one
// read, the line services, the case and output-set functions, the vector catalogue and the table
// readers the dispatch calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/msg/msg_common.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_messages.h"

constexpr int32_t F06_LINE_MAX = 160;       // line buffer, terminator included
constexpr int32_t F06_MAX_STEPS = 2000;     // SORT2 steps of one read
constexpr int32_t F06_NO_POSITION = -9999;  // catalogue: no layer, or the centre value
constexpr int32_t F06_PATH_CHARS = 260;

enum : int32_t {
    F06_MSG_ELEMENT_STRAINS = 10469,  // "Reading %s %s STRAINS, Case %ld."
    F06_STR_BEAM = 20230,
    F06_STR_GAP = 20429,
    F06_MSG_APPLIED = 10158,  // "Reading APPLIED FORCES, Case %ld."
    F06_MSG_VELOCITIES = 10295,
    F06_MSG_ACCELERATIONS = 10296,
    F06_MSG_GRADIENTS = 10608,
    F06_MSG_HEAT_FLOWS = 10609,
    F06_MSG_NO_STEP_TABLE = 10646,  // "Unable to Allocate Memory to Read SORT2 Output."
    F06_MSG_NO_MESSAGES = 10716,    // "No Errors or Messages Found in File."
    F06_MSG_MERGING_STEPS = 10892,
    F06_MSG_TOO_MANY_STEPS = 10893,  // "More than %ld SORT2 Steps. Further Steps are Skipped."
    F06_MSG_NO_OUTPUT = 10166,       // "No Output Data Found in File %s."
    F06_MSG_SKIP_TABLE = 11143,      // "Skipping table %s: %ld Table(s)"
};

struct F06StepEntry {
    double value;
    int32_t setId;
};

// A case met in the listing: the eigenvalue and step value that find it again.
struct F06Case {
    double eigenvalue;
    double caseValue;
    double stepValue;
    double imaginary = 0.0;   // a complex mode: the imaginary part of its eigenvalue
    bool complexMode = false;
    int32_t mode = 0;  // the eigenvector number a table of the case printed; 0 none yet
    // A table of one component of a substructure: the case it is a component of, and the
    // component's name (its page header's "COMPONENT name"); 0 and empty for any other case.
    int32_t baseCase = 0;
    std::string component;
    std::string substructure;  // the substructure whose run printed the component's table
    // The mode's table printed again for the same points (the two halves of a cyclic mode): the
    // how-manieth, 0 for the first.
    int32_t repeat = 0;
};

// Keys of the cases of substructure components count down from here, clear of every subcase,
// mode and step number of a listing.
constexpr int32_t F06_COMPONENT_CASE_FIRST = -1000000;

// What the reading of a page's heading may change in the reader's state, compared whole: a page
// heading read in a state it leaves as it was changes nothing when it comes again.
struct F06HeadingState {
    int32_t analysisType, currentCase, currentSetId, caseNumber, extraSetId, lastStep, currentStep;
    int32_t optimizationColumn, carriedElementId;
    double frequency, eigenvalue, stepValue, eigenvalueImaginary;
    uint8_t complexMode;
    uint8_t writeOk, askNonlinear, readNonlinear, buckling, sort2, complex, magnitudePhase;
    uint8_t askPsdFunctions, skipPsdFunctions, askPlateCorners, skipPlateCorners, nonlinearPlateRead;
    uint8_t askSolidCorners, skipSolidCorners, skipSolidOptional, askAxisymCorners, skipAxisymCorners;
    uint8_t nonlinearSolidRead, nonlinearRodRead, nonlinearBeamRead, stepsDropped;
    size_t cases, caseSets, eigenRows, dampings, optimizationRows, stepTable, skippedTables;
    bool operator==(const F06HeadingState&) const = default;
};

// The heading that followed a page break in a grid-point table (the lines from the break to the
// next data line), the state before it, where that data line starts and the table's first vector.
struct F06PageHeading {
    std::vector<std::string> lines;
    F06HeadingState before{};
    int64_t dataStart = -1;
    int32_t base = 0;
};

struct F06ReaderState {
    uint8_t writeOk;
    char fileName[F06_PATH_CHARS];
    char line[F06_LINE_MAX];
    uint8_t patternSeen[3];
    int32_t analysisType;
    int32_t currentCase;
    int32_t currentSetId;
    int32_t caseNumber;
    double frequency;
    double eigenvalue;
    double stepValue;
    // The current mode is a complex one ("COMPLEX EIGENVALUE = re, im"): its imaginary part.
    uint8_t complexMode;
    double eigenvalueImaginary;
    uint8_t askNonlinear, readNonlinear;
    int32_t programCode;
    uint8_t buckling;
    int32_t extraSetId;  // a set made outside the cases, finished with them; 0 none
    uint8_t sort2;
    int32_t sort2EntityId;
    std::vector<F06StepEntry> stepTable;  // reserved for F06_MAX_STEPS at the first SORT2 heading
    int32_t lastStep;
    int32_t currentStep;
    uint8_t stepsDropped;  // the warning on a full step table was given
    uint8_t complex, magnitudePhase;
    uint8_t numbersOk;                          // every number read from the last split parsed
    uint8_t dataLineSeen;     // a data line was read since the last table title
    uint8_t endedBeforeRows;  // the file ended after a table's title, before any of its rows
    // The last split: a copy of its text with each field ended in place, and where each field starts.
    std::string splitText;
    const char* fields[35] = {};
    int32_t fieldCount = 0;
    // Whether a node of the model has an output system (-1: not looked at yet): without one no
    // grid point's values are turned, and no node is read for them.
    int8_t nodeSystems = -1;
    uint8_t askPsdFunctions, skipPsdFunctions;  // question 15152 still to ask / answered No
    // The plate corner question (15060) still to ask / answered No; force, stress and strain
    // tables share the answer.
    uint8_t askPlateCorners, skipPlateCorners;
    int32_t carriedElementId;  // element of the last plate centre line; its corner lines follow
    // A nonlinear table of the family was read: its linear tables are passed over.
    uint8_t nonlinearPlateRead;
    // The solid corner question (15054) still to ask; corner blocks not stored (answer No, or a
    // table without corner output); direction cosines not read (the ReadDirCos preference off).
    uint8_t askSolidCorners, skipSolidCorners, skipSolidOptional;
    // The axisymmetric corner question (15151) still to ask / answered No.
    uint8_t askAxisymCorners, skipAxisymCorners;
    uint8_t nonlinearSolidRead;
    uint8_t nonlinearRodRead, nonlinearBeamRead;
    // Damping fractions of response-spectrum curves, in order of first appearance; emptied when
    // the curves that follow them have been titled.
    std::vector<double> dampings;
    // Functions of the read that hold a point: histories and curves are results, though no set.
    std::set<int32_t> functionsFilled;
    int32_t optimizationColumn;                   // x of the first column of the next optimization summary table
    std::map<int32_t, int32_t> optimizationRows;  // row key -> function of the optimization summary
    // The cases met (key: case number) and the output set of each case that has one.
    std::map<int32_t, F06Case> cases;
    std::map<int32_t, int32_t> caseSets;
    // The rows of the eigenvalue tables read so far, by mode number: its eigenvalue and cycles.
    // A mode's set takes its title and value from here, not from the diagnostic lines before it.
    std::map<int32_t, std::pair<double, double>> eigenRows;
    // Table titles of no reader, in the order first met, with how often each came.
    std::vector<std::pair<std::string, int32_t>> skippedTables;
    // Of them, the titles whose values another table of the listing held (the linear tables of
    // a family after its nonlinear table): named as passed over, no loss.
    std::set<std::string> skippedHeldElsewhere;
    // The heading after the last page break that ended a grid-point table.
    F06PageHeading pageHeading;
    // The substructure component the current page's header names, and the substructure whose
    // run printed it; empty on a page without one. The first substructure of the listing goes
    // without saying in set titles.
    std::string component, substructure, firstSubstructure;
};

// The state of the read in progress (null outside a read).
F06ReaderState* F06_State();

// A table title passed over (its words noted, named with its count when the read ends): a table
// of results is named as a loss, any other table as a note.
void F06_NoteSkippedTable(const char* title);
// A table passed over whose values another table of the listing held: named as a note.
void F06_NoteSkippedRepeat(const char* title);

// The rows of an eigenvalue table ("R E A L   E I G E N V A L U E S"), from its title line on:
// every row MODE ORDER EIGENVALUE RADIANS CYCLES ... kept in eigenRows. Leaves the first line
// after the table current.
void F06_ReadEigenvalueTable();
// The mode number of an eigenvector title; 0 when there is none.
int32_t F06_ModeNumberOf(const char* title);

// ---- lines (f06_lines.cpp) ----
bool F06_ReadDataLine(bool skipText, bool stopAtPageBreak, const char* p1, const char* p2, const char* p3);
// A solver message in line (a warning, information or fatal message, or a fatal error) stored as
// one; false when the line holds none.
bool F06_StoreSolverMessage(const char* line);
bool F06_IsTextLineStart(char first, char second);
bool F06_DetectComplex(bool keepLine, bool lookForOption, bool* optionFound);
void F06_LettersToBlanks(char* text);
void F06_SlashesToBlanks(char* text);
bool F06_AllocStepTable();
void F06_FreeStepTable();
// Split of the current line; field k counts from 1 as the listing shows it.
int32_t F06_Split(const char* text);
bool F06_FieldInt(int32_t k, int32_t* out);  // false (out 0) when no integer
double F06_FieldReal(int32_t k);             // 0 when no number (a field that is there clears numbersOk)
bool F06_FieldRealOk(int32_t k, double* out);
const char* F06_FieldText(int32_t k);  // the text of field k; empty when there is none
int32_t F06_FieldCount();              // the fields of the last split

// ---- cases (f06_cases.cpp) ----
void F06_ParseModeFrequency(const char* text);
void F06_BeginSubcaseOrMode(const char* text, int32_t kind);
// A complex mode's heading, from "COMPLEX EIGENVALUE =" on: its case found again by both parts of
// the eigenvalue, or a new one; then the next line.
void F06_BeginComplexMode(const char* text);
void F06_BeginStep(const char* text, int32_t fieldIndex);
void F06_BeginSort2Entity(const char* text, int32_t fieldIndex);
bool F06_TakeSort2Entity(int32_t* entityId);
bool F06_SelectCaseOutputSet(const char* title, bool heat);
bool F06_PrepareSetForValue(int32_t vectorId, int32_t entityId, const char* title);
// A set of the current analysis type that no case names (the X-Y summary set); 0 when none could be made.
int32_t F06_CreateCaseFreeSet();
int32_t F06_StepOutputSet(double value, bool heat);
int32_t F06_FirstFreeCase(int32_t from);
// The case number a message names for a case key: a component's case by the case it is part of.
int32_t F06_PrintedCase(int32_t key);
// The name a page header line gives after word ("COMPONENT name", "SUBSTRUCTURE name": after the
// title, one word to the end of the line), or an empty text.
std::string F06_PageName(const char* line, const char* word);

// ---- catalogue (f06_catalogue.cpp) ----
void F06_CreateVector(int32_t* first, int32_t* second, int32_t vectorId, int32_t layer, int32_t corner);
// Title and output type of a base ID after its position rule; the ID moves by the rule's offset.
void F06_CatalogueTitle(int32_t* vectorId, int32_t layer, int32_t corner, char* title, int32_t* outputType);

// ---- functions made by the reader (f06_functions.cpp) ----
// A function of funcType titled title under the first unused ID; 0 when it cannot be written.
int32_t F06_CreateFunction(int32_t funcType, const char* title);
bool F06_PutFunctionPoint(int32_t funcId, int32_t key, double x, double y);
bool F06_AppendFunctionTitle(int32_t funcId, const char* text);

// ---- the reader's questions (f06_entry.cpp): 1 Yes, else No; preset answers apply ----
// Asks a Yes/No question of the read (Yes the default button unless noByDefault); a read nobody
// can be asked in takes the default.
int32_t F06_Ask(int32_t msgId, const char* argument, bool noByDefault = false);

// ---- table readers ----
void F06_ReadNodalTable(int32_t analysisType, int32_t kind);
void F06_ReadNodalTableSort2(int32_t kind);
void F06_ReadTemperatureTable();
void F06_ReadNodalForceTable(int32_t kind);
void F06_ReadGradientTable();
void F06_ReadHeatFlowTable();
void F06_ReadThermalTableSort2(int32_t kind);
void F06_ReadStrainEnergy();
void F06_ReadXyPlotSummary();
void F06_ReadResponseSpectra(int32_t mode);
void F06_PsdVectorTitle(int32_t entityId, int32_t subKind, char* title, size_t size);
bool F06_StoreXyFunction(const char* title);
void F06_ReadDesignHistory();
void F06_ReadOptimizationSummary();
void F06_ReadGapTable();
// The grid point force balance (f06_force_balance.cpp): per grid the applied load, the constraint
// forces and the total as nodal vectors, each element's share at its corner of the grid.
void F06_ReadForceBalance();
void F06_ReadRodForces();
void F06_ReadSpringForces();
void F06_ReadShearPanelForces();
void F06_ReadBeamForces(bool bend, bool distribution);
void F06_ReadBarForces();
void F06_ReadPlateForces(bool cornerOutput, int32_t cornerCount);
void F06_ReadPlateStresses(bool cornerOutput, int32_t cornerCount);
void F06_ReadPlateStrains(bool cornerOutput, int32_t cornerCount);
void F06_ReadRodStresses();
void F06_ReadBarStresses(bool distribution);
void F06_ReadBeamStresses(bool bend);
void F06_ReadSpringStresses();
void F06_ReadShearStresses();
// Puts "0" at base + last when the columns base + first to base + last of the line are all
// blank (an empty margin of safety), so that a split keeps the later values in their fields.
void F06_ZeroBlankField(char* line, int32_t base, int32_t first, int32_t last);
void F06_ReadSolidStresses(int32_t nodeCount);
// ---- axisymmetric rings (f06_axisym.cpp) ----
void F06_ReadTriargForces();
void F06_ReadTriargStresses();
void F06_ReadTriax6Stresses();
// ---- layered plates (f06_laminates.cpp) ----
void F06_ReadLaminateStresses();
void F06_ReadLaminateStrains();
void F06_ReadLaminateStressesWithBonds();
void F06_ReadLaminateStrainsWithBonds();
void F06_ReadLaminateFailureIndices();
void F06_ReadSolidStrains(int32_t nodeCount);
// Inserts a blank before each minus sign 2 to 15 places after the line's first "L" (direction
// cosines printed without blanks between them); the line never grows past size - 1 characters.
void F06_SeparateNegativeNumbers(char* line, size_t size);
void F06_SortThreeDescending(double* a, double* b, double* c);
// stresses: 1 for a stress table, 0 for a strain table.
void F06_ReadComplexSolidTable(int32_t nodeCount, int32_t stresses);
void F06_ReadCosmicSolidStresses();
void F06_ReadIhexStresses();
// ---- nonlinear and hyperelastic tables (f06_nonlinear.cpp) ----
void F06_ReadNonlinearRodStresses();
void F06_ReadNonlinearBeamStresses();
void F06_ReadNonlinearPlateStresses();
void F06_ReadNonlinearSolidStresses(int32_t nodeCount);
// pointSetCode: which integration points an element prints and where they go.
void F06_ReadHyperelasticStresses(int32_t pointSetCode, bool solid);

// ---- element table services (f06_element_common.cpp) ----
// The 1-based place (1 to 20) of a node among an element's node slots, the first match winning;
// -1 when the element cannot be read or the node is not one of its nodes.
int32_t F06_ElementNodePosition(int32_t elementId, int32_t nodeId);
// True when field k (from 1) of the last split holds text.
bool F06_FieldHas(int32_t k, const char* text);
// The first data line of an element table: the case's output set selected, the line split and
// its field 1 taken as the first element, which must be new in the set (else the next case's set
// is made). pattern is noted in the headings passed over (patternSeen[0]). False ends the table.
bool F06_OpenElementTable(int32_t firstVector, const char* pattern, int32_t* firstElement);
// Message 10162 with the element word of stringId, once per table and set (see F06_PrintReading).
void F06_PrintElementForces(int32_t stringId, int32_t firstVector);
// The same for message msgId (forces, stresses or strains), without the check of the set.
void F06_PrintElementMessage(int32_t msgId, int32_t stringId);
// The next data line (text skipped) split, its fields 1..count into out: the second parts of a
// complex line. False when there is none or a number does not parse.
bool F06_ReadSecondParts(int32_t count, double* out);

// Prints a reading message with the current case once per table and set: only when the table's
// first vector is not yet in the current output set.
void F06_PrintReading(int32_t msgId, int32_t firstVector);

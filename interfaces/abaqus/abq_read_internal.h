// Shared between the files of the ABAQUS input-deck reader only: the reader's state for one read
// (AbqInputReader), the line, field and column routines, the eleven name tables and the keyword
// handlers that the driver's tables call. The scratch data that handlers leave for the completion
// steps live in memory in the state: they never outlive one read.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "interfaces/abaqus/abq_deck_steps.h"
#include "interfaces/abaqus/abq_messages.h"
#include "interfaces/interfaces_messages.h"

struct ElementRecord;
struct PropertyRecord;
struct CsysRecord;
struct MaterialRecord;

constexpr int32_t ABQ_LINE_CHARS = 161;  // 160 characters and the terminator
constexpr int32_t ABQ_MAX_FIELDS = 35;
constexpr int32_t ABQ_NAME_CHARS = 80;  // names are kept to 80 characters
constexpr int32_t ABQ_NAME_TABLES = 11;
constexpr int32_t ABQ_INCLUDE_LEVELS = 5;  // the deck and four levels of INPUT= files
constexpr int32_t ABQ_PATH_CHARS = 260;
// A shell direction within this angle (degrees) of the shell normal has no projection onto the
// shell: the default axes then project global Z instead of X, an orientation its axis 3 instead
// of its axis 1 (CalculiX switches between 0.0017 and 0.0018 degree).
constexpr double ABQ_ALONG_NORMAL_DEG = 0.00175;
// The damage note of material data lines no keyword reads (a table whose temperatures stop rising,
// or data whose keyword line is lost).
inline constexpr const char* ABQ_MATERIAL_SETS_UNREAD =
    "Material Data Line(s) Skipped: No Keyword of their Material Reads them (Temperatures Not Rising, or a Keyword "
    "Line Lost)";

// The damage note of material keywords followed at once by the next keyword (their data line lost).
inline constexpr const char* ABQ_MATERIAL_NO_DATA =
    "Material Keyword(s) without their Data Line: their Values Not in the Material";

// The damage note of a procedure's data line that holds no times of it (a load line moved under it).
inline constexpr const char* ABQ_PROCEDURE_LINE_NOT_TIMES =
    "Procedure Data Line(s) Skipped: a First Increment Past the Step's Time, another Keyword's Data";

// The damage note of data lines no keyword reads: after a procedure's one line or an *END STEP.
inline constexpr const char* ABQ_DATA_LINE_UNREAD = "Data Line(s) Skipped: No Keyword Reads them (a Keyword Line Lost)";

// The damage note of load keywords followed at once by the next keyword.
inline constexpr const char* ABQ_LOAD_NO_LINES =
    "Load Keyword(s) without Data Lines: their Loads Not Read (a Line Lost or Moved)";

// The damage note of keyword lines that hold the values of a data line run into them.
inline constexpr const char* ABQ_KEYWORD_HOLDS_DATA =
    "Keyword Line(s) Holding the Values of a Data Line (its Line End Lost): those Values Not Read";

// The damage note of shell and membrane sections followed at once by the next keyword.
inline constexpr const char* ABQ_SECTION_NO_THICKNESS =
    "Shell or Membrane Section(s) without their Thickness Line: their Elements Have no Thickness";

// The damage note of lines of numbers under an output request, whose data lines are labels.
inline constexpr const char* ABQ_OUTPUT_LINE_OF_NUMBERS =
    "Line(s) of Numbers under an Output Request Skipped: their Keyword Line Lost";

// The name tables by what they name.
enum : int32_t {
    ABQ_NAMES_SECTION_ELSET = 0,
    ABQ_NAMES_INTERACTION = 1,
    ABQ_NAMES_ORIENTATION = 2,
    ABQ_NAMES_TRANSFORM = 3,
    ABQ_NAMES_MATERIAL = 4,
    ABQ_NAMES_BEAM_MATERIAL = 5,
    ABQ_NAMES_AMPLITUDE = 6,
    ABQ_NAMES_NSET = 7,
    ABQ_NAMES_ELSET = 8,
    ABQ_NAMES_RIGID_SURFACE = 9,
    ABQ_NAMES_SURFACE = 10,
};

enum : int32_t {
    ABQ_MSG_ARBITRARY_BEAM = 13556,
    ABQ_MSG_NODAL_GENERATE = 13557,
    ABQ_MSG_NODAL_THICKNESS_UNUSED = 13640,
    ABQ_MSG_LAMINATE_NODAL = 13559,
    ABQ_MSG_GENERAL_SHELL = 13573,
    ABQ_MSG_SHAPE_OFFSET = 13574,
    ABQ_MSG_KINEMATIC_CSYS = 13575,
    ABQ_MSG_PLANAR_CSYS = 13576,
    ABQ_MSG_BOX_WALLS = 13578,
    ABQ_MSG_SOLID_COMPOSITE = 13579,
    ABQ_MSG_SPHERICAL_DOFS = 13580,
    ABQ_MSG_UNSUPPORTED_TYPE = 13581,
    ABQ_MSG_NO_INCLUDE = 13582,  // "Unable to Include File %s"
    ABQ_MSG_NO_ID = 13583,       // "No ID obtained for %s. Skipping %s Data."
    ABQ_MSG_NAME_CUT = 13584,    // "Name Cut to 79 Characters: %s"
    ABQ_MSG_NO_MEMORY = 13585,   // "Out of Memory for the Names of the Deck. Reading Stops."
    ABQ_MSG_NO_TYPE = 13586,
    ABQ_MSG_EMPTY_MATERIAL =
        13587,  // "Material %s Named by a Section is not Defined. An Empty Material is Made."             // "*ELEMENT without TYPE= Skipped: %s"
    ABQ_MSG_BEAM_SECTIONS = 13561,  // "Computing Section Properties for Standard Shape Beams ..."
    ABQ_MSG_DEPENDENCIES = 13588,
    ABQ_MSG_DATA_PARAMETERS = 13589,
    ABQ_MSG_HYPER_MODEL = 13590,
    ABQ_MSG_NO_SET_MATCH = 13591,  // "No ID match for %sSET. Skipping Loads on %sSET."
    ABQ_MSG_REPEATED_TEMPERATURE = 13592,
    ABQ_MSG_DOF_UNSUPPORTED = 13593,
    ABQ_MSG_NO_TERMS = 13594,
    ABQ_MSG_RIGID_TYPE = 13595,
    ABQ_MSG_RIGID_FORMAT = 13596,
    ABQ_MSG_RIGID_CURVE = 13597,
    ABQ_MSG_RIGID_CONTACT = 13598,
    ABQ_MSG_SELF_CONTACT = 13599,
    ABQ_MSG_MISSING_ENTITY = 13600,  // "%s %ld Does Not Exist. Skipping %s on it."
    ABQ_MSG_RIGID_DEGENERATE = 13601,
    ABQ_MSG_SHORT_EQUATION = 13602,
    ABQ_MSG_DOF_REVERSED = 13603,
    ABQ_MSG_ODD_AMPLITUDE = 13604,
    ABQ_MSG_STRAIN_ORDER = 13605,
    ABQ_MSG_MPC_SKIPPED = 13606,
    ABQ_MSG_RESULT_KEYWORDS = 13607,  // "Skipping %ld %s Keyword(s): Results of Another Analysis Are Not Read."
};

struct AbqName {
    int32_t id;
    char name[ABQ_NAME_CHARS + 4];
};

// An *ORIENTATION as the completion steps need it: the two definition points (or node numbers),
// the system, definition, local axis and angle.
struct AbqOrientation {
    double a[3];
    double b[3];
    int32_t system;      // 0 rectangular, 1 cylindrical, 2 spherical, 3 Z rectangular
    int32_t definition;  // 0 coordinates, 1 nodes, 2 offset to nodes
    int32_t axis;
    double angle;
};

struct AbqInputReader {
    uint8_t freeFormat;
    uint8_t linePending;
    uint8_t continuationDeclined;
    uint8_t blankInsideField;  // the data line read last has a blank between two characters of a field
    uint8_t goOn;
    char line[ABQ_LINE_CHARS];
    char elementTypeName[ABQ_NAME_CHARS + 4];
    int32_t nextFunctionId, nextCsysId, nextPointId, nextCurveId;
    int32_t systemCsys;
    int32_t stepNumber, stepConstraintSet, stepLoadSet;
    int32_t nextElementId, nextPropertyId;
    // Rigid elements made for *MPC and *KINEMATIC COUPLING lines, which carry no element numbers.
    long rigidMade;
    int32_t rigidMadeFirst, rigidMadeLast;
    int32_t nodeListSet;
    int32_t rigidBodyCount;
    int32_t amplitudeFunctionType;
    uint8_t loadsOnSets, boundaryOnSets, releasesRead, edgeSurfacesPending, faceSurfacesPending;
    uint8_t nodalThicknessUsed;
    int32_t nodeCount, loadSetCount, constraintSetCount, elementCount, materialCount, propertyCount, csysCount;
    int32_t sectionMaterialCount;  // of materialCount: those general beam sections made
    int32_t columnWidths[ABQ_MAX_FIELDS];
    int32_t passCount;
    char includePaths[ABQ_INCLUDE_LEVELS][ABQ_PATH_CHARS];
    int64_t includeOffsets[ABQ_INCLUDE_LEVELS];
    int32_t includeDepth;
    int32_t pass;
    int32_t lastRuleSet, lastListSet;  // group sets handed out in this read
    uint8_t includesAllowed;
    uint8_t
        skim;  // the driver reads over data lines: they are neither upper-cased nor split   // cleared by the fuzz target: INPUT= lines are refused
    // The next data line may be empty and means something then (the first line of *SPRING and
    // *DASHPOT is empty for springs between two nodes along their line); other blank lines are
    // passed over.
    uint8_t blankLineIsData;
    std::vector<AbqName> names[ABQ_NAME_TABLES];
    std::set<std::string> reportedCuts;
    std::set<std::string> reportedIncludes;
    std::map<std::string, long> resultKeywordSkips;  // keyword form -> how many the deck holds
    // Scratch data of one read, in memory.
    std::map<int32_t, int32_t> propertyElemType;                    // property ID -> type of its last element
    std::vector<int32_t> elementsRead;                              // elements this read made (sorted at use)
    std::map<int32_t, std::array<double, 6>> sectionData;           // property ID -> direction, offset
    std::map<int32_t, int32_t> sectionOrientation;                  // property ID -> orientation number
    std::map<int32_t, int32_t> orientationCsys;                     // orientation number -> system made for it
    std::map<std::pair<int32_t, int32_t>, int32_t> plyOrientation;  // (property, ply) -> orientation
    std::map<int32_t, AbqOrientation> orientations;                 // orientation number -> definition
    std::map<int32_t, double> nodalThickness;                       // node -> thickness
    std::set<int32_t> nodalThicknessProps;
    std::set<int32_t> laminatesOnPlates;
    std::set<int32_t> nodalThicknessElements;
    std::set<int32_t> standardBeams;
    std::vector<int32_t> madeProperties;
    // *RELEASE flags, six per end (end A first), by element and by element-set group
    std::map<int32_t, std::array<uint8_t, 12>> elementReleases;
    std::map<int32_t, std::array<uint8_t, 12>> setReleases;
    // Rigid bodies: kind (1 section element set, 2 element-set group), its ID, reference node.
    std::vector<std::array<int32_t, 3>> rigidBodies;
    std::set<int32_t> edgeSurfaces,
        faceSurfaces;  // contact segments whose whole elements await their free edges / faces
    std::map<int32_t, std::array<int32_t, 2>> stepSets;  // step number -> load set, constraint set
    // Names that could not be resolved, by what named them ("NSET A" in set data, "Node B" in the
    // lines of loads and constraints), with how often they were met.
    std::map<std::string, long> unresolvedSetNames;
    // The IDs a set's data lines list, by "NSET name" or "ELSET name": checked against the deck's
    // nodes and elements once everything is read.
    std::map<std::string, std::set<int32_t>> setIdsListed;
    // The runs (first, last, increment) of GENERATE data lines, by "NSET name" or "ELSET name":
    // the IDs of a run past the deck's last node or element are checked as listed ones are.
    std::map<std::string, std::vector<std::array<int32_t, 3>>> setRunsListed;
    // The groups of GENERATE sets, with the counts of nodes and elements read when they were last
    // evaluated: a set given before its nodes or elements is evaluated again where it is used.
    std::map<int32_t, std::array<int32_t, 2>> generatedSets;
    // Members of 0 or below, which name no node or element (a writer's mark, as -1 in a set of
    // bounding entities), by the set's name table and group ID: "NSET name" or "ELSET name" and
    // their count. And the sets that loads, supports and other keywords named, the same way.
    std::map<std::pair<int32_t, int32_t>, std::pair<std::string, long>> setMembersBelowOne;
    std::set<std::pair<int32_t, int32_t>> setsNamed;
    long linesReadWhole;  // comma-less data lines whose values ran past their columns
    // Data lines skipped for a number field that holds no number, by file and line start (a line
    // is met again in each pass).
    std::set<std::pair<std::string, int64_t>> linesNoNumber;
    // Data lines skipped for what no valid line holds, by what they hold, file and line start.
    std::map<std::string, std::set<std::pair<std::string, int64_t>>> linesDamaged;
    // Data lines read with something passed over that holds no value, by what, file and line start: notes.
    std::map<std::string, std::set<std::pair<std::string, int64_t>>> linesNoted;
    std::set<int32_t> nodesRead;  // the IDs of the deck's *NODE lines
    // Material keywords whose data are not kept (inside a definition, or outside any), by keyword,
    // and keywords passed over that would be misread.
    std::map<std::string, long> materialSkips, materialOrphans, keywordSkips;
    std::map<std::string, long> outputRequestSkips;  // output requests passed over: notes
    std::map<std::string, long> unreadLoadLabels;  // *DLOAD labels of no load the model holds
    std::map<std::string, long> unreadHeatLabels;  // "keyword\tlabel" of heat loads of no form the model holds
    std::map<std::string, long> bodyLoadsMerged;  // *DLOAD body load lines not kept on their own set
    long fixedBoundaries = 0;  // *BOUNDARY, FIXED keyword lines, read as held at zero
    std::vector<int32_t> boundaryOpNewSteps;  // the step of each *BOUNDARY, OP=NEW
    // (load set, node) of each temperature a *BOUNDARY line on freedom 11 gave: one that a
    // *TEMPERATURE line meets there (or meets it) replaces what another keyword said.
    std::set<std::pair<int32_t, int32_t>> boundaryTemperatures;
    std::map<std::string, long> procedures;  // step procedure keywords, which the model does not hold
    // The steps as the deck defines them (kept for the writer at the end of the read), and per step
    // the OP= of each load and boundary keyword: {OP=NEW met, OP=MOD or no OP met}.
    std::map<int32_t, AbqDeckStep> deckSteps;
    std::map<int32_t, std::map<std::string, std::array<uint8_t, 2>>> stepOps;
    std::map<int32_t, int32_t> stepIncrements;  // INC= of *STEP
    std::set<int32_t> procedureSteps;           // steps that name a procedure, carried or not
    std::map<int32_t, double> stepTemperatureChange;  // DELTMX= of *HEAT TRANSFER
    uint8_t initialConditionsRead = 0;
    // *PHYSICAL CONSTANTS: every load set of the deck's steps takes them at the end of the read.
    uint8_t physicalConstantsRead = 0;
    double absoluteZero = 0.0;
    double stefanBoltzmann = 0.0;
    std::set<std::string> cutTitles;         // set names whose group titles were cut
    char refusedKeyword[ABQ_LINE_CHARS];      // *PART, *INSTANCE or *ASSEMBLY: the deck is not read
    char brokenSteps[ABQ_LINE_CHARS];         // a *STEP or *END STEP out of order: the deck is not read
    int32_t stepsClosed;                      // steps ended by *END STEP before it
    uint8_t brokenStepBegins;                 // the line out of order is a *STEP
    std::map<std::string, long> unresolvedLoadSets;
    // The element set each section names, by property ID, in the deck's order.
    std::vector<std::pair<int32_t, std::string>> sectionSets;
    std::map<int32_t, int32_t>
        functionPoints;  // function -> points written                  // properties of PLOT types made by *ELEMENT
};

AbqInputReader* Abq_Reader();
// An error of the translation in the reader's own words (counted as Msg_Print's errors are).
void Abq_PrintError(const char* format, ...);

// ---- lines, fields and columns ----
void Abq_ClearAllFields();
char* Abq_Field(int32_t i);  // field i, "" beyond the table
int32_t Abq_FieldCount();
int32_t Abq_FieldInt(int32_t i, int32_t defaultValue);
double Abq_FieldReal(int32_t i, double defaultValue);
bool Abq_ReadLine(bool joinDataContinuations, int32_t maxFields);
bool Abq_EndOfInput();
bool Abq_OpenInclude(const char* line);
bool Abq_IsKeywordLine();
bool Abq_KeywordIs(const char* text, const char* keyword, bool exact);
const char* Abq_ParamValue(const char* field);
bool Abq_ParamIs(const char* field, const char* prefix);  // the field begins with prefix
void Abq_SetColumns(std::initializer_list<int32_t> widths);
void Abq_SplitColumns(const char* text, int32_t count);
void Abq_SetFieldCount(int32_t count);
// A data line (fixed format) cut into the given columns; a free-format line is left as split.
void Abq_DataColumns(std::initializer_list<int32_t> widths);
// Reads data lines up to the next keyword line (left pending) or the end; false at the end.
bool Abq_SkipData();
// Whether one of the data line's fields from..to (those the line has) holds something other than a
// number (a letter for a digit, a control byte): the line is then counted once per read, to be
// named at the end, and its reader skips it rather than take 0 for a value the file never gave.
// An empty field is no damage (it takes its default).
bool Abq_LineHoldsNoNumber(int32_t from, int32_t to);
// Counts the current data line as skipped for what, which no valid line holds (named at the end
// with its count).
void Abq_NoteDamagedLine(const char* what);
// A data line read with something passed over that holds no value: named once with its count, a note.
void Abq_NoteLine(const char* what);
bool Abq_FieldIsNumber(int32_t i);  // empty, or a number
// Reads the next line; at a keyword line that the caller does not take, sets linePending.
// 1 a data line, 0 a keyword line (pending), -1 the end of the input.
int32_t Abq_NextDataLine();

// ---- keywords that take results of another analysis ----
// The name of the form of the blank-free, upper-case keyword line ("*SUBMODEL", "*BOUNDARY,
// SUBMODEL" ...) when it takes its values from a results or restart file; nullptr otherwise.
const char* Abq_ResultKeywordLabel(const char* line);
// The keyword line in the fields is such a keyword: true, and counted in pass 0; the driver then
// passes over it and its data lines.
bool Abq_SkipResultKeyword(int32_t pass);
// Names every form skipped with its count.
void Abq_ReportResultKeywords();

// ---- name tables ----
bool Abq_AddName(int32_t table, const char* name);
int32_t Abq_FindName(int32_t table, const char* name);
void Abq_ClearNameTables();
void Abq_FreeNameTables();
void Abq_NumberNames();
// Adds the name unless the table holds it; false when the table could not grow (reading stops).
bool Abq_RegisterName(int32_t table, const char* name);
bool Abq_MatchElementName(const char* pattern, int32_t topology, int32_t elementType, ElementRecord* element);
int32_t Abq_SectionElset(int32_t fieldIndex, PropertyRecord* property, const char** name, uint8_t* seen);
bool Abq_NoteSectionOrientation(int32_t propertyId, const char* orientationName);

// ---- handlers ----
bool Abq_ReadNset(int32_t pass);
bool Abq_ReadElset(int32_t pass);
// Adds the nodes of a *NODE, NSET= (table 7) or the elements of an *ELEMENT, ELSET= (table 8) to
// the group of that set, made when it is not there yet.
void Abq_AddSetMembers(int32_t table, const char* name, std::vector<int32_t> ids);
// The IDs a keyword makes, added to the set of its NSET= or ELSET= (no name: none) when the
// keyword's handler returns, however its lines end.
struct AbqSetJoin {
    int32_t table;
    const char* name;
    std::vector<int32_t> ids;
    ~AbqSetJoin()
    {
        if (name[0]) Abq_AddSetMembers(table, name, ids);
    }
};
// The title of a set's group: its name and " NSET" or " ELSET", cut to 25 characters (counted).
void Abq_SetTitle(char* title, size_t size, const char* name, const char* suffix);
// Pass 0 of *NODE: its NSET= names a node set.
void Abq_PrescanNodeSet();
bool Abq_ReadNodes();
bool Abq_ReadTransform(int32_t pass);
// Csys_FromDefinition with a plane point on the first axis replaced by one off it.
void Abq_DefineCsys(int32_t method, double p[9], CsysRecord* c);
bool Abq_ReadElements(int32_t pass);
bool Abq_PrescanSectionNames();
bool Abq_MapElementNodes(ElementRecord* element, const int32_t nodes[20]);
int32_t Abq_FormulationBits(int32_t elementType, int32_t topology, const char* typeName);
bool Abq_ReadShellSection(bool general);
bool Abq_ReadMembraneSection();
bool Abq_ReadSolidSection();
bool Abq_ReadSpring(int32_t kind);
bool Abq_ReadMass(int32_t kind);
bool Abq_ReadGap();
bool Abq_ReadNodalThickness();
bool Abq_ReadNormals();  // *NORMAL: kept in the model for the deck writer
bool Abq_ReadBeamSection(bool general);
bool Abq_PrescanGeneralBeam();
// 1 *SECTION POINTS, 2 *CENTROID, 3 *SHEAR CENTER, 4 *TRANSVERSE SHEAR, 0 any other keyword.
int32_t Abq_BeamSubKeyword(const char* keyword);
bool Abq_ReadOrientation(int32_t pass);
bool Abq_ReadRelease();
bool Abq_ReadMpc();
bool Abq_ReadKinematicCoupling();
void Abq_CompleteProperties();
void Abq_CompleteElements();
bool Abq_PlanarMaterialAngle(ElementRecord* element, int32_t elementId, const AbqOrientation& orientation);
int32_t Abq_OrientationCsys(int32_t orientation, int32_t system, int32_t definition, int32_t axis, double angle);
bool Abq_WriteProperty(int32_t id, PropertyRecord* p);

// Reads the node or element of the main set; false for an ID out of range or a missing record.
bool Abq_ReadNodeRecord(int32_t id, struct NodeRecord* n);
bool Abq_ReadElementRecord(int32_t id, ElementRecord* e);
// The system whose axes the freedoms of a node's *CLOAD and *BOUNDARY lines follow: its *TRANSFORM
// (the node's output system) where one was made, else 0 (global).
int32_t Abq_NodeFreedomCsys(const struct NodeRecord& n);

// ---- functions made by the reader ----
// A new function (next function ID) of the type with the title; 0 and goOn cleared when it cannot be written.
int32_t Abq_MakeFunction(const char* title, int32_t funcType);
// Appends (x, y) as the function's next point; false (goOn cleared) when the write fails.
bool Abq_AddFunctionPoint(int32_t function, double x, double y);
// Field i of a data line is an integer (set names are not).
bool Abq_FieldIsInt(int32_t i, int32_t* value);
// The members of the group of a node set (table 7) or element set (table 8), ascending; an element
// set of *ELEMENT that has no group gives the elements of its property. False when the name is no set.
bool Abq_SetMembers(int32_t table, const char* name, std::vector<int32_t>* ids);
// Evaluates a GENERATE set's group again when nodes or elements came in since its last evaluation.
void Abq_RefreshGeneratedSet(int32_t groupId);
void Abq_RefreshGeneratedSets();
// The nodes of a node set take a *TRANSFORM's system as the one their freedoms follow, whichever
// keyword made the set.
void Abq_GiveSetSystem(const char* name, int32_t csys);

// Group sets: a free set of DBT_GROUP_RULE or DBT_GROUP_LIST not handed out before in this read,
// and the runs of a member list appended as ID-range rules.
int32_t Abq_FreeGroupSet(int32_t type);
void Abq_ListToRules(int32_t listType, int32_t listSet, int32_t ruleSet);

// ---- materials ----
bool Abq_ReadMaterial();
bool Abq_IsMaterialEnd(const char* text);
bool Abq_ReadPlastic(MaterialRecord* m, int32_t materialId);
bool Abq_ReadDruckerPrager(MaterialRecord* m);
bool Abq_ReadMohrCoulomb(MaterialRecord* m);
bool Abq_ReadHyperelastic(MaterialRecord* m, int32_t materialId);

// ---- amplitudes and contact ----
bool Abq_ReadAmplitude(int32_t pass);
bool Abq_ReadSurfaceInteraction(int32_t pass);
bool Abq_ReadContactPair();
bool Abq_ReadRigidBody();
bool Abq_ReadRigidSurface(int32_t pass);
bool Abq_ReadSurface(int32_t pass, int32_t kind, int32_t modelLevel);

// ---- steps, loads and constraints ----
bool Abq_MakeStepLoadSet();
bool Abq_MakeStepConstraintSet();
// The nodes (table 7) or elements (table 8) a data line names in field 0: in pass 1 a number (a
// name raises the third pass and *onSetsFlag), in pass 2 the members of a set (a number is passed
// over; another name is reported). 0 when the line is passed over.
int32_t Abq_LineTargets(int32_t pass, int32_t table, uint8_t* onSetsFlag, std::vector<int32_t>* ids);
bool Abq_ReadTemperature(int32_t pass);
void Abq_ReadBoundary(int32_t pass);
bool Abq_ReadEquation();
// The step as the deck defines it: the parameters of *STEP, its procedure (false for one the
// writer does not carry), the OP= of a load or boundary keyword (label: the keyword's form) and,
// after the last pass, the steps kept in the model with the OP= choices that do not carry named.
void Abq_NoteStepLine();
bool Abq_NoteProcedure();
void Abq_NoteStepOp(const char* label);
void Abq_KeepReadSteps();
bool Abq_ReadLoads(int32_t pass, int32_t loadKind);
void Abq_ReadInitialConditions(int32_t pass);
void Abq_ReadPhysicalConstants();
void Abq_KeepPhysicalConstants();
bool Abq_ReadSystem();

// ---- after the last pass ----
void Abq_FixReleases();
void Abq_FixRigidBodies();
void Abq_FixSurfaceEdges();
void Abq_FixSurfaceFaces();
void Abq_FixNodalThickness();
void Abq_FixBeamSections();
// The writer's ROTARYI elements beside MASS elements (set RIP<n> beside P<n>) into the one property.
void Abq_FixMassInertias();
// Nodes that name the system of a *TRANSFORM that was never written (the read ended first, or the
// keyword had no data line) keep the global system for output instead.
void Abq_DropUnwrittenTransforms();

// The NASTRAN deck writer: the state of one export (NastranWriterState, reached through one module
// pointer), the one-go deck writer, and the card layout every card writer uses (small and large fields,
// card names, continuation labels, breaks and pairs). Owns the deck text that goes to the deck file.
#pragma once
#include <cstdint>

#include "core/analysis_codes.h"
#include "platform/win/win_defs.h"

// Card classes of Nas_SetFieldMode.
enum : int32_t {
    NAS_CLASS_OTHER = 0,
    NAS_CLASS_NODE = 7,
    NAS_CLASS_ELEMENT = 8,
    NAS_CLASS_CSYS = 9,
    NAS_CLASS_MATERIAL = 10,
    NAS_CLASS_PROPERTY = 11,
    NAS_CLASS_LOAD = 12,
    NAS_CLASS_CONSTRAINT = 17,
};

constexpr int32_t NAS_PRINTF_BUFFER = 320;   // one formatted write
constexpr int32_t NAS_PLAIN_TEXT_MAX = 160;  // a text without '%' is cut here
constexpr int32_t NAS_PATH_SIZE = 260;
constexpr int32_t NAS_LABEL_MAX_ID = 60000000;  // base-36 labels carry IDs up to this

struct DeckLine;

struct NastranWriterState {
    int32_t analysisType;
    uint8_t advancedPath;
    uint8_t plateRForm;
    uint8_t autoSpc;
    uint8_t grdpntOn;
    int32_t autoSpcNumeric;
    uint8_t zytPostFiles;
    uint8_t zytOutFiles;
    uint8_t wtmassOn, k6rotOn, maxratioOn, ndampOn, inrelOn, langleOn;
    uint8_t multbcOn, bodyloadOn, gpforceOn, mpcforceOn;
    uint8_t prgpstOn;
    double wtmass;
    double k6rot;
    double maxratio;
    double ndamp;
    int32_t grdpntNode;
    int32_t outputDest;
    int32_t complexForm;
    uint8_t setFlags[6];  // OMIT, ASET, QSET, SUPORT, CSET, BSET
    int32_t setIds[6];
    int32_t methodId;
    char blankField[12];
    int32_t eigenMethod;
    uint8_t massForm;
    double freqFrom, freqTo;
    int32_t rootsDesired;
    int32_t rootsEstimated;
    int32_t normMethod;
    int32_t normNode, normDof;
    uint8_t genMatPending;
    int32_t genMatId;
    int32_t genPropId;
    int32_t eqnCount;
    int32_t mpcCaseSets[8];  // the constraint sets the case control asks for by MPC
    int32_t mpcCaseCount;
    int32_t loadLabelId;
    int32_t fieldWidthSetting;
    uint8_t largeField;
    int32_t fieldWidth;
    int32_t fieldPrecision;
    char contMark;
    char cardNameText[9];
    char breakText[20];
    char pairText[22];
    int32_t contCounter;
    char cardFormat[40];
    char cardFormatInt[40];
    int32_t programCode;
    int32_t cosmicSolidType;
    uint8_t meDialect;
    uint8_t neDialect;
    uint8_t genesisHasSolids;
    uint8_t heatTransfer;
    int32_t heatLoadSetId;
    int32_t heatInitialSetId;
    int32_t heatConstraintSetId;
    int64_t heatCaseOffset;
    uint8_t askConvectionFactor;
    double convectionFactor;
    int32_t convMatIdScaled, convMatIdPlain;
    int32_t dynLoadSetId;
    int32_t initialCondSetId;
    int32_t dynSpcSetId;
    int32_t dloadId;
    int32_t genElemId;
    int32_t lastGenPointId;
    int32_t lastTempSetId;
    int32_t dynLoadCounter;
    uint8_t unitTableNeeded;
    uint8_t heatStaticLoadSeen;
    uint8_t heatSpcOneUsed;
    uint8_t* changeFlags;
    int32_t unitTableId;
    uint8_t dynMethod;
    int32_t nlSteps;
    double nlTimeIncrement;
    int32_t nlOutputInterval;
    int32_t nlMaxIterations;
    uint8_t convU, convP, convW;
    double epsU, epsP, epsW;
    uint8_t runRequested;
    uint8_t runAnalysis;
    uint8_t saveDatabases;
    uint8_t restartPrevious;
    char masterDbName[NAS_PATH_SIZE];
    char dballName[NAS_PATH_SIZE];
    uint8_t strainRequested;
    uint8_t strainEnergyRequested;
    uint8_t propStrainOutput;
    int32_t blsegId;
    uint8_t lgdispOn;
    uint8_t kzwStatics;
    int32_t subcaseCount;
    char outputPath[NAS_PATH_SIZE];
    uint8_t randomPeak;
    uint8_t randomXyFlags[48];
    uint8_t randomNewForm;
    int32_t randomNodalOutput, randomElemOutput;
    uint8_t randomXyPlot;
    uint8_t spectrumXyFlags[18];
    uint8_t spectrumAbsolute;
    int32_t spectrumKind;
    int32_t spectrumFuncId;
    int32_t dampingFuncId;
    int32_t modalCombination;
    double closeness;
    double spectrumScale;
    char diagText[160];
    char jelMemory[80], jelAlter[80], jelOther[80];
    uint8_t iterativeSolver;
    int32_t processors;
    uint8_t beamWarping;
    uint8_t warpPointsMade;
    uint8_t cornerOutput;
    // Kept by the writer beyond the fields above: a line that did not fit its buffer or a field
    // that ran past its width marks the deck as damaged (it is then never handed to a solver).
    uint8_t deckDamaged;
    uint8_t sectionCancelled;
    uint8_t endDataWritten;
    // The model has elements and the dialect took none of them: the deck is not kept.
    uint8_t noElementWritten;
    // A COSMIC deck of solids asks the solver not to resequence (NASTRAN BANDIT=-1): on solid meshes
    // its resequencing can spoil the decomposition (EPSILON far above 1e-3) and with it the answer.
    uint8_t noResequence;
    // A load on geometry could not be expanded onto the mesh (named as it failed): the deck would
    // go out without it, so it is not kept.
    uint8_t loadUnexpanded;
    // The output choices the dialect cannot write that were named (1 corner output, 2 a
    // post-processing file): each is named once per deck, however many cases ask for it.
    uint8_t unwritableNamed;
    char deckPath[NAS_PATH_SIZE];
    // Where the writer block's count of lines stands in the deck, -1 where it gives none.
    int64_t linesLineAt;
};

// Services of the shell the writer reads; the shell installs them, a program without it leaves
// them empty (no ini keys, comments written, not the KZW edition, no model notes, no rebuild flag).
struct NasWriterHooks {
    bool (*userString)(int32_t keyId, char* out);  // key of "USER", out 260 bytes; false when blank
    bool (*skipComments)();                        // the SkipCom preference
    bool (*kzwEdition)();
    // Writes the model notes meant for decks, line by line, through print.
    void (*writeModelNotes)(void (*print)(const char* line));
    // Posts "ANALYSIS_EXIT_CODE" to the main window after a solver run left its results.
    void (*postAnalysisExit)(int32_t code);
    // Notes that a run went to the KZW solver shell (the program then closes without telling the
    // shell to shut down).
    void (*noteHandOver)();
};
void Nas_InstallHooks(const NasWriterHooks& hooks);
void Nas_ResetHooks();

// Keys of the "USER" ini section the writer reads (string numbers of their names).
enum : int32_t {
    NAS_KEY_SOL_STATIC = 23301,  // SolStatic .. SolTransHeat follow in analysis-type order
    NAS_KEY_NAS_OUT_DEST = 23313,
    NAS_KEY_NAS_DIAG = 23314,
    NAS_KEY_NAS_OUT_WIDTH = 23315,
    NAS_KEY_WKXVER = 23316,
};

// ---- state ----
NastranWriterState* Nas_State();  // the state of the running export; null outside one
// Points the module pointer at a fresh state with the start values of an export of this analysis
// type and dialect (codes 22 and 35 folded); the ini keys are read through the hooks.
NastranWriterState* Nas_BeginState(int32_t analysisType, int32_t programCode, uint8_t* changeFlags, bool runRequested);
void Nas_EndState();
// The index in setFlags and setIds of an analysis-set kind of the reader (NAS_ASET_KIND_*).
int32_t Nas_WriterSetIndex(int32_t kind);
void NastranWriter_Reset();  // tests: no state, no hooks

// ---- entry ----
// Writes the whole deck (executive, case control, bulk data, ENDDATA) to path without dialogs, as
// the OK of the Analysis Control dialog does with its defaults; for program files and tools.
// loadSet and constraintSet 0 take the active sets. True when the deck was written to its end.
bool Nas_WriteDeckFile(const char* path, int32_t analysisType, int32_t programCode, int32_t fieldWidthSetting,
                       int32_t loadSet, int32_t constraintSet);
bool Nas_GetUserSolution(char* text);  // text: 260 bytes
void Nas_PrepareAxisymmetric(HWND parent);
// The translator name of the dialect of the running export ("KZW.Nastran", "NE/Nastran", ...).
const char* Nas_TranslatorName();

// ---- deck text and field layout ----
void Nas_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A composed line of len characters, written as Nas_Printf("%s", text) writes it, without its
// formatting pass.
void Nas_WriteComposed(const char* text, int32_t len);
// A composed line with no line feed in it, written with its line end (the same bytes as
// Nas_WriteComposed of the line and a line feed, without the search for line feeds and the copy).
void Nas_WriteComposedLine(DeckLine* line);
void Nas_SetFieldMode(int32_t cardClass);
// The field width of the cards that follow, small (8) or large (16), whatever their class.
void Nas_SetLargeField(bool large);
const char* Nas_CardName(const char* name);
void Nas_ContinuationLabel(const char* prefix, int32_t id, char* out);  // out: 9 bytes
const char* Nas_ContinuationBreak(const char* prefix, int32_t id);
const char* Nas_ContinuationPair();
void Nas_WriteEntityComment(int32_t entityType, int32_t id, char* title);  // title: 26 bytes
bool Nas_IsHyperelastic(int32_t entityType, int32_t id);
int32_t Nas_PointComponent(int32_t nodeId, int32_t component);
// Checks that an integer fits the current field width; reports it for the entity when it does not
// and marks the deck damaged. The caller writes a blank field in its place.
bool Nas_FieldFits(int64_t value, int32_t entityType, int32_t entityId);
// Real field text of the current width: the closest text the field holds (at least the current
// precision's digits); a value that is not finite is reported for the entity, the deck marked
// damaged and the field left blank.
const char* Nas_Real(double value, int32_t entityType, int32_t entityId);
// Nas_Real's text into out (TXT_RING_CHARS bytes) instead of the ring; returns its length.
int32_t Nas_RealTo(double value, int32_t entityType, int32_t entityId, char* out);
// Whether the dialect reads an exponent without its letter ("-5.538-3"), which leaves a field one
// digit more.
bool Nas_BareExponents();

// ---- bulk data ----
void Nas_WriteBulk();
void Nas_WriteBulkEnd();
void Nas_WriteHeader();
void Nas_WriteCoordSystems();
void Nas_WriteGrids();
void Nas_ClearScratchTables();
// The card writers of the bulk data register the scratch lists they keep for one deck.
void Nas_RegisterScratch(void (*clear)());

// ---- executive and case control ----
void Nas_WriteOutputRequest(const char* name, int32_t mode, int32_t setId, bool post, bool fiber, bool corner,
                            int32_t psdIndex);
void Nas_WriteOutputRequestFor(const int32_t flags[4], int32_t outputType, const char* name, int32_t mode,
                               int32_t setId, bool post, bool corner, int32_t psdIndex);
bool Nas_WriteSet(const int32_t* ids, int32_t count, int32_t setId);
bool Nas_LoadSetHasKind(int32_t loadSet, int32_t loadKind);
void Nas_WriteTempRequest(int32_t setId);
void Nas_WritePostNoGeometry();
void Nas_WriteRestart();
// COSMIC prints a modal case's output requests for every root its method finds (the tridiagonal
// method finds several times the roots asked): the roots a modal master case's requests cover,
// 0 where they cover all (another dialect, no count asked, a response spectrum run).
int32_t Nas_CosmicModalOutputRoots();
// The subcase of MODES = roots whose requests cover the first roots, and the one after it, without
// requests, that the roots beyond take.
void Nas_OpenModesSubcase(int32_t roots);
void Nas_CloseModesSubcase(int32_t roots);
// The case and executive control of the one-go path from its choices (the Analysis Control dialog
// reads them from its fields): writes executive, case control, BEGIN BULK, bulk data and ENDDATA.
struct NasControlChoices {
    int32_t loadSet;        // 0: none (Loads box off)
    int32_t constraintSet;  // 0: none
    int32_t initialSet;     // 0: none
    int32_t outputType;     // 0 Standard, 1 displacements only, 2 displacements and stresses, 3 All
    int32_t groupId;        // 0 entire model
    int32_t count;          // time steps or modes
    double from, to;        // increment and interval, or the frequency range
    int32_t interval;
    bool runAnalysis, largeDisp, iterativeSolver;
};
bool Nas_WriteControlChoices(const NasControlChoices* c);
// Writes the case control's "  MPC = set" line and notes the set for the constraint equations.
void Nas_WriteMpcRequest(int32_t set, const char* spacing);
struct LoadSetRecord;
// The dynamic lines of a transient, frequency, response-spectrum, nonlinear transient or random
// case for load set loadSet (DLOAD, LOADSET, FREQUENCY, METHOD, SDAMPING, TSTEP, TSTEPNL, IC, and
// for random RANDOM with one subcase per selected load set).
void Nas_WriteDynamicCase(const LoadSetRecord& ls, int32_t loadSet, bool direct);

// ---- function tables ----
struct MaterialRecord;
// Writes a function as the table card of a kind (0 time, 1 temperature, 2/3 stress-strain as y, x,
// 4 frequency, 5 modal damping, 6 nonlinear load, 7 nonlinear material, 8 PSD, 9 stress-strain as
// x, y, 10 spectrum), once per deck; a function of the wrong type is refused with its message.
// False when nothing was written.
bool Nas_WriteFunctionTable(int32_t funcId, int32_t kind, MaterialRecord* m, int32_t axisOption);
void Nas_WriteTwoPointTable(int32_t id, double x1, double xa, double ya, double xb, double yb);

// ---- properties and materials ----
struct PropertyRecord;
// Property cards of every property, in ID order; fills the material-use table first.
void Nas_WriteProperties();
void Nas_NoteMaterialUse(int32_t propertyId, const PropertyRecord* p);
// Material cards of every material, in ID order, as the material-use table asks.
void Nas_WriteMaterials();
// The type a material is written in (printing the conversion message when it changes).
int32_t Nas_MaterialWrittenType(int32_t materialType, int32_t materialId);
struct MaterialFunctionRecord;
// Queues every function of a material's temperature dependence for writing after the materials;
// 2 when at least one of them exists, else 0.
int32_t Nas_QueueMaterialTempTables(const MaterialFunctionRecord* f);

// ---- load sets ----
struct LoadSetRecord;
// Every load set as static loads: GRAV, RFORCE, TEMPD, FORCE, MOMENT, SPCD, the pressure cards and
// temperatures; gravity with other loads goes under a LOAD combination of two free set numbers.
void Nas_WriteStaticLoadSets();
// The SID the case control chose for the temperatures of a load set (else the set's own ID).
void Nas_SetTemperatureSid(int32_t loadSet, int32_t sid);
void Nas_WriteBodyLoads(int32_t gravSid, int32_t tempSid, int32_t rforceSid, const LoadSetRecord* ls, int32_t setId);
void Nas_WriteNodalLoads(int32_t sid, int32_t setId);
void Nas_WriteElementLoads(int32_t sid, int32_t setId);
// atTimeZero: a nodal temperature on a function goes out as its value at time 0 (the initial
// temperatures of a transient heat-transfer deck).
void Nas_WriteTemperatures(int32_t recordType, int32_t setId, int32_t sid, bool atTimeZero = false);
// A value times its function at x = 0: the first point's y when it lies at 0, else the line
// through the first two points of distinct x (the later above 0) taken at 0; the value itself
// without such points.
double Nas_FunctionValueAtZero(int32_t function, double value);
// The dynamic load set of a transient or frequency deck: every load card under its own SID with
// LSEQ and TLOAD1 or RLOAD2 ahead of it, the DLOAD that collects them and the constant table.
void Nas_WriteDynamicLoadSets(int32_t setId);
// The frequency cards of a frequency-response, random or response-spectrum analysis for load set
// setId (also their SID), with message 10727 when the set names no frequencies at all.
void Nas_WriteFrequencies(int32_t setId);
// The response-spectrum application of a normal-modes deck: its PARAMs, DLOAD, the DTI,SPECSEL
// table of the spectrum function and the spectrum and damping tables.
void Nas_WriteResponseSpectrum();
// NOLIN1 to NOLIN4 of the nonlinear forces (load kind 12) of load set setId under SID sid, on extra
// points with their transfer functions when the set's formulation is modal.
void Nas_WriteNonlinearLoads(int32_t sid, int32_t setId);
// TIC cards (SID sid) of the initial displacements and velocities held in load set setId.
void Nas_WriteInitialConditions(int32_t sid, int32_t setId);
// Takes the excitation and load IDs of one dynamic load and writes its LSEQ, TLOAD1 or RLOAD2 (and
// DPHASE, DAREA); the load ID goes to *sid and is returned.
int32_t Nas_WriteDynamicLoadHeader(int32_t* sid, int32_t tableId, int32_t phaseTableId, double phase, int32_t node,
                                   int32_t componentCode, bool temperature, const double values[3]);
void Nas_WriteDload(int32_t sid, int32_t extraA, int32_t extraB, int32_t first, int32_t last);

// ---- eigenvalue extraction and dynamic options ----
// The extraction card named by METHOD (EIGRL, EIGR, EIGB or EIGC by dialect and method).
void Nas_WriteEigenMethod();
// The deck's EIGC cards kept in the model, every field as read (named where the dialect has none).
void Nas_WriteComplexEigenCards();
// The PARAM lines of a dynamic load set's options (damping, mass, data recovery, modes used).
void Nas_WriteDynamicParams(const LoadSetRecord* r);

// ---- time-stepping and nonlinear controls ----
// The case control notes each load set its NLPARM/NLSOLVE/TSTEPNL line names; the bulk data
// writes their cards and forgets the list.
void Nas_NoteSubcaseLoadSet(int32_t loadSet);
void Nas_ForgetSubcaseLoadSets();
void Nas_WriteTimeSteps(int32_t cardId, int32_t loadSet);  // TSTEP from the set's dynamic options
void Nas_WriteHeatTimeSteps();                             // TSTEPNL 1 of transient heat transfer
void Nas_WriteNonlinearControls();

// ---- heat transfer ----
struct LoadRecord;
// Boundary surfaces of the heat loads on element faces (scratch tables of the deck); true when a
// radiation load was met. Deletes, after asking, the plot-only elements earlier exports made.
bool Nas_PrepareHeatBoundaries();
void Nas_WriteHeatBoundaryElements();    // CHBDYG, CHBDYP; stores each as a plot-only element
void Nas_WriteHeatBoundaryProperties();  // PHBDY
void Nas_WriteRadiationMaterials();      // RADM, RADMT
void Nas_WriteRadiationCavities();       // VIEW, VIEW3D, RADCAV, RADSET
// The heat loads and fixed temperatures of load set setId under the static SID sid; in transient
// runs also TLOAD1, the ramp and DLOAD, and the case control's SPC line made a comment when no
// fixed temperature went to SPC set 1.
void Nas_WriteHeatLoads(int32_t sid, int32_t setId);
// The initial temperatures of a heat-transfer deck (TEMP under sid): the nodal temperatures of
// load set setId, then the time-0 temperature of every point the heat loads held fixed that the set
// does not give.
void Nas_WriteHeatInitialTemperatures(int32_t sid, int32_t setId);
bool Nas_WriteTubeConvection(int32_t sid, int32_t setId, const LoadRecord* load);
// The fluid's MAT4 (and MATT4) of forced convection, once per deck and scaling; materialId 0 takes
// the next free material ID. The MAT4 ID.
int32_t Nas_WriteFluidMaterial(const LoadSetRecord* record, const LoadRecord* load, int32_t materialId);

// ---- random response ----
// RANDPS pairs of a random deck and the TABRND1 tables they name; false when the user cancelled
// the correlation dialog NAS_IDD_PSD_FACTORS (the bulk data then ends).
bool Nas_WriteRandomPsd();
void Nas_WriteRandpsPair(int32_t j, int32_t k, double realFactor, int32_t realFunc, double imagFactor, int32_t imagFunc,
                         int32_t excitedSet, int32_t appliedSet);
// The dialog of several random load sets' correlation (IfacePrompt_RunDialog), whose OK writes the pairs.
constexpr int32_t NAS_IDD_PSD_FACTORS = 301;

// ---- design optimisation ----
struct DesignOptRecord;
bool Nas_WriteDesignOptimization();  // never false
void Nas_MarkPlateOrders();
bool Nas_PlateOrderCheck(int32_t propertyId);  // the property has linear plates (11092 when mixed)
void Nas_DesignPercentToValue(DesignOptRecord* v);
double Nas_DesignInitialValue(const DesignOptRecord* v);

// ---- elements and constraints ----
void Nas_WriteElements();
int32_t Nas_WriteSlideSegment(int32_t listSet, double width);
void Nas_WriteConstraintSets();
void Nas_WriteConstraintEquations();

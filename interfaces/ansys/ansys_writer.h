// The ANSYS prep7 deck writer: the working record of one write (AnsysWriterState, reached through
// AnsysActiveWriter), the driver and its run stage, and the card writers for systems, nodes,
// element types, real constants, beam data and elements. Owns the per-deck tables of those writers.
#pragma once
#include <cstdint>
#include <ctime>

#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/property_record.h"

enum : int32_t { ANS_TITLE_SIZE = 160 };

struct AnsysWriterState {
    int32_t revision;  // 4 or 5; 0 before the write dialog
    int32_t analysisType;
    uint8_t heatTransfer, nonlinear, dynamic, largeDeformation, inPrep7;
    uint8_t restrictedForm;  // the linear edition: no parabolic, matrix or laminate types
    uint8_t continueFlag;    // cleared by a card writer to stop the deck
    uint8_t masterDofPass;
    uint8_t newRealAllocated, rigidPresent, interpolationPresent;
    uint8_t tetraAsSolid92;
    int32_t maxCsysId;
    int32_t maxElementTypes;
    int32_t rsizeWritten, keypointCounter, lastExtraNodeId, currentReal, currentElementType;
    int32_t constraintSetInForce;
    int32_t currentType, highestType, lastExtraReal, nextExtraMaterial, lastExtraElementId;
    int32_t activeDeckCsys;
    int32_t outputCsysOverrideSet, plyCountSet, plyMaterialSet;
    uint8_t temperaturesWritten;
    double referenceTemperature;
    double beamOffsets[6];  // end A axial, y, z, end B axial, y, z in element axes
    int32_t linearSolidChoice;
    uint8_t materialAngleGiven;
    double materialAngle, previousMaterialAngle;
    int32_t currentEsys, solidLocalCsys;
    uint8_t masterDofEnabled, autoDofEnabled, excludeRotationalDof;
    int32_t masterDofSet, masterDofCount;
    uint8_t ceSizeWritten;
    int32_t ceSet;
    char title[ANS_TITLE_SIZE];
    uint8_t autoSolve, iterativeSolver;
    int32_t memoryMb;
    int32_t modeCount;
    double lowFrequency, highFrequency;
    uint8_t elementResults;
    int32_t tableFunction;
    char idText[16];
    int32_t laminateElement;  // 91 or 99, 0 before the choice
    uint8_t rigidFirstUse;
    uint8_t psdDisplacement, psdVelocity, psdAcceleration;
    uint8_t psdDisplacementRelative, psdVelocityRelative, psdAccelerationRelative;
};

// The record of the write that is running; null between writes.
extern AnsysWriterState* AnsysActiveWriter;

// What the shell supplies: the comment switch, the clock of the banner, the first view's rotation
// angles (false without a view), the model notes and the completion message of a run.
struct AnsWriterHooks {
    bool (*skipComments)();
    time_t (*clock)();
    bool (*firstViewAngles)(double angles[3]);
    void (*writeModelNotes)(void (*printLine)(const char* line));
    void (*postAnalysisExit)(int32_t code);
};
void Ans_InstallWriterHooks(const AnsWriterHooks& hooks);
void AnsysWriter_Reset();  // no write running, hooks and tables cleared

// The writer's option dialogs (IfacePrompt_RunDialog): 192 revision, title, solve options and
// memory; 99 master DOF and modes; 422 random-analysis output. Each fills the running writer state.
constexpr int32_t ANS_IDD_OPTIONS = 192, ANS_IDD_DYNAMIC = 99, ANS_IDD_RANDOM_OUTPUT = 422;

// Clears the record and sets the defaults of the analysis type.
void Ans_InitWriterState(AnsysWriterState* s, uint8_t restricted, int32_t analysisType, int32_t activeConstraintSet);

// The writer's entry: restricted for the linear edition, run from the analysis command.
void Ans_WriteDeck(uint8_t restricted, int32_t analysisType, uint8_t* modelChanged, uint8_t run);
// Whether the last Ans_WriteDeck wrote its deck to the end (false when cancelled or failed).
bool Ans_LastDeckComplete();
// Headless form of the same for a ready record (revision, title and the options of the three
// dialogs set by the caller): no dialog, no question about the file; the active load set serves
// the dynamic types. False when the deck could not be written to its end.
bool Ans_WriteDeckTo(const char* path, AnsysWriterState* state);

// The ID check: asks to renumber systems, nodes, elements, properties and materials out of range;
// false when the writer must stop.
bool Ans_CheckIdLimits(uint8_t* modelChanged, int32_t revision);

// Shared pieces of the card writers.
void Ans_WriteHeader();
// Puts the count of the deck's lines into the comment block's "Lines" line once its last line is
// written, so that the reader tells a deck that lost a whole line; nothing where the block gave none.
void Ans_WriteLineCount();
// The comment block's line of the count of the deck's lines, the block's own included (ten columns
// wide, written in place once known; "-" where the deck could not be returned to, a FIFO).
constexpr const char* ANS_LINES_TEXT = "/COM   Lines      : ";
void Ans_WriteEntityComment(int32_t entityType, int32_t id, char* title);  // title: 26 bytes
void Ans_DofLabel(int32_t index, char* text);                              // text: at least 5 bytes
void Ans_WriteSolve();
bool Ans_SkipComments();

// Systems and nodes.
void Ans_WriteLocalCsys();
void Ans_WriteNodes();
void Ans_SphericalAngles(int32_t csysId, double c[3]);

// Element types.
// Finds or issues the type number (ET card when new, TYPE when it changes); false when the
// element may not be written: no ET card for its type or past the revision's type limit.
bool Ans_SelectElementType(int32_t kind, int32_t key1, int32_t key2, int32_t elementId);
int32_t Ans_FindElementType(int32_t kind, int32_t key1, int32_t key2);  // 0 when not issued
void Ans_ClearElementTypes();
// The ET card and KEYOPT lines of one type number; false when no card was written.
bool Ans_WriteElementType(int32_t number, int32_t key1, int32_t key2, int32_t kind, int32_t elementId);
bool Ans_IsElementTypeWritable(int32_t kind);
bool Ans_UsesHyperelasticMaterial(int32_t entityType, int32_t id);
bool Ans_UsesNonlinearMaterial(int32_t elementId);
// The two keys of an element for its type; false when the element is not written (a DOF spring
// with different freedoms at its ends).
bool Ans_ElementTypeKeys(const ElementRecord* e, int32_t kind, int32_t elementId, int32_t* key1, int32_t* key2);

// Real constants.
bool Ans_WriteRealConstants(int32_t propertyId, int32_t kind, int32_t elementId, int32_t* variant, int32_t formulation);
void Ans_WriteRsize(int32_t size);

// Beam section data (also for the other deck writers).
void Ans_GetBeamFiberDistances(const PropertyRecord* p, uint8_t negateMinima, double* zMaxA, double* zMinA,
                               double* yMinA, double* yMaxA, double* zMaxB, double* zMinB, double* yMinB,
                               double* yMaxB);
void Ans_GetBeamEndOffsets(const ElementRecord* e, double offsets[6], double zPoint[3], double yPoint[3]);
// Writes "N" for the lowest free node ID above lastID and gives it; lastId is updated.
void Ans_WriteExtraNodeAfter(int32_t* lastId, int32_t* nodeId, double x, double y, double z);
void Ans_WriteExtraNode(int32_t* nodeId, double x, double y, double z);

// Elements and the pre-pass.
void Ans_WriteElements();
void Ans_ElementPrePass();

// Per-deck tables of the element and real-constant writers.
void Ans_ClearElementTables();
void Ans_ClearPrePassTables();
bool Ans_IsRigidContactElement(int32_t elementId);
// Plies of a laminate property as (material, ply index) in sequence order; false when not built.
bool Ans_PlyTable(int32_t propertyId, int32_t* count, int32_t materials[PROP_MATERIAL_SLOTS],
                  int32_t plies[PROP_MATERIAL_SLOTS]);
// The plies of laminate p (ply 0 first when it is one), as many as a layered element's real
// constants hold (90): a further ply is named, with the property. Returns their number.
int32_t Ans_LaminatePlies(int32_t propertyId, const PropertyRecord& p, int32_t materials[PROP_MATERIAL_SLOTS],
                          int32_t plies[PROP_MATERIAL_SLOTS]);
int32_t Ans_OutputCsysOverride(int32_t nodeId);  // -1 when the node has none

// Materials: MP cards (MPTEMP/MPDATA tables for temperature functions), TREF, TB tables.
struct LoadSetRecord;
void Ans_WriteMaterials();
void Ans_WriteMaterialProperty(const char* label, int32_t materialId, int32_t number, double value, int32_t function);

// Loads of one load set (the set's expansion is the caller's).
int32_t Ans_FaceNumber(int32_t face, int32_t topology, int32_t elemType, int32_t formulation);  // 0: none
void Ans_WriteBodyLoads(const LoadSetRecord& ls);
// kind LOAD_FORCE: forces and moments (F), LOAD_DISPLACEMENT: displacements and rotations (D);
// true when something was summed.
bool Ans_WriteNodalLoads(int32_t loadSet, int32_t kind, bool* displacementWritten);
void Ans_WritePressures(int32_t loadSet);
void Ans_WriteTemperatures(int32_t loadSet, int32_t recordType, bool ktemp);
void Ans_WriteHeatLoads(int32_t loadSet);
bool Ans_WriteTemperatureConstraints(int32_t loadSet);

// Constraints, constraint equations and rigid elements.
void Ans_WriteDofLines(int32_t nodeId, const uint8_t dof[6]);
// select: the user picks the set first (false on Cancel); without dialogs the given set serves.
bool Ans_WriteConstraintSet(bool select, int32_t constraintSet);
void Ans_WriteRigidCoupling();
// Interpolation elements as RBE3 over *DIM arrays (revision 5); a reference node no structural
// element holds gets a point mass under a free element ID.
void Ans_WriteInterpolationElements();
void Ans_WriteReferenceMass(const ElementRecord& e);
// Contact pairs as TARGE/CONTA surface elements under new element IDs, with their friction
// materials, real constants and key options; a pair no type can be made for is reported and left out.
void Ans_WriteContactPairs();

// Load steps and solution commands.
void Ans_WriteNonlinearOptions(const LoadSetRecord& ls);
void Ans_WriteStepResets(int32_t loadSet, const LoadSetRecord& ls, bool displacementWritten);
// loadSet 0: the user selects the sets (every set when dialogs are off); false stops the deck.
bool Ans_WriteStaticLoadSteps(int32_t loadSet, bool* firstStep);
void Ans_WriteExpansion(int32_t loadSet);
// One PSD load step per selected load set; a set without a usable spectrum is reported and
// passed over. False when the selection is cancelled.
bool Ans_WriteRandomLoadSteps();
// Transient and frequency-response steps: the *DIM tables of loads that follow a function of time
// (names from base-36 IDs, unique per deck) and the loads inside the time loop.
void Ans_GatherTransientLoads(int32_t loadSet, bool full);
void Ans_WriteTransientNodalLoads(bool* displacementWritten);
void Ans_WriteTransientElementLoads();
bool Ans_WriteDynamicLoadStep(int32_t loadSet);
void Ans_ClearTransientTables();
// Whether the load-step writers may show dialogs (off for the headless form).
void Ans_SetStepDialogs(bool on);

// Starts "ANSYS_EXE" on a complete deck (an argument vector, never a shell) or hands the deck to the
// job queue; true when a run came back with results or the queue took the job.
bool Ans_RunSolver(const char* deckPath, bool run, bool heatTransfer, int32_t memoryMb);

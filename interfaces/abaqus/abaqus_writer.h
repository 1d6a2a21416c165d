// The ABAQUS input-deck writer: the option record of one write (AbqWriteOptions, reached through
// ActiveWriterOptions), the shared name, comment, set and header writers, and the section writers
// for nodes, sets and elements. Owns the option record and the writer's hooks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <set>
#include <vector>

#include "core/records/element_record.h"
#include "interfaces/abaqus/abq_deck_steps.h"
#include "platform/win/win_defs.h"

constexpr int32_t ABQ_NAME_SLOTS = 6;
constexpr int32_t ABQ_NAME_SIZE = 10;   // 9 characters and the terminator
constexpr int32_t ABQ_OUTPUT_SETS = 6;  // OUT_ROD, OUT_BEAM, OUT_PIPE, OUT_SPRG, OUT_PLT, OUT_CONT
constexpr int32_t ABQ_ELEMENT_NAME_SIZE = 13;

// Scratch list sets that the section writers hand to one another (DBT_ID_BITS unless named).
enum : int32_t {
    ABQ_SET_NO_ORIENT_PROPS = 9,
    ABQ_SET_OUT_FIRST = 10,  // numbers of the output element sets, whose members are kept in memory
    ABQ_SET_RIGID_BODY_ELEMS = 22,
    ABQ_SET_CONTACT_ELEMS = 23,
    ABQ_SET_PLATES = 26,
    ABQ_ORDER_RELEASES = 5,    // DBT_ID_ORDER
    ABQ_ORDER_NODE_CSYS = 6,   // DBT_ID_ORDER
    ABQ_USED_CSYS_SET = 8,     // DBT_ID_BITS: output systems that nodes use
    ABQ_SET_SCRATCH = 1,       // DBT_ID_BITS: a list one writer fills and empties again
    ABQ_SET_PIPE_ALONG_Z = 4,  // DBT_ID_BITS: properties with a tube along global Z
    ABQ_SET_CONTACT_PROPS = 24,
};

struct AbqWriteOptions {
    int32_t analysisType;
    uint8_t planarModel, axisymmetricModel;
    uint8_t shellReducedIntegration, shell5Dof, flatTriangles, thickShells, planeStrainAsStress;
    uint8_t solidReducedIntegration, solidIncompatibleModes, hybridSolids, contactElements;
    uint8_t hybridLineElements, cubicBeams, pre54Format, groupsAsSets;
    int32_t integrationPoints;
    uint8_t writeKinematicSet, writeInitialConditions;
    int32_t kinematicConstraintSet, initialConditionLoadSet;
    int32_t contactPairCount, smallSliding;
    uint8_t stepConstraints;
    int32_t stepConstraintSet;
    uint8_t loadSelection;
    int32_t stepLoadSet;
    uint8_t linearPerturbation, nlgeom, modalStep;
    double timePeriod, initialIncrement, minIncrement, maxIncrement;
    uint8_t directIncrements;  // fixed increments (DIRECT), as a deck read into the model gave them
    int32_t outputIntervals;
    uint8_t amplitude, loadOp, constraintOp, outputDestination, writeNodalThickness;
    uint8_t outAppliedLoads, outReactions, outDisplacement, outVelocity, outAcceleration, outNodalTemperature,
        outNodalHeatFlux;
    uint8_t outSectionForces, outStress, outStrain, outEnergyDensity, outElementTemperature, outElementHeatFlux;
    uint8_t outAtNodes, anyElementOutput, outAtIntegration, outContact, modesAvailable;
    uint8_t boxNextTieWarning, rigidAsTie, explicitDeck, autoContact, stabilizeContact, zeroIncrementOutput;
    int32_t eigenCount;
    double minFrequency, maxFrequency, shiftFrequency;
    int32_t stepNumber;
    uint8_t heatKindsWritten;  // bits of *DFLUX, *CFLUX, *FILM, *RADIATE written in the steps before
    // Element variables left out of *EL PRINT (a bit each, abq_write_step.cpp) and the requests that
    // lost them, named once after the steps.
    uint32_t printLeftOut;
    int32_t printLeftOutRequests;
    uint8_t printLeftOutLost;  // a step that left them out writes no results file
    // A step of a deck read into the model: the kinds it started anew (OP=NEW), used while the
    // "Loads" radio stays on the deck's choice (deckLoadOp); otherwise loadOp serves every kind.
    uint8_t loadKindsNew, loadKindsFromDeck, deckLoadOp;
    uint8_t stepTemperatures, temperaturesWritten;  // *TEMPERATURE lines in this step, in any step
    char nameSlots[ABQ_NAME_SLOTS][ABQ_NAME_SIZE];
    int32_t outputSets[ABQ_OUTPUT_SETS];
    uint8_t titlesAsSetNames;
    uint8_t keepGoing;
    char title[160];  // text of *HEADING
    char modelPath[260];
};

// The option record of the deck writer that is running; null between writes.
extern AbqWriteOptions* ActiveWriterOptions;

// What the shell supplies: the comment switch, the program caption and the clock of the header.
struct AbqWriterHooks {
    bool (*skipComments)();
    time_t (*clock)();
};
void Abq_InstallHooks(const AbqWriterHooks& hooks);

// Zeroes the record and fills the defaults of the analysis type.
void Abq_InitOptions(AbqWriteOptions* options, int32_t analysisType, int32_t activeConstraintSet,
                     int32_t activeLoadSet);

// Names: entity types 9, 10, 11, 24 and 35 may give their titles, every other type the base-36 ID.
// A title that would not make a clean, distinct name falls back to the ID.
const char* Abq_EntityName(int32_t entityType, int32_t id, int32_t slot);
void Abq_WriteComment(int32_t entityType, int32_t id, char* title);  // title: 26 bytes
void Abq_WriteIdSet(int32_t listType, int32_t ownerType, const char* ownerTitle, int32_t ownerId, const char* setName,
                    const char* keyword, const char* parameter, int32_t listSet);
// The same for IDs held in memory, in ascending order.
void Abq_WriteIdVector(const std::vector<int32_t>& ids, const char* name, const char* keyword, const char* parameter);
// Members of output element set k (0 OUT_ROD ... 5 OUT_CONT), filled by the element writer.
const std::vector<int32_t>& Abq_OutputSetMembers(int32_t k);
void Abq_ClearOutputSets();
// The comment block that opens a deck (none when comments are left out), with its count of steps
// as 0 until Abq_WriteStepCount gives the count written.
void Abq_WriteHeader();
// Puts the count of steps written into the opening comment block's "Steps" line, so that the
// reader tells a deck cut after a step's *END STEP from one of fewer steps.
void Abq_WriteStepCount(long steps);
// Puts the count of the deck's lines into the block's "Lines" line once its last line is written,
// so that the reader tells a deck that lost a whole line; nothing where the block gave none.
void Abq_WriteLineCount();
// The comment line that ends a deck written without a step (none when comments are left out).
void Abq_WriteNoStepEnd();
// Makes a text safe as one data line: control characters become blanks, and a leading "*" is
// moved off the first column (size: the buffer's size).
void Abq_CleanDataLine(char* text, size_t size);

// Section writers.
void Abq_WriteNodes();
void Abq_WriteSets();
void Abq_WriteElements();
void Abq_ScanElementKinds();

// Element names: true with the name, the node count (and compacted or reordered slots).
bool Abq_ElementName(ElementRecord* element, char* name, int32_t* nodeCount, int32_t elementId);
int32_t Abq_ConnectorKind(uint32_t formulation);
void Abq_CompactNodeList(ElementRecord* element);

// The writer's entry (File Export with run 0, File Analyze with run 1): asks for the file and the
// options, writes the deck and starts the solver or the job queue on a complete deck.
void Abq_WriteDeck(int32_t analysisType, uint8_t* modelChanged, uint8_t run);
// Whether the last Abq_WriteDeck wrote its deck to the end (false when cancelled or failed).
bool Abq_LastDeckComplete();
// The sections in their order; false when one stopped the write or the file failed.
bool Abq_WriteAllSections();
// Starts "ABAQUS_EXE" on the deck (job=, input=, interactive as separate words) or hands the deck
// to the job queue; true when a run finished with results or the queue took the job.
bool Abq_RunSolver(const char* deckPath, bool run);

// What the shell supplies to the entry: the option dialog and the completion message of a run.
struct AbqDriverHooks {
    void (*postAnalysisExit)(int32_t code);  // none: nothing is posted
};
void Abq_InstallDriverHooks(const AbqDriverHooks& hooks);

// Writes the mesh part of a deck (header, nodes, elements, sets) for the analysis type to path
// with the given options (null: the type's defaults). False when the file could not be written.
bool Abq_WriteMeshDeck(const char* path, int32_t analysisType, const AbqWriteOptions* options);

// The first choices of the dialogs for a model read from a deck (abq_deck_steps.h): the model's
// constraint set and initial conditions, then before each step dialog that step's procedure,
// times, sets and OP= choices. Abq_OfferDeckStep gives the kept step's type (ATYPE_NONE when the
// model keeps no such step, -1 for a procedure the export does not write); Abq_NameUncarriedStep
// names a kept step the written step does not carry.
void Abq_OfferDeckModel(AbqWriteOptions* options);
int32_t Abq_OfferDeckStep(AbqWriteOptions* options);
void Abq_NameUncarriedStep(int32_t step, int32_t keptType, int32_t writtenType);
// Whether the step writes the load kind (ABQ_KIND_*) with OP=NEW.
bool Abq_LoadKindNew(int32_t kind);

// Orientations. Each table entry is numbered from 1 in its table; the tables live for one write.
struct AbqBeamEntry {
    int32_t number, property;
    double offsetY, offsetZ;  // the end offset along the beam's y and z axes
    double y[3];              // the beam's unit y axis
};
struct AbqElbowEntry {
    int32_t number, property;
    double point[3];  // where the end tangents of the bend meet
};
constexpr int32_t ABQ_ORIENT_NOT_STORED = 0;  // Abq_FindOrAddOrientation: the table is full
void Abq_ClearOrientations();
void Abq_ClearSections();
void Abq_ClearRigidBodies();
void Abq_LimitOrientationStore(int32_t entries);  // below 0: the normal size
const std::vector<AbqBeamEntry>& Abq_BeamEntries();
const std::vector<AbqElbowEntry>& Abq_ElbowEntries();
int32_t Abq_PropertyEntryCount(int32_t propertyId);
// Entry number of a property's planar or spring table; springs keep their system in axis[0].
bool Abq_PropertyEntry(int32_t propertyId, int32_t number, double axis[3], double* offset, bool* offsetForm);
// The two in-plane axes of a property's orientation-form planar entry; false for any other entry.
bool Abq_PropertyEntryAxes(int32_t propertyId, int32_t number, double first[3], double second[3]);
void Abq_WriteCsysOrientation(int32_t csysId);
int32_t Abq_SpringOrientation(int32_t nodeId, int32_t propertyId);
bool Abq_PlanarAxes(const ElementRecord* e, int32_t elementId, double angle, double first[3], double second[3]);
// The negated number of a matching or new offset-form entry, the number of a new orientation-form
// entry, or ABQ_ORIENT_NOT_STORED.
int32_t Abq_FindOrAddOrientation(int32_t propertyId, const double axis[3], double offset, int32_t elemType,
                                 bool offsetForm);
int32_t Abq_PlanarOrientation(const ElementRecord* e, int32_t elementId, bool offsetForm);
// A laminate without a material angle means its plies' axes along its own first edge, about its
// own normal; the section's global axes give those only to an element whose first edge runs along
// global X with its normal along global Z. True for a laminate of a ply of directed stiffness (not
// isotropic) whose own axes are others: it takes an orientation of its own.
bool Abq_LaminateNeedsOwnAxes(const ElementRecord* e, int32_t elementId);
bool Abq_BeamAxes(const ElementRecord* e, double x[3], double y[3], double z[3]);
int32_t Abq_BeamOrientation(int32_t elementId, const ElementRecord* e);
int32_t Abq_PipeOrientation(const ElementRecord* e);
int32_t Abq_ElbowOrientation(int32_t elementId, const ElementRecord* e);

// Element-based rigid bodies: collected before the nodes, named in the element section, and
// written as *RIGID BODY and *SURFACE DEFINITION for each rigid contact segment.
void Abq_CollectRigidBodies();
bool Abq_RigidElementName(const ElementRecord* e, char* name, int32_t* nodeCount, int32_t elementId, int32_t* segment);
void Abq_WriteContactSegmentSurface(int32_t listSet, int32_t segmentId);

// Sections, nodal thickness, boundary conditions, equations, initial conditions, releases and
// amplitudes.
void Abq_WriteSections();
// Mass properties: the element writer notes each MASS element whose property also holds rotary
// inertias and, after the model's elements, writes a ROTARYI element at each such node; the section
// writer gives the property its *MASS and, for those elements, its *ROTARY INERTIA.
void Abq_ClearMassInertias();
void Abq_NoteMassElement(const ElementRecord& e);
void Abq_WriteMassInertiaElements();
void Abq_WriteMassSection(const struct PropertyRecord& p, int32_t propertyId);
void Abq_WriteBeamGeneralSection(int32_t propertyId, int32_t entry, const struct PropertyRecord* p);
void Abq_WriteBeamSection(int32_t propertyId, int32_t entry, const struct PropertyRecord* p);
void Abq_WriteElbowSection(int32_t propertyId, int32_t entry, const struct PropertyRecord* p);
void Abq_WriteNodalThickness();
void Abq_WriteBoundary(uint8_t equations, int32_t constraintSet, uint8_t* headerPending);
// The fixed freedoms of a step: its constraint set with, under OP=NEW, the model's restated.
void Abq_WriteStepBoundary(int32_t stepSet, uint8_t* headerPending);
// The constraint sets the model's and the steps' *BOUNDARY blocks of the deck being written hold,
// forgotten at its start.
void Abq_ForgetConstraintSetsWritten();
const std::set<int32_t>& Abq_ConstraintSetsWritten();
void Abq_WriteAllNodeSet();
void Abq_WriteRadiationConstants(int32_t initialLoadSet);
void Abq_WriteInitialConditions(int32_t loadSet);
void Abq_WriteReleases();
void Abq_WriteAmplitudes();
// True when the function is written as an amplitude (vs. time or frequency, with points); the
// load writers leave AMPLITUDE= out for any other.
bool Abq_AmplitudeWritten(int32_t functionId);

// The option dialogs (IfacePrompt_RunDialog; each ends with IDOK or IDCANCEL): they fill the
// running writer's options.
constexpr int32_t ABQ_IDD_OPTIONS = 393, ABQ_IDD_ELEMENT_OPTIONS = 235, ABQ_IDD_STEP = 236;
// Group checks of the dialogs' contact buttons: true when the group may serve.
bool Abq_CheckCurveRigidSurface(int32_t groupId);
bool Abq_CheckRigidSurfaceGroup(int32_t groupId);
bool Abq_CheckSlideLineGroup(int32_t groupId);
bool Abq_CheckRigidBodyGroup(int32_t groupId);
bool Abq_CheckContactSurfaceGroup(int32_t groupId, bool master);
bool Abq_CheckSurfaceElements(const struct GroupRecord* group, bool rigid, bool master, bool planarPlot);
// Lists the contact writers read (DBT_ID_BITS, and DBT_ID_ORDER for the pairs).
enum : int32_t {
    ABQ_SET_RIGID_SURFACE_GROUPS = 2,
    ABQ_SET_SLIDE_LINE_GROUPS = 3,
    ABQ_SET_RIGID_BODY_GROUPS = 7,
    ABQ_SET_SMALL_SLIDING_PAIRS = 21,
    ABQ_SET_CURVE_RIGID_SURFACES = 25,
    ABQ_ORDER_CONTACT_PAIRS = 3,
};
// Materials: one *MATERIAL block per material, with plasticity, creep, hyperelastic, hyperfoam and
// cap-plasticity data.
void Abq_WriteMaterials();
void Abq_WriteConductivity(int32_t materialId, const struct MaterialRecord& m, const struct MaterialFunctionRecord& f);
void Abq_WriteIsotropicElastic(const struct MaterialRecord& m, const struct MaterialFunctionRecord& f);
void Abq_WriteIsotropicExpansion(int32_t materialId, const struct MaterialRecord& m,
                                 const struct MaterialFunctionRecord& f);
void Abq_WriteHyperelastic(int32_t materialId, const struct MaterialRecord& m, const struct MaterialFunctionRecord& f);
// Ogden, hyperfoam and cap plasticity; a cap material's functions come from its slots, so f changes.
void Abq_WriteOtherMaterial(int32_t materialId, struct MaterialRecord* m, struct MaterialFunctionRecord* f);
// False when the function types do not fit or the combination is refused.
bool Abq_WritePlasticity(const struct MaterialRecord& m);
// One point of a stress-strain curve: stress and plastic strain, yield raised to 9e-16 when below
// 1e-15; true when the point lies above yield and has plastic strain.
bool Abq_PlasticPoint(double e, double x, double y, double* yield, int32_t funcType, double* stress,
                      double* plasticStrain);
bool Abq_WriteCreep(const struct MaterialRecord& m);

// Contact: segments, contact-element pairs, surface interactions, group pairs and slide lines;
// rigid surfaces and rigid bodies of groups.
void Abq_WriteContactSegments();
void Abq_WriteContactElementPairs();
void Abq_WriteSurfaceInteractions();
void Abq_WriteGroupContactPairs();
void Abq_WriteSlideLines();
void Abq_WriteRigidSurfaces();
void Abq_WriteRigidSurfaceGroups();
void Abq_WriteGroupRigidBodies();
void Abq_ToLocalAxes(const double axes[3][3], double point[3]);

// One step: comment, step line, procedure, output requests, constraints and loads; stepNumber + 1.
void Abq_WriteLoadStep(uint8_t* firstStep);
void Abq_WriteStepHeader(const char* title, int32_t loadSet, uint8_t firstStep);
void Abq_WriteProcedure(int32_t loadSet, uint8_t firstStep);
void Abq_WriteOutputRequests(int32_t loadSet, uint8_t firstStep);
void Abq_WriteNodeOutputVariables(bool cf, bool rf, bool u, bool v, bool a, bool nt, bool rfle);
void Abq_WriteElementOutputRequest(const char* keyword, bool sf, bool s, bool tshr, bool sinv, bool e, bool pe, bool ie,
                                   bool ener, bool temp, bool hfl, int32_t interval);
void Abq_WriteContactOutput(const char* keyword, int32_t interval);
// Names the element variables the steps left out of *EL PRINT (none: nothing is said).
void Abq_NamePrintLeftOut();
// Load writers of one step; each clears its "nothing written yet" flag when it writes a line.
void Abq_WriteBodyLoads(const struct LoadSetRecord& ls, uint8_t* distributedPending);
void Abq_WriteAllElementSet();
void Abq_WriteNodalForces(int32_t loadSet, uint8_t* pending);
void Abq_WriteNodalHeatFluxes(int32_t loadSet, uint8_t* pending);
void Abq_WritePrescribedMotion(int32_t loadSet, uint8_t* pending);
void Abq_WriteNodalTemperatures(int32_t loadSet, uint8_t* pending);
void Abq_WriteDistributedLoads(int32_t loadSet, uint8_t* pending);
void Abq_WriteHeatLoads(int32_t loadSet, uint8_t* fluxPending, uint8_t* filmPending, uint8_t* radiationPending);

void AbaqusWriter_Reset();

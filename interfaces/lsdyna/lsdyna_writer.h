// The LS-DYNA keyword deck writer: the option record of one deck write (DynaActiveOptions points at
// it only meanwhile), the entry of File Export and Analyze, the block writers in deck order, the
// shared number and comment routines, and the solver start through LSDYNA_EXE or the job queue.
#pragma once
#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

constexpr int32_t DYNA_IDD_OPTIONS = 389;
constexpr int32_t DYNA_TITLE_CHARS = 160;
constexpr int32_t DYNA_PATH_CHARS = 260;
constexpr int32_t DYNA_RUN_KIND = 28;  // run kind of the job record: LS-DYNA results to read

// Axis kinds of an orthotropic material's axes: element axes, element axes of a solid with its own
// orientation (or a spherical system), a rectangular system, a cylindrical system.
enum : int32_t { DYNA_AXIS_ELEMENT = 0, DYNA_AXIS_SOLID = 1, DYNA_AXIS_RECT = 2, DYNA_AXIS_CYL = 3 };

struct DynaAxisRecord {
    int32_t csys;
    int32_t material;
    int32_t dynaMaterial;
    int32_t kind;
};

struct DynaMaterialPart {  // a material-based plate part
    int32_t part;
    int32_t formulation;
    int32_t material;
};

// The freedoms a rigid contact segment's reference node fixes, kept for its rigid material: the
// node's output system (0 global) and the flags TX, TY, TZ, RX, RY, RZ.
struct DynaRigidConstraintRecord {
    int32_t csys;
    int32_t fixed[6];
};

// The working tables of one deck write; they live in memory for the length of the call.
struct DynaScratch {
    std::map<int32_t, int32_t> dummyNodes;           // beam element -> its dummy orientation node
    std::map<int32_t, int32_t> propertyFormulation;  // property -> first formulation word seen
    std::set<int32_t> usedProperties;                // properties of written elements
    std::set<int32_t> tetraProperties;               // properties of tetrahedral solids
    std::set<int32_t> axisList;                      // properties with material axes (and some materials)
    std::set<int32_t> materialsSeen;                 // materials met by the axis numbering
    std::map<int32_t, DynaAxisRecord> axisByProperty;
    std::map<int32_t, DynaAxisRecord> axisByDynaMaterial;
    std::map<int32_t, DynaMaterialPart> partByMaterial;  // material-based plate parts by material
    std::map<int32_t, int32_t> elementPart;              // element -> material-based part
    std::map<int32_t, int32_t> propertyPart;             // property -> material-based part
    std::map<int32_t, int32_t> rigidPartOfNode;          // reference node of a rigid part -> part
    std::map<int32_t, double> partDamping;               // part -> damping coefficient of its material
    std::set<int32_t> compositePlies;                    // orthotropic ply materials of laminates
    std::set<int32_t> writtenParts;
    std::vector<int32_t> beams, shells, solids, nodes;  // everything written (ascending), for the history sets
    std::map<int32_t, int32_t> curvesMissing;           // functions without a curve (fewer than 2 points)
    std::map<int32_t, int32_t> csysVectors;             // rectangular system -> first of its 3 vectors
    std::map<int32_t, int32_t> segmentPart;             // contact segment that stands for one part -> part
    std::map<int32_t, DynaRigidConstraintRecord> rigidConstraints;  // rigid material -> its reference node's
    std::set<int32_t> shellSegments;                                // element contact segments written as shell lists
};

struct DynaWriteOptions {
    int32_t analysisType;
    int32_t nextMaterialId, nextPartId, nextNodeId, nextCsysId;
    int32_t nextBoxId;
    int32_t dummyNodeCount;
    int32_t springMaterialCount;
    int32_t loadSetId;
    int32_t constraintSetId;
    int32_t initialSetId;
    int32_t constantCurveId, rampCurveId;
    int32_t nextVectorId;
    int32_t nextSetId;
    int32_t shellIntegrationPoints;
    double terminationTime;
    double outputInterval;
    uint8_t controlShellNeeded;
    uint8_t springback, implicitSolver, groupsAsNodeSets;
    char deckTitle[DYNA_TITLE_CHARS + 1];
    int32_t nextCurveId;
    uint8_t materialBasedPlateParts, rigidReferenceNodes;
    double historyInterval, printInterval;
    int32_t historyGroupId;
    double massDamping;
    uint8_t massDampingOn;
    uint8_t dynamicDampingOn;
    double elementDampingFrequency, systemDampingFrequency;
    int32_t initialBodyGroupId;
    uint8_t includeStrain;
    uint8_t cancelled;  // a block stopped the deck short (set by a block writer)
    DynaScratch scratch;
};

extern DynaWriteOptions* DynaActiveOptions;

// What the shell gives the writer: the comment preference, the model notes written into decks, and
// the completion message posted to the main window. Unset hooks do nothing.
struct DynaWriterHooks {
    bool (*skipComments)();
    void (*writeModelNotes)(void (*line)(const char* text));
    void (*postAnalysisExit)(int32_t code);
};
void Dyna_InstallHooks(const DynaWriterHooks& hooks);
void Dyna_SetClock(time_t (*clock)());  // the header's date (null: the system clock); tests fix it
void DynaWriter_Reset();                // hooks, clock and active options back to none
bool Dyna_SkipComments();               // the comment preference: no "$" lines

// The defaults of a new deck write of analysisType (the active load and constraint sets).
void Dyna_ResetOptions(DynaWriteOptions* o, int32_t analysisType);

// File Export (run 0) and Analyze (run 1); modelChanged is not touched.
int32_t Dyna_WriteDeck(int32_t analysisType, uint8_t* modelChanged, uint8_t run);
// Whether the last Dyna_WriteDeck wrote its deck to the end (for the automation functions).
bool Dyna_LastDeckComplete();
// The whole deck into path with the options given (no dialogs); true when it was written to its end.
bool Dyna_WriteDeckFile(const char* path, bool append, DynaWriteOptions* o);
// LSDYNA_EXE on the deck, or the job queue when it is unset; always 0.
int32_t Dyna_RunSolver(const char* deckPath, uint8_t run, int32_t analysisType);

// Block writers, in deck order, each printing into the open deck file with DynaActiveOptions set.
void Dyna_WriteHeader();
void Dyna_WriteControlCards();
void Dyna_WriteCurves();
void Dyna_WriteCoordinateSystems();
void Dyna_InitNumbering();
void Dyna_AssignMaterialParts();
void Dyna_WriteContactSegmentSets();
void Dyna_WriteInitialConditions();
void Dyna_WriteLoads();
void Dyna_WriteThermalLoads();
void Dyna_WriteConstraints();
void Dyna_WriteNodes();
void Dyna_WriteElements();
void Dyna_WriteDatabaseCards();
void Dyna_WriteGroupNodeSets();
void Dyna_WriteParts();
void Dyna_WriteCombinedParts();
void Dyna_WriteMaterials();
void Dyna_WriteDamping();

// Shared routines of the block writers.
void Dyna_WriteCommentLine(int32_t entityType, int32_t id, const char* title);
void Dyna_WriteRealRows(const double* values, int32_t count, int32_t perRow, int32_t emptyLines);
void Dyna_WriteFunctionRows(int32_t functionId, int32_t maxPoints, int32_t perRow, bool swap, bool pad);
int32_t Dyna_FormulationIndex(uint16_t word);
void Dyna_WriteShellAxisOption(int32_t materialId, bool use);
// True when the axis cards leave their last line open (the rectangular axes without D-first).
bool Dyna_WriteAxisOption(int32_t kind, int32_t csysId, int32_t recordId, int32_t recordSet, bool dFirst,
                          bool withAopt);
// True when the function can be named as a curve (it has two points or more and was written).
bool Dyna_CurveExists(int32_t functionId);

// Elements and parts.
void Dyna_CheckPropertyFormulation(int32_t propertyId, uint16_t word);
int32_t Dyna_SectionFormulation(int32_t propertyId, int32_t propertyType);
double Dyna_ShearArea(int32_t propertyId, double sy, double sz, double area);
struct PropertyRecord;
void Dyna_WriteBeamIntegration(int32_t section, int32_t elform, const PropertyRecord& property);

// Materials.
struct MaterialRecord;
struct MaterialFunctionRecord;
void Dyna_WriteMaterial(int32_t materialId, int32_t dynaId);
// The AOPT cards of an orthotropic card from the axis record of dynaId (element axes without one);
// true when they leave their last line open.
bool Dyna_WriteMaterialAxes(int32_t materialId, int32_t dynaId, int32_t axisSource, bool useAxisRecord, bool dFirst,
                            bool withAopt);
bool Dyna_MaterialHasFunctions(const MaterialRecord& m, const MaterialFunctionRecord& f);
void Dyna_WriteElasticPlasticThermal(int32_t materialId, int32_t dynaId, const MaterialRecord& m,
                                     const MaterialFunctionRecord& f);

// Sets: one *SET_ card of kind from the members (ascending); setId 0 takes nextSetId. The set ID
// written, 0 when there were no members.
int32_t Dyna_WriteSetList(int32_t commentType, const char* title, int32_t commentId, const char* kind,
                          const std::vector<int32_t>& members, int32_t setId);
int32_t Dyna_WriteHistoryNodeSet(int32_t groupId);
void Dyna_WriteHistoryElementSets(int32_t groupId, int32_t* shellSet, int32_t* solidSet, int32_t* beamSet);

// Contact.
using ExpandFaceMasks = std::map<int32_t, std::array<int32_t, 15>>;
void Dyna_WriteSegmentSet(int32_t setId, int32_t segmentId, const ExpandFaceMasks& masks, bool solidsOnly);
bool Dyna_WriteContact(int32_t property, int32_t master, int32_t slave);
bool Dyna_WriteContactBox(double x1, double y1, double z1, double x2, double y2, double z2, bool check);
std::string Dyna_ContactKeyword(int32_t kind, bool twoSurface, bool slaveByNodes, bool option32, bool option33,
                                bool option34);

// Loads.
struct LoadRecord;
void Dyna_WriteNodalForce(const LoadRecord& load);
void Dyna_WritePrescribedMotion(int32_t vad, int32_t dofBase, const LoadRecord& load);
void Dyna_WriteBodyLoads(int32_t loadSet);
void Dyna_WritePartVelocities(int32_t loadSet, const double axis[3], double omega);
void Dyna_WriteBeamLoad(const LoadRecord& load);
void Dyna_WritePressure(const LoadRecord& load);

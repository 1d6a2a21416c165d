// The MARC input deck writer: the option record of one deck write (MarcActiveOptions points at it
// only meanwhile) with its working tables, the entry of File Export and Analyze, and the card
// writers of the parameters, the model definition and every load-history step. MARC is never
// started: the deck is the whole result.
#pragma once
#include <cstdint>
#include <ctime>
#include <map>
#include <set>
#include <vector>

constexpr int32_t MARC_IDD_OPTIONS = 394;
constexpr int32_t MARC_IDD_STEP = 396;
constexpr int32_t MARC_TITLE_CHARS = 160;

// One entry of a sort list: two keys and the entity, ordered by the first key, then the second.
struct MarcSortEntry {
    double key1;
    double key2;
    int32_t id;
};

// The orientation a beam is written under (the property's own ID or a pseudo-property).
struct MarcBeamOrientation {
    double vector[3];
    int32_t owner;  // the property the beam belongs to
    double bend;    // curved beams: the property's bend value, else 0
};

// Nodal values of one kind: six DOF flags and six values.
struct MarcNodalValues {
    uint8_t flag[6];
    double value[6];
    // Of the prescribed translations (0) and rotations (1): the system of the loads that set them
    // plus one (0: none yet) and the axes of that system they set, one bit each.
    int32_t system[2];
    uint8_t axes[2];
};

struct MarcElementLoad {
    int32_t type;  // the deck's load type
    double magnitude;
    int32_t element;
};

struct MarcTransformEntry {
    int32_t node;
    double a[3];
    double b[3];
};

// The nodal value lists by kind.
enum : int32_t { MARC_KIND_DISP = 2, MARC_KIND_VELO = 3, MARC_KIND_ACCE = 4, MARC_KIND_FORCE = 5 };

// The working tables of one deck write; they live in memory for the length of the call.
struct MarcScratch {
    std::map<int32_t, int32_t> elementType;    // element -> deck element number (-1: written elsewhere)
    std::set<int32_t> collapsed;               // triangles and wedges written as degenerate quads and bricks
    std::set<int32_t> cylindricalSystems;      // output systems of cylindrical nodes
    std::set<int32_t> beamProperties;          // bars, beams and curved beams (BEAM SECT)
    std::vector<MarcTransformEntry> transforms;
    std::set<int32_t> orientedBeamProperties;  // beam properties given their own orientation
    std::set<int32_t> propertySets;            // properties that received an element set
    std::set<int32_t> materialSets;            // materials that received an element set
    std::vector<int32_t> springs, masses, rigids, contactPairs;
    std::set<int32_t> elementNumbers;  // deck element numbers used
    std::set<int32_t> typedElementIds;
    std::set<int32_t> writtenNodes;
    std::set<int32_t> axisProperties;  // solid properties whose material needs axes
    std::set<int32_t> hybridProperties, incompatibleProperties;
    std::vector<MarcSortEntry> byProperty, byMaterial, byCylSystem, byAngle;
    std::map<int32_t, MarcBeamOrientation> beamOrientations;
    std::map<int32_t, int32_t> beamSections;  // property -> BEAM SECT number
    std::vector<double> angleGroups;          // first angle of each ORIENTATION group
    std::map<int32_t, MarcNodalValues> nodal[6];  // by kind (2 to 5)
    std::vector<MarcElementLoad> elementLoads;
    std::map<int32_t, std::set<int32_t>> contactBodies;  // segment -> its nodes
};

struct MarcWriteOptions {
    char title[MARC_TITLE_CHARS + 1];
    uint8_t ok;
    uint8_t groupSets;
    int32_t analysisType;
    int32_t sizingK;
    uint8_t plasticity;
    int32_t plasticityProcedure;
    uint8_t elasticity, totalLagrange;
    uint8_t elastic, constantDilatation, largeDisp, update;
    uint8_t transverseShear;
    int32_t shellIntPoints;
    uint8_t distLoads;
    int32_t distLists, distElems, distNodes;
    uint8_t tying;
    int32_t tieConstEq, tieTypes, tieServoNodes, tieServoLinks;
    uint8_t followerForce;
    int32_t followerOption;
    uint8_t outOfCore;
    int32_t elementStorage;
    uint8_t processors, parallelBeta;
    int32_t cpuCount, vectorLength;
    int32_t contactProperty;
    int32_t sizingConstraints;
    uint8_t echo, extended;
    uint8_t hasPlates, hasBeams, hasLayered;
    int32_t maxPlies;
    uint8_t hasMaterialAngles, hasContactPairs, hasAxisym, hasPlanar, hasAxisymTwist;
    int32_t typedElements;
    int32_t lastPseudoProperty;
    int32_t compositeCount;
    int32_t outputDestination;
    int32_t method;
    int32_t convergence;
    int32_t solver;
    uint8_t modelPhase;
    uint8_t allLoadSets;
    uint8_t modelConstraints, modelLoads, modelInitial;
    int32_t modelConstraintSet, modelLoadSet, initialSet;
    uint8_t stepConstraints;
    int32_t stepConstraintSet;
    uint8_t stepLoads;
    int32_t stepLoadSet;
    int32_t maxSteps, maxRecycles, minRecycles;
    double convergenceTolerance;
    int32_t modeCount;
    int32_t contactBodyCount;
    double minFrequency, maxFrequency;
    uint8_t nonpositiveDefinite, nonsymmetric;
    int32_t maxBodyEntities, maxBodyNodes;
    uint8_t contactNodes;
    uint8_t outStress, outStrain, outPlasticStrain, outEnergy, outElemTemp, outElemHeatFlux;
    uint8_t outReactions, outLoads, outDisplacement, outVelocity, outAcceleration, outNodalTemp, outNodalHeatFlux;
    uint8_t hasContact;
    int32_t historyNumber;
    MarcScratch scratch;
};

extern MarcWriteOptions* MarcActiveOptions;

// What the shell gives the writer: the comment preference and the model notes written into decks.
// Unset hooks do nothing.
struct MarcWriterHooks {
    bool (*skipComments)();
    void (*writeModelNotes)(void (*line)(const char* text));
};
void Marc_InstallHooks(const MarcWriterHooks& hooks);
void Marc_SetClock(time_t (*clock)());  // the header's date (null: the system clock); tests fix it
void MarcWriter_Reset();                // hooks, clock and active options back to none
bool Marc_SkipComments();

// The defaults of a new deck write of analysisType (the active load and constraint sets).
void Marc_ResetOptions(MarcWriteOptions* o, int32_t analysisType);

// File Export and Analyze (the run flag starts nothing); modelChanged is set when the planar check
// turned the model. Returns 0.
int32_t Marc_WriteDeck(int32_t analysisType, uint8_t* modelChanged, uint8_t run);
// Whether the last Marc_WriteDeck wrote its deck to its end (for the automation function).
bool Marc_LastDeckComplete();
// The deck into path from the options as the model-definition dialog left them: the model
// definition, then the history steps through dialog 396. True when written to its end.
bool Marc_WriteDeckFile(const char* path, bool append, MarcWriteOptions* o);

// Dialog procedures' readers (the dialogs themselves live in cmd/).
void Marc_WriteHeader();
void Marc_WriteParameters();
// Maps the follower-force option (1 to 6) to the card's value; sets *total for options 5 and 6.
int32_t Marc_FollowerValue(int32_t option, bool* total);

// Elements, connectivity, coordinates and sets.
void Marc_ClassifyElements(uint8_t* planar, uint8_t* axisym);
struct ElementRecord;
bool Marc_ElementType(const ElementRecord& e, int32_t* number, int32_t* collapsed, int32_t elementId);
int32_t Marc_BeamOrientationId(const ElementRecord& e, int32_t elementId);
void Marc_WriteConnectivity();
void Marc_WriteCylindrical();
void Marc_WriteCoordinates();
// The system a node's loads, enforced motions and constraints go out in: its output system where the
// deck carries it (cylindrical, or rectangular by a transformation), else global (spherical).
struct NodeRecord;
int32_t Marc_NodeDeckSystem(const NodeRecord& n);
void Marc_WriteGroupSets();
// One DEFINE SET card of the members (ascending); id -1 names the set "ALL".
void Marc_WriteSet(int32_t commentType, const char* title, int32_t id, const char* prefix, const char* keyword,
                   const std::vector<int32_t>& members);
// One set per run of equal first keys; each run's ID goes to done.
void Marc_WriteKeySets(const std::vector<MarcSortEntry>& list, std::set<int32_t>* done, const char* prefix,
                       const char* unionPrefix, const char* keyword, bool unionAllowed);
void Marc_WriteSetUnion(int32_t id, const char* prefix, const char* unionPrefix, const char* keyword,
                        const std::vector<int32_t>& unionIds);
// The set name prefix + base-36 ID (-1: "ALL") into the ring of set names; valid for a few calls.
const char* Marc_WriteSetName(const char* prefix, int32_t id);
void Marc_WriteComment(int32_t entityType, int32_t id, const char* title);
void Marc_SortList(std::vector<MarcSortEntry>* list);

// Sections, geometry, orientation, springs, masses and tying.
void Marc_WriteBeamSections();
void Marc_WriteGeometry();
bool Marc_WritePropertyGeometry(int32_t propertyId);
bool Marc_WriteBeamGeometry(const double vector[3], double bend, int32_t propertyId);
void Marc_WriteOrientation();
int32_t Marc_WriteAngleSets(const std::vector<MarcSortEntry>& list, const char* prefix, const char* keyword);
void Marc_WriteSprings();
void Marc_WriteMasses();
void Marc_WriteTying();

// Materials.
void Marc_WriteMaterials();
bool Marc_WriteMaterial(int32_t materialId);
struct MaterialRecord;
bool Marc_WriteYieldCriterion(int32_t materialId, const MaterialRecord& m, bool* mohrCoulomb);
void Marc_WriteWorkHardening(int32_t materialId, const MaterialRecord& m, bool* temperatureYield, bool* strainRate);
void Marc_WriteTemperatureEffects(int32_t materialId, const MaterialRecord& m, bool temperatureYield);
void Marc_WriteFunctionPoints(int32_t functionId, double scale);
void Marc_WriteStrainRate(int32_t materialId, int32_t functionId);
int32_t Marc_FunctionPointCount(int32_t functionId);
double Marc_PlasticStrain(double e, double stress, double strain, int32_t functionType);

// Loads, constraints and contact.
struct LoadRecord;
struct LoadSetRecord;
int32_t Marc_DofsPerNode();
void Marc_WriteLoadSet(int32_t loadSetId, bool initial);
void Marc_CollectNodalLoad(const LoadRecord& load, int32_t kind, int32_t offset, bool replace);
void Marc_CollectBeamLoad(const LoadRecord& load);
void Marc_CollectPressure(const LoadRecord& load);
void Marc_WriteNodalVectorBlock(const char* keyword, int32_t kind);
void Marc_WriteDofBlock(const char* keyword, int32_t kind, int32_t nodeCount);
void Marc_WriteDistLoads();
void Marc_WriteBodyLoads(const LoadSetRecord& set);
void Marc_WriteNodalTemps(int32_t loadSetId, bool initial);
void Marc_WriteConstraints(int32_t constraintSetId, bool on);
void Marc_CollectContactBodies();
void Marc_WriteContact();
void Marc_WriteContactTable();
void Marc_WriteContactNodes();

// Control and output requests.
void Marc_WriteControl();
void Marc_WriteOutputRequests();
void Marc_WritePostLayers(int32_t code, const char* title);

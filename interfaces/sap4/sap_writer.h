// The SAP4 deck writer: the option record of one deck write, the entry of File Export and Analyze,
// the section writers (heading, master control card, nodes, element groups, loads) and the solver
// start. The option record lives for one write; SapActiveOptions points at it only meanwhile.
#pragma once
#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/win/win_defs.h"

struct ElementRecord;
struct LoadRecord;

constexpr int32_t SAP_IDD_OPTIONS = 234;
constexpr int32_t SAP_SCRATCH_PATH_CHARS = 40;
constexpr double SAP_DEFAULT_WEIGHT_FACTOR = 386.4;

// Load-case letters: 0 none, 1 A ... 4 D. Load kinds index letters[]: displacements, pressures,
// temperatures, X, Y and Z accelerations.
enum : int32_t {
    SAP_KIND_DISPLACEMENT = 0,
    SAP_KIND_PRESSURE = 1,
    SAP_KIND_TEMPERATURE = 2,
    SAP_KIND_ACCEL_X = 3,
    SAP_KIND_ACCEL_Y = 4,
    SAP_KIND_ACCEL_Z = 5,
    SAP_LOAD_KINDS = 6,
};

struct SapWriteOptions {
    int32_t analysisType;
    uint8_t ok;  // cleared by a failed scratch write; later sections are then skipped
    double massFactor;
    double weightFactor;
    uint8_t displacementsOn;
    int32_t displacementSet;
    uint8_t constraintsOn;
    int32_t constraintSet;
    uint8_t pressureOn;
    uint8_t temperatureOn;
    uint8_t loadCasesOn;
    int32_t pressureSet;
    int32_t temperatureSet;
    uint8_t elementTemperaturesOn;
    int32_t letters[SAP_LOAD_KINDS];
    int32_t pressureNumbers[4];
    int32_t pressureNumberCount;
    int32_t loadCaseCount;
    int32_t frequencyCount;
    double cutoffFrequency;
    int32_t maxIterations;
    double convergenceTolerance;
    uint8_t sturmCheck;
    int32_t groupCount;
    uint8_t anyLinearTetra;
    uint8_t anyMass;
    uint8_t anySolid;
    int32_t orientationNodeCount;
    int32_t boundaryElementCount;
    int32_t orientationNodesWritten;
    uint8_t defaultTemperatureOn;
    double defaultTemperature;
    uint8_t normalsReversed;
    uint8_t cornerOutput;
    uint8_t brickAsSolid;
    uint8_t dataCheck;
    int32_t dynamicSet;
    uint8_t dynamicMethod;
    double massDamping;       // alpha of a direct time history
    double stiffnessDamping;  // beta
    uint8_t groundMotionOn[3];
    int32_t groundMotionFunction[3];
    double spectrumFactor[3];
    double spectrumDamping;
    int32_t spectrumFunction;
    uint8_t accelerationSpectrum;
    char scratchPath[SAP_SCRATCH_PATH_CHARS + 1];
    int32_t highestNode;  // the highest node ID, fixed when the node section starts
};

extern SapWriteOptions* SapActiveOptions;

// The defaults of a new deck write of analysisType, with ok set.
void Sap_ResetOptions(SapWriteOptions* o, int32_t analysisType);
// The clock of the heading card (null: the system clock); tests fix it.
void Sap_SetClock(time_t (*clock)());
void SapWriter_Reset();  // clock back to the system's, no active options

// Element types that have a SAP4 group. Callable without a deck write.
bool Sap_IsWrittenType(int32_t elemType, int32_t topology);
// Whether the element goes into a group of the deck: a written type with every reference there.
bool Sap_WritesElement(const ElementRecord& e);
// The group type (1 truss, 2 beam, 6 plate, 8 solid ...) of a written element, 0 for others.
int32_t Sap_GroupType(int32_t elemType, int32_t topology, bool brickAsSolid);

// Sections of the deck, each printing into the open output file with SapActiveOptions set.
void Sap_WriteHeading();
void Sap_WriteControlCard();
void Sap_WriteNodes();
void Sap_WriteNodeCard(int32_t node, const uint8_t codes[6], double x, double y, double z, double temperature);
// A fixed node at `at` whose offset from its boundary element's node is the element's direction:
// its coordinates in the most digits their fields hold.
void Sap_WriteDirectionNodeCard(int32_t node, const double at[3]);
double Sap_NodeTemperature(int32_t nodeId);
void Sap_BeamOrientationNodes(bool write);
// Enforced displacements as boundary elements: counting (and writing) their direction nodes,
// numbered after the orientation nodes, and the boundary group after the element groups.
void Sap_BoundaryDirectionNodes(bool write);
void Sap_WriteBoundaryGroup();
void Sap_CountGroups();
void Sap_WriteElementGroups();
// The force, moment or displacement of a nodal load in global components: its flagged finite
// values turned out of the system it was defined in. False, reported, when its node is missing.
bool Sap_GlobalNodalLoad(const LoadRecord& l, int32_t loadId, double v[3]);
// Concentrated force and moment cards per node and load case, then the end card.
void Sap_WriteNodalLoads();
void Sap_WriteCaseMultipliers();
// The dynamic cards of a deck that is not static: eigenvalue control, time history, spectrum.
void Sap_WriteDynamicData();
// A function as time function (time) or as spectrum in ascending period; nothing when it is gone.
void Sap_WriteFunction(int32_t functionId, bool time);
constexpr int32_t SAP_IDD_DYNAMIC = 296;
// A load case of a static deck: its load set (0 none), whether the set's forces and moments are
// written, and the element load case letters A to D it switches on.
struct SapLoadCase {
    int32_t loadSet;
    uint8_t forces;
    uint8_t letters[4];
};
void Sap_ClearLoadCases();
int32_t Sap_AddLoadCase(const SapLoadCase& c);    // the new case's number (1, 2, ...)
const SapLoadCase* Sap_LoadCase(int32_t number);  // null when there is none
constexpr int32_t SAP_IDD_LOAD_CASES = 291;

// Fixed-end forces of a line load varying linearly from wA at end I to wB at end J over length:
// out = force at I, force at J, moment at I, moment at J (moments about the perpendicular axis).
void Sap_FixedEndForces(double length, double wA, double wB, double out[4]);
double Sap_TubeArea(double outer, double inner);  // pi (D^2 - d^2) / 4

// The pressure of the pressure load set on face of an element (faces 1 and 2: their difference);
// pressures on other faces of the element are reported. 0 without pressures.
double Sap_ElementPressure(int32_t elementId, int32_t face);
// The element's temperature: its element temperature, else the mean of its nodes' temperatures
// (or the default temperature where it is on); t0 when temperatures are off or a node has none.
double Sap_ElementTemperature(int32_t elementId, double t0, const ElementRecord& e);

// A pressure table of a solid group: entries numbered 1, 2, ... in the order first met.
struct SapPressureEntry {
    double pressure;
    int32_t face;  // SAP4 face
};
// Looks up the SAP4 face and pressure of model face (rule 0: type 5, rule 1: type 8) in table;
// true with its entry number when found; otherwise, with add, appends it (entry: its number).
bool Sap_FindPressureEntry(int32_t face, double pressure, bool add, int32_t topology, int32_t rule,
                           std::vector<SapPressureEntry>* table, int32_t* entry);

// Checks that value fits a field of width columns; otherwise reports the entity and field, marks
// the deck in error and answers false (the caller writes nothing shifted).
bool Sap_FitsField(long value, int32_t width, int32_t entityType, long entityId, const char* field);

// The whole deck into path with the options given (no dialogs); true when it is complete.
bool Sap_WriteDeckFile(const char* path, SapWriteOptions* o);
// "Yes" to 15090 renumbers the nodes 1 to N (the model-changed flag set); "No" leaves the gaps,
// which the node section fills.
void Sap_OfferNodeRenumbering(HWND window, uint8_t* modelChanged);
// File Export (run 0) and Analyze (run 1).
void Sap_WriteDeck(int32_t analysisType, uint8_t* modelChanged, uint8_t run);
// The solver named by WINTESS on a complete deck: 15082 without run; absolute executable only.
bool Sap_StartSolver(const char* deckPath, bool run);

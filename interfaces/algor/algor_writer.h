// The ALGOR model file writer: the working record of one write, the entry of File Export, and the
// section writers (title, master control, nodes, element groups, nodal loads, load-case multipliers,
// eigenvalue control). The working record lives for one write; AlgorActiveOptions points at it only
// meanwhile. The element-type test is callable without a write (the results reader uses it).
#pragma once
#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/win/win_defs.h"

struct ElementRecord;

constexpr int32_t ALGOR_IDD_OPTIONS = 111;
constexpr double ALGOR_DEFAULT_WEIGHT_CONSTANT = 386.4;

struct AlgorWriteOptions {
    int32_t analysisType;  // ATYPE_STATIC or ATYPE_MODES
    uint8_t ok;            // cleared when a section cannot go on; later sections are then skipped
    double massConstant;
    double weightConstant;
    int32_t plateOption;  // 0, 1 or 2
    uint8_t boundaryOn;
    int32_t boundarySet;
    uint8_t constraintOn;
    int32_t constraintSet;
    uint8_t pressureOn;
    uint8_t temperatureOn;
    uint8_t otherLoadsOn;
    int32_t pressureSet;
    int32_t temperatureSet;
    uint8_t temperatureActive;
    int32_t caseSetCount;
    int32_t frequencyCount;
    double cutoffFrequency;
    int32_t rigidBodyModes;
    double shiftFrequency;
    int32_t maxIterations;
    double convergenceTolerance;
    uint8_t sturmCheck;
    int32_t rigidCount;
    uint8_t massElementsPresent;
    int32_t beamNodeCount;
    int32_t boundaryNodeCount;
    int32_t beamNodesUsed;
    uint8_t defaultTemperatureOn;
    double defaultTemperature;
    uint8_t normalsSwapped;
    int32_t solidTopology;
    int32_t groupCount;   // element groups of the master control record
    int32_t highestNode;  // the highest node ID, fixed before the title
};

extern AlgorWriteOptions* AlgorActiveOptions;

// The defaults of a new write of analysisType, with ok set.
void Algor_ResetOptions(AlgorWriteOptions* o, int32_t analysisType);
// The clock of the title line (null: the system clock); tests fix it.
void Algor_SetClock(time_t (*clock)());
void AlgorWriter_Reset();  // clock back to the system's, no active options, no chosen load sets

// The load sets written as load cases of a static write, ascending (caseSetCount follows).
void Algor_SetCaseSets(const std::vector<int32_t>& sets);
const std::vector<int32_t>& Algor_CaseSets();

// Element types an ALGOR group holds. Callable without a write.
bool Algor_IsElementSupported(int32_t elemType, int32_t topology);
// The ALGOR group type of a supported element (1 truss ... 15 laminate), 0 for others.
int32_t Algor_GroupType(int32_t elemType, int32_t topology);

// Checks that value fits a field of width columns; otherwise reports the entity and field, clears
// ok (nothing shifted is written) and answers false.
bool Algor_FitsField(long value, int32_t width, int32_t entityType, long entityId, const char* field);

// Sections, each printing into the open output file with AlgorActiveOptions set.
void Algor_WriteTitle();
void Algor_WriteMasterControl();
void Algor_WriteNodes();
void Algor_BeamOrientationNodes(bool write);
void Algor_BoundaryNodes(bool write);
void Algor_WriteNodeRecord(int32_t node, const uint8_t codes[6], double x, double y, double z, double temperature);
double Algor_NodeTemperature(int32_t nodeId);
// Counts the groups, the RIGID elements and whether mass elements are present.
void Algor_CountGroups();
void Algor_WriteRigidGroup();
void Algor_WriteElementGroups();
void Algor_WriteBoundaryGroup();
void Algor_WriteNodalLoads();
void Algor_WriteCaseMultipliers();
void Algor_WriteModalControl();

// The pressure of the pressure load set on face of an element (faces 1 and 2: their difference);
// pressures on faces the record cannot carry are reported. 0 without pressures.
double Algor_FacePressure(int32_t elementId, int32_t face);
// The element's temperature: its element temperature, else the mean of its nodes' temperatures
// (the default temperature where it is on); fallback when temperatures are off or a node has none.
double Algor_ElementTemperature(int32_t elementId, double fallback, const ElementRecord& e);
// The material angle of a quadrilateral between the model's convention and ALGOR's: writing
// (true) subtracts the angle of the first edge against the element's mid-line, reading adds it.
double Algor_QuadMaterialAngle(const ElementRecord& e, bool writing);

// The whole file into path with the options given (no dialogs); true when it is complete. The
// expansions of loads and constraints on geometry are made before and removed after.
bool Algor_WriteDeckFile(const char* path, bool append, AlgorWriteOptions* o);
// "Yes" to 15068 renumbers the nodes 1 to N (the changed flag set); "No" leaves the gaps.
void Algor_OfferNodeRenumber(HWND owner, uint8_t* changed);
// File Export with ALGOR: the checks, the renumbering offer, the file, dialog 111, the load sets
// and the file written.
void Algor_WriteDeck(int32_t analysisType, uint8_t* changed);

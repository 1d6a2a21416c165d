// Shared between the files of the Vandor command-file reader only: the state of one read (the
// active numbers of ACTSET, the changed flags, the counters and the reading's tables), the field
// routines and the command readers the driver's tables call.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "interfaces/iface_coupled_rigids.h"
#include "interfaces/iface_id_runs.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/vandor/vnd_strings.h"

struct ElementRecord;
struct LoadRecord;
struct PropertyRecord;

constexpr int32_t VND_LINE_CHARS = 261;  // 260 characters and the terminator
constexpr int32_t VND_REPORT_CHARS = 140;

enum : int32_t {
    VND_MSG_DELETING_EXISTING = 10260,
    VND_MSG_STIFFNESS_FORM = 10264,
    VND_MSG_TOO_MANY_PLIES = 10327,
    VND_MSG_NODES_NOT_GLOBAL = 10352,
    VND_MSG_FIRST_VALUE_ONLY = 10353,
    VND_MSG_MULTIPLE_CSYS = 10359,
    VND_MSG_DISPLACEMENT_CASES = 10361,
    VND_MSG_TRIANGLE = 10517,
    VND_MSG_PLANE_STRESS = 10616,
    VND_MSG_PRESSURE_DIRECTION = 10664,
    VND_MSG_LOAD_LOCATIONS = 10677,
    VND_MSG_DISTRIBUTED_MOMENTS = 10679,
    VND_MSG_BEAM_LOAD_CSYS = 12050,  // "Distributed Beam Loads can only be applied in Global or ..."
    VND_MSG_BAD_NUMBER = 12051,      // "Unreadable number read as 0 in: %s"
};

// The group kinds of EGROUP names.
enum : int32_t {
    VND_GK_NONE = 0,
    VND_GK_TRUSS = 1,
    VND_GK_BEAM = 2,
    VND_GK_PIPE = 3,
    VND_GK_SPRING = 4,
    VND_GK_SHELL4 = 5,
    VND_GK_SHELL9 = 6,
    VND_GK_PLANE2D = 7,
    VND_GK_TRIANG = 8,
    VND_GK_SHELL4L = 9,
    VND_GK_SHELL9L = 10,
    VND_GK_SOLID = 11,
    VND_GK_TETRA4 = 12,
    VND_GK_TETRA10 = 13,
    VND_GK_MASS = 14,
    VND_GK_GENSTIF = 15,
    VND_GK_ELBOW = 16,
    VND_GK_SHELL3 = 17,
    VND_GK_SHELL3L = 18,
};

struct VndGroupEntry {
    int32_t kind;
    int32_t option[3];
};

using VndCouplingEntry = IfaceCoupledEntry;

struct VndModelReaderState {
    char line[VND_LINE_CHARS];  // the physical line last read, upper case
    uint8_t ok;                 // the last record write succeeded; 0 stops the reading
    uint8_t elementCheckFailed;
    uint8_t loadSetNeeded, constraintSetNeeded, planeStressPending;
    int32_t runningLoadId;
    double referenceTemperature;
    int32_t activeTimeCurve, activeTempCurve, activeLoadCase;
    int32_t initialLoadSet, constraintSet;
    int32_t activeCsys, activeMaterial, activeRc, activeGroup, activeEcs;
    double ecsMatrix[3][3];
    uint8_t materialChanged, rcChanged, groupChanged, ecsChanged;
    int32_t currentProperty;
    int32_t highestCoupling, highestEquation;
    int32_t nNodes, nLoadSets, nConstraintSets, nElements, nMaterials, nProperties, nCsys;
    int32_t nextPropertyCandidate;
    uint8_t enforcedDisplacement;
    int32_t pass;
    int32_t lastRigidElement;
    bool badNumber;  // a field of the current line did not parse
    int32_t repeatedLines;  // commands given again with the same values under the same load case
    int32_t noNumberLines;  // lines skipped for a field that holds no number where the layout has one
    uint8_t loadCaseGiven;  // an "ACTSET LC" line was read
    int32_t loadsBeforeCase;  // load lines read before the first "ACTSET LC"
    int32_t caselessLoads;    // those of them that the first "ACTSET LC" left in a load set of their own
    // The reading's tables.
    std::map<int32_t, VndGroupEntry> groups;
    std::map<int64_t, std::array<double, 6>> reals;  // (block, set) -> six positions
    std::map<int32_t, std::array<int32_t, 3>> curves;
    std::map<int32_t, std::vector<VndCouplingEntry>> couplings;
    IfaceIdRuns nodeIds, elementIds;  // the node and element IDs the file gave
    int32_t nodesAgain, elementsAgain;  // and those it gave again (the last line stands)
    std::set<std::string> givenLines;  // the commands read, with the load case they stood under
    std::set<int32_t> touchedMaterials;
    std::set<int32_t> propertiesBefore;                      // property IDs the model held before the read
    std::set<int32_t> loadSetsBefore, constraintSetsBefore;  // set IDs the model held before the read
};

VndModelReaderState* Vnd_State();

// ---- lines and fields ----
const char* Vnd_Field(int32_t i);  // "" beyond the fields of the line
bool Vnd_FieldEmpty(int32_t i);
int32_t Vnd_FieldInt(int32_t i, int32_t defaultValue);
double Vnd_FieldReal(int32_t i, double defaultValue);
int32_t Vnd_FieldCount();
void Vnd_ReadCommandLine(char* line);
bool Vnd_IsCommand(const char* field, const char* word);
void Vnd_SkipLine(bool report);
void Vnd_ReadActiveSet();
void Vnd_SetElementCsys();
// Clips a range against the IDs of the type: false (and "Skipping %s") when nothing remains.
bool Vnd_ClipRange(int32_t type, int32_t* from, int32_t* to, int32_t step);
// The next ID of the walk after id on the grid from + k step that exists, or above to.
int32_t Vnd_NextInWalk(int32_t type, int32_t from, int32_t id, int32_t to, int32_t step);

// ---- groups, real constants and properties ----
void Vnd_ReadElementGroup();
void Vnd_ReadRealConstants();
double Vnd_RealConstant(int32_t set, int32_t position);
int32_t Vnd_GroupElementType(int32_t group);
int32_t Vnd_FindPropertyWithMaterial(int32_t propertyId);
void Vnd_CreateProperty(int32_t id, int32_t realSet, int32_t material, int32_t elemType);
void Vnd_BuildProperty(int32_t realSet, int32_t material, int32_t elemType, PropertyRecord* p);
// The property of the next element of type T (the choice by the changed flags); 0 on failure.
int32_t Vnd_ChooseProperty(int32_t elemType);
const VndGroupEntry* Vnd_Group(int32_t group);

// ---- elements ----
void Vnd_ReadElement();
// False for a code of more than six columns.
bool Vnd_SetEndReleases(int32_t end, int32_t realSet, int32_t position, ElementRecord* e);
void Vnd_SetMaterialAngle(ElementRecord* e);

// ---- nodes, systems, materials, curves ----
void Vnd_ReadNode();
void Vnd_ReadCsysMatrix();
void Vnd_ReadMaterialProperty();
void Vnd_CompleteMaterials();
int32_t Vnd_GetCurveFunction(int32_t number, int32_t kind);
int32_t Vnd_TimeFunction();  // the function of the active time curve, 0 for none

// ---- loads ----
bool Vnd_NewLoadSet(bool initial);
void Vnd_ReadBodyLoad(int32_t which);
void Vnd_ReadNodalTemperature();
void Vnd_ReadInitialTemperature();
void Vnd_ReadHeatGeneration(int32_t kind);
void Vnd_ReadElementHeatLoad(int32_t kind);
void Vnd_ReadNodalForce();
void Vnd_ReadPressure();
void Vnd_ReadBeamLoad();
void Vnd_SwapSphericalForce(int32_t csys, LoadRecord* load);
bool Vnd_SphericalSystem(int32_t csys);
bool Vnd_LoadCaseReady();                  // a load case exists or was made; false drops the line
bool Vnd_WriteRunningLoad(LoadRecord* l);  // at the first free ID from the running load ID

// ---- constraints ----
bool Vnd_NewConstraintSet();
bool Vnd_SetNodeOutputCsys(int32_t node);
void Vnd_ReadNodalDisplacement();
void Vnd_SwapSphericalDof(int32_t* dof, bool* negate);
void Vnd_ReadCoupledDof();
void Vnd_BuildRigidElements();
void Vnd_ReadConstraintEquation();

// The Vandor command-file writer: the working record of one write (VndWriteOptions, reached
// through VndActiveWriter), the driver, and the section writers for coordinate systems, nodes,
// curves, materials, element groups, real constants, elements, couplings, constraints and loads.
#pragma once
#include <cstdint>
#include <ctime>

#include "core/records/element_record.h"
#include "core/records/load_set_record.h"

constexpr int32_t VND_GROUP_KINDS = 20;  // element kinds one file may hold

struct VndGroupKind {
    int32_t elemType;
    int32_t option;
};

struct VndWriteOptions {
    int32_t analysisType;
    uint8_t ok;  // cleared by a section writer that cannot go on
    uint8_t newRcAllocated, hasRigidElements;
    uint8_t cancelled;  // a dialog of the write was cancelled: nothing of it is kept
    int32_t constraintSet;
    int32_t lastExtraNode;
    int32_t currentRc, currentGroup, lastAllocatedRc, currentCs;
    double beamOffsets[6];  // end A x, y, z, end B x, y, z in element axes
    double beamYPoint[3];   // a point in the element's XY plane, for a third node
    int32_t releaseMaskA, releaseMaskB;
    VndGroupKind groupTable[VND_GROUP_KINDS];
    int32_t groupCount;
    uint8_t materialAngleGiven;
    double materialAngle, lastRcAngle;
    int32_t currentEcs;
    uint8_t writeRunCommands, reactionForces, inPlaneStiffening, thickPlates, softSprings;
    uint8_t globalPlaneStresses, consistentMass;
    double softSpringConstant, localSpringConstant;
    uint8_t method;
    int32_t frequencyCount, subspaceIterations;
    uint8_t sturmCheck;
    int32_t shiftMethod;
    double shiftValue, eigenTolerance;
    uint8_t planeStrainAsStress;
    int32_t failureTheory;
    uint8_t firstLaminate;
    uint8_t thermalLoadsWritten, gravityWritten, centrifugalWritten, loadCasesWritten, radiationWritten;
    uint8_t lineSearch, gradientFlux;
    int32_t initialTemperatureSet;
    double searchTolerance, absoluteZeroOffset, stefanBoltzmann;
    int32_t reformIterations, equilibriumStepInterval, maxEquilibriumIterations;
    double convergenceTolerance, startTime, stopTime, timeIncrement;
    int32_t printFrequency;
    // The first material's reference temperature, for the warning on a second one.
    uint8_t referenceWritten;
    double referenceTemperature;
    int32_t referenceMaterial;
};

// The record of the write that is running; null between writes.
extern VndWriteOptions* VndActiveWriter;

// What the shell supplies: the comment switch, the clock of the banner and the model notes.
struct VndWriterHooks {
    bool (*skipComments)();
    time_t (*clock)();
    void (*writeModelNotes)(void (*printLine)(const char* line));
};
void Vnd_InstallWriterHooks(const VndWriterHooks& hooks);
void VandorWriter_Reset();  // no write running, hooks cleared

// The option dialogs (IfacePrompt_RunDialog): 100 for structural types, 246 for heat transfer.
constexpr int32_t VND_IDD_OPTIONS = 100, VND_IDD_HEAT_OPTIONS = 246;

// Clears the record and sets the defaults.
void Vnd_InitOptions(VndWriteOptions* o, int32_t analysisType);

// The writer's entry from File, Export.
void Vnd_WriteDeck(int32_t analysisType, uint8_t* modelChanged);

// Shared pieces.
void Vnd_WriteHeader();
void Vnd_WriteTitleComment(int32_t entityType, int32_t id, char* title);  // title: 26 bytes
void Vnd_DofLabel(int32_t index, char* label);                            // label: at least 3 bytes
bool Vnd_SkipComments();
// The run commands of the analysis; true when they end with a run (an R_ command).
bool Vnd_WriteRunCommands();
// The comment line that ends a file the writer wrote without a run command (a file with one ends
// with it): the reader knows by it that such a file is whole.
constexpr const char* VND_NO_RUN_END = "C* No Run Command: the File Ends with its Model Data";
// The opening comment block's line of the count of the file's lines, the block's own included (ten
// columns wide, written in place once known; "-" where the file could not be returned to, a FIFO).
constexpr const char* VND_LINES_TEXT = "C*   Lines      : ";

// Coordinate systems, nodes, curves and materials.
void Vnd_WriteCoordSystems();
void Vnd_WriteNodes();
void Vnd_WriteCurves();
void Vnd_WriteMaterials();
void Vnd_WriteCurveActivation(int32_t functionId, bool on);

// Element groups, real constants and elements.
void Vnd_WriteElements();
// Finds or adds the kind and activates its group; false when the kind is refused (a 21st kind).
bool Vnd_SelectElementGroup(int32_t elemType, int32_t option, int32_t elementId);
void Vnd_WriteElementGroup(int32_t group, int32_t option, int32_t elemType, int32_t elementId);
void Vnd_GetReleaseMasks(const ElementRecord* e);
bool Vnd_TypeTakesMaterialAndRc(int32_t elemType);
void Vnd_WriteExtraNode(int32_t* nodeId, double x, double y, double z);
// Whether the element may be written; reusedSet receives an existing angle variant or 0.
bool Vnd_WriteRealConstants(int32_t propertyId, int32_t elementId, int32_t* reusedSet);
void Vnd_ClearRealTables();

// Couplings and constraints.
void Vnd_WriteNodeConstraint(int32_t nodeId, int32_t csys, const uint8_t dof[6]);
void Vnd_WriteRigidCoupling();
void Vnd_WriteConstraints(bool interactive, int32_t constraintSet);

// Load cases and loads.
bool Vnd_WriteLoadCases();
void Vnd_WriteInitialTemperatures(int32_t loadSet);
void Vnd_WriteBodyLoads(const LoadSetRecord& ls);
void Vnd_WriteNodalLoads(int32_t loadSet, int32_t kind, bool* displacementsWritten);
void Vnd_WritePressures(int32_t loadSet);
void Vnd_WriteBeamPressures(int32_t loadSet);
void Vnd_ReportSkippedLoads(int32_t loadSet, int32_t kind);
void Vnd_WriteHeatLoads(int32_t loadSet);
void Vnd_WriteTemperatures(int32_t loadSet, int32_t recordType);
int32_t Vnd_PressureFace(int32_t elemType, int32_t topology, int32_t face);
void Vnd_SwapSphericalComponents(int32_t csys, double v[3], bool dir[3]);

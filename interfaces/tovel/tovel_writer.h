// The Tovel 2 / SPRINT writer: the option record of one export, the entry of File Export, and the
// pieces of the system definition file (header, nodes, elements with their property and material
// entries, the ZERO block, DOF sets). TvlActiveOptions points at the record only during a write.
#pragma once
#include <cstdint>
#include <ctime>

constexpr int32_t TVL_IDD_DYNAMIC = 107;
constexpr int32_t TVL_IDD_DYNAMIC_DETAIL = 108;
constexpr int32_t TVL_IDD_SYSTEM = 109;
constexpr int32_t TVL_IDD_OPTIONS = 110;         // code 2
constexpr int32_t TVL_IDD_SPRINT_OPTIONS = 237;  // code 19
constexpr int32_t TVL_TITLE_CHARS = 160;
constexpr int32_t TVL_PATH_CHARS = 260;
constexpr double TVL_NO_ANGLE = 9.99e30;
constexpr int32_t TVL_PLOT_PROPERTY = -999;
constexpr int32_t TVL_NUMBER_SET = 99999998;  // SET_SCRATCH_LAST: the element-number list
constexpr int32_t TVL_FORMAT_HANDOFF = 99;    // SPRINT version 2: the neutral-file hand-off

struct TovelWriteOptions {
    int32_t formatLevel;  // 1 to 4, or TVL_FORMAT_HANDOFF
    int32_t programCode;  // PROG_TOVEL2 or PROG_SPRINT
    char title[TVL_TITLE_CHARS + 1];
    char laminateDatabase[TVL_PATH_CHARS + 1];
    uint8_t definitionComplete;  // cleared when an element number cannot be stored
    uint8_t writeDefinition;
    uint8_t writeSolution;
    uint8_t displacementsPending;
    int32_t analysisType;
    int32_t lastMaterial;
    int32_t lastProperty;
    int32_t lastTopology;
    uint8_t lastComposite;
    int32_t materialsWritten, propertiesWritten, elementsWritten;
    int32_t elementNumbers;  // the last deck element number given
    int32_t lastMassCsys;
    uint8_t curvedBeamActive;
    int32_t membraneOption;  // 0 none, 1 plane stress, 2 plane strain
    int32_t bendingOption;   // 0 none, 1 Zienkiewicz, 2 Kirchhoff
    double normalStiffnessScale;
    int32_t constraintSet;
    uint8_t useConstraintSet;
    int32_t dofSetConstraintSet;
    int32_t dofSetMode;  // 0 activate, 1 eliminate, 2 eliminate massless DOFs
    uint8_t orientationWritten;
    double lastMaterialAngle;  // TVL_NO_ANGLE: none since the last material
    int32_t lastMaterialCsys;  // -1: none
    double eigenvectorThreshold;
    uint8_t vectorOrientationComputed;
    // The solution command file (dialogs 107 and 108).
    int32_t dynamicLoadSet;
    uint8_t useDynamicLoadSet;
    int32_t modalMethod;  // 0 QR, 1 Jacobi, 2 subspace iteration
    uint8_t shiftGiven;
    double shiftValue;
    double finalTime, timeIncrement;
    int32_t outputIncrement, rigidBodyModes;
    uint8_t useAllModes;
    int32_t firstMode, lastMode, modeIncrement;
    double dampingPercent;
    double dampingC1, dampingC2;
    double firstSweep, lastSweep, frequencyIncrement;
    int32_t tableLines;  // lines written by dialog 108
};

extern TovelWriteOptions* TvlActiveOptions;

// What the shell supplies: the comment switch, the clock of the header and the model notes.
struct TvlWriterHooks {
    bool (*skipComments)();
    time_t (*clock)();
    void (*writeModelNotes)(void (*printLine)(const char* line));
};
void Tvl_InstallWriterHooks(const TvlWriterHooks& hooks);
void Tvl_SetClock(time_t (*clock)());  // null: the system clock; tests fix it
void TovelWriter_Reset();              // no write running, clock back to the system's

// Clears the record and sets the defaults of an export of analysisType for programCode.
void Tvl_InitOptions(TovelWriteOptions* o, int32_t analysisType, int32_t programCode);

// File Export of codes 2 and 19; the result is ignored by the caller.
uint8_t Tvl_WriteDeck(int32_t analysisType, int32_t programCode, uint8_t* modelChanged);
// The definition file into path with the options given (no dialogs): true when it was written
// through "END DEFINITION" and closed without error.
bool Tvl_WriteDefinitionFile(const char* path, bool append, TovelWriteOptions* o);

// The solution command file into path for the load sets given (static) or the dynamic options of
// o; dialog 107 is run for the dynamic types when runDynamicDialog is set. True when it was
// written to its end and closed without error.
bool Tvl_WriteSolutionFile(const char* path, bool append, TovelWriteOptions* o, const int32_t* loadSets,
                           int32_t loadSetCount, bool runDynamicDialog);
// False (after 10103) when more than one of the load sets holds element temperatures.
bool Tvl_CheckLoadSets(const int32_t* loadSets, int32_t count);
void Tvl_WriteBodyLoads(int32_t loadSet);
void Tvl_WritePressures(int32_t loadSet);
// pair: LOAD_FORCE (forces and moments), LOAD_DISPLACEMENT (displacements and rotations) or
// LOAD_ACCELERATION (translational and rotational accelerations).
void Tvl_WriteNodalLoads(int32_t loadSet, int32_t pair);
void Tvl_WriteTemperatures(int32_t loadSet);
void Tvl_WriteEigenMethod();
void Tvl_WriteSolve(bool solve, bool quit);

// Pieces of the definition file, printing into the open output file with TvlActiveOptions set.
void Tvl_WriteHeader();
// Puts the count of the file's lines into the header's line for it ("C   Lines      : 412"), once
// the file's last line is written; nothing where the header gave none or the write failed.
void Tvl_WriteLineCount();
void Tvl_WriteCommentLine(int32_t entityType, int32_t id, const char* title);
void Tvl_WriteBlankLine();
void Tvl_WriteNodes();
void Tvl_WriteElements();
void Tvl_WriteProperty(int32_t propertyId, int32_t node1, int32_t topology);
void Tvl_WriteMaterial(int32_t materialId, bool composite, bool axisymmetric);
void Tvl_WriteMaterialOrientation(int32_t elementId);
void Tvl_WriteConstraints();
void Tvl_WriteDofSets();
void Tvl_WriteDofList(int32_t nodeId, const uint8_t dof[6]);

// Whether the writer gives elemType/topology a connection entry (and so a deck element number) at
// formatLevel. The results reader numbers the listing's elements with the same rule.
bool Tvl_NumbersElement(int32_t elemType, int32_t topology, int32_t formatLevel);
// Gives elementId the next deck element number in the element-number list; false when it cannot
// be stored.
bool Tvl_NumberElement(int32_t elementId);
// The deck element number of elementId, 0 when it has none.
int32_t Tvl_ElementNumber(int32_t elementId);
void Tvl_ClearElementNumbers();

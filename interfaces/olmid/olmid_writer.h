// The Olmid deck writer: the writer state of one translation (the options of dialogs 233, 239 and
// 265, the element library table, the counters every series shares), the writer's tables of
// element entries, generated nodes, real-constant sets and material pairs, its entry and series.
#pragma once
#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/win/win_defs.h"

constexpr int32_t OLM_IDD_OPTIONS = 233, OLM_IDD_MODAL = 239, OLM_IDD_ITERATION = 265;
constexpr int32_t OLM_LIBRARY_MAX = 20;
constexpr int32_t OLM_TITLE_CHARS = 80;

struct OlmLibraryEntry {
    int16_t lib, k[5];
};

struct OlmidWriterState {
    int32_t analysisType;
    char title[OLM_TITLE_CHARS + 1];
    uint8_t cont;  // continue flag: cleared by a failed section, which ends the series
    uint8_t modelInfo, loads, reactions, displacements, stresses, postProcessing, strains, plasticStrains;
    uint8_t shear, wavefront;
    uint8_t tempDependent;
    int32_t loadStepCount;
    int32_t constraintSet;
    OlmLibraryEntry library[OLM_LIBRARY_MAX];
    int16_t libraryCount;
    int32_t nextFreeNode;
    int32_t olmidCounter;
    // dialog 239
    uint8_t dynamicDof;
    int32_t method;  // 0 Householder-QL, 1 subspace iteration
    int32_t dofSet, modes;
    double minFrequency, maxFrequency, shift, spectrumAccel[3], criterion;
    int32_t spectrumFunction, spectrumPoints;
    // gaps
    uint8_t noGapYet;
    int32_t gapLibrary, lastGapMaterial;
    uint8_t autoMerge;
    double mergeTolerance;
    uint8_t surfaceLoad;
    int32_t previousKtemp;
    uint8_t preBuckling, buckling, planeStrainAsStress, independentLoads;
    // dialog 265
    int32_t stepLoading, steps;
    uint8_t checkConvergence;
    double tolerance;
    int32_t controlNode;
    double stepTime;
    uint8_t coupled;
    uint8_t incrementAsked;
    double maxTempChange;
    uint8_t fileError;                            // a card could not be written
    int32_t transientLoadSet, transientFunction;  // transient heat: the load set and control function
};
extern OlmidWriterState* g_OlmWriter;

// The writer's element entry of a model element that the library supports.
struct OlmElementEntry {
    int32_t libraryEntry, realSet, material, olmidNumber;
};
struct OlmGeneratedNode {
    int32_t id;
    double x, y, z;
};

// The tables of one translation (cleared by Olm_ResetWriter and at each deck's start).
struct OlmWriterTables;
OlmWriterTables* Olm_Tables();
OlmElementEntry* Olm_FindEntry(int32_t element);  // null when the element has no entry
void Olm_SetEntry(int32_t element, const OlmElementEntry& entry);
std::vector<int32_t> Olm_EntryElements();  // ascending element IDs
std::vector<OlmGeneratedNode>& Olm_GeneratedNodes();
void Olm_ClearTables();

void Olm_ResetState(OlmidWriterState* s, int32_t analysisType);
void Olm_SetClock(time_t (*clock)());  // the header's date (tests); null: the system clock
time_t Olm_Now();

// Writes the deck (File, Export for code 17; with run, File, Analyze). The model changes only by
// the planar check and the automatic merge (modelChanged then 1).
void Olm_WriteDeck(int32_t analysisType, uint8_t* modelChanged, bool run);
// The deck into path with the options set (tests and Olm_WriteDeck): false when it is not complete.
bool Olm_WriteDeckFile(const char* path, bool append, const std::vector<int32_t>& loadSets);

// Card conventions and the series.
void Olm_WriteSeriesLine(const char* name);
void Olm_WriteEnd();
void Olm_WriteEntityComment(int32_t entityType, int32_t id, const char* title);
void Olm_WriteHeader();
void Olm_WriteJobParameters(int32_t transientLoadSet);
void Olm_WriteElementLibrary();
void Olm_WriteRealConstants();
void Olm_WriteCoordinateSystems();
void Olm_NumberMaterials();
void Olm_WriteElementGeneration();
void Olm_WriteNodes();
void Olm_WriteMaterials();
void Olm_WriteActiveDofs();
void Olm_WriteConstraintEquations();
void Olm_WriteLoadStep(int32_t loadSet, bool first, bool transient, double time, int32_t increments);
bool Olm_SkipComments();

struct ElementRecord;
// Real constants: an equal stored set (the library entry takes no part) or a new one; true when new.
bool Olm_FindOrAddRealConstantSet(int32_t compared, int32_t libraryEntry, const double* values, int32_t* set);
bool Olm_RealConstantSetMatches(int32_t set, int32_t compared, const double* values);
void Olm_FibreHalfDepths(int32_t element, double area, double i1, double i2, double y1, double z1, double y2, double z2,
                         double y3, double z3, double y4, double z4, double* halfY, double* halfZ);
double Olm_BeamThetaAngle(const ElementRecord& element);
void Olm_AxesToBeamAngles(const double m[3][3], double* tx, double* t2, double* t3);
// The centre node of a curved tube, stored as a generated node under the next free node ID.
bool Olm_AddCentreNode(ElementRecord* element, const double centre[3]);
// Load-step helpers: a node's output-system angles (a1, a2, a3; cards write a3, a1, a2), the
// angles of an axes matrix, a bar or beam direction (1 x, 2 y, 3 z of the element).
void Olm_NodeCsysAngles(int32_t node, int32_t csys, double angles[3]);
void Olm_AxesToNodeAngles(const double m[3][3], double angles[3]);
// The factor of a "vs. Time" function at time t (1 without one); linear between its points.
double Olm_TimeFactor(int32_t function, double time);
void Olm_BeamDirection(int32_t code, const ElementRecord& element, bool offsets, double out[3]);
void Olm_WriteMaterialProperty(int32_t number, const char* name, double value, int32_t function, bool skipZero);
void Olm_WriteModelNotesHook(void (*printLine)(const char* line));

// Hooks the shell installs for the header.
struct OlmidWriterHooks {
    bool (*skipComments)();
    void (*writeModelNotes)(void (*printLine)(const char* line));
};
void Olm_InstallWriterHooks(const OlmidWriterHooks& hooks);
void Olm_ResetWriter();  // no write running, hooks, clock and tables cleared

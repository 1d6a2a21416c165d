// The ADINA input file writer: the working record of one write, its entry (which no command of the
// shell offers), and the blocks of the file (program cards, banner, nodes, skew systems, masses,
// materials, element groups, boundaries and load cases). The working record lives for one write;
// AdinaActiveWriter points at it only meanwhile.
#pragma once
#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/win/win_defs.h"

constexpr int32_t ADINA_IDD_OPTIONS = 253;
constexpr int32_t ADINA_TITLE_CHARS = 160;

struct AdinaWriterState {
    char title[ADINA_TITLE_CHARS + 1];
    int32_t analysisType;  // buckling is stored as static with the buckling flag
    uint8_t ok;            // the continue flag: once clear, the remaining blocks are skipped
    uint8_t buckling;
    int32_t constraintSet;
    int32_t masterDofSet;
    int32_t pressureSet;
    uint8_t otherLoads;
    uint8_t subspace;  // eigenvalue method: 0 determinant search, 1 subspace iteration
    int32_t frequencyCount;
    int32_t modeCount;  // NMOD
    uint8_t rigidBodyModes;
    double rigidBodyShift;
    double cutoffFrequency;
    int32_t maxIterations;
    uint8_t sturmCheck;
    double convergenceTolerance;
    uint8_t lanczosVectors;
    uint8_t frequencyInterval;
    double minFrequency;
    double maxFrequency;
    double referenceTemperature;
    int32_t currentGroup;
    int32_t previousGroup;
    int32_t lastProperty;
    int32_t lastElementType;
    int32_t groupCount;
    int32_t elementNumber;
    int32_t highestNode;
    int32_t lastBeamAuxNode;  // the auxiliary node of the last bar or beam, given to tubes
};

extern AdinaWriterState* AdinaActiveWriter;

void Adina_ResetState(AdinaWriterState* s, int32_t analysisType);
void Adina_SetClock(time_t (*clock)());  // null: the system clock; tests fix it
void AdinaWriter_Reset();                // clock back, no active writer

// The load sets written as load cases (ascending), chosen with "&All Other Loads".
void Adina_SetCaseSets(const std::vector<int32_t>& sets);
const std::vector<int32_t>& Adina_CaseSets();

char* Adina_Real(double v);  // width 12, 7 significant digits

void Adina_WriteProgramCards(int32_t analysisType);
void Adina_WriteHeader();
void Adina_WriteCoordinate(bool header, bool fixed, int32_t nodeId, double x, double y, double z);
void Adina_WriteNodes();
void Adina_WriteSkewSystems();
void Adina_WriteMasses();
void Adina_WriteMaterials();
void Adina_WriteElements();
void Adina_WriteBoundaries(int32_t constraintSet);
void Adina_WriteLoadCases();
// Loads and constraints applied to geometry, which this writer does not expand: one warning each.
void Adina_ReportGeometryConditions();

// The whole file into path with the state given (no dialogs); true when it is complete.
bool Adina_WriteDeckFile(const char* path, bool append, AdinaWriterState* s);
// The entry: the checks, the file, dialog 253, the load sets, and the file written. The file is
// opened only after the dialog was answered OK.
void Adina_WriteDeck(int32_t analysisType, uint8_t* changed);

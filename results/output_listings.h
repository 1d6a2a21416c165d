// Listings of the output store: the unformatted listing of sets, vectors, values, statistics and
// per-set summaries, and the grid point force balance of chosen nodes. Owns the options of one
// listing command and the shell's names the listings print (installed by the shell).
#pragma once
#include <cstdint>
#include <vector>

constexpr int32_t LST_SUMMARY_CLASSES = 7;

struct UnformattedOutputOptions {
    int32_t firstSet;
    bool listSetData;
    bool listVectorData;
    bool listStatistics;
    bool listOutputData;
    bool listSummary;
    bool allVectors;
    bool threeColumns;
    int32_t chosenVector;
    int32_t summaryMaxVector[LST_SUMMARY_CLASSES];
    int32_t summaryMinVector[LST_SUMMARY_CLASSES];
    double summaryMax[LST_SUMMARY_CLASSES];
    double summaryMin[LST_SUMMARY_CLASSES];
};

// The dialog's starting options: set, vector and output data, summary and all vectors on.
UnformattedOutputOptions Lst_DefaultUnformattedOptions();
// Prints the sets (ascending) inside an open listing; false when the user ended it.
bool Lst_ListUnformattedOutput(const std::vector<int32_t>& sets, UnformattedOutputOptions* options);

// Prints the force balance of the nodes for the sets in coordinate system csys (0: global)
// inside an open listing.
void Lst_ListForceBalance(const std::vector<int32_t>& sets, const std::vector<int32_t>& nodes, int32_t csys);

// Lists the values of one node or element (entityKind 7 or 8) in every vector of its kind and of
// the category (output type, 0 any) in one set or all sets, inside an open listing; false when
// the user ended it.
bool Lst_ListOutputQuery(int32_t category, bool allSets, int32_t setId, int32_t entityKind, int32_t entityId);

// The string number of an analysis type's short name; installed by the shell.
void Lst_SetAnalysisTypeNameHook(int32_t (*shortNameId)(int32_t analysisType));

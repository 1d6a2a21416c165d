// The SAP4 results reader: the binary results file (.011) of a run read into output sets (load
// cases, modes, time steps, spectrum responses) with displacements, group stresses and forces and
// boundary-element forces. Owns the layout of the file's header and the reader's message numbers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/msg/msg_common.h"
#include <vector>

// The file's header: title, counts and the analysis kind, little-endian.
struct SapResultsHeader {
    char title[72];
    int32_t nodeCount;
    int32_t groupCount;  // negative: elements are matched by type
    int32_t loadCaseCount;
    int32_t frequencyCount;
    int32_t analysisKind;  // 0 static, 1 modes, 2 mode superposition, 3 spectrum, 4 direct integration
};
static_assert(sizeof(SapResultsHeader) == 92);
static_assert(offsetof(SapResultsHeader, nodeCount) == 72);
static_assert(offsetof(SapResultsHeader, analysisKind) == 88);

enum : int32_t {
    SAP_GROUP_TRUSS = 1,
    SAP_GROUP_BEAM = 2,
    SAP_GROUP_MEMBRANE = 3,
    SAP_GROUP_PLANE = 4,
    SAP_GROUP_SOLID = 5,
    SAP_GROUP_PLATE = 6,
    SAP_GROUP_BOUNDARY = 7,
    SAP_GROUP_VARIABLE_SOLID = 8,
    SAP_GROUP_PIPE = 12,
};

// What a reading of one file came to.
enum SapResultsStatus : int32_t {
    SAP_RESULTS_NOT_OPENED = 0,  // no such file or not readable; nothing read
    SAP_RESULTS_DECLINED = 1,    // the confirmation after the header said no
    SAP_RESULTS_READ = 2,        // read to its end
    SAP_RESULTS_STOPPED = 3,     // stopped early; the sets filled so far are kept and finished
};

// Reads the results file at path into the open model. confirm (null: no question) is asked after
// the header is printed; a false answer reads nothing more. Every set made is cleaned up at the
// end; setsMade (may be null) receives their IDs in the order made.
SapResultsStatus Sap_ReadResultsFile(const char* path, bool (*confirm)(const char* path),
                                     std::vector<int32_t>* setsMade = nullptr);

// The kind named when a file holds no results set ("File X is not a valid SAP4 Results File.").
constexpr const char* SAP_RESULTS_KIND = "SAP4 Results File";

// The reader's messages and strings (texts in resources/sap4.rc and the shared tables).
constexpr int32_t SAP_MSG_UNSUPPORTED_GROUP = 10400;  // "Output for unsupported element type %ld. ..."
constexpr int32_t SAP_MSG_GROUP_MISMATCH = 10286;     // "Unable to Read Output for Group %ld. ..."
constexpr int32_t SAP_MSG_ELEMENT_FORMAT = 10281;     // "Skipping Element %ld in Group %ld. ..."
constexpr int32_t SAP_MSG_NO_SUCH_NODE = MSG_OUTPUT_FOR_NONEXISTENT;  // shared by the results readers
constexpr int32_t SAP_MSG_BOUNDARY_ELEMENT = 10554;   // "Unable to read boundary output for Element %ld ..."
constexpr int32_t SAP_MSG_CORNERS_ASSUMED = 10553;    // "Assuming that Type 8 Output has been requested ..."
constexpr int32_t SAP_MSG_CORNERS_SKIPPED = 10782;    // "Corner Output Skipped for %s %ld. ..."
constexpr int32_t SAP_MSG_ASK_CORNERS = 15095;        // "OK to Compute Element Corner Output ?"
constexpr int32_t SAP_MSG_RESULTS_SHORT = 12200;      // "%s: the file ends early or does not match ..."
constexpr int32_t SAP_MSG_ID_RANGE = 12201;           // "Skipping %s %ld: IDs run from 1 to 99999999."
constexpr int32_t SAP_STR_RESULTS_COUNTS = 21181;     // "Nodes: %-ld  ElemType: %-ld  Load Sets: ..."
constexpr int32_t SAP_STR_RESULTS_FILTER = 21335;     // "Tessmar Results (*.011)|*.011|"

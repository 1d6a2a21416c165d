// The MARC post file reader's shared state and the declarations of its parts: the reading frame
// (marc_read_driver), element creation (marc_element_types) and increments with their nodal
// results (marc_read_nodal). One state per read, reached through g_MarcRead; not re-entrant.
#pragma once
#include <cstdint>
#include <vector>

#include "core/records/element_record.h"
#include "interfaces/lsdyna/lsd_words.h"
#include "interfaces/marc/marc_results.h"
#include "interfaces/marc/marc_strings.h"

constexpr int32_t MARC_TITLE_BYTES = 280;
constexpr int32_t MARC_NONE = -9999;
constexpr int32_t MARC_AHEAD_SLOTS = 3;  // chunks of element results decoded ahead of their store

enum : int32_t {
    MARC_MSG_BLOCK = 13539,       // "Error Reading Data Block %ld, %s. ..."
    MARC_MSG_BAD_MARK = 11265,    // a record whose trailing mark differs
    MARC_MSG_NO_SET = 13540,      // the output set cannot be made
    MARC_MSG_CORRUPT = 11225,     // a count or node outside what the file holds
    MARC_STR_FILTER = 22534,      // "MARC Results (*.t16)|*.t16|"
    MARC_STR_BLOCK_NAMES = 26151  // the first block name (block 2)
};

struct MarcPostReader {
    WordFile file;
    char path[FILE_MAX_PATH];
    uint8_t framed, swapped;
    int64_t recordLeft;  // data bytes left in the current record
    int32_t recordLead;  // its leading mark as stored
    uint8_t inRecord;
    int32_t incrementOrdinal, outputSet;
    int32_t header[18];
    int32_t setInfo[12];
    std::vector<int32_t> elemVars;
    int32_t newModel, increment, subIncrement, layout, nodeValueCount, designCount;
    float time, frequency;
    std::vector<int32_t> nodeIds, elemIds, elemTypes, nodeCodes;
    std::vector<float> transforms;
    std::vector<float> work;
    uint8_t createModel, modelOnly, failed;
    int32_t typeProperty[ELEM_TYPE_COUNT];
    int32_t material;
    std::vector<int32_t> sets;
    int32_t block;     // the block being read, for the failure message
    int32_t maxLayer;  // highest layer number of the element variables met
    // While the element results are read ahead of their store on another thread, a bad record
    // mark is held (heldBadMark) instead of said, and said by the reader's thread in its turn.
    uint8_t quiet, heldBadMark;
    std::vector<float> chunkRows[MARC_AHEAD_SLOTS], chunkColumns[MARC_AHEAD_SLOTS];  // kept for the next block
    std::vector<std::vector<float>> chunkOwned[MARC_AHEAD_SLOTS];  // the column buffers the store left
};

extern MarcPostReader* g_MarcRead;

// Header words by name.
inline int32_t Marc_ElemVarCount() { return g_MarcRead->header[0]; }
inline int32_t Marc_NodeCount() { return g_MarcRead->header[1]; }
inline int32_t Marc_ElemCount() { return g_MarcRead->header[2]; }
inline int32_t Marc_DofPerNode() { return g_MarcRead->header[3]; }
inline int32_t Marc_IntPointCount() { return g_MarcRead->header[4]; }
inline int32_t Marc_HasModel() { return g_MarcRead->header[6]; }
inline int32_t Marc_TieCount() { return g_MarcRead->header[7]; }
inline int32_t Marc_CoordsPerNode() { return g_MarcRead->header[8]; }
inline int32_t Marc_MaxNodesPerElem() { return g_MarcRead->header[9]; }
inline int32_t Marc_AnalysisClass() { return g_MarcRead->header[10]; }
inline int32_t Marc_TransformCount() { return g_MarcRead->header[12]; }
inline int32_t Marc_Version() { return g_MarcRead->header[13]; }
inline int32_t Marc_DistLoadCount() { return g_MarcRead->header[14]; }
inline int32_t Marc_SetCount() { return g_MarcRead->header[15]; }
inline int32_t Marc_SpringCount() { return g_MarcRead->header[16]; }
inline int32_t Marc_DieCount() { return g_MarcRead->header[17]; }

// ---- frame (marc_read_driver) ----
bool Marc_ReadBytes(int64_t size, void* buffer);
bool Marc_SkipBytes(int64_t size);
// Says the bad record mark held while reading quietly (nothing when none is held).
void Marc_SayHeldMark();
int64_t Marc_BytesLeft();  // an upper bound: the file's bytes left, marks included
// True at the end of the file (a framed file's last trailing mark checked on the way).
bool Marc_AtEnd();
bool Marc_ReadModelBlocks(bool first, bool modelOnly);
// Ends the read with 13539 naming block (once).
bool Marc_BlockFailed(int32_t block);

// ---- elements (marc_element_types) ----
void Marc_CreateElement(int32_t id, int32_t marcType, int32_t nodeCount, const int32_t* nodes);

// ---- increments (marc_read_nodal) ----
bool Marc_ReadIncrementHeader();
bool Marc_CreateOutputSet();
bool Marc_ReadNodalResults();
int32_t Marc_VectorFor(int32_t baseId, int32_t layer, int32_t corner, int32_t plyCount);
void Marc_ResolveVectors(int32_t count, int32_t* ids, const int32_t* layers, const int32_t* corners, int32_t plyCount);
// ---- element results (marc_read_elements) ----
bool Marc_ReadElementResults();
bool Marc_ElementVector(int32_t baseId, int32_t layer, int32_t corner, int32_t plies, int32_t* id, char* title,
                        int32_t* outputType);

bool Marc_StoreValues(int32_t perEntity, int32_t entities, const int32_t* entityIds, const float* block,
                      const int32_t* dataSets);

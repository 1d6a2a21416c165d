// The LS-DYNA database reader's shared state and the declarations of its parts: the control block
// and the files (lsd_read_driver), the geometry, numbering and model (lsd_read_model), and the
// states (lsd_read_states). One state per read, reached through g_DynaRead; not re-entrant.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "interfaces/lsdyna/lsd_results.h"
#include "interfaces/lsdyna/lsdyna_write_messages.h"  // DYNA_STR_LABEL, the program name
#include "interfaces/lsdyna/lsd_words.h"

constexpr int32_t DYNA_CONTROL_WORDS = 64;
constexpr float DYNA_END_OF_STATES = -999999.0f;

// Message and string numbers of the reader.
enum : int32_t {
    DYNA_MSG_NAME_FILTER = 11157,   // only d3plot and d3thdt under the first filter
    DYNA_MSG_IN_USE = 10484,        // the base file cannot be opened
    DYNA_MSG_BAD_HEADER = 11074,    // the dimension word fails in both byte orders
    DYNA_MSG_CORRUPT = 11225,       // a count or number outside what the file holds
    DYNA_MSG_TRUNCATED = 12150,     // the family ends inside a block
    DYNA_MSG_WIDE_WORDS = 12151,    // 8-byte words
    DYNA_MSG_MISSING_PART = 12152,  // a continuation file cannot be opened
    DYNA_MSG_NOT_OURS = 12153,      // the after-run file is not the run's
    DYNA_STR_READ_FILTER = 22419,   // the three file filters
    DYNA_STR_GLOBAL_FIRST = 22420,  // the titles of the global-variable functions
};

// Kinds of entities in the state blocks (the time-history range lists in this order).
enum : int32_t { DYNA_NODE = 0, DYNA_SOLID = 1, DYNA_BEAM = 2, DYNA_SHELL = 3, DYNA_TSHELL = 4, DYNA_KINDS = 5 };

constexpr int32_t DYNA_NO_LAYER = -9999;

struct DynaMaterialSlot {
    int32_t material;
    int32_t solidProperty, tshellProperty, shellProperty, beamProperty;
};

struct DynaReaderState {
    uint8_t stateDb;  // 1 state database, 0 time history
    uint8_t modelOnly, modelBuilt;
    uint8_t failed;  // a message has ended the read
    WordFile file;
    int32_t control[DYNA_CONTROL_WORDS];  // word n is control[n - 1]; word 15 holds a float's bits
    float version;
    int32_t coords;  // coordinates per node
    int32_t points, deletion;
    int64_t count[DYNA_KINDS];                // nodes, solids, beams, shells, thick shells of the database
    std::vector<int32_t> listed[DYNA_KINDS];  // time history: 1-based positions of the ranges
    // Geometry words: coordinates, then solids, thick shells, beams, shells.
    std::vector<uint32_t> geometry;
    int64_t solidAt, tshellAt, beamAt, shellAt;
    std::vector<int32_t> ids[DYNA_KINDS];  // model ID of each position
    std::vector<int32_t> blockIds[DYNA_KINDS];  // model ID of each entity of a state's block
    uint8_t blockIdsRise[DYNA_KINDS];           // and whether those rise
    std::vector<float> columnValues;            // the columns of a block taken out for the store
    std::vector<int32_t> materialUser;     // user number of each material position
    std::vector<DynaMaterialSlot> slots;
    std::vector<int32_t> globalFunctions;
    std::vector<float> globals, work;
    int32_t stateCounter, accepted, nthCounter, lastFunction;
    double time;
    uint8_t skip, previousSkip, finalReread;
    int32_t statePart, previousPart;
    int64_t statePosition, previousPosition;
    int32_t outputSet;
    std::vector<int32_t> sets;                        // output sets made, in order
    std::unordered_map<int64_t, int32_t> functionOf;  // (vector ID, entity ID) -> function
    DynaResultsChoices choices;
    const char* block;  // what is being read, for the message of a short read
};

extern DynaReaderState* g_DynaRead;

// Control word n (1-based).
inline int32_t Dyna_Word(int32_t n) { return g_DynaRead->control[n - 1]; }

// ---- files and words (lsd_read_driver) ----
bool Dyna_ReadWords(int64_t count, void* out);
bool Dyna_SkipWords(int64_t count);
int64_t Dyna_WordsLeft();
// Ends the read with message 11225 (a count or number the file cannot hold).
bool Dyna_Corrupt(const char* what);
// Ends the read with the short-file message: the family is shorter than the block it announces.
bool Dyna_Truncated(const char* what);

// ---- geometry, numbering, model (lsd_read_model) ----
bool Dyna_ReadGeometry();
bool Dyna_ReadNumbering();
bool Dyna_CheckConnectivity();
void Dyna_BuildModel();

// ---- states (lsd_read_states) ----
bool Dyna_AllocStateBuffer();
bool Dyna_ReadStateTime();
bool Dyna_ReadGlobals(bool wanted);
void Dyna_FilterStep();
bool Dyna_CreateStepSet(double time);
bool Dyna_ReadNodalData(bool wanted);
bool Dyna_ReadElementData(bool wanted);
void Dyna_ReadStates();
void Dyna_PrepareVectors(int32_t count, int32_t* vectorIds, const int32_t* layers);
// Output-set mode: the data-set number of the vector in the current output set, made when missing.
int32_t Dyna_VectorTarget(int32_t vectorId, int32_t outputType, const char* title);
void Dyna_PlateTitle(int32_t* vectorId, int32_t layer, char* title, const char* baseTitle);
// Free function ID at or after from (ID_MAX + 1 when none is left).
int32_t Dyna_FreeFunctionId(int32_t from);

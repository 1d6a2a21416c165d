// What the two files of the ALGOR results reader share: the reading's working record (file,
// output sets, case, corner choice), the group tables of the stress file and the slot lists of the
// element vectors, all dropped when the reading ends.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

constexpr int32_t ALGOR_RES_SLOTS = 90;            // values of one element record, at most
constexpr int32_t ALGOR_RES_MAX_LAMINATE_P = 360;  // points of a laminated-shell record, at most
constexpr int32_t ALGOR_RES_SOURCE_CODE = 10;      // output-set program code of ALGOR results
constexpr int32_t ALGOR_RES_NO_SET = 100000000;

struct AlgorGroupHeader {
    int16_t algorType;
    int16_t count;       // elements n
    int16_t points;      // P
    int16_t pointBytes;  // B
};
static_assert(sizeof(AlgorGroupHeader) == 8);

struct AlgorDoHeader {
    int32_t nodes, cases, analysisType;
    float version;
};

struct AlgorNsoHeader {
    int16_t headerLength, version, groups, cases, analysisType, groupHeaderLength;
};

struct AlgorReaderState {
    uint8_t ok;
    FILE* file;
    int64_t fileSize;
    int32_t firstSet;
    int32_t currentSet;
    int32_t currentCase;
    uint8_t centroidsOnly;
    std::map<int32_t, AlgorGroupHeader> groups;             // by group number
    std::map<int32_t, std::vector<int32_t>> groupElements;  // group number -> element by position - 1
    std::map<int32_t, std::vector<int32_t>> groupTopologies;  // the same elements' topologies (-1: none)
    std::vector<char> fileBuffer;  // the open file's read buffer: few, large reads of the kernel
    std::map<int32_t, std::vector<int32_t>> slotLists;      // ALGOR type -> data sets, (ply - 1) x 90 + slot
    std::vector<int32_t> caseSets;                           // case number - 1 -> its output set
};

AlgorReaderState* AlgorRes_State();
bool Algor_CreateOutputSet(int32_t caseNumber, int32_t fileAnalysisType);
bool Algor_SelectCaseSet(int32_t caseNumber, int32_t fileAnalysisType);
bool Algor_ReadDisplacements(const AlgorDoHeader& header);
bool Algor_ReadStresses(const char* path, const AlgorNsoHeader& header);
bool Algor_MatchGroupElements(int32_t group, const AlgorGroupHeader& header, size_t* cursor);
// Reads count bytes at the current position; false on a short read.
bool AlgorRes_ReadBytes(void* buffer, int64_t count);
// Reads up to count bytes at the current position; how many were read.
int64_t AlgorRes_ReadSome(void* buffer, int64_t count);
void Algor_SkipBytes(int64_t count);
bool Algor_CreateElementVectors(int32_t algorType);
bool Algor_ReadGroupValues(int32_t algorType, int32_t group, const AlgorGroupHeader& header);
// The number of float values an element record of that type and point count must hold (0: any).
int32_t AlgorRes_ExpectedValues(int32_t algorType, int32_t points);

inline int16_t AlgorRes_I16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
inline int32_t AlgorRes_I32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
float AlgorRes_F32(const uint8_t* p);
double AlgorRes_F64(const uint8_t* p);

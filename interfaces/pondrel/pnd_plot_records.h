// The checked record layer of Pondrel's binary plot files: little-endian 32-bit integers and
// floats in fixed-size records without header or markers. A file is taken whole records only;
// its size is known before the first record, so counts are checked against it.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int32_t PND_DIS_RECORD = 16;   // node ID, X, Y, Z
constexpr int32_t PND_BEN_RECORD = 180;  // 11 stations x 4 floats, axial force
constexpr int32_t PND_STR_RECORD = 44;   // 11 floats
constexpr int32_t PND_MAX_RECORD_WORDS = 45;

struct PndPlotFile {
    FILE* file;
    int64_t size;  // bytes
    int64_t recordsLeft;
    int32_t recordBytes;
};

// Opens path for records of recordBytes; false when it cannot be opened or sized.
bool Pnd_OpenPlotFile(const char* path, int32_t recordBytes, PndPlotFile* f);
void Pnd_ClosePlotFile(PndPlotFile* f);
// The bytes after the last whole record (0 for a file of whole records).
int64_t Pnd_PlotFileTail(const PndPlotFile& f);
// The next record as 32-bit words (words = recordBytes / 4); false at the end or on a read error.
bool Pnd_NextPlotRecord(PndPlotFile* f, uint32_t* words);
int32_t Pnd_WordAsInt(uint32_t word);
float Pnd_WordAsFloat(uint32_t word);

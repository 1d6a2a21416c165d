// The staging form of one load of the layouts before 5.0, and its conversions to and from the
// current load records (shared by the load-set readers and writers of the neutral file).
#pragma once
#include <cstdint>

struct LoadRecord;

struct OldLoad {
    int32_t entity;
    int16_t kind;  // the old load kind
    uint16_t color;
    int32_t layer;
    int32_t csys;
    int32_t function;  // from 4.2
    double a, b;
    int8_t componentFlag[6];
    double componentValue[6];
    double c;  // from 4.3
    int32_t d[3];
    uint8_t e[2];
    int32_t f;
    int32_t g[2];  // from 4.4
    uint8_t h[2];
    int32_t j[3];
    double k[3];
};

// One old load into one load, or two for old kinds 1, 2, 3 and 7 (both set then); false when the
// old kind has no counterpart.
bool Neu_BuildLoadRecord(const OldLoad& old, LoadRecord* first, LoadRecord* second, bool* both);
// The inverse for one load; false for a kind the old layout cannot hold.
bool Neu_ToOldLoadLayout(OldLoad* old, const LoadRecord& load);

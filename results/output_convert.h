// Conversion of output between nodes and elements: a new vector of the other entity kind built
// from an existing one by average, largest or smallest magnitude, with element-corner data and
// midside-node averaging for elemental sources. Owns the scratch counts and midside pairs.
#pragma once
#include <cstdint>
#include <vector>

struct OutputVectorRecord;

enum : int32_t {
    OUT_CONVERT_AVERAGE = 0,
    OUT_CONVERT_MAXIMUM = 1,
    OUT_CONVERT_AVERAGE_SKIP_CORNER = 2,
    OUT_CONVERT_MAX_SKIP_CORNER = 3,
    OUT_CONVERT_MINIMUM = 4,
    OUT_CONVERT_MIN_SKIP_CORNER = 5,
};

// record: in the source vector, out the new one (values in record->dataSet). With store the new
// vector is written at the first free ID from 300000 with a "...-Converted Vec" title; without,
// the caller owns the values. A failure leaves no values behind.
bool Out_ConvertElementalToNodal(bool store, int32_t setId, int32_t vectorId, int32_t groupId,
                                 OutputVectorRecord* record, int32_t method);
bool Out_ConvertNodalToElemental(bool store, int32_t setId, int32_t vectorId, int32_t groupId,
                                 OutputVectorRecord* record, int32_t method);
// Writes or replaces the end nodes of a midside node for the conversion running.
bool Out_StoreConversionPair(int32_t midsideNode, int32_t endA, int32_t endB);

// The elements a command visits: every element by ascending ID (group 0), or the element members
// of the group after it has been brought up to date from its rules; false when that fails.
bool Out_CollectElements(int32_t groupId, std::vector<int32_t>* ids);

void Out_ConvertReset();

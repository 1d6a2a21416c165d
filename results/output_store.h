// The output store: the only way results enter the model. Output sets (type 28), their vectors
// (type 29, in the set of their output set) and the values of each vector (type 30, one float per
// node or element in the vector's own data set). State lives in the model header only: the
// data-set counter and the active output set and vector.
#pragma once
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "core/records/output_record.h"

// A value as it is stored: doubles beyond the float range become infinities of their sign, as the
// hardware would give.
inline float Out_NarrowValue(double v)
{
    // Without a branch, so that loops of them run on wide registers (NaN compares false: kept).
    const float narrowed = (float)v;
    const float beyond = std::copysign(INFINITY, narrowed);  // the sign of v beyond the range
    return std::fabs(v) > (double)FLT_MAX ? beyond : narrowed;
}

// A new output set at the first free ID from the model's highest; it becomes the active set.
// Returns its ID, 0 on failure.
int32_t Out_CreateSet(int32_t analysisType, int32_t sourceCode, double value, const char* title);
// Appends a line to the set's notes; withSource adds "From: " before it and a "Date : " line.
bool Out_AppendSetNotes(int32_t setId, const char* text, bool withSource);
bool Out_UpdateSet(int32_t setId, double value, const char* title);

// The data-set number of the vector, creating it when missing (a new vector becomes the active
// one). IDs outside the fixed classes need a stated entity kind (Out_CreateVectorOfKind); the plain
// call then creates nothing. 0 on failure.
int32_t Out_FindOrCreateVector(int32_t setId, int32_t vectorId, int32_t outputType, const char* title);
int32_t Out_CreateVectorOfKind(int32_t setId, int32_t vectorId, int32_t outputType, int32_t entityKind,
                               const char* title);

// Values enter as doubles and are stored as floats. Each stops at the first failed write (false);
// what was written before stays.
bool Out_PutValueRange(int32_t count, int32_t firstId, int32_t dataSet, const double* values);
// pairs: count x (ID, value) as floats. IDs above 16777216 cannot be carried exactly by a float:
// such a call is refused whole with a message. Out_PutIdValuePairs takes the IDs as integers.
bool Out_PutValuePairs(int32_t count, int32_t dataSet, const float* pairs);
bool Out_PutIdValuePairs(int32_t count, int32_t dataSet, const int32_t* ids, const float* values);
// Rows of values: row r holds entity ids[r]'s values in the columns' data sets (row-major, columns
// values a row; a data set of 0 skips its column), stored as Out_PutEntityValues row by row would.
bool Out_PutRows(int32_t columns, const int32_t* dataSets, int32_t rows, const int32_t* ids, const double* values);
// The same with the values already stored floats (Out_NarrowValue).
bool Out_PutFloatRows(int32_t columns, const int32_t* dataSets, int32_t rows, const int32_t* ids, const float* values);
// The same rows given as whole columns: column k's values from values + k * columnLength on.
bool Out_PutFloatColumns(int32_t columns, const int32_t* dataSets, int32_t rows, const int32_t* ids,
                         const float* values, size_t columnLength);
// Values of one node or element in several vectors; a data-set number of 0 skips its value.
bool Out_PutEntityValues(int32_t count, int32_t entityId, const int32_t* dataSets, const double* values);

// The data-set number of the vector with exactly this ID, 0 when it does not exist.
int32_t Out_GetVectorDataSet(int32_t setId, int32_t vectorId);
// Sets the calc flag of vector vectorId + blockOffset; false when it does not exist.
bool Out_SetVectorFlag(int32_t setId, int32_t vectorId, int32_t blockOffset, uint8_t flag);
// A data-set number that holds no values (raises the model's counter); 0 when none is left.
int32_t Out_NextDataSet();

// Walks the values of record->dataSet and sets the range fields of the record. With store the
// record is written as vector vectorId of set setId (the result is the write's); without, true.
bool Out_FinishVector(int32_t setId, int32_t vectorId, bool store, OutputVectorRecord* record);

// A stamp that moves with every output record written through this store (sets, vectors and
// their values): a command that left it where it was wrote no output. A command taken back whole
// sets it back to where it was (Out_TakeBackChange).
uint32_t Out_WriteStamp();
void Out_SetWriteStamp(uint32_t stamp);

// ---- reading ----
bool Out_ReadSet(int32_t setId, OutputSetRecord* record);
bool Out_ReadVector(int32_t setId, int32_t vectorId, OutputVectorRecord* record);
bool Out_WriteVector(int32_t setId, int32_t vectorId, const OutputVectorRecord* record);
bool Out_VectorExists(int32_t setId, int32_t vectorId);
// The value of a node or element in a data set; false when it has none.
bool Out_GetValue(int32_t dataSet, int32_t entityId, float* value);
// The first value after *entityId (0 starts at the beginning): moves *entityId to it; false at the end.
bool Out_NextValue(int32_t dataSet, int32_t* entityId, float* value);
// Whether a node or element of the model holds a value of the vector (a vector of any other kind
// counts as held): false once the mesh under it is deleted, its values kept.
bool Out_AnyValueOnModel(const OutputVectorRecord& record);
// The lowest and the highest ID that holds a value in a data set; ID_NONE_UP / ID_NONE_DOWN when none.
int32_t Out_FirstValueId(int32_t dataSet);
int32_t Out_LastValueId(int32_t dataSet);
// First and last vector or value IDs in a range; ID_NONE_UP / ID_NONE_DOWN when none.
int32_t Out_FirstVectorFrom(int32_t setId, int32_t fromId);
// The first vector ID at or above fromId that the set does not use (ID_MAX when none is left).
int32_t Out_FirstFreeVectorId(int32_t setId, int32_t fromId);
bool Out_HasVectorIn(int32_t setId, int32_t fromId, int32_t toId);

// The 7.0 converter's model layout: a 7.0 model file is copied record by record into a scratch
// model of this version's layout, which the neutral reader and writer work on, and written back
// as a 7.0 model; the 7.0 thermal records, which this layout has no type for, are held here and
// travel in block 734 of the neutral file in its 7.0 layout.
#pragma once
#include <cstdint>

struct NeutralReadOptions;
struct NeutralWriteOptions;

void Conv70_RegisterRecordSizes();  // the 7.0 table
// The sizes of the scratch model a 7.0 neutral file is read into: the 7.0 table but for boundaries,
// held whole in this version's layout (the neutral reader writes them so, and the 7.0 model is
// written from them).
void Conv70_RegisterScratchRecordSizes();
// Opens the 7.0 model at path and leaves open, at scratch, a model of this version's layout with
// its records (the header says 7.0, so the writer targets 7.0). False, with a message, on failure.
bool Conv70_OpenAsCurrent(const char* path, const char* scratch);
// Writes the open, saved model as a 7.0 model file at path (an existing file is replaced) and
// closes it. False, with a message, on failure.
bool Conv70_SaveAs70(const char* path);

// The options of the neutral reader and writer of a 7.0 model: block 734 through the held thermal
// records (the read starts with none).
void Conv70_BeginRead(NeutralReadOptions* options);
void Conv70_BeginWrite(NeutralWriteOptions* options);
int32_t Conv70_ThermalCount();
void Conv70_Reset();

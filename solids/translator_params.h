// Filling and writing the translator front ends' parameter records: every writer clears the whole
// record, fills its defaults and writes it in one write to a new file; paths that do not fit a
// 260-byte field are refused.
#pragma once
#include <cstdint>

#include "core/records/translator_params_record.h"

// The defaults of each variant (direction 1, empty paths). IGES and STEP differ for export.
void Xlate_DefaultUgParams(UgParams* p);
void Xlate_DefaultAcisParams(AcisParams* p);
void Xlate_DefaultIgesParams(IgesParams* p, bool exporting);
void Xlate_DefaultVdaParams(VdaParams* p);
void Xlate_DefaultStepParams(StepParams* p, bool exporting);
// The sixteen advanced STEP read options at their defaults.
void Xlate_DefaultStepOptions(uint8_t options[STEP_ADVANCED_OPTIONS]);
// Puts the three paths into a record's head (null leaves a field empty); false, with the field
// left empty, when a path has 260 bytes or more.
bool Xlate_SetParamPaths(TranslatorParams* head, const char* input, const char* output, const char* log);
// Writes size bytes of record to a new file at path (replacing one); false when it cannot.
bool Xlate_WriteParams(const char* path, const void* record, int32_t size);

// igesconv: IGES files into the engine's part file and part files into IGES, over the kit's IGES
// reader and writer. The record names the direction, the three paths and the options.
#pragma once
#include "core/records/iges_params_record.h"

// Exit codes: 0 converted (problems in the log) or stopped before converting; 1 the part file
// could not be written (import) or read (export).
constexpr int IGESCONV_DONE = 0;
constexpr int IGESCONV_PART_FILE_FAILED = 1;

// The system text of the files we write.
constexpr char IGESCONV_SYSTEM_FORM[] = "TARKO Version %4.2lf";
constexpr double IGESCONV_VERSION = 7.1;

int Igesconv_Run(const IgesParams& p);

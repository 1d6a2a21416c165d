// vdaconv: VDA-FS files into the engine's part file through our own VDA-FS reader.
#pragma once
#include "core/records/translator_params_record.h"

// Exit codes: 0 success or an input of another kind; 1 wrong arguments, an unreadable record or
// an output that could not be written; otherwise the reader's VdaError.
constexpr int VDACONV_OK = 0;
constexpr int VDACONV_FAILED = 1;

int Vdaconv_Run(const VdaParams& p);

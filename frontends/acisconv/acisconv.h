// acisconv: a part file of one solid engine into the other engine's part file, scaled, cleaned,
// healed and checked as the record asks. Both engines' part files are the kernel container.
#pragma once
#include "core/records/translator_params_record.h"

// Exit codes: 1 converted, 2 converted in part (bodies kept only as their faces), 0 failed,
// interrupted or stopped before converting.
constexpr int ACISCONV_FAILED = 0;
constexpr int ACISCONV_CONVERTED = 1;
constexpr int ACISCONV_PARTIAL = 2;

int Acisconv_Run(const AcisParams& p);

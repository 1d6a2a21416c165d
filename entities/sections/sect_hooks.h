// What the section values show on an open property page: a value in one of its fields. The
// section dialog installs the hook; without it nothing is shown (no page is open then).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct SectionHooks {
    void (*showValue)(HWND page, int32_t field, double value);
};
void Section_InstallHooks(const SectionHooks& hooks);

// Through the hook: the value in field of page (a null page shows nothing).
void Section_ShowValue(HWND page, int32_t field, double value);

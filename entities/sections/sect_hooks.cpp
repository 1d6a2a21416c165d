// The section values' hook onto an open property page.
#include "entities/sections/sect_hooks.h"

namespace {

SectionHooks s_sectionHooks{};

}  // namespace

void Section_InstallHooks(const SectionHooks& hooks) { s_sectionHooks = hooks; }

void Section_ShowValue(HWND page, int32_t field, double value)
{
    if (page && s_sectionHooks.showValue) s_sectionHooks.showValue(page, field, value);
}

// Names of design variables for results history.
#include "entities/properties/prop_design_name.h"

#include <cstdio>

#include "core/util/txt_format.h"

namespace {
constexpr size_t LABEL_CHARS = 26;  // 25 characters and the terminator
}

void Prop_DesignVariableName(const char* label, char* title, size_t size)
{
    if (title == nullptr || size == 0) return;
    char text[LABEL_CHARS];
    Txt_CopyBounded(text, label != nullptr ? label : "", static_cast<int32_t>(sizeof text));
    Txt_Trim(text);
    std::snprintf(title, size, "Design Variable %s", text);
}

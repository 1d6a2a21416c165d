// The name under which design-variable history is shown: the property quantity a variable label
// stands for, or the label itself.
#pragma once
#include <cstddef>

// The title of the design variable labelled label (at most 25 characters of it, trimmed). Until
// the model holds design-variable records, every label is named "Design Variable %s".
void Prop_DesignVariableName(const char* label, char* title, size_t size);

// The sizing optimization setup: the goal, design variable and design constraint records' type
// checks, their list lines and attribute and response names, and the names of design variables
// for results.
#pragma once
#include <cstdint>

#include "core/records/design_opt_record.h"

constexpr int32_t OPT_ATTRIBUTE_COUNT = 7, OPT_RESPONSE_COUNT = 28;

// The list string of variable attribute 1 .. OPT_ATTRIBUTE_COUNT and of response 1 ..
// OPT_RESPONSE_COUNT.
int32_t Opt_AttributeText(int32_t attribute);
int32_t Opt_ResponseText(int32_t response);
// A variable's property must have the attribute's type; a constraint on a property the response's
// type. False (reported, 11090) otherwise.
bool Opt_CheckItem(const DesignOptRecord* record);
// The name of a design variable labelled "V<id>" (at most 25 characters of label are used).
void Prop_DesignVariableName(const char* label, char* out, int32_t outSize);
// One line of the dialog list for a variable or constraint record.
void Opt_ListLine(const DesignOptRecord* record, char* out, int32_t outSize);

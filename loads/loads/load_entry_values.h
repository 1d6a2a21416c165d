// Values of a load entry that the define dialog, the create command and the store of the entries
// share: whether a load carries any value that matters for its kind, the ID variable that value
// texts are evaluated with, and the kinds that take the thermostat option.
#pragma once
#include <cstdint>

struct GeometryLoadRecord;

// True when the load carries no value above 1e-15 that matters for its kind.
bool Load_IsZero(const GeometryLoadRecord* record);
// The model variable named variableName (the ID variable) takes the value and text of id, so that
// value texts can be evaluated for that entity.
void Load_SetIdVariable(const char* variableName, int32_t id);
// The kind's thermostat option applies (heat flux and generation kinds).
bool Load_IsThermostatKind(int32_t kind);

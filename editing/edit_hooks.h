// What editing asks of the model tiers above it: the loads' thermal mode and their kind rules, and
// the finishing of an output vector (its range) after Update Database. The loads and the results
// install their answers (loads/loads_hooks.cpp, results/output_store.cpp) wherever they are linked;
// without them the thermal mode is off, no load kind matches and no vector is finished.
#pragma once
#include <cstdint>

struct OutputVectorRecord;

struct EditingHooks {
    bool (*thermalMode)();  // the loads' ThermOnly setting is 2
    // True when load kind lies on the entity class of entityType and belongs to family.
    bool (*loadKindMatches)(int32_t kind, int32_t family, int32_t entityType);
    // The vector's range and counts brought up to date, stored when store; false when it fails.
    bool (*finishOutputVector)(int32_t setId, int32_t vectorId, bool store, OutputVectorRecord* record);
};
// Installs the entries of hooks that are not null, keeping the others.
void Edit_InstallHooks(const EditingHooks& hooks);

bool Edit_ThermalMode();
bool Edit_LoadKindMatches(int32_t kind, int32_t family, int32_t entityType);
bool Edit_FinishOutputVector(int32_t setId, int32_t vectorId, bool store, OutputVectorRecord* record);

// The Pondrel command-file reader: a file in Pondrel's command language (as the writer writes it,
// or written by hand) read into the open model as joints, members, plate elements, properties,
// materials, orientations, supports, rigid links and load sets.
#pragma once
#include <cstdint>

// File Import, Analysis Model: asks for the file (unless path is given) and reads it.
void Pnd_ReadModel(const char* path = nullptr);
// Reads path into the open model; false when it cannot be opened or a write failed.
bool Pnd_ReadModelFile(const char* path);
// The gravitational constant the first DENSITY asks for; tests and tools answer it here (a value
// of 0 or less: asked).
void Pnd_PresetGravity(double gravity);
// The most joints or elements one generated range may make (0, the default: no limit); a range
// that would make more is refused like a bad increment. The fuzz target keeps its runs short with it.
void Pnd_SetGenerationLimit(long long most);
void PondrelReader_Reset();

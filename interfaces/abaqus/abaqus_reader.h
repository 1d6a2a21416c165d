// The ABAQUS input-deck reader: a deck (*.inp) and its INPUT= files read into the current model.
// Owns the one reader state of a running read.
#pragma once

// Reads the deck at path into the model; with no path the open-file dialog asks for it.
void Abq_ReadModel(const char* path);
// Tests and the fuzz target: INPUT= lines refused (false) or followed (true, the default).
void Abq_ReadAllowIncludes(bool allowed);
void Abq_ReadModelReset();

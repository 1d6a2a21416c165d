// Helpers of the start-up tests: a temporary folder, model files with a marker point, and the
// built program run as a child process.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/tarko_child.h"

// Writes a model file holding point pointId (and nothing else) with the database directly.
bool WriteMarkerModel(const std::string& path, int32_t pointId);
// Opens a model file directly: whether it holds point pointId, and its crash mark.
bool ReadMarkerModel(const std::string& path, int32_t pointId, bool* crashMark);
// A point record with a recognisable title.
bool WriteMarkerPoint(int32_t pointId);

void WriteTextFile(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);

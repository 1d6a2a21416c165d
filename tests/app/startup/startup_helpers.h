// Helpers of the start-up tests: a temporary folder, model files with a marker point, and the
// built program run as a child process.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TarkoRun {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// A new empty folder under the system's temporary folder, removed by the destructor.
struct TempFolder {
    std::string path;
    TempFolder();
    ~TempFolder();
    std::string File(const std::string& name) const { return path + "/" + name; }
};

// Runs TARKO_BINARY_DIR/tarko with args in folder, headless, with TEMP set to temp (or folder).
TarkoRun RunTarko(const std::string& folder, const std::vector<std::string>& args, const std::string& temp = "");

// Writes a model file holding point pointId (and nothing else) with the database directly.
bool WriteMarkerModel(const std::string& path, int32_t pointId);
// Opens a model file directly: whether it holds point pointId, and its crash mark.
bool ReadMarkerModel(const std::string& path, int32_t pointId, bool* crashMark);
// A point record with a recognisable title.
bool WriteMarkerPoint(int32_t pointId);

void WriteTextFile(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);

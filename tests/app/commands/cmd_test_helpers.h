// Helpers of the command tests: a temporary folder that is also the current folder, and the
// program started inside the test process without a display.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct CmdTestFolder {
    std::string path;
    std::string oldCwd;
    CmdTestFolder();
    ~CmdTestFolder();
    std::string File(const std::string& name) const { return path + "/" + name; }
};

void CmdWriteFile(const std::string& path, const std::string& bytes);
std::string CmdReadFile(const std::string& path);
bool CmdFileExists(const std::string& path);
// Starts the program in this process with the ini text and the command-line words.
bool CmdStartProgram(const CmdTestFolder& dir, const std::string& ini, const std::vector<std::string>& words);
// Ends what CmdStartProgram started.
void CmdStopProgram();

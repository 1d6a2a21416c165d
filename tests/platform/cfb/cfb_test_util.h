// Helpers shared by the compound-file tests: scratch paths, byte patterns, running outside readers.
#pragma once
#include "platform/cfb/cfb.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A fresh empty folder for one test; removed with everything in it when the object goes.
struct CfbTestDir {
    std::string path;
    CfbTestDir();
    ~CfbTestDir();
    std::string File(const char* name) const { return path + "/" + name; }
};

// Bytes that differ per offset and seed, so misplaced sectors show.
std::vector<uint8_t> CfbTest_Pattern(size_t len, uint32_t seed);

// Runs a shell command, giving its exit status and standard output.
int CfbTest_Run(const std::string& cmd, std::string* out);

// What cfb_check.py prints for these streams (path -> bytes): "path size crc32" lines.
std::string CfbTest_Listing(const std::map<std::string, std::vector<uint8_t>>& streams);
// Runs the independent check (olefile and our own tree checks) on a file; gives its output.
std::string CfbTest_PyCheck(const std::string& path);

// The bytes of a whole file (none when it cannot be read).
std::vector<uint8_t> CfbTest_ReadFile(const std::string& path);

// Writes a whole stream (replacing it) and reads one back whole.
void CfbTest_PutStream(CfbStorage* st, const char* name, const std::vector<uint8_t>& data);
std::vector<uint8_t> CfbTest_GetStream(CfbStorage* st, const char* name);

// The NASTRAN printed-output reader (.f06, .prt, .lis) and the after-run loaders: one output set
// per subcase, mode or step, with the nodal, heat-transfer, energy and summary tables of the
// listing. Hands binary results files to the OUTPUT2 and vendor-word readers.
#pragma once
#include <cstdint>

// Reads a listing of the dialect programCode (0, 13, 14, 22, 26). With *unattended set the path is
// read without the file dialog and the question before reading; the flag is cleared whenever the
// read reaches its end. False, with the reader's message, when the file cannot be opened or is no
// listing (nor has a binary companion); also when no file was given or chosen, and when an OUTPUT2
// file named by path was refused or ends part-way.
bool Nas_ReadF06(uint8_t* unattended, int32_t programCode, const char* path);

// The vendor-word binary results reader the listing reader hands files to (OUTPUT2 files go to
// Op2_ReadFile of op2_reader.h).
void Nas_ReadBinaryResultsFile(const char* path);

// After a solver run, by its status (0 failed, 1 done, 2 warnings, 3 data check, other waiting):
// false when nothing could be done or the read failed (the caller takes back its sets).
bool Nas_LoadJelResultsAfterRun(int32_t status);
bool Nas_LoadKzwResultsAfterRun(int32_t status);
bool Nas_LoadNeResultsAfterRun(int32_t status);

// Tests: no read in progress, the hand-over readers back to the built ones.
void Nas_F06Reset();
// Test seam: where the listing reader hands binary files (null: the built readers).
typedef void (*F06BinaryReader)(const char* path, int32_t programCode);
void Nas_F06SetBinaryReaders(F06BinaryReader op2, F06BinaryReader vendor);
// Answers given in place of a question of the reader (tools and tests): 1 Yes, 0 No. The default
// answer covers the questions not preset; -2 asks the user.
void Nas_F06PresetAnswer(int32_t msgId, int32_t answer);
void Nas_F06PresetDefaultAnswer(int32_t answer);
// Whether a listing that holds no output hands on the binary file of the same name beside it
// (named when it does; on by default). Off, the listing is read alone (a tool given one file).
void Nas_F06ReadCompanions(bool on);

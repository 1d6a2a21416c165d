// The neutral file: the system's own exchange file for whole models, read into the open model
// (merged with an ID offset) and written from it, in text or binary form and in the layouts of
// versions 4.1 to 7.1. The entry points of the commands, the start-up and the links.
#pragma once
#include <cstdint>

struct NeuLayout70;  // the entries of a 7.0 model's own blocks (below)

// What one read takes from the file.
struct NeutralReadOptions {
    uint8_t geometry;
    uint8_t analysis;
    uint8_t output;
    uint8_t statusMessages;
    int32_t idOffset;
    uint8_t noEngines;            // the bodies read stay in their streams: no engine is loaded or asked
    uint8_t skipOldestLayouts;    // blocks 1, 2, 4, 5, 7, 8, 101 and 102 passed over without a word
    uint8_t noResultsHandOver;    // a ".tno" name never hands the file to the results reader
    const NeuLayout70* layout70;  // null: this version's layout; else a 7.0 model's (below)
    // When given: set to the number of errors printed while the file was read, the check of the
    // model's references after it not counted (a file read whole into a model that was already
    // inconsistent is still read whole).
    int32_t* readErrors;
    // When given: set to 1 when the question about a file newer than the reader was answered No
    // (the blocks before it are in the model), else 0.
    uint8_t* declined;
};

// What one write puts into the file.
struct NeutralWriteOptions {
    uint8_t geometry;
    uint8_t analysis;
    uint8_t output;
    uint8_t additionalInfo;
    uint8_t expandGeometricLoads;
    uint8_t binary;
    uint8_t minimizeSize;
    uint8_t append;
    int32_t digits;               // significant digits of reals in the text form (2 to 20)
    double version;               // 4.1 to 7.1
    int32_t group;                // 0: the whole model; else only the members of this group
    const NeuLayout70* layout70;  // null: this version's layout; else a 7.0 model's (below)
};

// Models of version 7.0 keep their thermal data in one record type of their own, which the 7.0
// converter holds: with the 7.0 layout, block 734 is read and written by these entries in its 7.0
// layout, and blocks 735 to 738 are neither written nor known to the reader. The reader's own
// version is then 7.0: a newer file is read, after the question, with the 7.0 layouts.
struct NeuLayout70 {
    bool (*readThermal)();   // the open block 734; false when a record could not be stored
    void (*writeThermal)();  // block 734, written whole
};

// Reads a neutral file. With a path and outputOnly: output only, no dialog. With a path and
// noDialog: everything, no status messages, no offset. With a path alone: the options dialog.
// Without a path: the file chooser, then the options dialog. False when the read was cancelled,
// the file could not be opened, or a database write failed.
bool Neu_Read(const char* path, bool outputOnly, int32_t programCode, bool noDialog);
// Reads with the given options, no dialog.
bool Neu_ReadFile(const char* path, const NeutralReadOptions* options);

// Writes the model. Automatic: no dialog, options by the program code (options points to the
// Harnik link's option byte for code 33), always a new text file. Interactive: the file chooser
// and the options dialog. False when cancelled or when the file could not be written.
bool Neu_Write(int32_t unused, int32_t programCode, const uint8_t* options, bool automatic, const char* path);
// Writes with the given options, no dialog.
bool Neu_WriteFile(const char* path, int32_t programCode, const NeutralWriteOptions* options);

// Binary results files (".tno" files whose bytes 4 to 6 read "ZUB") are handed to the NASTRAN
// binary results reader, or to the reader installed here in its place (tests, other front ends).
using NeuBinaryResultsReader = bool (*)(const char* path);
void Neu_SetBinaryResultsReader(NeuBinaryResultsReader reader);

// The written-for-other-programs version ("NeuVer"); the digits come from core's settings.
void Neu_SetLinkVersion(double version);

// The dialogs of the interactive read and write, installed by the commands (cmd/neu_dialogs.cpp):
// the file choosers and the options dialogs. Without them every one answers Cancel (false).
constexpr int32_t NEU_PATH_CHARS = 260;  // FILE_MAX_PATH: the paths the choosers fill
struct NeuDialogHooks {
    bool (*chooseReadFile)(int32_t programCode, char* path);
    bool (*chooseWriteFile)(int32_t programCode, char* path, bool* append);
    bool (*readOptions)(NeutralReadOptions* options);
    bool (*writeOptions)(int32_t programCode, NeutralWriteOptions* options);
};
// Installs the entries of hooks that are not null, keeping the others.
void Neu_InstallDialogHooks(const NeuDialogHooks& hooks);
const NeuDialogHooks& Neu_DialogHooks();

void Neu_Reset();

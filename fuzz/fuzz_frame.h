// The frame the file-reader fuzz targets share: a temporary model and input file named after the
// target and the process, the input written to that file, a new scratch model made for each input,
// and both files removed after the read.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "platform/cfb/cfb.h"

namespace {
char g_model[64];
char g_file[64];
}  // namespace

// Names the files "/tmp/tarko_fuzz_TAG_PID.mod" and "/tmp/tarko_fuzz_TAG_PID.EXTENSION".
inline void FuzzFrame_NameFiles(const char* tag, const char* extension)
{
    std::snprintf(g_model, sizeof g_model, "/tmp/tarko_fuzz_%s_%d.mod", tag, static_cast<int>(getpid()));
    std::snprintf(g_file, sizeof g_file, "/tmp/tarko_fuzz_%s_%d.%s", tag, static_cast<int>(getpid()), extension);
}

// Writes the input's bytes to the input file; false when the file cannot be made.
inline bool FuzzFrame_WriteInput(const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(g_file, "wb");
    if (f == nullptr) return false;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return true;
}

// A new scratch model in place of the last one: the model and compound-file layers reset, then
// the target's own resets (readers, hooks), every record size registered. False when it cannot
// be made.
inline bool FuzzFrame_CreateModel(void (*resets)() = nullptr)
{
    ModelDirect_Reset();
    Cfb_Reset();
    if (resets != nullptr) resets();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    unlink(g_model);
    return ModelDirect_Create(g_model, &settings);
}

// Both files removed.
inline void FuzzFrame_RemoveFiles()
{
    unlink(g_model);
    unlink(g_file);
}

// The model closed and both files removed.
inline void FuzzFrame_End()
{
    ModelDirect_Close(false);
    FuzzFrame_RemoveFiles();
}

// Test helpers for the model file's own check (core/db/db_page_check.h): a model file taken back to
// the form of a file without the check table (older files, files other programs write), and the
// data stream of a model file changed in place as a damaged disk changes it, the table left as it was.
#pragma once
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/db/db_format.h"
#include "core/db/db_page_check.h"
#include "platform/cfb/cfb.h"

// Calls edit with the bytes of stream name of the model storage and writes back what it leaves
// (a stream of another length takes that length); false when the file or stream does not open.
inline bool PageChecks_EditStream(const std::string& path, const char* name,
                                  const std::function<void(std::vector<uint8_t>&)>& edit)
{
    CfbStorage* root = nullptr;
    CfbStorage* sub = nullptr;
    CfbStream* s = nullptr;
    bool ok = Cfb_OpenFile(path.c_str(), CFB_OPEN_READWRITE, &root) == CFB_OK &&
              Cfb_OpenStorage(root, DB_SUBSTORAGE, &sub) == CFB_OK && Cfb_OpenStream(sub, name, &s) == CFB_OK;
    uint64_t size = 0;
    ok = ok && Cfb_GetStreamSize(s, &size) == CFB_OK;
    std::vector<uint8_t> bytes(ok ? (size_t)size : 0);
    size_t got = 0;
    ok = ok && (bytes.empty() || (Cfb_ReadStream(s, 0, bytes.data(), bytes.size(), &got) == CFB_OK && got == bytes.size()));
    if (ok) {
        edit(bytes);
        ok = Cfb_SetStreamSize(s, bytes.size()) == CFB_OK &&
             (bytes.empty() || Cfb_WriteStream(s, 0, bytes.data(), bytes.size()) == CFB_OK);
    }
    if (s) Cfb_CloseStream(s);
    if (sub) Cfb_CloseStorage(sub);
    if (root) Cfb_CloseStorage(root);
    return ok;
}

// The offset of the check table in a directory stream's bytes, or npos when it holds none.
inline size_t PageChecks_TableAt(const std::vector<uint8_t>& dir)
{
    for (size_t at = DB_TYPE_TABLE_BYTES; at + sizeof(DbCheckTail) <= dir.size(); at += 4)
        if (memcmp(dir.data() + at, DB_CHECK_MARK, sizeof DB_CHECK_MARK) == 0) return at;
    return std::string::npos;
}

// Takes the check table off a model file: the file then reads as one written without it.
inline bool PageChecks_Strip(const std::string& path)
{
    bool found = false;
    const bool ok = PageChecks_EditStream(path, DB_STREAM_DIR, [&](std::vector<uint8_t>& dir) {
        const size_t at = PageChecks_TableAt(dir);
        found = at != std::string::npos;
        if (found) dir.resize(at);
    });
    return ok && found;
}

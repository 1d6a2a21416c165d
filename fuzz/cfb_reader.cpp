// Fuzz target for the compound-file reader: opens the input as a file image held in memory,
// walks every storage and reads every stream. An input that opens may then also be changed through
// a file on disk (a stream added, an element destroyed) and must open again whole. Any crash,
// hang, sanitizer report or abort is a fault; a clean refusal (CFB_E_CORRUPT) is the expected
// answer to damage.
#include "platform/cfb/cfb.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// Writes the input to a scratch file, changes it there, and checks the result opens whole.
static void CfbFuzz_Change(const uint8_t* data, size_t size)
{
    static std::string path;
    if (path.empty()) {
        char tmpl[] = "/tmp/cfbfuzz.XXXXXX";
        int fd = mkstemp(tmpl);
        if (fd < 0) return;
        close(fd);
        path = tmpl;
    }
    FILE* out = fopen(path.c_str(), "wb");
    if (!out) return;
    bool ok = fwrite(data, 1, size, out) == size;
    if (fclose(out) != 0 || !ok) return;
    CfbStorage* root = nullptr;
    if (Cfb_OpenFile(path.c_str(), CFB_OPEN_READWRITE, &root) != CFB_OK) abort();
    CfbElementInfo first;
    int32_t count = 0;
    if (Cfb_EnumElements(root, &first, 1, &count) != CFB_OK) abort();
    // A damaged name may not survive the trip to UTF-8 and back (not found), or be empty (invalid).
    int32_t rc = count > 0 ? Cfb_DestroyElement(root, first.name) : CFB_OK;
    if (rc != CFB_OK && rc != CFB_E_NOTFOUND && rc != CFB_E_INVALID) abort();
    uint8_t bytes[5000];
    for (size_t i = 0; i < sizeof bytes; i++) bytes[i] = uint8_t(i * 13 + size);
    CfbStream* s = nullptr;
    if (Cfb_CreateStream(root, "fz", &s) != CFB_OK || Cfb_WriteStream(s, 0, bytes, sizeof bytes) != CFB_OK) abort();
    Cfb_CloseStream(s);
    if (Cfb_CloseStorage(root) != CFB_OK) abort();
    if (Cfb_OpenFile(path.c_str(), CFB_OPEN_READ, &root) != CFB_OK) abort();
    uint8_t back[sizeof bytes];
    size_t got = 0;
    if (Cfb_OpenStream(root, "fz", &s) != CFB_OK || Cfb_ReadStream(s, 0, back, sizeof back, &got) != CFB_OK ||
        got != sizeof back || memcmp(back, bytes, got) != 0)
        abort();
    Cfb_CloseStream(s);
    Cfb_CloseStorage(root);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CfbStorage* root = nullptr;
    if (Cfb_OpenMemory(data, size, &root) != CFB_OK) return 0;
    std::vector<CfbStorage*> todo{root};
    std::vector<CfbElementInfo> items;
    std::vector<uint8_t> buf(4096);
    while (!todo.empty()) {
        CfbStorage* st = todo.back();
        todo.pop_back();
        int32_t count = 0;
        if (Cfb_EnumElements(st, nullptr, 0, &count) != CFB_OK) abort();
        items.resize(size_t(count));
        if (Cfb_EnumElements(st, items.data(), count, &count) != CFB_OK) abort();
        for (const CfbElementInfo& e : items) {
            if (e.kind == CFB_KIND_STORAGE) {
                CfbStorage* sub = nullptr;
                if (Cfb_OpenStorage(st, e.name, &sub) == CFB_OK) todo.push_back(sub);
                continue;
            }
            CfbStream* s = nullptr;
            if (Cfb_OpenStream(st, e.name, &s) != CFB_OK) continue;
            uint64_t len = 0;
            if (Cfb_GetStreamSize(s, &len) != CFB_OK || len != e.size) abort();
            uint64_t total = 0;
            for (;;) {
                size_t got = 0;
                if (Cfb_ReadStream(s, total, buf.data(), buf.size(), &got) != CFB_OK || got == 0) break;
                total += got;
            }
            if (total > len) abort();
            Cfb_CloseStream(s);
        }
        if (st != root) Cfb_CloseStorage(st);
    }
    Cfb_CloseStorage(root);
    // The disk round trip is slow: only for every eighth input that opens (and always for the
    // first, so that a single input given to reproduce a failure takes it).
    static unsigned opened = 0;
    if (opened++ % 8 == 0) CfbFuzz_Change(data, size);
    return 0;
}

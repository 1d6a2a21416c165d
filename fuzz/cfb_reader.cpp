// Fuzz target for the compound-file reader: opens the input as a file image held in memory,
// walks every storage and reads every stream. Any crash, hang or sanitizer report is a fault;
// a clean refusal (CFB_E_CORRUPT) is the expected answer to damage.
#include "platform/cfb/cfb.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
    return 0;
}

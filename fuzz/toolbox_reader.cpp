// Fuzz target for the toolbox library reader: any bytes as a library; every page number the
// entries name is followed. A library that opens must hold 1 to 36 entries per page.
#include <cstdint>
#include <cstdlib>

#include "app/toolbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Toolbox_Reset();
    if (!Toolbox_OpenData(data, size)) return 0;
    const int32_t n = Toolbox_EntriesPerPage();
    if (n < 1 || n > TOOLBOX_MAX_ENTRIES) abort();
    for (int32_t step = 0; step < 8; step++) {
        int32_t target = -1;
        for (int32_t i = 0; i < n && target < 0; i++) {
            const ToolboxEntryRecord* e = Toolbox_Entry(i);
            if (e != nullptr && e->kind == 1) target = e->targetPage;
        }
        if (target < 0) break;
        Toolbox_Free(false);
        Toolbox_LoadPage(0, target);
    }
    Toolbox_LoadPage(0, -1);
    Toolbox_Free(true);
    return 0;
}

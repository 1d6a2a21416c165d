// Fuzz target for the enhanced metafile reader and player: a file that passes the checks is
// played into a small box and into a recording context whose metafile must pass again.
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bool ok = Emf_Check(data, size);
    HENHMETAFILE mf = SetEnhMetaFileBits((UINT)size, data);
    if ((mf != nullptr) != ok) abort();
    if (mf) {
        HDC dc = Dc_CreateRaster(48, 32);
        RECT box{0, 0, 48, 32};
        PlayEnhMetaFile(dc, mf, &box);
        HDC rec = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
        PlayEnhMetaFile(rec, mf, &box);
        if (!CloseEnhMetaFile(rec)) abort();
    }
    Dc_Reset();
    return 0;
}

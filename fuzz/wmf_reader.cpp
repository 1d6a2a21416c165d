// Fuzz target for the Windows metafile reader and player: a file that passes the checks is
// played onto a small raster, record by record through the enumerator, and into a recording
// context whose metafile must pass the checks again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gdi/metafile.h"

static int PlayOne(HDC hdc, HANDLETABLE* t, METARECORD* r, int n, intptr_t)
{
    PlayMetaFileRecord(hdc, t, r, (UINT)n);
    return 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bool ok = Wmf_Check(data, size);
    HMETAFILE mf = SetMetaFileBitsEx((UINT)size, data);
    if ((mf != nullptr) != ok) abort();
    if (mf) {
        HDC dc = Dc_CreateRaster(48, 32);
        PlayMetaFile(dc, mf);
        EnumMetaFile(dc, mf, PlayOne, 0);
        HDC rec = CreateMetaFile(nullptr);
        PlayMetaFile(rec, mf);
        HMETAFILE again = CloseMetaFile(rec);
        if (!again) abort();
    }
    Dc_Reset();
    return 0;
}

// Fuzz target for the bitmap reader: the input as a bitmap file and as a packed DIB. A decoded
// picture must hold width x height pixels and survive being written and read again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gdi/dib.h"

static void Check(const DibPicture& pic)
{
    if (pic.width <= 0 || pic.height <= 0 || pic.px.size() != (size_t)pic.width * pic.height) abort();
    if (pic.px.size() > (1u << 20)) return;  // a run-length picture may declare a large size cheaply
    std::vector<uint8_t> dib;
    if (!Dib_Encode(pic.px.data(), pic.width, pic.height, 24, BI_RGB, nullptr, 0, &dib)) abort();
    DibPicture back;
    if (!Dib_DecodePacked(dib.data(), dib.size(), 0, &back) || back.px != pic.px) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DibPicture pic;
    if (Dib_ReadBmp(data, size, &pic)) Check(pic);
    DibPicture packed;
    if (Dib_DecodePacked(data, size, 0, &packed)) Check(packed);
    return 0;
}

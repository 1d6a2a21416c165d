// Fuzz target: section outline chunks as a model or neutral file may hold them (any count, gaps,
// any point kinds), loaded and used for recovery points. The load never trusts the stored count:
// the points it reports must all lie in the array it returns.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "entities/sections/sect_outline.h"
#include "entities/sections/sect_shapes.h"
#include "platform/cfb/cfb.h"

namespace {

char g_path[64];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Msg_SetConsoleEcho(false);
    std::snprintf(g_path, sizeof g_path, "/tmp/tarko_fuzz_so_%d.mod", static_cast<int>(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(g_path, &settings)) return 0;
    // First byte: bit k clear leaves chunk k + 1 out; then the chunks' bytes in order.
    const uint8_t present = data[0];
    size_t at = 1;
    for (int32_t chunk = 1; chunk <= 8 && at < size; chunk++) {
        SectionOutlineRecord rec;
        memset(&rec, 0, sizeof rec);
        const size_t n = size - at < sizeof rec ? size - at : sizeof rec;
        memcpy(&rec, data + at, n);
        at += n;
        int32_t id = chunk;
        if (present >> (chunk - 1) & 1) Db_Write(id, &rec, 3);
    }
    int32_t count = -1;
    std::vector<SectionPoint> points;
    const bool ok = Sect_LoadOutline(3, 20, (present & 0x80) != 0, &count, &points);
    if (count < 0 || static_cast<size_t>(count) > points.size() || points.size() < 20) std::abort();
    if (!ok && count != 0) std::abort();
    SectionWork w;
    w.points = points;
    w.count = count;
    Section_FarthestPoints(&w);
    for (int32_t s : w.selected)
        if (s < 0 || s > count) std::abort();
    const int32_t copy = Sect_CopyOutlineSet(3);
    Sect_DeleteOutline(copy);
    ModelDirect_Close(false);
    unlink(g_path);
    return 0;
}

// Allocation of the OpenGL tables and release of the model cache.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/msg/message_output.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_geom_cache.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_slots.h"

namespace {

constexpr int32_t IDS_GL_NO_MEMORY = 10633;

GlModelCache s_cache;

// Sizes above what the address space can hold, or negative, are refused rather than wrapped.
bool ByteSize(int64_t count, int64_t width, int64_t cell, size_t* bytes)
{
    if (count <= 0 || width <= 0) return false;
    if (count > INT64_MAX / width / cell) return false;
    *bytes = static_cast<size_t>(count * width * cell);
    return true;
}

// A block is its byte size in a 16-byte head, then the cells: the handle is the block, the
// pointer its cells, so Gl_FreeArray releases it and a resize knows what to zero-fill.
constexpr size_t HEAD = 16;

bool Allocate(void** pointer, void** handle, int64_t count, int64_t width, int64_t cell)
{
    Gl_FreeArray(pointer, handle);
    size_t bytes = 0;
    void* block = ByteSize(count, width, cell, &bytes) && bytes < SIZE_MAX - HEAD ? std::calloc(1, bytes + HEAD)
                                                                                  : nullptr;
    if (block == nullptr) {
        Msg_Print(MSGF_ERROR, IDS_GL_NO_MEMORY);
        return false;
    }
    std::memcpy(block, &bytes, sizeof bytes);
    *handle = block;
    *pointer = static_cast<char*>(block) + HEAD;
    return true;
}

template <typename T>
bool Alloc(T** pointer, void** handle, int64_t count)
{
    void* p = *pointer;
    const bool ok = Gl_AllocArray(&p, handle, count, 1);
    *pointer = static_cast<T*>(p);
    return ok;
}

template <typename T>
bool Resize(T** pointer, void** handle, int64_t count)
{
    void* p = *pointer;
    const bool ok = Gl_ResizeArray(&p, handle, count, 1);
    *pointer = static_cast<T*>(p);
    return ok;
}

}  // namespace

GlModelCache* Gl_Cache() { return &s_cache; }

bool Gl_AllocArray(void** pointer, void** handle, int64_t count, int64_t width)
{
    return Allocate(pointer, handle, count, width, 4);
}

bool Gl_AllocDoubleArray(void** pointer, void** handle, int64_t count, int64_t width)
{
    return Allocate(pointer, handle, count, width, 8);
}

bool Gl_ResizeArray(void** pointer, void** handle, int64_t count, int64_t width)
{
    size_t bytes = 0;
    if (*handle == nullptr) return Gl_AllocArray(pointer, handle, count, width);
    if (!ByteSize(count, width, 4, &bytes) || bytes >= SIZE_MAX - HEAD) {
        Msg_Print(MSGF_ERROR, IDS_GL_NO_MEMORY);
        return false;
    }
    size_t old = 0;
    std::memcpy(&old, *handle, sizeof old);
    void* block = std::realloc(*handle, bytes + HEAD);
    if (block == nullptr) {
        Msg_Print(MSGF_ERROR, IDS_GL_NO_MEMORY);
        return false;  // the old block stays as it was
    }
    if (bytes > old) std::memset(static_cast<char*>(block) + HEAD + old, 0, bytes - old);
    std::memcpy(block, &bytes, sizeof bytes);
    *handle = block;
    *pointer = static_cast<char*>(block) + HEAD;
    return true;
}

bool Gl_AllocNodeArrays(int32_t count, bool resize)
{
    GlModelCache& c = s_cache;
    auto one = [&](auto** p, void** h) { return resize ? Resize(p, h, count) : Alloc(p, h, count); };
    return one(&c.x, &c.xHandle) && one(&c.y, &c.yHandle) && one(&c.z, &c.zHandle) &&
           one(&c.colorIndex, &c.colorIndexHandle) && one(&c.work, &c.workHandle) &&
           one(&c.nodeId, &c.nodeIdHandle);
}

void Gl_FreeModelCache()
{
    GlModelCache& c = s_cache;
    auto fr = [](auto** p, void** h) {
        void* v = *p;
        Gl_FreeArray(&v, h);
        *p = nullptr;
    };
    fr(&c.x, &c.xHandle), fr(&c.y, &c.yHandle), fr(&c.z, &c.zHandle);
    fr(&c.colorIndex, &c.colorIndexHandle), fr(&c.work, &c.workHandle), fr(&c.nodeId, &c.nodeIdHandle);
    fr(&c.direct, &c.directHandle), fr(&c.overflow, &c.overflowHandle);
    fr(&c.rows, &c.rowsHandle), fr(&c.extra, &c.extraHandle);
    fr(&c.cornerValues, &c.cornerValuesHandle), fr(&c.cornerLevels, &c.cornerLevelsHandle);
    fr(&c.cornerTexCoords, &c.cornerTexCoordsHandle);
    fr(&c.faceRows, &c.faceRowsHandle), fr(&c.faceNumbers, &c.faceNumbersHandle);
    fr(&c.shellTop, &c.shellTopHandle), fr(&c.shellBottom, &c.shellBottomHandle);
    fr(&c.nodeValues, &c.nodeValuesHandle), fr(&c.deformX, &c.deformXHandle);
    fr(&c.deformY, &c.deformYHandle), fr(&c.deformZ, &c.deformZHandle);
    s_cache = GlModelCache{};
    Gl_FreeCutTables();
    Gl_FreeGeomCache();
}

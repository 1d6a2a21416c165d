// The crash image: the database's three streams supplied to the one-pass compound-file writer.
// Header and directory come from memory; each data page from its cache block when one holds it
// (dirty or not, the block is the newest), else from the working file through the stream's
// sector list, which reading neither allocates nor locks (nor waits for the writes behind: their
// bytes are read from their buffers).
#include "core/db/db_crash_image.h"

#include <unistd.h>

#include <cstring>

#include "core/db/db_internal.h"
#include "platform/cfb/cfb.h"
#include "platform/cfb/cfb_image.h"

namespace {

struct CrashImageState {
    ModelHeader header;  // the header as saved: crash mark set, node counts current
    uint8_t page[DB_PAGE_SIZE];
};
CrashImageState s_image;

bool FillInfo(void*, uint64_t offset, void* buf, size_t len)
{
    if (offset + len > sizeof s_image.header) return false;
    std::memcpy(buf, reinterpret_cast<const uint8_t*>(&s_image.header) + offset, len);
    return true;
}

// "DBDir": the type table, the set nodes in use, the page nodes in use, one after the other.
bool FillDirectory(void*, uint64_t offset, void* buf, size_t len)
{
    const uint64_t setBytes = (uint64_t)g_db.setCount * sizeof(DbSetNode);
    const uint64_t pageBytes = (uint64_t)g_db.pageCount * sizeof(DbPageNode);
    const struct {
        const void* data;
        uint64_t size;
    } parts[3] = {{g_db.types, DB_TYPE_TABLE_BYTES}, {g_db.setNodes, setBytes}, {g_db.pageNodes, pageBytes}};
    uint8_t* out = static_cast<uint8_t*>(buf);
    uint64_t start = 0;
    for (const auto& part : parts) {
        const uint64_t end = start + part.size;
        while (len > 0 && offset >= start && offset < end) {
            size_t n = end - offset < len ? (size_t)(end - offset) : len;
            if (part.data == nullptr) return false;
            std::memcpy(out, static_cast<const uint8_t*>(part.data) + (offset - start), n);
            out += n;
            offset += n;
            len -= n;
        }
        start = end;
    }
    return len == 0;
}

// The cached image of a data page, or null when no block holds it.
const uint8_t* CachedPage(int32_t page)
{
    if (!g_db.lookup || !g_db.blocks || page < 0 || page >= g_db.lookupCap) return nullptr;
    const uint32_t e = g_db.lookup[page];
    const int32_t block = (int32_t)(e >> 16), slot = (int32_t)(e & 0xFFFF);
    if (block == DB_NO_BLOCK || block >= g_db.blockCount || slot >= g_db.pagesPerBlock) return nullptr;
    const DbCacheBlock& b = g_db.blocks[block];
    if (b.mem == nullptr || b.firstPage < 0 || b.firstPage + slot != page) return nullptr;
    return b.mem + (size_t)slot * DB_PAGE_SIZE;
}

bool FillData(void*, uint64_t offset, void* buf, size_t len)
{
    uint8_t* out = static_cast<uint8_t*>(buf);
    while (len > 0) {
        const int32_t page = (int32_t)(offset / DB_PAGE_SIZE);
        const size_t within = (size_t)(offset % DB_PAGE_SIZE);
        const size_t n = DB_PAGE_SIZE - within < len ? DB_PAGE_SIZE - within : len;
        const uint8_t* mem = CachedPage(page);
        if (mem == nullptr) {
            // Bytes the working file does not hold yet read as zero, as the stream gives them.
            size_t got = 0;
            std::memset(s_image.page, 0, sizeof s_image.page);
            if (g_db.data != nullptr &&
                Cfb_ReadStreamNoWait(g_db.data, (uint64_t)page * DB_PAGE_SIZE, s_image.page, DB_PAGE_SIZE, &got) !=
                    CFB_OK)
                return false;
            mem = s_image.page;
        }
        std::memcpy(out, mem + within, n);
        out += n;
        offset += n;
        len -= n;
    }
    return true;
}

}  // namespace

bool Db_WriteCrashImage(int fd)
{
    if (g_db.header == nullptr || g_db.setCount < 1 || g_db.pageCount < 0) return false;
    std::memcpy(&s_image.header, g_db.header, sizeof s_image.header);
    s_image.header.crashSaved = 1;
    s_image.header.setNodeCount = g_db.setCount;
    s_image.header.pageNodeCount = g_db.pageCount;

    // Every page the directory knows, even one appended while the fault struck.
    uint64_t dataBytes = (uint64_t)g_db.pageCount * DB_PAGE_SIZE;
    uint64_t streamBytes = 0;
    if (g_db.data != nullptr && Cfb_GetStreamSize(g_db.data, &streamBytes) == CFB_OK && streamBytes > dataBytes)
        dataBytes = streamBytes;
    const uint64_t dirBytes = DB_TYPE_TABLE_BYTES + (uint64_t)g_db.setCount * sizeof(DbSetNode) +
                              (uint64_t)g_db.pageCount * sizeof(DbPageNode);

    const CfbImageStream streams[3] = {
        {DB_STREAM_INFO, sizeof s_image.header, FillInfo, nullptr},
        {DB_STREAM_DIR, dirBytes, FillDirectory, nullptr},
        {DB_STREAM_DATA, dataBytes, FillData, nullptr},
    };
    if (Cfb_WriteImage(fd, DB_SUBSTORAGE, streams, 3) != CFB_OK) return false;
    return fsync(fd) == 0;
}

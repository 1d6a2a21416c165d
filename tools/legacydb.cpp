// legacydb: looks into an old model file (versions 6.0, 5.0, 4.5, 4.4) through a scratch copy.
//   legacydb dump VERSION FILE          header fields, per-type counts and directory lists
//   legacydb records VERSION FILE TYPE  the IDs of a type, "set:id" per line
// VERSION is 60, 50, 45 or 44. The file itself is never written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "converters/legacy/legacy_program.h"
#include "core/msg/message_output.h"
#include "core/db/model_file.h"

namespace {

int LegacyDb_Usage()
{
    std::fprintf(stderr, "usage: legacydb dump VERSION FILE | records VERSION FILE TYPE\n");
    return 2;
}

void LegacyDb_Dump()
{
    const Legacy::DbVersion* v = Legacy::Db_CurrentVersion();
    const uint8_t* h = Legacy::Db_Header();
    double version;
    std::memcpy(&version, h, 8);
    std::printf("version %.17g\nblocks %lld\n", version, static_cast<long long>(Legacy::Db_FileBlocks()));
    std::printf("title \"%.*s\"\n", 40, reinterpret_cast<const char*>(h + v->offTitle));
    std::vector<uint32_t> blocks(static_cast<size_t>(Legacy::Db_FileBlocks()) + 1);
    for (int32_t t = 1; t < v->typeCount; ++t) {
        int32_t count;
        uint32_t cursor;
        std::memcpy(&count, h + v->offCount + 4 * t, 4);
        std::memcpy(&cursor, h + 8 + 4 * t, 4);
        if (cursor == 0 && count == 0) continue;
        const int32_t n = Legacy::Db_ListPages(t, blocks.data(), static_cast<int32_t>(blocks.size()));
        std::printf("type %d count %d cursor %u pages", t, count, cursor);
        if (n < 0) std::printf(" broken");
        for (int32_t i = 0; i < n && i < static_cast<int32_t>(blocks.size()); ++i) {
            Legacy::DbDirRecord r{};
            Legacy::Db_ReadDirRecord(blocks[i], &r);
            std::printf(" %u(%u:%u)", blocks[i], r.set, r.firstId);
        }
        std::printf("\n");
    }
}

void LegacyDb_Records(int32_t type)
{
    static uint8_t buf[Legacy::DB_PAGE_SIZE];
    int32_t set = Legacy::Db_NextSet(0, type, 3, 1);
    for (int64_t guard = 0; set >= 1 && set <= Legacy::DB_MAX_ID && guard <= Legacy::Db_FileBlocks(); ++guard) {
        int32_t id = 0;
        while (Legacy::Db_AccessOldRecord(Legacy::DB_OP_READ, type, 1, set, &id, buf, 0))
            std::printf("%d:%d\n", set, id);
        set = Legacy::Db_NextSet(0, type, 1, set);
    }
}

// A whole number of at most nine digits (a version, a record type), or -1.
int32_t LegacyDb_Number(const char* text)
{
    const size_t n = std::strlen(text);
    if (n == 0 || n > 9 || std::strspn(text, "0123456789") != n) return -1;
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

}  // namespace

static int ProgramMain(int argc, char** argv)
{
    if (argc < 4) return LegacyDb_Usage();
    // A version or type is taken only as written whole: "60x" or a number past the range is none.
    const Legacy::DbVersion* v = Legacy::Db_Version(LegacyDb_Number(argv[2]));
    const bool dump = std::strcmp(argv[1], "dump") == 0 && argc == 4;
    const bool records = std::strcmp(argv[1], "records") == 0 && argc == 5 && LegacyDb_Number(argv[4]) > 0;
    if (v == nullptr || (!dump && !records)) return LegacyDb_Usage();
    if (!Legacy::Conv_OpenModel(v, argv[3])) return 1;
    if (dump) LegacyDb_Dump();
    else LegacyDb_Records(LegacyDb_Number(argv[4]));
    Legacy::Conv_CloseModel();
    return 0;
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}

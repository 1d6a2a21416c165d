// Reads every node of a generated 1,000,000-node 6.0 model file in ID order through the old
// model files' engine, side by side with a plain sequential read of the same file in the same
// run. The last line printed is legacy_db_read ratio=R, R = the engine's time / the plain read's.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "converters/legacy/legacy_db.h"

namespace {

constexpr int32_t kLegacyBenchNodes = 1000000;

double LegacyBench_Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool LegacyBench_Open(const Legacy::DbVersion* v, const std::string& path)
{
    for (int32_t t = 0; t < Legacy::DB_MAX_TYPES; ++t) {
        if (v->sizes[t] != 0) Legacy::Db_SetRecordSize(t, v->sizes[t]);
    }
    return Legacy::Db_OpenFile(v, path.c_str());
}

// The model: the 6.0 header area, then the nodes written through the engine.
bool LegacyBench_Build(const Legacy::DbVersion* v, const std::string& path)
{
    std::vector<uint8_t> header(static_cast<size_t>(v->headerBlocks) * Legacy::DB_PAGE_SIZE, 0);
    std::memcpy(header.data(), &v->version, 8);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, header.data(), header.size()) != static_cast<ssize_t>(header.size())) return false;
    close(fd);
    if (!LegacyBench_Open(v, path)) return false;
    Legacy::Db_SetTracking(false, false);
    uint8_t node[72] = {};
    for (int32_t id = 1; id <= kLegacyBenchNodes; ++id) {
        std::memcpy(node, &id, 4);
        int32_t at = id;
        if (!Legacy::Db_AccessOldRecord(Legacy::DB_OP_WRITE, 7, 0, 1, &at, node, 0)) return false;
    }
    return Legacy::Db_CloseFile(true);
}

double LegacyBench_Plain(const std::string& path, uint64_t* sum)
{
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = open(path.c_str(), O_RDONLY);
    std::vector<uint8_t> buf(static_cast<size_t>(Legacy::DB_GROUP_BLOCKS) * Legacy::DB_PAGE_SIZE);
    ssize_t n;
    while ((n = read(fd, buf.data(), buf.size())) > 0) {
        for (ssize_t i = 0; i < n; i += 72) *sum += buf[static_cast<size_t>(i)];
    }
    close(fd);
    return LegacyBench_Seconds(t0);
}

double LegacyBench_Engine(const Legacy::DbVersion* v, const std::string& path, uint64_t* sum)
{
    const auto t0 = std::chrono::steady_clock::now();
    if (!LegacyBench_Open(v, path)) return -1;
    uint8_t node[72];
    for (int32_t id = 1; id <= kLegacyBenchNodes; ++id) {
        int32_t at = id;
        if (!Legacy::Db_AccessOldRecord(Legacy::DB_OP_READ, 7, 0, 1, &at, node, 0)) return -1;
        *sum += node[0];
    }
    Legacy::Db_CloseFile(false);
    return LegacyBench_Seconds(t0);
}

}  // namespace

int main()
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string path =
        std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/legacy_db_read_" + std::to_string(getpid()) + ".mod";
    const Legacy::DbVersion* v = Legacy::Db_Version(60);
    if (!LegacyBench_Build(v, path)) {
        std::fprintf(stderr, "legacy_db_read: the model could not be built\n");
        unlink(path.c_str());
        return 1;
    }
    double plain = 1e30, engine = 1e30;
    uint64_t sum = 0;
    for (int32_t round = 0; round < 3; ++round) {
        const double p = LegacyBench_Plain(path, &sum);
        const double e = LegacyBench_Engine(v, path, &sum);
        if (e < 0) {
            std::fprintf(stderr, "legacy_db_read: a node could not be read\n");
            unlink(path.c_str());
            return 1;
        }
        if (p < plain) plain = p;
        if (e < engine) engine = e;
        std::printf("round %d: plain %.4f s, engine %.4f s\n", round + 1, p, e);
    }
    unlink(path.c_str());
    std::printf("checksum %llu\n", static_cast<unsigned long long>(sum));
    std::printf("legacy_db_read ratio=%.2f\n", engine / plain);
    return 0;
}

// 100,000 node records fetched over the IPC socket by DB requests in blocks of 1000 (a client
// thread, the server serviced on this thread as the message loop does), beside the same bytes
// read from a plain file in the same run. Best of five passes each.
// Last line: ipc_db throughput_ratio=R (IPC throughput over the file read's; goal >= 0.25).
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "automation/dde_server.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "platform/ipc/ipc_client.h"
#include "platform/ipc/ipc_frame.h"
#include "platform/win/win_poll.h"

namespace {

// With ids 1 to 100000 and blocks of 1000, a full pass takes 100 requests; the loops that write,
// fetch and scan the nodes all stop at kNodes.
constexpr int32_t kNodes = 100000;
constexpr int32_t kBlock = 1000;
constexpr int kPasses = 5;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// One pass over the socket: every block's bytes appended to *all; false on a failed request.
bool FetchAll(std::vector<uint8_t>* all)
{
    IpcClient c;
    if (!IpcClient_Open(&c, Dde_SocketPath(), "TARKO", "DB", "TARKO_Data", 10000)) return false;
    all->clear();
    int32_t next = 1;
    while (next <= kNodes) {
        std::vector<uint8_t> block;
        // Only the third field changes between requests: it is the first id wanted, and the fourth
        // is the block size.
        const std::string item = "7,1," + std::to_string(next) + "," + std::to_string(kBlock);
        // The reply must hold at least its 8-byte header, the record count and the record size,
        // before either is read.
        if (IpcClient_Request(&c, "DB", item.c_str(), &block) != IPC_STATUS_OK || block.size() < 8) return false;
        const uint32_t n = Ipc_GetU32(block.data()), size = Ipc_GetU32(block.data() + 4);
        if (n == 0) break;
        // Each record is a 4-byte id followed by size bytes, so the last id sits (n - 1) * (4 +
        // size) bytes past the header. If the first block ends with id 1000, next becomes 1001;
        // after id 100000 it is 100001 and the loop ends.
        next = (int32_t)Ipc_GetU32(block.data() + 8 + (size_t)(n - 1) * (4 + size)) + 1;
        // Headers and ids are kept along with the records, so the file written later holds exactly
        // what the replies carried.
        all->insert(all->end(), block.begin(), block.end());
    }
    IpcClient_Close(&c);
    return true;
}

}  // namespace

int main()
{
    char dir[] = "/tmp/tarko_bench_ipc_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    // Set before Dde_Start, so that a lookup of the runtime folder from then on finds the scratch
    // folder.
    setenv("XDG_RUNTIME_DIR", dir, 1);
    Msg_SetConsoleEcho(false);
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create((std::string(dir) + "/bench.mod").c_str(), &settings)) return 1;
    for (int32_t id = 1; id <= kNodes; ++id) {
        NodeRecord n{};
        n.x = id, n.y = id * 0.5, n.z = -id;
        int32_t at = id;
        if (!Db_Write(at, &n)) return 1;
    }
    Dde_Start();
    if (!Dde_Running()) return 1;

    double ipcBest = 0, fileBest = 0;
    std::vector<uint8_t> bytes;
    for (int pass = 0; pass < kPasses; ++pass) {
        std::atomic<bool> done{false};
        bool ok = false;
        const double t0 = Now();
        // The client needs its own thread because its requests block while this thread services
        // the server. The time therefore includes starting the thread and opening the connection.
        std::thread client([&] {
            ok = FetchAll(&bytes);
            done = true;
        });
        while (!done) Win_ServicePollSources(1);
        // ok and bytes are plain variables written by the client, so they are read only after the
        // join.
        client.join();
        const double t = Now() - t0;
        if (!ok) {
            std::fprintf(stderr, "ipc_db: a request failed\n");
            return 1;
        }
        // Zero means that no pass has been timed yet.
        if (ipcBest == 0 || t < ipcBest) ipcBest = t;
    }
    const std::string file = std::string(dir) + "/blocks.bin";
    {
        FILE* f = std::fopen(file.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) return 1;
    }
    std::vector<uint8_t> back(bytes.size());
    for (int pass = 0; pass < kPasses; ++pass) {
        const double t0 = Now();
        const int fd = open(file.c_str(), O_RDONLY);
        size_t got = 0;
        while (fd >= 0 && got < back.size()) {
            // A read may return fewer bytes than asked, so the loop goes on from got; an early end
            // or an error leaves got short and the run fails below.
            const ssize_t n = read(fd, back.data() + got, back.size() - got);
            if (n <= 0) break;
            got += (size_t)n;
        }
        if (fd >= 0) close(fd);
        const double t = Now() - t0;
        if (got != bytes.size()) return 1;
        if (fileBest == 0 || t < fileBest) fileBest = t;
    }
    // The database's share: the same records read through Db_AccessRecord alone.
    double dbBest = 0;
    // One buffer is overwritten by each record; this time is printed but does not enter the ratio.
    std::vector<uint8_t> rec((size_t)Db_RecordSize(DBT_NODE));
    for (int pass = 0; pass < kPasses; ++pass) {
        const double t0 = Now();
        for (int32_t id = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id <= kNodes;
             id = Db_NextId(0, DBT_NODE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
            int32_t at = id;
            Db_ReadBytes(DBT_NODE, at, rec.data(), DB_ALL_RECORD);
        }
        const double t = Now() - t0;
        if (dbBest == 0 || t < dbBest) dbBest = t;
    }
    // Server and model are reset before their folder is removed.
    Dde_Reset();
    ModelDirect_Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::printf("bytes=%zu ipc_seconds=%.4f db_read_seconds=%.4f file_seconds=%.4f\n", bytes.size(), ipcBest, dbBest,
                fileBest);
    // Both sides move the same bytes, so the throughput ratio is the inverse ratio of times: 0.01
    // s for the file and 0.04 s over IPC give 0.250.
    std::printf("ipc_db throughput_ratio=%.3f\n", fileBest / ipcBest);
    return 0;
}

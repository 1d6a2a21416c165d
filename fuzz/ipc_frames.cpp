// Fuzz target: bytes a partner sends to the IPC server, read as frames and answered through the
// topics against a scratch model, with the socket layer left out. The input is cut in two at a
// point its first byte chooses, as two reads would deliver it. Texts naming the PRG topic are
// skipped (they would run scripts or program files). Every answer must be a whole frame.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "automation/ipc_server.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "core/records/node_record.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "platform/ipc/ipc_frame.h"

namespace {

bool OpenScratch()
{
    char dir[] = "/tmp/tarko_fuzz_ipc_XXXXXX";
    if (!mkdtemp(dir)) return false;
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create((std::string(dir) + "/fuzz.mod").c_str(), &settings)) return false;
    for (int32_t id = 1; id <= 20; ++id) {
        NodeRecord n{};
        n.x = id;
        int32_t at = id;
        Db_Write(at, &n);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Msg_SetConsoleEcho(false);
    if (!OpenScratch()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 100000) return 0;
    if (memmem(data, size, "PRG", 3) != nullptr) return 0;
    IpcSession s;
    IpcServer_OpenSession(&s);
    const size_t cut = 1 + (size - 1) * data[0] / 256;
    std::vector<uint8_t> out;
    bool open = IpcServer_Feed(&s, data + 1, cut - 1, &out);
    if (open) open = IpcServer_Feed(&s, data + cut, size - cut, &out);
    if (open) IpcServer_Lost(&s);
    // The answers are whole frames, back to back.
    size_t at = 0;
    while (at < out.size()) {
        uint32_t status = 0, got = 0;
        const uint8_t* d = nullptr;
        const int64_t n = IpcFrame_ParseAnswer(out.data() + at, out.size() - at, &status, &d, &got);
        if (n <= 0) std::abort();
        at += (size_t)n;
    }
    if (IpcServer_ConversationActive() && !IpcServer_Waiting()) std::abort();
    IpcServer_Reset();
    return 0;
}

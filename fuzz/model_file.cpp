// Fuzz target for opening a model: the input becomes the three database streams of a model file
// ("DBInfo", "DBDir", "DBData": two little-endian 32-bit lengths, then the bytes of each, the data
// stream taking the rest). The model is opened, every set and record walked and read, changed and
// closed unsaved. A refusal with a message is the expected answer to damage; a crash, hang or
// sanitizer report is a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"

namespace {

bool WriteModel(const char* path, const uint8_t* info, size_t infoLen, const uint8_t* dir, size_t dirLen,
                const uint8_t* data, size_t dataLen)
{
    CfbStorage* root = nullptr;
    CfbStorage* sub = nullptr;
    bool ok = Cfb_CreateFile(path, &root) == CFB_OK && Cfb_CreateStorage(root, "Mod00000", &sub) == CFB_OK;
    const char* names[3] = {"DBInfo", "DBDir", "DBData"};
    const uint8_t* parts[3] = {info, dir, data};
    size_t lens[3] = {infoLen, dirLen, dataLen};
    for (int i = 0; ok && i < 3; i++) {
        CfbStream* s = nullptr;
        ok = Cfb_CreateStream(sub, names[i], &s) == CFB_OK && Cfb_WriteStream(s, 0, parts[i], lens[i]) == CFB_OK;
        if (s) Cfb_CloseStream(s);
    }
    if (sub) Cfb_CloseStorage(sub);
    if (root) Cfb_CloseStorage(root);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 8) return 0;
    uint32_t infoLen, dirLen;
    memcpy(&infoLen, input, 4);
    memcpy(&dirLen, input + 4, 4);
    size_t rest = size - 8;
    if (infoLen > rest) infoLen = (uint32_t)rest;
    if (dirLen > rest - infoLen) dirLen = (uint32_t)(rest - infoLen);
    const uint8_t* info = input + 8;
    const uint8_t* dir = info + infoLen;
    const uint8_t* data = dir + dirLen;
    size_t dataLen = rest - infoLen - dirLen;

    static char path[64];
    if (!path[0]) snprintf(path, sizeof path, "/tmp/fuzz_model_%d.mod", (int)getpid());
    if (!WriteModel(path, info, infoLen, dir, dirLen, data, dataLen)) return 0;

    Msg_SetConsoleEcho(false);
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    settings.maxCachePages = 5;
    if (ModelDirect_Open(path, &settings)) {
        std::vector<uint8_t> buf(4096);
        for (int32_t type = 0; type < 128; type++) {
            int32_t sets = 0;
            for (int32_t set = Db_NextSet(0, type, 3, 1); set <= ID_MAX && sets < 20;
                 set = Db_NextSet(0, type, 1, set)) {
                sets++;
                int32_t n = 0;
                for (int32_t id = Db_NextId(0, type, 3, set, 1, 1); id <= ID_MAX && n < 500;
                     id = Db_NextId(0, type, 1, set, id, 1), n++) {
                    int32_t rid = id;
                    Db_ReadBytes(type, rid, buf.data(), 0, set);
                }
                Db_NextId(1, type, 3, set, 1, 7);
                Db_NextSet(1, type, 3, set);
            }
        }
        memset(buf.data(), 0x5A, buf.size());
        for (int32_t id : {1, 2, 1000, ID_MAX}) {
            int32_t rid = id;
            Db_WriteBytes(7, rid, buf.data(), 0, 1);
            Db_WriteBytes(8, rid, buf.data(), 10, 3);
        }
        int32_t rid = 2;
        Db_Delete(7, rid, 1);
        Db_DeleteSet(8, 3);
        Db_DeleteAllSets(33);
        ModelDirect_Close(false);
    }
    ModelDirect_Reset();
    unlink(path);
    return 0;
}

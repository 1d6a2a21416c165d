// Sessions and topics of the local IPC server. Every frame is checked before it is acted on; a
// frame that cannot be one closes its connection with an error status and changes nothing.
#include "automation/ipc_server.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "automation/api_ids.h"
#include "automation/automation_messages.h"
#include "automation/basic_script.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/entity_type_names.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/util/file_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/progress.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "input/program_file.h"
#include "platform/ipc/ipc_frame.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "results/output_cleanup.h"
#include "results/output_store.h"

namespace {

constexpr int32_t IPC_ITEM_CHARS = 159;  // characters of an item or a text looked at
constexpr int32_t IPC_PATH_BLOCK = 260;  // INFO 3 and 4
constexpr int32_t IPC_TYPE_FIRST = 3;    // DB and DBNEXT: 2 < type < 128
constexpr int32_t IPC_TYPE_END = 128;
constexpr int32_t IPC_DEL_TYPE_END = 112;  // DBDEL: types 112 to 127 are not registered
constexpr int64_t IPC_DEFAULT_ANSWER_CAP = IPC_FRAME_MAX - 4;
constexpr int64_t IPC_RESERVE_MAX = 4 << 20;  // bytes a DB request reserves ahead at most
constexpr int32_t IPC_DB_BATCH = 256;         // records a DB request reads from the pages at a time

struct ServerState {
    uint32_t nextSession = 1;
    int32_t connected = 0;    // sessions with an open conversation
    bool waiting = false;     // SYNC WAIT
    uint32_t waitOwner = 0;   // the session that set it
    bool keptActive = false;  // a conversation ended while waiting: still active
    int32_t lastCreated = 0;
    int64_t answerCap = IPC_DEFAULT_ANSWER_CAP;
};
ServerState s_ipc;
IpcMessageHook s_messageHook = nullptr;  // installed once by the shell, kept across resets

const char* const TOPICS[] = {"DB", "POST", "INFO", "PRG", "SYNC", "DBNEXT", "DBDEL", "NOTIFY"};

// The item's comma-separated fields, at most 159 characters of it looked at.
struct Item {
    char text[IPC_ITEM_CHARS + 1];
    std::string field(int32_t k) const
    {
        const char* p = text;
        for (int32_t n = 0; n < k; ++n) {
            p = std::strchr(p, ',');
            if (!p) return "";
            ++p;
        }
        const char* end = std::strchr(p, ',');
        return end ? std::string(p, (size_t)(end - p)) : std::string(p);
    }
    int32_t Int(int32_t k) const
    {
        std::string f = field(k);
        int32_t v = 0;
        Fld_ParseInt(f.data(), 0, &v);
        return v;
    }
    double Real(int32_t k) const
    {
        double v = 0;
        Fld_ParseReal(field(k).c_str(), 0, &v);
        return v;
    }
};

Item ReadItem(const char* item)
{
    Item it;
    std::snprintf(it.text, sizeof it.text, "%s", item);
    return it;
}

// A poke's data as a text: up to its first NUL, at most 159 characters.
std::string DataText(const IpcFrame& f)
{
    const char* d = reinterpret_cast<const char*>(f.data);
    size_t n = strnlen(d, f.dataSize);
    if (n > (size_t)IPC_ITEM_CHARS) n = IPC_ITEM_CHARS;
    return std::string(d, n);
}

bool IpcTypeOk(int32_t type) { return type >= IPC_TYPE_FIRST && type < IPC_TYPE_END; }

void PutBytes(std::vector<uint8_t>* out, const void* p, size_t n)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    out->insert(out->end(), b, b + n);
}

// ---- requests: true with the block in *block, false for no data

// Appends the block to *block from offset base (the bytes before it belong to others).
bool DbRequest(const Item& it, std::vector<uint8_t>* block, size_t base)
{
    const int32_t type = it.Int(0), set = it.Int(1), id = it.Int(2), count = it.Int(3);
    if (!IpcTypeOk(type) || !Api_IdOk(set) || !Api_IdOk(id)) return false;
    const int32_t size = Db_RecordSize(type);
    if (size <= 0) return false;
    if (count < 0) {
        const int32_t first = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1);
        const int32_t last = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1);
        int32_t used = 0;
        for (int32_t k = first; Api_IdOk(k) && k <= last; k = Db_NextId(0, type, DB_SEEK_NEXT, set, k, 1)) ++used;
        Ipc_PutU32(block, (uint32_t)used);
        Ipc_PutU32(block, (uint32_t)first);
        Ipc_PutU32(block, (uint32_t)last);
        return true;
    }
    // The block grows with the records found; its size is checked against the cap in 64 bits.
    Ipc_PutU32(block, 0);
    Ipc_PutU32(block, (uint32_t)size);
    // Room for the records asked for up front (the block is not grown a record at a time), at
    // most what the cap lets through and a few megabytes.
    const int64_t room =
        std::min<int64_t>((int64_t)count * (4 + size), std::min<int64_t>(s_ipc.answerCap, IPC_RESERVE_MAX));
    if (room > 0) block->reserve(block->size() + (size_t)room);
    int32_t found = 0;
    // The records come a batch at a time straight from the pages; should a page not be read, the
    // rest is looked up record by record from the last ID handed out, skipping what cannot be read.
    std::vector<int32_t> ids(IPC_DB_BATCH);
    std::vector<uint8_t> records((size_t)IPC_DB_BATCH * (size_t)size);
    DbBatchCursor cursor;
    Db_StartBatch(&cursor, type, set, id);
    int32_t from = id;
    bool pageFailed = false;
    while (found < count) {
        const int32_t got = Db_ReadBatch(&cursor, ids.data(), records.data(), std::min(IPC_DB_BATCH, count - found));
        if (got < 0) pageFailed = true;
        if (got <= 0) break;
        for (int32_t r = 0; r < got; ++r) {
            const size_t at = block->size();
            if ((int64_t)(at - base) + 4 + size > s_ipc.answerCap) return false;
            const uint32_t idBytes = (uint32_t)ids[(size_t)r];
            PutBytes(block, &idBytes, 4);
            PutBytes(block, records.data() + (size_t)r * (size_t)size, (size_t)size);
        }
        found += got;
        from = ids[(size_t)got - 1] + 1;
    }
    if (pageFailed)
        for (int32_t k = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, from, 1); found < count && Api_IdOk(k);
             k = Db_NextId(0, type, DB_SEEK_NEXT, set, k, 1)) {
            const size_t at = block->size();
            if ((int64_t)(at - base) + 4 + size > s_ipc.answerCap) return false;
            block->resize(at + 4 + (size_t)size);
            int32_t id32 = k;
            if (!Db_ReadBytes(type, id32, block->data() + at + 4, DB_ALL_RECORD, set)) {
                block->resize(at);
                continue;
            }
            const uint32_t idBytes = (uint32_t)k;
            std::memcpy(block->data() + at, &idBytes, 4);
            ++found;
        }
    const uint32_t n = (uint32_t)found;
    std::memcpy(block->data() + base, &n, 4);
    return true;
}

bool DbNextRequest(const Item& it, std::vector<uint8_t>* block)
{
    const int32_t freeFlag = it.Int(0), type = it.Int(1), set = it.Int(2), id = it.Int(3);
    if (!IpcTypeOk(type) || !Api_IdOk(set) || Db_RecordSize(type) <= 0) return false;
    int32_t next = Db_NextId(freeFlag != 0 ? 1 : 0, type, DB_SEEK_NEXT, set, id, 1);
    if (!Api_IdOk(next)) next = ID_NONE_UP;
    Ipc_PutU32(block, (uint32_t)next);
    return true;
}

bool DbDelRequest(const Item& it, std::vector<uint8_t>* block)
{
    const int32_t type = it.Int(0), set = it.Int(1), id = it.Int(2);
    if (type < IPC_TYPE_FIRST || type >= IPC_DEL_TYPE_END || Db_RecordSize(type) <= 0) return false;
    bool ok;
    if (set == -1 && id == -1) {
        Db_DeleteAllSets(type);
        ok = true;
    } else if (id == -1) {
        ok = Api_IdOk(set) && Db_DeleteSet(type, set);
    } else {
        int32_t at = id;
        ok = Api_IdOk(set) && Api_IdOk(id) && Db_Delete(type, at, set);
    }
    Ipc_PutU32(block, ok ? 1 : 0);
    return true;
}

void PutPath(std::vector<uint8_t>* block, const char* path)
{
    char buf[IPC_PATH_BLOCK] = {};
    std::snprintf(buf, sizeof buf, "%s", path ? path : "");
    PutBytes(block, buf, sizeof buf);
}

bool GroupMembers(int32_t group, std::vector<uint8_t>* block)
{
    std::vector<int32_t> pairs;
    uint8_t evaluated = 0;
    GroupRecord g{};
    int32_t at = group;
    if (Api_IdOk(group) && Db_RecordExists(DBT_GROUP, SET_MAIN, group) && Grp_Evaluate(group, 0, &evaluated) &&
        Db_Read(at, &g)) {
        for (int32_t c = 0; c < GROUP_CATEGORIES; ++c) {
            if (!Api_IdOk(g.listSet[c])) continue;
            const int32_t type = Grp_CategoryToType(c);
            for (int32_t id = IdList_Next(DBT_GROUP_LIST, g.listSet[c], -1); Api_IdOk(id);
                 id = IdList_Next(DBT_GROUP_LIST, g.listSet[c], id)) {
                pairs.push_back(type);
                pairs.push_back(id);
            }
        }
    }
    Ipc_PutU32(block, 0);
    Ipc_PutU32(block, (uint32_t)(pairs.size() / 2 + 1));
    for (int32_t v : pairs) Ipc_PutU32(block, (uint32_t)v);
    return true;
}

bool InfoRequest(const Item& it, std::vector<uint8_t>* block)
{
    switch (it.Int(0)) {
    case 0: Ipc_PutU32(block, (uint32_t)s_ipc.lastCreated); return true;
    case 1: Ipc_PutU32(block, (uint32_t)(uintptr_t)Shell_MainWindow()); return true;
    case 2: Ipc_PutU32(block, (uint32_t)getpid()); return true;
    case 3: PutPath(block, Model_FileName()); return true;
    case 4: PutPath(block, Model_ScratchName()); return true;
    case 5: {
        const ModelHeader* h = Db_Header();
        if (!h) return false;
        PutBytes(block, h, sizeof *h);
        return true;
    }
    case 6: Ipc_PutU32(block, Prg_Playing() ? 1 : 0); return true;
    case 7: return GroupMembers(it.Int(1), block);
    default: return false;
    }
}

// ---- pokes: true acknowledges

bool DbPoke(const Item& it, const IpcFrame& f)
{
    const int32_t type = it.Int(0), set = it.Int(1), count = it.Int(3);
    if (!IpcTypeOk(type) || !Api_IdOk(set) || count <= 0) return false;
    const int32_t size = Db_RecordSize(type);
    if (size <= 0) return false;
    // The data must hold count whole entries and nothing but entries, before anything is written.
    const uint64_t entry = 4 + (uint64_t)size;
    if (f.dataSize % entry != 0 || (uint64_t)f.dataSize < (uint64_t)count * entry) return false;
    std::vector<uint8_t> rec((size_t)size);
    bool ok = false;
    for (int32_t k = 0; k < count; ++k) {
        const uint8_t* e = f.data + (size_t)k * entry;
        int32_t id = (int32_t)Ipc_GetU32(e);
        std::memcpy(rec.data(), e + 4, (size_t)size);
        ok = Api_IdOk(id) && Db_WriteBytes(type, id, rec.data(), DB_ALL_RECORD, set);
        if (!ok) break;
    }
    return ok;
}

bool InfoPoke(const Item& it, const IpcFrame& f)
{
    const int32_t code = it.Int(0);
    const std::string text = DataText(f);
    if (code == -1 || code == -2) {
        int32_t n = 0;
        std::string t = text;
        Fld_ParseInt(t.data(), 0, &n);
        if (code == -2) Status_UpdateProgress(n);
        else Status_ShowProgress(n != 0, n);
        return true;
    }
    static const int32_t COLOURS[] = {0, MSGF_HILITE, MSGF_WARNING, MSGF_ERROR};
    const int32_t colour = code >= 0 && code <= 3 ? COLOURS[code] : 0;
    Msg_PrintText(colour | MSGF_NEWLINE, 0, "%s", text.c_str());
    return true;
}

bool PostPoke(const Item& it, const IpcFrame& f)
{
    switch (it.Int(0)) {
    case 0: {
        const int32_t id = Out_CreateSet(it.Int(2), it.Int(1), it.Real(3), it.field(4).c_str());
        s_ipc.lastCreated = id;
        if (id == 0) return false;
        Msg_Print(MSGF_WARNING, MSG_CREATING, EntityType_Name(DBT_OUTPUT_SET), (long)id);
        return true;
    }
    case 1: {
        // a vector of a set that does not exist would be written where nothing reads it
        OutputSetRecord set{};
        if (!Out_ReadSet(it.Int(1), &set)) {
            s_ipc.lastCreated = 0;
            return false;
        }
        const int32_t ds = Out_FindOrCreateVector(it.Int(1), it.Int(2), it.Int(3), it.field(4).c_str());
        s_ipc.lastCreated = ds;
        return ds != 0;
    }
    case 2: {
        const int32_t n = it.Int(1), first = it.Int(2), dataSet = it.Int(3);
        if (n <= 0 || !Api_IdOk(dataSet) || (uint64_t)f.dataSize < (uint64_t)n * 8) return false;
        if (first > 0) {
            std::vector<double> values((size_t)n);
            std::memcpy(values.data(), f.data, (size_t)n * 8);
            return Out_PutValueRange(n, first, dataSet, values.data());
        }
        std::vector<float> pairs((size_t)n * 2);
        std::memcpy(pairs.data(), f.data, (size_t)n * 8);
        return Out_PutValuePairs(n, dataSet, pairs.data());
    }
    case 3: {
        // Fields: set, three option flags (their low bytes), the hold flag.
        OutputSetRecord set{};
        if (!Out_ReadSet(it.Int(1), &set)) return false;
        bool& principal = Core_Settings().ComputePrinStress;
        const bool old = principal;
        if (it.Int(5) != 0) principal = false;
        const bool ok =
            Out_RunCleanup(it.Int(1), (it.Int(2) & 0xff) != 0, (it.Int(3) & 0xff) != 0, (it.Int(4) & 0xff) != 0);
        principal = old;
        return ok;
    }
    default: return false;
    }
}

// False when the script a mode 1 poke names is not there (said once, and nothing is queued).
bool PrgPoke(IpcSession* s, const Item& it, const IpcFrame& f)
{
    const HWND main = Shell_MainWindow();
    if (main != 0 && Win_IsIconic(main)) Win_ShowWindow(main, SW_RESTORE);
    const std::string text(reinterpret_cast<const char*>(f.data),
                           strnlen(reinterpret_cast<const char*>(f.data), f.dataSize));
    const int32_t mode = it.Int(0);
    if (mode == 0) {
        Prg_Load(1, text.c_str());
    } else if (mode == 1) {
        if (!Basic_ScriptThere(text.c_str(), false)) return false;
        s->scripts.push_back(text);  // run once the answer is out
    }
    return true;
}

bool SyncPoke(const IpcSession* s, const IpcFrame& f)
{
    const std::string text = DataText(f);
    if (std::strstr(f.item, "WAIT")) {
        s_ipc.waiting = true;
        s_ipc.waitOwner = s->id;
        if (!text.empty()) Msg_Print(MSGF_WARNING, MSG_DDE_IN_PROGRESS, text.c_str());
        Win_SetCursor(IDC_WAIT);
    } else {
        s_ipc.waiting = false;
        s_ipc.waitOwner = 0;
        if (!text.empty()) Msg_Print(MSGF_WARNING, MSG_DDE_COMPLETED, text.c_str());
        Win_SetCursor(IDC_ARROW);
    }
    return true;
}

bool NotifyPoke(const IpcSession* s, const Item& it)
{
    const std::string name = it.field(0);
    if (!s_messageHook || name.empty() || s->peerPid <= 0) return false;
    return s_messageHook(s->peerPid, name.c_str(), it.Int(1), it.Int(2));
}

bool FormatOk(const char* format)
{
    const char* ours = Res_String(STR_IPC_FORMAT);
    return ours && std::strcmp(format, ours) == 0;
}

void EndConversation(IpcSession* s)
{
    if (s->topic == IPC_TOPIC_NONE) return;
    s->topic = IPC_TOPIC_NONE;
    if (s_ipc.connected > 0) --s_ipc.connected;
    if (s_ipc.waiting) s_ipc.keptActive = true;
    else if (s_ipc.connected == 0) s_ipc.keptActive = false;
}

// One frame: its answer status, and its data appended to *data. False closes the connection.
bool Handle(IpcSession* s, const IpcFrame& f, uint32_t* status, std::vector<uint8_t>* data)
{
    *status = IPC_STATUS_NONE;
    switch (f.transaction) {
    case IPC_TX_CONNECT: {
        const char* service = Res_String(STR_PROGRAM_NAME);
        const int32_t topic = IpcServer_TopicCode(f.topic);
        if (s->topic != IPC_TOPIC_NONE || !service || std::strcmp(f.item, service) != 0 || topic == IPC_TOPIC_NONE)
            return true;
        s->topic = topic;
        ++s_ipc.connected;
        *status = IPC_STATUS_OK;
        return true;
    }
    case IPC_TX_DISCONNECT:
        EndConversation(s);
        *status = IPC_STATUS_OK;
        return false;
    default: break;
    }
    // Requests and pokes belong to the conversation's topic and carry the program's format.
    if (s->topic == IPC_TOPIC_NONE || IpcServer_TopicCode(f.topic) != s->topic || !FormatOk(f.format)) return true;
    const Item it = ReadItem(f.item);
    if (f.transaction == IPC_TX_REQUEST) {
        if (Shell_CommandRunning()) return true;
        bool got = false;
        const size_t base = data->size();
        switch (s->topic) {
        case IPC_TOPIC_DB: got = DbRequest(it, data, base); break;
        case IPC_TOPIC_INFO: got = InfoRequest(it, data); break;
        case IPC_TOPIC_DBNEXT: got = DbNextRequest(it, data); break;
        case IPC_TOPIC_DBDEL: got = DbDelRequest(it, data); break;
        default: break;
        }
        if (got) *status = IPC_STATUS_OK;
        else data->resize(base);
        return true;
    }
    bool ok = false;
    switch (s->topic) {
    case IPC_TOPIC_DB: ok = DbPoke(it, f); break;
    case IPC_TOPIC_POST: ok = PostPoke(it, f); break;
    case IPC_TOPIC_INFO: ok = InfoPoke(it, f); break;
    case IPC_TOPIC_SYNC: ok = SyncPoke(s, f); break;
    case IPC_TOPIC_PRG:
        if (!PrgPoke(s, it, f)) *status = IPC_STATUS_PRG_NOT_FOUND;
        break;
    case IPC_TOPIC_NOTIFY: ok = NotifyPoke(s, it); break;
    default: break;
    }
    if (ok) *status = IPC_STATUS_ACK;
    return true;
}

}  // namespace

void IpcServer_OpenSession(IpcSession* s)
{
    s->id = s_ipc.nextSession++;
    s->topic = IPC_TOPIC_NONE;
    s->input.clear();
    s->peerPid = -1;
    s->scripts.clear();
}

void IpcServer_SetMessageHook(IpcMessageHook hook) { s_messageHook = hook; }

bool IpcServer_Feed(IpcSession* s, const uint8_t* data, size_t size, std::vector<uint8_t>* out)
{
    s->input.insert(s->input.end(), data, data + size);
    size_t at = 0;
    bool open = true;
    while (open) {
        IpcFrame f;
        const int64_t got = IpcFrame_Parse(s->input.data() + at, s->input.size() - at, &f);
        if (got == IPC_PARSE_MORE) break;
        if (got == IPC_PARSE_BAD) {
            IpcFrame_EncodeAnswer(IPC_STATUS_ERROR, nullptr, 0, out);
            IpcServer_Lost(s);  // closed without a disconnect: as a partner that went away
            open = false;
            break;
        }
        // The answer is built in place behind its header, which is filled in afterwards.
        const size_t head = out->size();
        Ipc_PutU32(out, 0);
        Ipc_PutU32(out, 0);
        uint32_t status = IPC_STATUS_NONE;
        open = Handle(s, f, &status, out);
        if (out->size() - head - 4 > IPC_FRAME_MAX) {
            out->resize(head + 8);
            status = IPC_STATUS_NONE;
        }
        const uint32_t header[2] = {(uint32_t)(out->size() - head - 4), status};
        for (int k = 0; k < 2; ++k)
            for (int b = 0; b < 4; ++b) (*out)[head + 4 * (size_t)k + (size_t)b] = (uint8_t)(header[k] >> (8 * b));
        at += (size_t)got;
    }
    s->input.erase(s->input.begin(), s->input.begin() + (long)at);
    return open;
}

bool IpcServer_RunScript(IpcSession* s)
{
    if (s->scripts.empty()) return false;
    const std::string path = s->scripts.front();
    s->scripts.erase(s->scripts.begin());
    const bool old = Shell_CommandRunning();
    Shell_SetCommandRunning(true);
    const int32_t errorsBefore = Msg_ErrorsPrinted(), summariesBefore = Msg_SummariesPrinted();
    Basic_RunScript(path.c_str());
    // The script closes once, after its end: its unsaid failed writes, then its closing line.
    FileOut_ReportUnsaid();
    Msg_CloseRun(errorsBefore, summariesBefore);
    Shell_SetCommandRunning(old);
    return true;
}

void IpcServer_Lost(IpcSession* s)
{
    if (s_ipc.waiting && s_ipc.waitOwner == s->id) {
        s_ipc.waiting = false;
        s_ipc.waitOwner = 0;
        s_ipc.keptActive = false;
        Win_SetCursor(IDC_ARROW);
    }
    EndConversation(s);
}

int32_t IpcServer_TopicCode(const char* name)
{
    char topic[32];
    std::snprintf(topic, sizeof topic, "%s", name ? name : "");
    for (int32_t k = 0; k < (int32_t)(sizeof TOPICS / sizeof TOPICS[0]); ++k)
        if (std::strcmp(topic, TOPICS[k]) == 0) return k + 1;
    return IPC_TOPIC_NONE;
}

bool IpcServer_ConversationActive() { return s_ipc.connected > 0 || s_ipc.keptActive; }
bool IpcServer_Waiting() { return s_ipc.waiting; }
int32_t IpcServer_LastCreated() { return s_ipc.lastCreated; }
void IpcServer_SetAnswerCap(int64_t bytes) { s_ipc.answerCap = bytes > 0 ? bytes : IPC_DEFAULT_ANSWER_CAP; }
int64_t IpcServer_AnswerCap() { return s_ipc.answerCap; }
void IpcServer_Reset() { s_ipc = ServerState{}; }

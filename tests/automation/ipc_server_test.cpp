// The IPC server in this process: a client thread talks over the real socket while the test's
// thread services the poll sources, as the message loops do. Golden blocks of the DB, DBNEXT,
// DBDEL and INFO topics, POST building a set that scripts read back, the SYNC wait, the peer
// check, bad frames, and a poke whose box runs a message loop inside its partner's read.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/command_ids.h"
#include "app/commands/cmd_dispatch.h"
#include "automation/dde_server.h"
#include "automation/ipc_server.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/progress.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/lists/id_list.h"
#include "core/group_codes.h"
#include "platform/ipc/ipc_client.h"
#include "platform/ipc/ipc_frame.h"
#include "platform/ipc/ipc_socket.h"
#include "platform/win/win.h"
#include "platform/win/win_poll.h"
#include "tests/automation/script_fixture.h"

namespace {

// Builds an expected block word by word with Ipc_PutU32, so {4, 1, 5} gives 12 bytes. The braces
// take uint32_t without narrowing, which is why callers cast signed values such as a record size
// or a process ID.
std::vector<uint8_t> IpcServerU32s(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> out;
    for (uint32_t w : words) Ipc_PutU32(&out, w);
    return out;
}

// Copies the object's bytes as they lie in memory, in the machine's byte order and with any
// padding, so T must be a plain type. A double adds 8 bytes and a float 4, and that difference
// decides how the POST data below is built.
template <typename T> void Append(std::vector<uint8_t>* out, const T& value)
{
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&value);
    out->insert(out->end(), b, b + sizeof value);
}

// Backs the command-running hooks. It sits outside the fixture because the hook lambdas capture
// nothing, so it outlives each test and SetUp has to clear it.
bool s_commandRunning = false;

// The server runs on the test's own thread and moves on only while that thread calls
// Win_ServicePollSources. A blocking client call must therefore go through Talk, which puts it on
// a second thread; made directly, it would wait for an answer nobody is there to send.
class IpcServer : public ScriptTest {
protected:
    std::string oldRuntime;
    // Keeps an unset variable apart from one set to an empty string, so TearDown can restore
    // either state.
    bool hadRuntime = false;

    // The runtime folder and the hooks are in place before Dde_Start, since the socket is made
    // below that folder. The command flag is cleared for the same reason: an earlier test may have
    // left it on.
    void SetUp() override
    {
        OpenScriptModel("ipc");
        if (const char* r = std::getenv("XDG_RUNTIME_DIR")) hadRuntime = true, oldRuntime = r;
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);  // a private folder of this test
        ShellHooks hooks{};
        hooks.commandRunning = [] { return s_commandRunning; };
        hooks.setCommandRunning = [](bool on) { s_commandRunning = on; };
        Shell_InstallHooks(hooks);
        s_commandRunning = false;
        Dde_Reset();
        Dde_Start();
        ASSERT_TRUE(Dde_Running());
        // Leaves nodes 1, 2, 4 and 5. The gap at 3 is what the tests use as a missing start ID and
        // as the first free ID.
        for (int32_t id = 1; id <= 5; ++id) {
            if (id == 3) continue;
            NodeRecord n{};
            n.x = id, n.y = -id;
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
        }
    }
    void TearDown() override
    {
        // The server is reset while the hooks, the runtime folder and the model are still those of
        // SetUp; the base class comes last. Clearing the uid hook here covers a test that stopped
        // early at an ASSERT, which would otherwise leave the next test's connections refused.
        Dde_Reset();
        Ipc_SetPeerUidHookForTest(-1);
        Shell_ResetHooks();
        if (hadRuntime) setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        ScriptTest::TearDown();
    }

    // Runs talk on a client thread while this thread services the server.
    void Talk(const std::function<void()>& talk)
    {
        // Written by the client thread and polled by this one, hence atomic. An ASSERT that fails
        // inside talk returns from that lambda only, so done is still set and the loop ends, but
        // the test body carries on after Talk.
        std::atomic<bool> done{false};
        std::thread t([&] {
            talk();
            done = true;
        });
        while (!done) Win_ServicePollSources(5);
        t.join();
        // The loop above can end before the server has seen the client's last bytes or its
        // hang-up; these extra rounds let it take them before the test looks at the server's
        // state.
        Pump();
    }
    // Runs a fixed number of short rounds and waits for no condition. Work that needs more rounds
    // is still pending when it returns.
    static void Pump()
    {
        for (int k = 0; k < 20; ++k) Win_ServicePollSources(2);
    }

    // The status tells a refusal from a failure: IPC_STATUS_NONE is an answer from the server,
    // while IPC_STATUS_ERROR is also what Request leaves when no connection could be opened.
    struct Answer {
        uint32_t status;
        std::vector<uint8_t> data;
    };
    // Opens a connection of its own for one request and closes it again, so whatever two calls
    // share is kept by the server and not by the connection.
    Answer Request(const char* topic, const char* item)
    {
        Answer a{IPC_STATUS_ERROR, {}};
        Talk([&] {
            IpcClient c;
            if (!IpcClient_Open(&c, Dde_SocketPath(), "TARKO", topic, "TARKO_Data", 5000)) return;
            a.status = IpcClient_Request(&c, topic, item, &a.data);
            IpcClient_Close(&c);
        });
        return a;
    }
    // Like Request, one connection for each poke. The POST test depends on this: the set and
    // vector made by one poke are filled by later ones over new connections.
    uint32_t Poke(const char* topic, const char* item, const std::vector<uint8_t>& data)
    {
        uint32_t status = IPC_STATUS_ERROR;
        Talk([&] {
            IpcClient c;
            if (!IpcClient_Open(&c, Dde_SocketPath(), "TARKO", topic, "TARKO_Data", 5000)) return;
            status = IpcClient_Poke(&c, topic, item, data.data(), data.size());
            IpcClient_Close(&c);
        });
        return status;
    }
    // The terminating NUL is part of the data: "250" gives 4 bytes and "" gives 1.
    static std::vector<uint8_t> Text(const char* t) { return std::vector<uint8_t>(t, t + std::strlen(t) + 1); }

    // Sends raw bytes on a new connection; the answer frame, or empty when the server closed it.
    std::vector<uint8_t> Raw(const std::vector<uint8_t>& bytes, bool closeAfter = false)
    {
        std::vector<uint8_t> frame;
        Talk([&] {
            const int fd = Ipc_Connect(Dde_SocketPath());
            if (fd < 0) return;
            Ipc_WriteAll(fd, bytes.data(), bytes.size());
            // Shuts only the sending side, so the server sees the end of the input while an answer
            // could still be read here.
            if (closeAfter) shutdown(fd, SHUT_WR);
            Ipc_ReadAnswer(fd, 2000, &frame);
            close(fd);
        });
        return frame;
    }
    // Gives the record as the database stores it, Db_RecordSize bytes long, which is the form the
    // answer blocks carry. That size is not assumed to equal sizeof(NodeRecord).
    std::vector<uint8_t> NodeBytes(int32_t id)
    {
        std::vector<uint8_t> rec((size_t)Db_RecordSize(DBT_NODE));
        int32_t at = id;
        EXPECT_TRUE(Db_ReadBytes(DBT_NODE, at, rec.data(), 0));
        return rec;
    }
};

TEST_F(IpcServer, DbRequestsAnswerCountAndRecordBlocks)
{
    // The item reads type, set, first ID, count. A count of -1 asks for the summary: 4 nodes,
    // lowest ID 1, highest ID 5.
    EXPECT_EQ(Request("DB", "7,1,1,-1").data, IpcServerU32s({4, 1, 5}));
    // A count of 0 gives the bare block header, no records and then the record size, so a partner
    // can learn the size before asking for data.
    EXPECT_EQ(Request("DB", "7,1,1,0").data, IpcServerU32s({0, (uint32_t)Db_RecordSize(DBT_NODE)}));
    // From a missing ID the block starts at the next used one.
    std::vector<uint8_t> two = IpcServerU32s({2, (uint32_t)Db_RecordSize(DBT_NODE), 4});
    const std::vector<uint8_t> n4 = NodeBytes(4), n5 = NodeBytes(5);
    two.insert(two.end(), n4.begin(), n4.end());
    Ipc_PutU32(&two, 5);
    two.insert(two.end(), n5.begin(), n5.end());
    // Starts at the missing ID 3 and asks for nine, but only 4 and 5 follow, so the header says 2
    // and the block ends there.
    EXPECT_EQ(Request("DB", "7,1,3,9").data, two);

    // In turn: two types that are not served, set 0, ID 0 and an ID that is too large. Each is
    // refused with IPC_STATUS_NONE and no data, and the connection itself does not fail.
    for (const char* item : {"2,1,1,1", "128,1,1,1", "7,0,1,1", "7,1,0,1", "7,100000000,1,1"}) {
        const Answer a = Request("DB", item);
        EXPECT_EQ(a.status, IPC_STATUS_NONE) << item;
        EXPECT_TRUE(a.data.empty()) << item;
    }
    // A cap below the block refuses it instead of sending part of it.
    IpcServer_SetAnswerCap(64);
    EXPECT_EQ(Request("DB", "7,1,1,1000000000").status, IPC_STATUS_NONE);
    // A cap of 0 lifts the limit again. The same request then gives the whole block: 8 bytes of
    // header and, for each of the 4 nodes, a 4-byte ID and its record.
    IpcServer_SetAnswerCap(0);
    EXPECT_EQ(Request("DB", "7,1,1,1000000000").data.size(), 8 + 4 * (4 + (size_t)Db_RecordSize(DBT_NODE)));
}

// A block of many records over many pages and several of the server's read batches, with IDs
// missing here and there, is the records in ID order as single reads give them.
TEST_F(IpcServer, DbRequestsOfManyRecordsGiveEachUsedRecordInIdOrder)
{
    for (int32_t id = 6; id <= 3000; ++id) {
        if (id % 7 == 0 || (id > 1000 && id < 1400)) continue;
        NodeRecord n{};
        n.x = id, n.y = 0.5 * id, n.z = -id;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    const uint32_t size = (uint32_t)Db_RecordSize(DBT_NODE);
    struct Row {
        int32_t from, count;
    };
    // The rows cover a count that outlasts the records, a run that stays below the big gap, one
    // that crosses it and one that meets the end. From 999 the IDs go 999, 1000, 1401, because
    // 1400 is a multiple of 7. From 2990 only 10 nodes are left of the 50 asked for, 2996 being
    // missing.
    for (const Row row : {Row{1, 2999}, Row{100, 700}, Row{999, 300}, Row{2990, 50}}) {
        std::vector<uint8_t> want = IpcServerU32s({0, size});
        uint32_t n = 0;
        // Walks the IDs one at a time as an independent check on the server's batches. The walk
        // stops at the count or when Db_NextId leaves the range ID_MIN to ID_MAX, which is how it
        // shows that no record follows.
        for (int32_t id = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, row.from, 1);
             (int32_t)n < row.count && id >= ID_MIN && id <= ID_MAX;
             id = Db_NextId(0, DBT_NODE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
            Ipc_PutU32(&want, (uint32_t)id);
            const std::vector<uint8_t> rec = NodeBytes(id);
            want.insert(want.end(), rec.begin(), rec.end());
            ++n;
        }
        // The number of records is known only after the walk, so it goes over the zero first word
        // now.
        std::memcpy(want.data(), &n, 4);
        const std::string item = "7,1," + std::to_string(row.from) + "," + std::to_string(row.count);
        const Answer a = Request("DB", item.c_str());
        EXPECT_EQ(a.status, IPC_STATUS_OK) << item;
        EXPECT_EQ(a.data, want) << item;
    }
}

TEST_F(IpcServer, NextAndDeleteTopics)
{
    // The item reads mode, type, set, ID. Mode 0 gives the next used ID, so 2 leads to 4; mode 1
    // gives the next free one, so 1 leads to 3. When no used ID follows, the answer is 2147483647
    // and not a refusal.
    EXPECT_EQ(Request("DBNEXT", "0,7,1,2").data, IpcServerU32s({4}));
    EXPECT_EQ(Request("DBNEXT", "1,7,1,1").data, IpcServerU32s({3}));
    EXPECT_EQ(Request("DBNEXT", "0,7,1,5").data, IpcServerU32s({2147483647}));
    EXPECT_EQ(Request("DBNEXT", "0,2,1,1").status, IPC_STATUS_NONE);

    // Node 1 is put in two further sets, so that deleting one whole set can be shown to leave the
    // other alone.
    NodeRecord n{};
    ASSERT_TRUE(Put(DBT_NODE, 7, 1, &n));
    ASSERT_TRUE(Put(DBT_NODE, 8, 1, &n));
    EXPECT_EQ(Request("DBDEL", "7,1,2").data, IpcServerU32s({1}));
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 2));
    // The first 7 is the type and the second the set; an ID of -1 takes every node of that set.
    EXPECT_EQ(Request("DBDEL", "7,7,-1").data, IpcServerU32s({1}));
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, 7, 1));
    EXPECT_TRUE(Db_RecordExists(DBT_NODE, 8, 1));
    EXPECT_EQ(Request("DBDEL", "112,1,1").status, IPC_STATUS_NONE);
    // With -1 for the set as well, the nodes of all sets go, which is checked in set 8 and in the
    // main set.
    EXPECT_EQ(Request("DBDEL", "7,-1,-1").data, IpcServerU32s({1}));
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, 8, 1));
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 4));
}

TEST_F(IpcServer, DbPokeWritesWholeEntriesOrNothing)
{
    const uint32_t size = (uint32_t)Db_RecordSize(DBT_NODE);
    NodeRecord n{};
    n.x = 42;
    std::vector<uint8_t> data;
    for (uint32_t id : {10u, 11u}) {
        Ipc_PutU32(&data, id);
        Append(&data, n);
        // Append adds sizeof n bytes, but an entry is the ID plus exactly Db_RecordSize bytes. The
        // resize takes the first size off and puts the stored one on, so the next ID starts where
        // the server looks for it.
        data.resize(data.size() - sizeof n + size);
    }
    std::vector<uint8_t> partial(data.begin(), data.end() - 1);
    EXPECT_EQ(Poke("DB", "7,1,0,2", partial), IPC_STATUS_NONE);  // not whole entries
    EXPECT_EQ(Poke("DB", "7,1,0,3", data), IPC_STATUS_NONE);     // fewer entries than count
    EXPECT_EQ(Poke("DB", "7,1,0,0", data), IPC_STATUS_NONE);     // count 0
    EXPECT_EQ(Poke("DB", "2,1,0,2", data), IPC_STATUS_NONE);
    // The one-byte-short block held a whole first entry for ID 10. That it is not there shows the
    // length is checked before anything is written.
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 10));
    EXPECT_EQ(Poke("DB", "7,1,0,2", data), IPC_STATUS_ACK);
    NodeRecord back;
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 11, &back));
    EXPECT_EQ(back.x, 42);
    // A request while a command runs answers nothing; a poke still writes.
    s_commandRunning = true;
    EXPECT_EQ(Request("DB", "7,1,1,-1").status, IPC_STATUS_NONE);
    // Changes the low byte of the first ID from 10 to 12. The data still holds two entries while
    // the item says 1, so data beyond the count is accepted.
    data[0] = 12;
    EXPECT_EQ(Poke("DB", "7,1,0,1", data), IPC_STATUS_ACK);
    EXPECT_TRUE(Db_RecordExists(DBT_NODE, SET_MAIN, 12));
}

TEST_F(IpcServer, InfoAnswersAndPokes)
{
    const Answer header = Request("INFO", "5");
    ASSERT_EQ(header.data.size(), sizeof(ModelHeader));
    EXPECT_EQ(std::memcmp(header.data.data(), Db_Header(), sizeof(ModelHeader)), 0);
    // The name comes in a fixed field of 260 bytes whatever its length, and ends at its NUL.
    const Answer path = Request("INFO", "3");
    ASSERT_EQ(path.data.size(), 260u);
    EXPECT_STREQ(reinterpret_cast<const char*>(path.data.data()), Model_FileName());
    EXPECT_EQ(Request("INFO", "2").data, IpcServerU32s({(uint32_t)getpid()}));
    // INFO 0 gives the ID made by the last POST that created something, and 0 before any. The POST
    // test reads its new IDs this way.
    EXPECT_EQ(Request("INFO", "0").data, IpcServerU32s({0}));
    EXPECT_EQ(Request("INFO", "8").status, IPC_STATUS_NONE);
    EXPECT_EQ(Request("INFO", "7,44").data, IpcServerU32s({0, 1}));  // no such group

    // A group of two nodes and one element, listed category by category.
    GroupRecord g{};
    // The group holds no members itself: each category names an ID list, here 501 for nodes and
    // 502 for elements.
    g.listSet[Grp_TypeToCategory(DBT_NODE)] = 501;
    g.listSet[Grp_TypeToCategory(DBT_ELEMENT)] = 502;
    for (int32_t id : {5, 2}) ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 501, id));
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 502, 9));
    ASSERT_TRUE(Put(DBT_GROUP, SET_MAIN, 3, &g));
    // The answer follows the category order, which the test asks for instead of assuming it.
    // Within a category the IDs ascend, so 5 and 2 come back as 2, 5. The second word is the
    // number of type and ID pairs plus one: 4 for three pairs, and 1 for the group that does not
    // exist.
    const bool nodesFirst = Grp_TypeToCategory(DBT_NODE) < Grp_TypeToCategory(DBT_ELEMENT);
    const std::vector<uint8_t> expected = nodesFirst ? IpcServerU32s({0, 4, DBT_NODE, 2, DBT_NODE, 5, DBT_ELEMENT, 9})
                                                     : IpcServerU32s({0, 4, DBT_ELEMENT, 9, DBT_NODE, 2, DBT_NODE, 5});
    EXPECT_EQ(Request("INFO", "7,3").data, expected);

    // The percent signs must arrive unchanged, which shows the text is printed as data and never
    // used as a format.
    EXPECT_EQ(Poke("INFO", "2", Text("100%s%n done")), IPC_STATUS_ACK);
    EXPECT_EQ(LastLine(), "100%s%n done");
    // Item -1 sets the progress total and turns progress on, and -2 sets the position, so 125 of
    // 250 gives 0.5. A total of 0 turns it off.
    EXPECT_EQ(Poke("INFO", "-1", Text("250")), IPC_STATUS_ACK);
    EXPECT_TRUE(Progress_On());
    EXPECT_EQ(Progress_Total(), 250);
    EXPECT_EQ(Poke("INFO", "-2", Text("125")), IPC_STATUS_ACK);
    EXPECT_DOUBLE_EQ(Progress_Fraction(), 0.5);
    EXPECT_EQ(Poke("INFO", "-1", Text("0")), IPC_STATUS_ACK);
    EXPECT_FALSE(Progress_On());
}

TEST_F(IpcServer, PostBuildsASetThatScriptsReadBack)
{
    EXPECT_EQ(Poke("POST", "0,1,2,1.5,From partner", {}), IPC_STATUS_ACK);
    // An ACK carries no ID, so the partner has to ask for it with INFO 0 before the next POST that
    // creates something replaces it.
    const int32_t set = (int32_t)Ipc_GetU32(Request("INFO", "0").data.data());
    ASSERT_GT(set, 0);
    EXPECT_NE(LastLine().find(std::to_string(set)), std::string::npos);
    EXPECT_EQ(Poke("POST", ("1," + std::to_string(set) + ",1,1,Disp").c_str(), {}), IPC_STATUS_ACK);
    const uint32_t ds = Ipc_GetU32(Request("INFO", "0").data.data());
    ASSERT_GT(ds, 0u);
    std::vector<uint8_t> range;
    // With 1 as the third field the data is plain doubles for a run of IDs: 3 values from ID 1 put
    // 2.5 at node 2.
    for (double v : {1.25, 2.5, 3.75}) Append(&range, v);
    EXPECT_EQ(Poke("POST", ("2,3,1," + std::to_string(ds)).c_str(), range), IPC_STATUS_ACK);
    std::vector<uint8_t> pairs;
    // With 0 as the third field the data is pairs of floats, ID then value, so this is one pair
    // that puts -8.5 at node 5. Asking for two pairs needs 16 bytes and only 8 are there.
    for (float v : {5.0f, -8.5f}) Append(&pairs, v);
    EXPECT_EQ(Poke("POST", ("2,1,0," + std::to_string(ds)).c_str(), pairs), IPC_STATUS_ACK);
    EXPECT_EQ(Poke("POST", ("2,2,0," + std::to_string(ds)).c_str(), pairs), IPC_STATUS_NONE);  // data short
    EXPECT_EQ(Poke("POST", ("3," + std::to_string(set) + ",1,1,1,1").c_str(), {}), IPC_STATUS_ACK);
    EXPECT_EQ(Poke("POST", "4", {}), IPC_STATUS_NONE);

    const std::string s = std::to_string(set);
    const std::vector<std::string> lines =
        Run("Dim d As Double, a As Double, b As Double, c As Double, i As Long, j As Long\n"
            "r = zub_OutpGetData(" +
            s +
            ", 1, 2, d): Print r; \" \"; d\n"
            "r = zub_OutpGetData(" +
            s +
            ", 1, 5, d): Print r; \" \"; d\n"
            "r = zub_OutpGetVectorMaxMinData(" +
            s + ", 1, a, b, c, i, j): Print r; \" \"; b; \" \"; i; \" \"; c; \" \"; j\n");
    // Scripts print -1 for success. The last line is the maximum 3.75 at node 3 and the minimum
    // -8.5 at node 5, so the run and the pair ended up in the same vector.
    EXPECT_EQ(lines, (std::vector<std::string>{"-1 2.5", "-1 -8.5", "-1 3.75 3 -8.5 5"}));
}

TEST_F(IpcServer, SyncWaitRefusesCommandsUntilClearedOrItsHolderDies)
{
    EXPECT_EQ(Poke("SYNC", "WAIT", Text("")), IPC_STATUS_ACK);
    EXPECT_TRUE(IpcServer_Waiting());
    EXPECT_TRUE(Dde_ConversationActive());  // a clean disconnect keeps the wait
    // Called directly on this thread, with no client involved: the wait is kept in the server and
    // outlives the connection that set it.
    EXPECT_FALSE(Cmd_Dispatch(CMD_FILE_PROGRAM_RUN, (HMENU)0));
    // The refusal, then the summary that closes a command which printed an error.
    EXPECT_NE(Line(Msg_LineCount() - 1).find("Active DDE Conversation"), std::string::npos);
    EXPECT_EQ(LastLine(), "Errors have Occurred. Check Message Window.");
    EXPECT_EQ(Poke("SYNC", "GO", Text("solver")), IPC_STATUS_ACK);
    EXPECT_FALSE(Dde_ConversationActive());
    EXPECT_EQ(LastLine(), "DDE Completed (solver) ... Please Continue.");

    // A partner that dies holding the wait releases it.
    Talk([&] {
        IpcClient c;
        ASSERT_TRUE(IpcClient_Open(&c, Dde_SocketPath(), "TARKO", "SYNC", "TARKO_Data", 5000));
        const std::vector<uint8_t> t = Text("run");
        EXPECT_EQ(IpcClient_Poke(&c, "SYNC", "WAIT", t.data(), t.size()), IPC_STATUS_ACK);
        // Closes the descriptor itself, because IpcClient_Close would end the conversation
        // properly and the wait would then stay. The rounds at the end of Talk let the server
        // notice the hang-up.
        close(c.fd);  // no disconnect frame
    });
    EXPECT_FALSE(IpcServer_Waiting());
    EXPECT_FALSE(Dde_ConversationActive());
}

// A poke whose script shows a box runs a message loop after its answer went out. The partner's
// next poke, taken inside that loop, is answered there and its script runs only after the first
// has ended; its hang-up frees the session only then, not under the box.
TEST_F(IpcServer, PokeShowingABoxEndsBeforeThePartnersNextBytesAreRead)
{
    // Writes the script file and returns its path, NUL included, as the data of a PRG poke.
    const auto script = [&](const char* name, const char* text) {
        std::ofstream(dir + "/" + name) << text;
        return Text((dir + "/" + name).c_str());
    };
    const std::vector<uint8_t> first = script("first.bas", "Print MsgBox(\"Go on?\", 4)\nPrint \"first\"\n");
    const std::vector<uint8_t> second = script("second.bas", "Print \"second\"\n");
    const std::vector<uint8_t> third = script("third.bas", "Print \"third\"\n");
    const int32_t answered = Win_HeadlessAnswerCount();
    const int32_t before = Msg_LineCount();
    Talk([&] {
        // Works on the bare socket because IpcClient_Poke waits for its answer, and here the
        // second poke has to be sent while the first one's script is still at its box.
        const int fd = Ipc_Connect(Dde_SocketPath());
        ASSERT_GE(fd, 0);
        std::vector<uint8_t> frame, answer;
        ASSERT_TRUE(IpcFrame_Encode(IPC_TX_CONNECT, "PRG", "TARKO", "TARKO_Data", nullptr, 0, &frame));
        ASSERT_TRUE(Ipc_WriteAll(fd, frame.data(), frame.size()));
        ASSERT_TRUE(Ipc_ReadAnswer(fd, 2000, &answer));
        frame.clear();  // frames are appended
        ASSERT_TRUE(IpcFrame_Encode(IPC_TX_POKE, "PRG", "1", "TARKO_Data", first.data(), first.size(), &frame));
        ASSERT_TRUE(Ipc_WriteAll(fd, frame.data(), frame.size()));
        usleep(100000);  // the box is up by now
        frame.clear();
        ASSERT_TRUE(IpcFrame_Encode(IPC_TX_POKE, "PRG", "1", "TARKO_Data", second.data(), second.size(), &frame));
        ASSERT_TRUE(Ipc_WriteAll(fd, frame.data(), frame.size()));
        close(fd);  // gone without waiting for the answers
    });
    // The client is gone by now, but the scripts it queued may still have to run.
    Pump();
    std::vector<std::string> printed;
    for (int32_t n = before + 1; n <= Msg_LineCount(); ++n) printed.push_back(Line(n));
    // The 7 is MsgBox's "No", given by the headless window layer, whose count goes up by one.
    // "second" after "first" proves that the later script did not run inside the box's loop.
    EXPECT_EQ(printed, (std::vector<std::string>{"7", "first", "second"}));
    EXPECT_EQ(Win_HeadlessAnswerCount(), answered + 1);
    // The server goes on serving new partners.
    EXPECT_NE(Poke("PRG", "1", third), IPC_STATUS_ERROR);
    EXPECT_EQ(LastLine(), "third");
}

// A PRG poke of a script that is not there says so once, queues nothing and is refused; one of a
// script that is there is carried out and answers 0.
TEST_F(IpcServer, PokeOfAMissingScriptIsRefusedWithOneLine)
{
    const std::string missing = dir + "/nosuch.bas";
    const int32_t before = Msg_LineCount(), errors = Msg_ErrorsPrinted();
    EXPECT_EQ(Poke("PRG", "1", Text(missing.c_str())), IPC_STATUS_PRG_NOT_FOUND);
    // Gives a wrongly queued script the chance to run. The line count must still be just one
    // higher afterwards.
    Pump();
    ASSERT_EQ(Msg_LineCount(), before + 1);
    EXPECT_EQ(LastLine(), "Unable to Open File " + missing + ": Not Found.");
    EXPECT_EQ(Msg_ErrorsPrinted(), errors + 1);
    std::ofstream(dir + "/there.bas") << "Print \"there\"\n";
    // On this topic IPC_STATUS_NONE means the script was taken; on DB the same status is a
    // refusal.
    EXPECT_EQ(Poke("PRG", "1", Text((dir + "/there.bas").c_str())), IPC_STATUS_NONE);
    Pump();
    EXPECT_EQ(LastLine(), "there");
    EXPECT_EQ(Msg_ErrorsPrinted(), errors + 1);
}

TEST_F(IpcServer, ConnectNeedsTheExactServiceAndTopic)
{
    struct Row {
        const char* service;
        const char* topic;
        bool accepted;
    };
    // Both names are compared with their case, and DBNEXT is accepted as a topic of its own
    // although it begins with DB.
    const Row rows[] = {{"TARKO", "DB", true},
                        {"Tarko", "DB", false},
                        {"TARKO", "db", false},
                        {"TARKO", "DBNEXT", true},
                        {"TARKO", "ADVISE", false}};
    for (const Row& r : rows) {
        bool ok = false;
        Talk([&] {
            IpcClient c;
            ok = IpcClient_Open(&c, Dde_SocketPath(), r.service, r.topic, "TARKO_Data", 5000);
            IpcClient_Close(&c);
        });
        EXPECT_EQ(ok, r.accepted) << r.service << " " << r.topic;
    }
    // Another format is refused.
    uint32_t status = 0;
    Talk([&] {
        IpcClient c;
        // The connection opens even with a foreign format; it is the request that gets refused.
        ASSERT_TRUE(IpcClient_Open(&c, Dde_SocketPath(), "TARKO", "INFO", "TEXT", 5000));
        std::vector<uint8_t> d;
        status = IpcClient_Request(&c, "INFO", "0", &d);
        IpcClient_Close(&c);
    });
    EXPECT_EQ(status, IPC_STATUS_NONE);
    EXPECT_FALSE(Dde_ConversationActive());
}

TEST_F(IpcServer, AnotherUsersConnectionIsClosedUnread)
{
    // Widened before the addition, so the result cannot wrap round and always differs from the
    // real user ID.
    Ipc_SetPeerUidHookForTest((int64_t)getuid() + 1);
    bool opened = true;
    Talk([&] {
        IpcClient c;
        opened = IpcClient_Open(&c, Dde_SocketPath(), "TARKO", "DB", "TARKO_Data", 2000);
        IpcClient_Close(&c);
    });
    EXPECT_FALSE(opened);
    EXPECT_FALSE(Dde_ConversationActive());
    Ipc_SetPeerUidHookForTest(-1);
    EXPECT_EQ(Request("DB", "7,1,1,-1").status, IPC_STATUS_OK);
}

// As root: a child that became another user reaches the socket (the folders opened for it here)
// and is closed before anything is read.
TEST_F(IpcServer, AnotherUidProcessIsClosedUnread)
{
    if (getuid() != 0) GTEST_SKIP() << "needs root to switch a child to another user";
    // Mode 0711 lets others pass through the folders and 0666 lets them connect. With file
    // permissions out of the way, only the server's peer check can turn the child away.
    ASSERT_EQ(chmod(dir.c_str(), 0711), 0);
    ASSERT_EQ(chmod((dir + "/tarko").c_str(), 0711), 0);
    ASSERT_EQ(chmod(Dde_SocketPath(), 0666), 0);
    std::vector<uint8_t> frame;
    // The frame and the path are built before the fork, so that the child has little left to do
    // but make system calls.
    ASSERT_TRUE(IpcFrame_Encode(IPC_TX_CONNECT, "DB", "TARKO", "TARKO_Data", nullptr, 0, &frame));
    const std::string path = Dde_SocketPath();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, since a process that has given up root can no longer change it.
        // The child leaves by _exit, so it runs none of the test program's own cleanup; 3, 2 and 1
        // tell a failed switch, a failed connect and an unexpected answer apart.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        const int fd = Ipc_Connect(path);
        if (fd < 0) _exit(2);
        Ipc_WriteAll(fd, frame.data(), frame.size());
        uint8_t b;
        // Closed with nothing answered; a reset says the frame sent was never read.
        const ssize_t n = recv(fd, &b, 1, 0);
        _exit(n == 0 || (n < 0 && errno == ECONNRESET) ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) Win_ServicePollSources(5);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(Dde_ConversationActive());
    // Still the four nodes of SetUp.
    EXPECT_EQ(Db_Header()->recordCount[DBT_NODE], 4);
}

TEST_F(IpcServer, BadFramesCloseTheConnectionAndChangeNothing)
{
    // Each bad frame differs from this accepted one in a single field, so each refusal has one
    // cause.
    std::vector<uint8_t> good;
    ASSERT_TRUE(IpcFrame_Encode(IPC_TX_CONNECT, "DB", "TARKO", "TARKO_Data", nullptr, 0, &good));
    std::vector<uint8_t> unknown = good;
    unknown[4] = 9;  // transaction 9
    std::vector<uint8_t> noNul = good;
    // Skips three words, the frame length, the transaction and the topic length, and then the two
    // letters of "DB", which gives offset 14.
    noNul[4 + 4 + 4 + 2] = 'X';  // the topic's NUL
    std::vector<uint8_t> shortData = good;
    // A connect frame has no data, so its last four bytes are the data length; this sets the low
    // byte.
    shortData[shortData.size() - 4] = 5;  // data of 5 bytes said, none there
    // The first frame claims one byte more than the maximum. The last claims 3 bytes, too few even
    // for the transaction word.
    const std::vector<std::vector<uint8_t>> frames = {
        IpcServerU32s({IPC_FRAME_MAX + 1, 1}), unknown, noNul, shortData, IpcServerU32s({3, 0}),
    };
    const int32_t before = Db_Header()->recordCount[DBT_NODE];
    for (const std::vector<uint8_t>& f : frames) {
        const std::vector<uint8_t> answer = Raw(f);
        // An answer without data is 8 bytes: the length word, then the status at offset 4.
        ASSERT_EQ(answer.size(), 8u);
        EXPECT_EQ(Ipc_GetU32(answer.data() + 4), IPC_STATUS_ERROR);
    }
    // A truncated header and the connection closed: nothing to answer.
    EXPECT_TRUE(Raw({0x10, 0, 0}, true).empty());
    EXPECT_EQ(Db_Header()->recordCount[DBT_NODE], before);
    EXPECT_FALSE(Dde_ConversationActive());
    EXPECT_EQ(Request("DB", "7,1,1,-1").data, IpcServerU32s({4, 1, 5}));
}

TEST(IpcFolder, AFolderNotPrivateIsRefused)
{
    // mkdtemp writes the chosen name over the X's, so this has to be an array that can be changed.
    char tmpl[] = "/tmp/tarko_ipcdir_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string root = tmpl;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards old only tells
    // whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    ASSERT_EQ(mkdir((root + "/tarko").c_str(), 0755), 0);
    // mkdir's mode is cut by the umask: under 077 the folder would come out as 0700 and be
    // accepted. chmod sets the mode exactly.
    ASSERT_EQ(chmod((root + "/tarko").c_str(), 0755), 0);
    std::string reason;
    EXPECT_FALSE(Ipc_PrepareFolder(&reason));
    EXPECT_NE(reason.find("0700"), std::string::npos);
    // The same folder with nothing but its mode changed is now accepted, so the mode was the
    // reason for the refusal.
    ASSERT_EQ(chmod((root + "/tarko").c_str(), 0700), 0);
    EXPECT_TRUE(Ipc_PrepareFolder(&reason));
    if (old) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    // The inner folder goes first, as rmdir removes only empty ones.
    rmdir((root + "/tarko").c_str());
    rmdir(root.c_str());
}

}  // namespace

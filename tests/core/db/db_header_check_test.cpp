// Damaged model headers: a count or ID of the header that no sound model holds is brought in line
// with the directory and the stored output when the model opens, or the model is refused with the
// database's message. Every model that opens takes a new node, a new element and a new output
// vector with values of its own, saves, reopens and passes dbtool's reference check.
#include "tests/core/db/db_fixture.h"

#include <cstddef>
#include <filesystem>
#include <sys/stat.h>

#include "core/db/journal.h"
#include "tests/support/page_checks.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"

namespace {

constexpr int32_t NODES = 50;
constexpr int32_t ELEMENTS = 2;
constexpr int32_t DATA_SET = 3;  // the stored output's one vector holds its values here

// A node as dbtool writes one: the header's defaults, layer 1.
bool WriteNode(int32_t id)
{
    const ModelHeader* h = Db_Header();
    NodeRecord n;
    memset(&n, 0, sizeof n);
    n.outCsys = h->nodeOutputCsys;
    n.defCsys = h->activeId[DBT_CSYS];
    n.x = id;
    n.layer = 1;
    return Db_AccessRecord(DB_OP_WRITE, DBT_NODE, 0, SET_MAIN, &id, &n, 0);
}

// A plot-only element (it names no property) between nodes 1 and 2, counted on both nodes.
bool WriteElement(int32_t id)
{
    ElementRecord e;
    memset(&e, 0, sizeof e);
    e.elemType = ELEM_PLOT_ONLY;
    e.node[0] = 1;
    e.node[1] = 2;
    return Db_AccessRecord(DB_OP_WRITE, DBT_ELEMENT, 0, SET_MAIN, &id, &e, 0) &&
           Db_AddToRefCount(DBT_NODE, SET_MAIN, 1, DBT_ELEMENT, 1) && Db_AddToRefCount(DBT_NODE, SET_MAIN, 2, DBT_ELEMENT, 1);
}

// Vector vectorId of output set 1 (made when missing) with its values, one per node, in data set
// dataSet; the header's counter names the last data set handed out, as the output store keeps it.
bool WriteOutputVector(int32_t vectorId, int32_t dataSet)
{
    int32_t setId = 1;
    if (!Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, setId)) {
        OutputSetRecord os;
        memset(&os, 0, sizeof os);
        strcpy(os.title, "damaged header");
        if (!Db_AccessRecord(DB_OP_WRITE, DBT_OUTPUT_SET, 0, SET_MAIN, &setId, &os, 0)) return false;
    }
    OutputVectorRecord v;
    memset(&v, 0, sizeof v);
    v.dataSet = dataSet;
    v.entityKind = 7;
    strcpy(v.title, "values");
    if (!Db_AccessRecord(DB_OP_WRITE, DBT_OUTPUT_VECTOR, 0, setId, &vectorId, &v, 0)) return false;
    for (int32_t id = 1; id <= NODES; id++) {
        OutputDataRecord d{(float)id};
        if (!Db_AccessRecord(DB_OP_WRITE, DBT_OUTPUT_DATA, 0, dataSet, &id, &d, 0)) return false;
    }
    Db_Header()->highestOutputSet = dataSet;
    return true;
}

// The "DBInfo" stream of a closed model file: read whole, or one int32 in it overwritten.
bool HeaderOfFile(const std::string& path, ModelHeader* out, const int32_t* patch = nullptr, size_t at = 0)
{
    CfbStorage* root = nullptr;
    CfbStorage* sub = nullptr;
    CfbStream* info = nullptr;
    size_t got = 0;
    bool ok = Cfb_OpenFile(path.c_str(), CFB_OPEN_READWRITE, &root) == CFB_OK &&
              Cfb_OpenStorage(root, DB_SUBSTORAGE, &sub) == CFB_OK &&
              Cfb_OpenStream(sub, DB_STREAM_INFO, &info) == CFB_OK;
    if (ok && patch) ok = Cfb_WriteStream(info, at, patch, sizeof *patch) == CFB_OK;
    if (ok && out) ok = Cfb_ReadStream(info, 0, out, sizeof *out, &got) == CFB_OK && got == sizeof *out;
    if (info) Cfb_CloseStream(info);
    if (sub) Cfb_CloseStorage(sub);
    if (ok && patch) ok = Cfb_Flush(root) == CFB_OK;
    if (root) Cfb_CloseStorage(root);
    return ok;
}

std::string s_log;
void KeepLog(const char*, const char* text) { s_log += text ? text : ""; }

constexpr size_t Cell(size_t array, int32_t type) { return array + sizeof(int32_t) * (size_t)type; }

}  // namespace

class DbHeaderCheckTest : public DbTest {};

TEST_F(DbHeaderCheckTest, DamagedCountsAndIdsAreMendedOrRefused)
{
    const std::string tool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    struct stat st;
    const bool haveTool = stat(tool.c_str(), &st) == 0;
    const size_t COUNT = offsetof(ModelHeader, recordCount), HIGH = offsetof(ModelHeader, highestId),
                 LOW = offsetof(ModelHeader, lowestId), NEXT = offsetof(ModelHeader, nextFreeId),
                 STEP = offsetof(ModelHeader, idIncrement), ACTIVE = offsetof(ModelHeader, activeId);
    const size_t NONE = SIZE_MAX;
    struct Case {
        const char* name;
        size_t at;
        int32_t value;
        bool opens;
        int32_t after;  // the field once open
    } cases[] = {
        {"sound model", NONE, 0, true, 0},
        {"node count at the int32 limit", Cell(COUNT, DBT_NODE), INT32_MAX, true, NODES},
        {"negative node count", Cell(COUNT, DBT_NODE), -1, true, NODES},
        {"element count at the int32 limit", Cell(COUNT, DBT_ELEMENT), INT32_MAX, true, ELEMENTS},
        {"count of a type without records", Cell(COUNT, DBT_LOAD_SET), INT32_MAX, true, 0},
        {"negative count of a type without statistics", Cell(COUNT, DBT_CHANGE_LOG), -4, true, 0},
        {"highest node ID at the int32 limit", Cell(HIGH, DBT_NODE), INT32_MAX, true, NODES},
        {"negative highest node ID", Cell(HIGH, DBT_NODE), -5, true, NODES},
        {"lowest node ID above the highest", Cell(LOW, DBT_NODE), 1000, true, 1},
        {"lowest element ID above the highest", Cell(LOW, DBT_ELEMENT), 3, true, 1},
        {"lowest ID of a type without records", Cell(LOW, DBT_LOAD_SET), 3, true, ID_NONE_UP},
        {"highest element ID at the int32 limit", Cell(HIGH, DBT_ELEMENT), INT32_MAX, true, ELEMENTS},
        {"next free node ID past the last ID", Cell(NEXT, DBT_NODE), ID_MAX + 1, true, NODES + 1},
        {"next free node ID at the int32 limit", Cell(NEXT, DBT_NODE), INT32_MAX, true, NODES + 1},
        {"negative next free node ID", Cell(NEXT, DBT_NODE), -7, true, NODES + 1},
        {"next free element ID past the last ID", Cell(NEXT, DBT_ELEMENT), ID_MAX + 1, true, ELEMENTS + 1},
        {"negative next free element ID", Cell(NEXT, DBT_ELEMENT), -1, true, ELEMENTS + 1},
        {"next free coordinate system zero", Cell(NEXT, DBT_CSYS), 0, true, CSYS_FIRST_USER},
        {"zero node increment", Cell(STEP, DBT_NODE), 0, true, 1},
        {"negative node increment", Cell(STEP, DBT_NODE), -3, true, 1},
        {"huge node increment", Cell(STEP, DBT_NODE), INT32_MAX, true, ID_MAX},
        {"active coordinate system at the int32 limit", Cell(ACTIVE, DBT_CSYS), INT32_MAX, true, 0},
        {"negative active layer", Cell(ACTIVE, DBT_LAYER), -1, true, 0},
        {"node output system at the int32 limit", offsetof(ModelHeader, nodeOutputCsys), INT32_MAX, true, 0},
        {"negative window view", offsetof(ModelHeader, windowViews), -1, true, 0},
        {"output data-set counter at the int32 limit", offsetof(ModelHeader, highestOutputSet), INT32_MAX, true,
         DATA_SET},
        {"output data-set counter at the last ID", offsetof(ModelHeader, highestOutputSet), ID_MAX, true, DATA_SET},
        {"negative output data-set counter", offsetof(ModelHeader, highestOutputSet), -1, true, DATA_SET},
        {"output data-set counter below the stored output", offsetof(ModelHeader, highestOutputSet), 1, true,
         DATA_SET},
        {"output data-set counter above the stored output", offsetof(ModelHeader, highestOutputSet), 40, true, 40},
        {"journal stamp at the int32 limit", offsetof(ModelHeader, journalStamp), INT32_MAX, true, JOURNAL_STAMP_MAX},
        {"negative journal stamp", offsetof(ModelHeader, journalStamp), -1, true, 0},
        {"set node count at the int32 limit", offsetof(ModelHeader, setNodeCount), INT32_MAX, false, 0},
        {"negative page node count", offsetof(ModelHeader, pageNodeCount), -1, false, 0},
        {"page node count past the directory", offsetof(ModelHeader, pageNodeCount), 1000, false, 0},
        {"free page list past the pages", offsetof(ModelHeader, freePageHead), 1000, false, 0},
        {"free set list at a negative node", offsetof(ModelHeader, freeSetHead), -5, false, 0},
    };
    int32_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        path = dir + "/case" + std::to_string(n++) + ".mod";
        Create();
        for (int32_t id = 1; id <= NODES; id++) ASSERT_TRUE(WriteNode(id));
        for (int32_t id = 1; id <= ELEMENTS; id++) ASSERT_TRUE(WriteElement(id));
        ASSERT_TRUE(WriteOutputVector(2, DATA_SET));
        ASSERT_TRUE(ModelDirect_Close(true));
        ModelHeader original;
        ASSERT_TRUE(HeaderOfFile(path, &original));
        int32_t was = 0;
        if (c.at != NONE) memcpy(&was, reinterpret_cast<const uint8_t*>(&original) + c.at, sizeof was);
        if (c.at != NONE && was != c.value) {
            // With the file's own check table, any header changed is damage, named at the open.
            const std::string checked = path + ".checked";
            ASSERT_TRUE(std::filesystem::copy_file(path, checked));
            ModelHeader ignored;
            ASSERT_TRUE(HeaderOfFile(checked, &ignored, &c.value, c.at));
            s_log.clear();
            Msg_SetLogSink(KeepLog);
            const bool opened = ModelDirect_Open(checked.c_str(), nullptr);
            Msg_SetLogSink(nullptr);
            ASSERT_FALSE(opened) << s_log;
            EXPECT_TRUE(s_log.find("Unable to Load Database") != std::string::npos ||
                        s_log.find("The model file is damaged: its header does not match the check") != std::string::npos)
                << s_log;
        }
        // Without it (older files, other programs' files) the header is mended from the directory.
        ASSERT_TRUE(PageChecks_Strip(path));
        ModelHeader stored;
        ASSERT_TRUE(HeaderOfFile(path, &stored, c.at == NONE ? nullptr : &c.value, c.at));

        s_log.clear();
        Msg_SetLogSink(KeepLog);
        const bool opened = ModelDirect_Open(path.c_str(), nullptr);
        Msg_SetLogSink(nullptr);
        ASSERT_EQ(opened, c.opens) << s_log;
        if (!opened) {
            EXPECT_NE(s_log.find("Unable to Load Database"), std::string::npos) << s_log;
            continue;
        }
        const ModelHeader* h = Db_Header();
        if (c.at == NONE) {
            EXPECT_EQ(memcmp(h, &stored, sizeof stored), 0);  // a sound header is taken over unchanged
        } else {
            int32_t field;
            memcpy(&field, reinterpret_cast<const uint8_t*>(h) + c.at, sizeof field);
            EXPECT_EQ(field, c.after);
        }
        EXPECT_EQ(h->recordCount[DBT_NODE], NODES);
        EXPECT_EQ(h->lowestId[DBT_NODE], 1);
        EXPECT_EQ(h->highestId[DBT_NODE], NODES);
        const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, h->nextFreeId[DBT_NODE], 1);
        ASSERT_EQ(id, NODES + 1);
        ASSERT_TRUE(WriteNode(id));
        const int32_t elem = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, h->nextFreeId[DBT_ELEMENT], 1);
        ASSERT_EQ(elem, ELEMENTS + 1);
        ASSERT_TRUE(WriteElement(elem));
        // A new output vector takes the data set after the counter, which must be a free ID.
        const int32_t counter = h->highestOutputSet;
        ASSERT_GE(counter, DATA_SET);
        ASSERT_LT(counter, ID_MAX);
        EXPECT_FALSE(Db_RecordExists(DBT_OUTPUT_DATA, counter + 1, 1));
        ASSERT_TRUE(WriteOutputVector(3, counter + 1));
        ASSERT_TRUE(Reopen());
        EXPECT_EQ(Db_Header()->recordCount[DBT_NODE], NODES + 1);
        EXPECT_EQ(Db_Header()->highestId[DBT_NODE], NODES + 1);
        EXPECT_EQ(Db_Header()->recordCount[DBT_ELEMENT], ELEMENTS + 1);
        EXPECT_EQ(Db_Header()->highestOutputSet, counter + 1);
        std::vector<uint8_t> old;
        ASSERT_TRUE(Read(DBT_OUTPUT_VECTOR, 1, 2, &old));
        EXPECT_EQ(reinterpret_cast<const OutputVectorRecord*>(old.data())->dataSet, DATA_SET);
        ASSERT_TRUE(ModelDirect_Close(false));
        if (haveTool) {
            const std::string cmd = tool + " check '" + path + "' > /dev/null 2>&1";
            EXPECT_EQ(system(cmd.c_str()), 0) << cmd;
        }
    }
    if (!haveTool) GTEST_SKIP() << "dbtool is not built: the reference check was not run";
}

// A count kept at the number of IDs stays there when one more record is written.
TEST_F(DbHeaderCheckTest, CountAtTheIdLimitDoesNotOverflow)
{
    Create();
    Db_Header()->recordCount[DBT_NODE] = ID_MAX;
    ASSERT_TRUE(WriteNode(1));
    EXPECT_EQ(Db_Header()->recordCount[DBT_NODE], ID_MAX);
}

namespace {
bool HeaderCheckFailLongReads(int32_t op, const char*, uint64_t, size_t len)
{
    return op != CFB_IO_READ || len <= DB_PAGE_HEADER_SIZE;
}
bool HeaderCheckFailReads(int32_t op, const char*, uint64_t, size_t) { return op != CFB_IO_READ; }
}  // namespace

// The node counts and IDs come from every page of the main set, whether its pages follow one
// another in the file (read many at a time) or not, whether those reads fail (each header is
// then read alone), and whether the data stream ends inside the pages (bytes past it read as
// zero); only a header that cannot be read at all refuses the header.
TEST_F(DbHeaderCheckTest, CountsComeFromEveryPageHoweverThePagesLie)
{
    Create();
    std::vector<uint8_t> other(3840, 9);
    for (int32_t id = 1; id <= 5000; id++) ASSERT_TRUE(WriteNode(id));  // well past one run of pages
    for (int32_t id = 1; id <= 3; id++) ASSERT_TRUE(Write(DBT_BOUNDARY, 1, id, other.data()));  // a gap
    for (int32_t id = 6001; id <= 6100; id++) ASSERT_TRUE(WriteNode(id));
    ASSERT_TRUE(Delete(DBT_NODE, SET_MAIN, 500));
    ASSERT_TRUE(Reopen());
    ASSERT_TRUE(Db_FlushCache());
    const int32_t rpp = Db_RecordsPerPage(DBT_NODE);
    ASSERT_GT(5000 / rpp, 64) << "the nodes must fill more than one run of pages";
    // Nodes 1 to 5000 lie in pages written one after another: those before the cut hold the
    // nodes below its first ID.
    const int32_t cutPage = 40, lastKept = g_db.pageNodes[cutPage].firstId - 1;
    ASSERT_GT(lastKept, 1000);

    struct Case {
        const char* name;
        CfbIoHook hook;
        uint64_t streamBytes;  // 0: the stream as written
        bool ok;
        int32_t count, highest;
    } cases[] = {
        {"as written", nullptr, 0, true, 5099, 6100},
        {"reads of a run fail", HeaderCheckFailLongReads, 0, true, 5099, 6100},
        {"every read fails", HeaderCheckFailReads, 0, false, 0, 0},
        {"stream ends at a page", nullptr, (uint64_t)cutPage * DB_PAGE_SIZE, true, lastKept - 1, lastKept},
        {"stream ends inside a header", nullptr, (uint64_t)cutPage * DB_PAGE_SIZE + 100, true, lastKept - 1,
         lastKept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.streamBytes) ASSERT_EQ(Cfb_SetStreamSize(g_db.data, c.streamBytes), CFB_OK);
        ModelHeader* h = Db_Header();
        h->recordCount[DBT_NODE] = h->highestId[DBT_NODE] = h->lowestId[DBT_NODE] = 77;
        h->nextFreeId[DBT_NODE] = -1;
        Cfb_SetIoHook(c.hook);
        int32_t badType = -1;
        const bool ok = Db_CheckHeader(&badType);
        Cfb_SetIoHook(nullptr);
        ASSERT_EQ(ok, c.ok);
        if (!ok) {
            EXPECT_LE(badType, DBT_NODE);
            continue;
        }
        EXPECT_EQ(h->recordCount[DBT_NODE], c.count);
        EXPECT_EQ(h->lowestId[DBT_NODE], 1);
        EXPECT_EQ(h->highestId[DBT_NODE], c.highest);
        EXPECT_EQ(h->nextFreeId[DBT_NODE], 500);
    }
}

// The model of the listing tests (tests/fixtures/lists/model.txt) opened in place with the fields
// the fixture form does not carry set by hand, the window layer for the dialogs, and helpers that
// choose entities, set the listing options and read listing files back.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_hooks.h"
#include "app/app_init.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/group_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "editing/groups/group_eval.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_nodes.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "tests/support/fixture_model.h"

inline std::string ListsFixture(const std::string& name) { return std::string(TARKO_FIXTURES) + "/lists/" + name; }

// Binary mode keeps the CR LF pairs. A file that cannot be opened comes back as an empty string,
// without a failure of its own.
inline std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A line end at the close of the text adds no empty last line: "a\r\nb\r\n" gives "a" and "b".
inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // listing files end lines with CR LF
        out.push_back(line);
    }
    return out;
}

// Compares line by line, so that a failure names the first line that differs.
inline void ExpectSameLines(const std::string& got, const std::string& want)
{
    const std::vector<std::string> g = SplitLines(got), w = SplitLines(want);
    for (size_t i = 0; i < g.size() && i < w.size(); ++i) EXPECT_EQ(g[i], w[i]) << "line " << i + 1;
    EXPECT_EQ(g.size(), w.size());
    // The whole texts are compared as well, since splitting hides a CR that is missing or a last
    // line without its end.
    EXPECT_EQ(got, want);
}

template <typename T> bool ReadRecord(int32_t type, int32_t id, T* rec)
{
    int32_t key = id;
    return Db_ReadAs(type, key, rec, 1);
}
// The set comes before the ID here but last in Db_WriteBytes; both are int32_t, so a swap would
// still compile. The const_cast only fits a const record to a plain pointer parameter.
template <typename T> bool WriteRecord(int32_t type, int32_t set, int32_t id, const T* rec)
{
    int32_t key = id;
    return Db_WriteBytes(type, key, const_cast<T*>(rec), 0, set);
}

// Colours, layers, output systems, a fixed node and a scalar point, element details and a rigid
// element 6 (master node 1, slave nodes 6 and 7 in node list 50).
inline void DecorateListingModel()
{
    for (int32_t id = 1; id <= 13; ++id) {
        // Read, changed and written back, so that the fields that came from the fixture text stay
        // as they are. Nodes 1 to 13 must therefore exist in the model.
        NodeRecord n;
        ASSERT_TRUE(ReadRecord(DBT_NODE, id, &n));
        n.color = static_cast<uint16_t>(10 * id);
        n.layer = 1;
        n.outCsys = id == 4 ? 3 : 0;
        std::memset(n.permConstraint, 0, sizeof n.permConstraint);
        if (id == 1) n.permConstraint[0] = n.permConstraint[1] = n.permConstraint[5] = 1;
        n.nodeKind = id == 9 ? NODE_KIND_SCALAR : NODE_KIND_NODE;
        ASSERT_TRUE(WriteRecord(DBT_NODE, 1, id, &n));
    }
    for (int32_t id = 1; id <= 5; ++id) {
        ElementRecord e;
        ASSERT_TRUE(ReadRecord(DBT_ELEMENT, id, &e));
        e.color = 124;
        e.layer = 1;
        e.attachTo = 0;
        // The special details are spread out so that each shows on a known element: the angle on
        // 1, an end offset and releases on 2, the other end's offset on 5.
        if (id == 1) {
            e.materialAngleSet = 1;
            e.orient[0] = 30.0;
        }
        if (id == 2) {
            e.offsetB[1] = 0.5;
            e.releaseA[3] = e.releaseA[4] = 1;
        }
        if (id == 5) e.offsetA[0] = 0.25;
        ASSERT_TRUE(WriteRecord(DBT_ELEMENT, 1, id, &e));
    }
    // Element 6 is written new from a zeroed record, unlike 1 to 5, which are read first.
    ElementRecord r{};
    r.elemType = ELEM_RIGID;
    r.topology = TOPO_RIGID;
    r.node[0] = 1;
    r.nodeListA = 50;
    r.color = 124;
    r.layer = 1;
    r.releaseA[0] = r.releaseA[1] = r.releaseA[2] = 1;
    ASSERT_TRUE(WriteRecord(DBT_ELEMENT, 1, 6, &r));
    // Rows 1 and 2 of set 50, the number that nodeListA names above, hold the slave nodes 6 and 7
    // with factor 1.
    for (int32_t row = 1; row <= 2; ++row) {
        IdTableRecord t{};
        t.node = row == 1 ? 6 : 7;
        t.factor = 1.0;
        ASSERT_TRUE(WriteRecord(DBT_ID_TABLE, 50, row, &t));
    }
}

inline void AddRanges(int32_t set, std::initializer_list<IdRangeRecord> ranges)
{
    // Each entry is copied because the elements of an initializer list are const and the append
    // takes a plain pointer. The position starts at -1 again for each one.
    for (IdRangeRecord r : ranges) {
        int32_t at = -1;
        ASSERT_TRUE(IdList_Append(DBT_GROUP_RULE, set, &at, &r));
    }
}

// Group 1: layers 1 to 5, X clipped to -100 .. 100, node IDs 1-3, 7, 9-10 and element IDs 1-5
// without 4, to be evaluated.
inline void PutGroup()
{
    GroupRecord g{};
    std::snprintf(g.title, sizeof g.title, "Left part");
    g.layerMode = 3;
    g.layerMin = 1;
    g.layerMax = 5;
    g.coordClipOn = 1;
    g.clipMode = 2;
    g.clipAxis = 0;
    g.clipMin = -100.0;
    g.clipMax = 100.0;
    // The set numbers must match the two AddRanges calls below, which fill them.
    g.ruleSet[17] = 101;  // node IDs
    g.ruleSet[21] = 102;  // element IDs
    g.evalFlags = GRP_EVAL_PENDING;
    // An upper end of 0 means a single ID, so {7, 0, 1} is node 7 alone. In the next call the
    // exclusion of 4 follows the range 1 to 5 that it cuts, leaving 1, 2, 3 and 5.
    AddRanges(101, {{1, 3, 1, IDRANGE_ADD, 0}, {7, 0, 1, IDRANGE_ADD, 0}, {9, 10, 1, IDRANGE_ADD, 0}});
    AddRanges(102, {{1, 5, 1, IDRANGE_ADD, 0}, {4, 0, 1, IDRANGE_EXCLUDE, 0}});
    ASSERT_TRUE(Grp_Write(1, &g));
}
inline void PutFunction(int32_t id, const char* title)
{
    FunctionRecord f{};
    // The title may fill its field with no NUL after it, so the copy is limited to the field size.
    // A shorter title is ended by the zeroed record.
    std::memcpy(f.title, title, std::min(std::strlen(title), sizeof f.title));  // 25 characters fill it
    ASSERT_TRUE(WriteRecord(DBT_FUNCTION, 1, id, &f));
}

// Materials 11 to 18 of types 0, 1, 2, 3, 4, 5, 7 and 9; value slot k holds k + 1 below 100.
inline void PutMaterials()
{
    const int32_t types[] = {0, 1, 2, 3, 4, 5, 7, 9};
    for (int32_t i = 0; i < 8; ++i) {
        MaterialRecord m{};
        m.matlType = types[i];
        for (int32_t k = 0; k < 100; ++k) m.value[k] = k + 1;
        m.color = 7;
        m.layer = 1;
        std::snprintf(m.title, sizeof m.title, "Type %d", types[i]);
        // The ID follows the position in the table and not the type: type 7 becomes material 17
        // and type 9 material 18.
        ASSERT_TRUE(WriteRecord(DBT_MATERIAL, 1, 11 + i, &m));
    }
    PutFunction(5, "Temperature table");
    PutFunction(6, "");
    // Material 11 names function 5 in slot 0 and the untitled function 6 in slot 6; its other
    // slots stay 0.
    MaterialFunctionRecord f{};
    f.function[0] = 5;
    f.function[6] = 6;
    ASSERT_TRUE(WriteRecord(DBT_MATERIAL_FUNCTIONS, 1, 11, &f));
}

// Gives each test its own temporary folder and a newly built model, open in place, with the
// current directory set to that folder. The Choose helpers fill the LST_SCRATCH lists that the
// listing commands then read, so they go before the command.
class ListsTest : public

                  ::testing::Test {
protected:
    // Both strings stay empty until SetUp gets that far, and TearDown checks them to undo only
    // what was done.
    std::string dir;
    std::string oldCwd;

    void SetUp() override
    {
        // These modules keep their state for the whole process, so a test must not begin with what
        // an earlier one left.
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        Win_Reset();
        Res_Reset();
        Dlg_Reset();
        Dlg_FileReset();
        IdList_Reset();
        List_Reset();
        Lst_Reset();
        Db_RegisterAllRecordSizes();
        // A writable array, since mkdtemp puts the folder's name in place of the X characters.
        char tmpl[] = "/tmp/tarko_lists_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 2000));
        ASSERT_EQ(BuildModelFromFixtureFile(ListsFixture("model.txt"), dir + "/model.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &s));
        App_InstallHooks();
        App_InitSessionDefaults(false);
        List_SetAbortHooks(nullptr, nullptr);
        // Needs the open model, because it reads and writes records through the database.
        DecorateListingModel();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldCwd = cwd;
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override
    {
        // The folder is left before it is deleted, so that the process does not stay in a
        // directory that is gone.
        if (!oldCwd.empty() && chdir(oldCwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << oldCwd;
        List_SetAbortHooks(nullptr, nullptr);
        List_Reset();
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        Win_Reset();
        Res_Reset();
        Dlg_Reset();
        // With an error code remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

public:
    std::string File(const std::string& name) const { return dir + "/" + name; }

    void ToFile(const std::string& name, int32_t destinations = LIST_TO_FILE, int32_t pageLength = -1)
    {
        List_SetDestination(destinations);
        List_SetFileName(File(name).c_str());
        List_Settings().pageLength = pageLength;
    }
    // Sets four fields and leaves the others alone: a test that turns on "advanced" has to turn it
    // off itself.
    static void Options(int32_t csys, uint8_t key, bool ascending, bool absolute = false)
    {
        ListSortOptions& o = Lst_SortOptions();
        o.listCsys = csys;
        o.sortKey = key;
        o.ascending = ascending ? 1 : 0;
        o.absolute = absolute ? 1 : 0;
    }
    // Bit-set list 1 holds every entity of the type; range list 1 the given entries in order.
    static void ChooseAll(int32_t entityType)
    {
        Db_DeleteSet(DBT_ID_BITS, LST_SCRATCH);
        Db_DeleteSet(DBT_ID_RANGES, LST_SCRATCH);
        ASSERT_TRUE(IdList_AddAllOfType(DBT_ID_BITS, LST_SCRATCH, entityType));
    }
    struct Entry {
        int32_t from, to, step;
    };
    static void ChooseEntries(std::initializer_list<Entry> entries)
    {
        // The same choice is stored twice, as ranges in the order given and as single bits. {1, 6,
        // 1} makes one range record and six bits, whether or not those IDs exist.
        Db_DeleteSet(DBT_ID_BITS, LST_SCRATCH);
        Db_DeleteSet(DBT_ID_RANGES, LST_SCRATCH);
        for (const Entry& e : entries) {
            IdRangeRecord r{e.from, e.to, e.step, IDRANGE_ADD, 0};
            int32_t at = -1;
            ASSERT_TRUE(IdList_Append(DBT_ID_RANGES, LST_SCRATCH, &at, &r));
            // An upper end of 0 runs the loop once, for the lower end. The step must be positive,
            // or the loop would not move towards its end.
            for (int32_t id = e.from; id <= (e.to == 0 ? e.from : e.to); id += e.step)
                ASSERT_TRUE(IdList_Add(DBT_ID_BITS, LST_SCRATCH, id));
        }
    }
    // The IDs of the node lines of a listing, in their order.
    static std::vector<int32_t> NodeIds(const std::string& text)
    {
        std::vector<int32_t> ids;
        for (const std::string& l : SplitLines(text)) {
            // A line counts when its first eight columns hold nothing but a right-aligned positive
            // number and a blank follows. Headings and blank lines fail the strtol check, which
            // wants the whole field used up.
            if (l.size() < 9 || l[8] != ' ') continue;
            const std::string field = l.substr(0, 8);  // kept alive: end points into it
            char* end = nullptr;
            const long id = std::strtol(field.c_str(), &end, 10);
            if (end != nullptr && *end == '\0' && id > 0) ids.push_back(static_cast<int32_t>(id));
        }
        return ids;
    }
    static std::string HistoryLine(int32_t n)
    {
        // A line that cannot be read and an empty line both come back as "".
        char buf[MSG_HISTORY_RECORD_SIZE] = {0};
        if (!Msg_ReadHistoryLine(n, buf)) return "";
        return buf;
    }
};

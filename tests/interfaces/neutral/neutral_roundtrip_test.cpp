// The neutral file written and read back: the fixed point in every version and form, text and
// binary reading into the same records, the losses of the older layouts, and the ID offset.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/records/node_record.h"
#include "entities/sections/sect_outline.h"
#include "core/db/db_format.h"
#include "tests/interfaces/neutral/neutral_fixture.h"

namespace {

TEST_F(NeutralTest, SecondAndThirdWritesAgreeInEveryVersionAndForm)
{
    BuildModel();
    ModelDirect_Save();
    const std::string original = dir + "/model.mod";
    for (double version : {7.1, 7.0, 6.0, 5.0, 4.5, 4.41, 4.4, 4.3, 4.1}) {
        for (bool binary : {false, true}) {
            const std::string tag = std::to_string(version) + (binary ? "b" : "t");
            SCOPED_TRACE(tag);
            ModelDirect_Close(false);
            DbCacheSettings s;
            ASSERT_TRUE(ModelDirect_Open(original.c_str(), &s));
            ASSERT_TRUE(Write(File(tag + ".1"), version, binary));
            for (int pass = 2; pass <= 3; ++pass) {
                FreshModel();
                ASSERT_TRUE(Read(File(tag + "." + std::to_string(pass - 1))));
                ASSERT_TRUE(Write(File(tag + "." + std::to_string(pass)), version, binary));
            }
            EXPECT_EQ(Bytes(File(tag + ".2")), Bytes(File(tag + ".3")));
        }
    }
}

TEST_F(NeutralTest, TextAndBinaryFormsReadIntoTheSameRecords)
{
    BuildModel();
    ModelDirect_Save();
    const RecordDump before = Dump();
    ASSERT_TRUE(Write(File("t.neu"), 7.1, false));
    ASSERT_TRUE(Write(File("b.neu"), 7.1, true));
    FreshModel();
    ASSERT_TRUE(Read(File("t.neu")));
    const RecordDump text = Dump();
    FreshModel();
    ASSERT_TRUE(Read(File("b.neu")));
    const RecordDump binary = Dump();
    EXPECT_EQ(text.size(), binary.size());
    for (const auto& [key, rec] : text) {
        auto it = binary.find(key);
        EXPECT_TRUE(it != binary.end() && it->second == rec)
            << std::get<0>(key) << " " << std::get<1>(key) << " " << std::get<2>(key) << " at "
            << (it == binary.end() ? -1
                                   : std::mismatch(rec.begin(), rec.end(), it->second.begin()).first - rec.begin());
    }
    // The binary form carries every bit of the model's own records.
    for (const auto& [key, rec] : before) {
        auto it = binary.find(key);
        ASSERT_NE(it, binary.end()) << std::get<0>(key) << " " << std::get<1>(key) << " " << std::get<2>(key);
    }
    NodeRecord a;
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 7, &a));
    EXPECT_EQ(a.y, 0.25 * 7);
    EXPECT_EQ(std::string(Db_Header()->title), "Every kind");
    // The title's unused bytes are saved with the model: they must be zeros, not stack leftovers.
    const char* title = Db_Header()->title;
    EXPECT_TRUE(std::all_of(title + 10, title + sizeof Db_Header()->title, [](char ch) { return ch == '\0'; }));
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 1);
}

// What each older layout cannot hold, told and dropped as the layouts say.
TEST_F(NeutralTest, OlderVersionsLoseWhatTheirLayoutsCannotHold)
{
    BuildModel();
    // A rigid element of 25 nodes and an equation of 14 terms.
    ElementRecord rigid;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 2, &rigid));
    for (int32_t k = 1; k <= 25; ++k) {
        IdTableRecord t{};
        t.node = k;
        ASSERT_TRUE(Put(DBT_ID_TABLE, 1, k, &t));
    }
    ConstraintEquationRecord eq;
    Ent_InitRecord(DBT_CONSTRAINT_EQ, &eq);
    for (int32_t i = 0; i < 14; ++i) eq.node[i] = i + 1;
    ASSERT_TRUE(Put(DBT_CONSTRAINT_EQ, 1, 2, &eq));
    LoadRecord heat;
    Ent_InitRecord(DBT_LOAD, &heat);
    heat.entity = 4;
    heat.kind = 13;  // no counterpart before 5.0
    ASSERT_TRUE(Put(DBT_LOAD, 1, 3, &heat));

    struct Case {
        double version;
        const char* message;     // printed while writing
        int32_t plyRefs;         // laminate references read back
        int32_t rigidListNodes;  // node list entries of the rigid element read back
        int32_t eq2Terms;        // terms of equation 2 read back
        int32_t loads;           // loads of set 1 read back
    } cases[] = {
        {7.1, nullptr, 50, 25, 14, 3},
        {5.0, nullptr, 50, 25, 14, 3},
        {4.5, "Ply 46, Property 2 lost", 45, 25, 14, 2},
        {4.4, "Rigid Element 2 has too many nodes", 45, 19, 12, 2},
        {4.41, "Constraint Equation 2 has too many terms", 45, 19, 12, 2},
    };
    const std::string original = dir + "/model.mod";
    ModelDirect_Save();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ModelDirect_Close(false);
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(original.c_str(), &s));
        const int32_t before = Msg_LineCount();
        const std::string path = File("v" + std::to_string(c.version) + ".neu");
        ASSERT_TRUE(Write(path, c.version, false));
        if (c.message != nullptr) {
            bool found = false;
            for (int32_t i = before + 1; i <= Msg_LineCount(); ++i)
                found |= Line(i).find(c.message) != std::string::npos;
            EXPECT_TRUE(found) << c.message;
        }
        FreshModel();
        ASSERT_TRUE(Read(path));
        PropertyRecord lam;
        ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, 2, &lam));
        int32_t refs = 0;
        for (int32_t m : lam.materialSlot) refs += m != 0;
        EXPECT_EQ(refs, c.plyRefs);
        // The laminate's ply values come back to their places in every version.
        EXPECT_EQ(lam.value[10], 0.5);
        EXPECT_EQ(lam.value[99], 45.0);
        ElementRecord r;
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 2, &r));
        int32_t entries = 0;
        for (int32_t id = 1; r.nodeListA != 0 && Db_RecordExists(DBT_ID_TABLE, r.nodeListA, id); ++id) ++entries;
        EXPECT_EQ(entries, c.rigidListNodes);
        ConstraintEquationRecord e2;
        ASSERT_TRUE(Get(DBT_CONSTRAINT_EQ, 1, 2, &e2));
        int32_t terms = 0;
        for (int32_t n : e2.node) terms += n != 0;
        EXPECT_EQ(terms, c.eq2Terms);
        int32_t loads = 0;
        for (int32_t id = 1; id <= 10; ++id) loads += Db_RecordExists(DBT_LOAD, 1, id);
        EXPECT_EQ(loads, c.loads);
    }
}

TEST_F(NeutralTest, AnIdOffsetMergesAndLeavesWhatItCannotMove)
{
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        FreshModel();
        BuildModel();
        NodeRecord far;
        Ent_InitRecord(DBT_NODE, &far);
        far.x = 9;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 99999995, &far));
        const std::string file = File(binary ? "a_binary.neu" : "a.neu");
        ASSERT_TRUE(Write(file, 7.1, binary));
        // Read into the same model with offset 10: everything moves by 10 but node 99999995, which
        // would overwrite itself and is left out and reported.
        ASSERT_TRUE(Read(file, 10));
        EXPECT_TRUE(Printed("Model IDs were not fully offset by 10."));
        NodeRecord n;
        ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 17, &n));
        EXPECT_EQ(n.x, 7);
        CsysRecord c;
        ASSERT_TRUE(Get(DBT_CSYS, SET_MAIN, 13, &c));
        EXPECT_EQ(c.refCsys, 0);
        ElementRecord e;
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 11, &e));
        EXPECT_EQ(e.node[0], 11);
        EXPECT_EQ(e.property, 11);
        // In an empty model the far node keeps its ID.
        FreshModel();
        ASSERT_TRUE(Read(file, 10));
        ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 99999995, &n));
        EXPECT_EQ(n.x, 9);
    }
}

// Writing for the link that reads plain contact lists: the nodes of a node segment in ascending
// order, the contact area per node of an element segment, and the segments as they were after.
TEST_F(NeutralTest, ContactListsAreWrittenForTheLinkAndTheSegmentsKept)
{
    BuildModel();
    ContactSegmentRecord nodes;
    Ent_InitRecord(DBT_CONTACT_SEGMENT, &nodes);
    nodes.outputType = DBT_NODE;
    ASSERT_TRUE(Put(DBT_CONTACT_SEGMENT, SET_MAIN, 2, &nodes));
    ContactSegmentEntry n9{DBT_NODE, 9, 0, 0, {}};
    ContactSegmentEntry n4{DBT_NODE, 4, 0, 0, {}};
    ASSERT_TRUE(Put(DBT_CONTACT_ENTRY, 2, 1, &n9));
    ASSERT_TRUE(Put(DBT_CONTACT_ENTRY, 2, 2, &n4));
    const RecordDump before = Dump();
    NeutralWriteOptions o = WriteOptions(7.1, false);
    o.minimizeSize = 1;
    ASSERT_TRUE(Neu_WriteFile(File("h.neu").c_str(), 33, &o));
    // No entry the expansion added is left behind; the listed ones keep what they name.
    const RecordDump after = Dump();
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [key, rec] : before) {
        ASSERT_EQ(after.count(key), 1u);
        if (std::get<0>(key) == DBT_CONTACT_ENTRY)
            EXPECT_TRUE(std::equal(rec.begin(), rec.begin() + 12, after.at(key).begin()));
        else EXPECT_EQ(rec, after.at(key)) << std::get<0>(key);
    }
    std::string text = Bytes(File("h.neu"));
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    const size_t at = text.find("   616\n");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string block = text.substr(at, text.find("   -1\n", at) - at);
    EXPECT_EQ(block.find("   616\n1,0,\n"), 0u) << block;  // element segment, not axisymmetric
    EXPECT_NE(block.find("-1,-1,\n2,\n4,\n9,\n-1,-1,\n"), std::string::npos) << block;
    // A plain neutral write has no such block, and the reader passes it over in silence.
    ASSERT_TRUE(Write(File("p.neu"), 7.1, false));
    EXPECT_EQ(Bytes(File("p.neu")).find("   616\r\n"), std::string::npos);
    FreshModel();
    const int32_t lines = Msg_LineCount();
    ASSERT_TRUE(Read(File("h.neu")));
    for (int32_t i = lines + 1; i <= Msg_LineCount(); ++i) EXPECT_EQ(Line(i).find("Unknown"), std::string::npos);
}

// The automatic write of the links and of neutral-file mode: the file name by program code (a
// model's own neutral file replaces its last extension, a link's file the name's extension from its
// first dot), always text, and the blocks each code asks for.
TEST_F(NeutralTest, AutomaticWritesByProgramCode)
{
    BuildModel();
    ASSERT_EQ(mkdir(File("run.v2").c_str(), 0755), 0);
    const uint8_t harnik = 0x20 | 0x02 | 0x08;  // options byte: analysis and additional info
    struct Case {
        int32_t code;
        const uint8_t* options;
        const char* given;
        const char* written;
        bool ranges;  // block 533
    } cases[] = {
        {9, nullptr, "run.v2/model.mod", "run.v2/model.neu", false},
        {9, nullptr, "two.dots.mod", "two.dots.neu", false},
        {28, nullptr, "two.dots.trk", "two.neu", false},
        {19, nullptr, "deck.cae", "deck.cae", true},
        {28, nullptr, "flow.trk", "flow.neu", false},
        {33, &harnik, "link.sdb", "link.neu", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        ASSERT_TRUE(Neu_Write(0, c.code, c.options, true, File(c.given).c_str()));
        const std::string text = Bytes(File(c.written));
        ASSERT_EQ(text.rfind("   -1\r\n   100\r\n", 0), 0u) << "not a text file";
        EXPECT_EQ(text.find("   533\r\n") != std::string::npos, c.ranges);
        EXPECT_NE(text.find("   403\r\n"), std::string::npos);
        std::remove(File(c.written).c_str());
    }
    EXPECT_FALSE(Neu_Write(0, 9, nullptr, true, nullptr));
}

}  // namespace

namespace {

// A beam's cross-section outline travels with its property from version 6.0 on, in both forms,
// into a new outline set that the read property names; before 6.0 the layout has no place for it.
TEST_F(NeutralTest, BeamSectionOutlineTravelsWithItsProperty)
{
    const SectionPoint pts[3] = {{0.0, 0.0, 1, {}}, {2.0, 0.0, 1, {}}, {1.0, 1.5, 3, {}}};
    const int32_t set = Sect_StoreOutline(0, 3, pts);
    ASSERT_GT(set, 0);
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = ELEM_BEAM;
    p.value[54] = set;
    ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 4, &p));
    ModelDirect_Save();
    const std::string original = dir + "/model.mod";
    for (const auto& [version, binary, kept] : {std::tuple{7.1, false, true}, std::tuple{7.1, true, true},
                                                std::tuple{6.0, false, true}, std::tuple{5.0, false, false}}) {
        SCOPED_TRACE(std::to_string(version) + (binary ? " binary" : " text"));
        ModelDirect_Close(false);
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(original.c_str(), &s));
        const std::string file = File("outline" + std::to_string(models) + ".neu");
        ASSERT_TRUE(Write(file, version, binary));
        FreshModel();
        ASSERT_TRUE(Read(file));
        PropertyRecord q;
        ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, 4, &q));
        int32_t count = 0;
        std::vector<SectionPoint> back;
        const int32_t readSet = static_cast<int32_t>(q.value[54]);
        if (!kept) {
            EXPECT_FALSE(readSet > 0 && Sect_LoadOutline(readSet, 0, false, &count, &back) && count > 0);
            continue;
        }
        ASSERT_GT(readSet, 0);
        ASSERT_TRUE(Sect_LoadOutline(readSet, 0, false, &count, &back));
        ASSERT_EQ(count, 3);
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(back[static_cast<size_t>(i)].x, pts[i].x);
            EXPECT_EQ(back[static_cast<size_t>(i)].y, pts[i].y);
            EXPECT_EQ(back[static_cast<size_t>(i)].kind, pts[i].kind);
        }
    }
}

}  // namespace

namespace {

// Nodes and plates in runs with gaps, far more of each than the reader holds back or the writer
// copies out of the pages at a time.
void NeuBuildLargeMesh()
{
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = ELEM_PLATE;
    p.value[0] = 1.0;
    ASSERT_TRUE(Db_Write(1, &p));
    int32_t n = 0;
    for (int32_t id = 1; id <= 15000; id += (id % 997 == 0 ? 613 : 1), ++n) {
        NodeRecord r;
        Ent_InitRecord(DBT_NODE, &r);
        r.x = id * 0.5;
        r.y = -id * 0.25;
        r.z = n % 7;
        r.color = static_cast<uint16_t>(n % 150);
        r.permConstraint[n % 6] = 1;
        ASSERT_TRUE(Db_Write(id, &r));
    }
    for (int32_t id = 3; id <= 12000; id += (id % 1500 == 0 ? 2000 : 1)) {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_PLATE;
        e.topology = TOPO_QUAD4;
        e.property = 1;
        for (int k = 0; k < 4; ++k) e.node[k] = 1 + (id + k) % 900;
        e.orient[0] = id * 1e-3;
        ASSERT_TRUE(Db_Write(id, &e));
    }
}

}  // namespace

TEST_F(NeutralTest, LargeMeshesTravelWholeInBothForms)
{
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        FreshModel();
        NeuBuildLargeMesh();
        const RecordDump before = Dump();
        const std::string first = File(binary ? "big.b1" : "big.t1");
        const std::string second = File(binary ? "big.b2" : "big.t2");
        ASSERT_TRUE(Write(first, 7.1, binary));
        FreshModel();
        // The binary form is read with the change log on, as the program reads: every node and
        // element read is logged as new, numbered from 1 in the order read.
        if (binary) {
            Db_SetTracking(true, true);
            Db_ClearChangeLog();
        }
        ASSERT_TRUE(Read(first));
        const RecordDump back = Dump();
        if (binary) {
            std::map<int32_t, std::vector<int32_t>> logged;
            int32_t number = 0, existed = 0;
            for (int32_t n = Db_NextId(0, DBT_CHANGE_LOG, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); n >= 1 && n <= ID_MAX;
                 n = Db_NextId(0, DBT_CHANGE_LOG, DB_SEEK_NEXT, SET_MAIN, n, 1)) {
                DbChangeEntry e{};
                ASSERT_TRUE(Db_ReadBytes(DBT_CHANGE_LOG, n, &e, (int32_t)sizeof e));
                EXPECT_EQ(n, ++number);
                existed += e.existed;
                if (e.set == SET_MAIN) logged[e.type].push_back(e.id);
            }
            EXPECT_EQ(Db_ChangeNumber(), number);
            EXPECT_EQ(existed, 0);
            for (int32_t type : {DBT_NODE, DBT_ELEMENT}) {
                std::vector<int32_t> ids;
                for (const auto& entry : before)
                    if (std::get<0>(entry.first) == type) ids.push_back(std::get<2>(entry.first));
                EXPECT_EQ(logged[type], ids) << type;
            }
            Db_SetTracking(true, false);
        }
        // Written again from the model read: the same bytes, read into the same records.
        ASSERT_TRUE(Write(second, 7.1, binary));
        EXPECT_EQ(Bytes(first), Bytes(second));
        FreshModel();
        ASSERT_TRUE(Read(second));
        const RecordDump again = Dump();
        for (int32_t type : {DBT_NODE, DBT_ELEMENT}) {
            int32_t seen = 0;
            for (const auto& [key, rec] : before) {
                if (std::get<0>(key) != type) continue;
                ++seen;
                auto it = back.find(key);
                auto at = again.find(key);
                ASSERT_TRUE(it != back.end() && at != again.end()) << type << " " << std::get<2>(key);
                EXPECT_EQ(it->second, at->second) << type << " " << std::get<2>(key);
                if (type != DBT_NODE) continue;
                NodeRecord a, b;
                std::memcpy(&a, rec.data(), sizeof a);
                std::memcpy(&b, it->second.data(), sizeof b);
                EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.color == b.color &&
                            std::memcmp(a.permConstraint, b.permConstraint, sizeof a.permConstraint) == 0)
                    << std::get<2>(key);
            }
            EXPECT_GT(seen, 4096);  // more than the reader holds back at a time
            EXPECT_EQ(Db_Header()->recordCount[type], seen) << type;
        }
    }
}

TEST_F(NeutralTest, NodesOutOfOrderOrRepeatedReadAsOneByOne)
{
    NeuBuildLargeMesh();
    ASSERT_TRUE(Write(File("order.neu"), 7.1, false));
    // The node block's lines reversed, and node 5's line once more at the end with another X.
    std::vector<std::string> lines;
    {
        std::ifstream in(File("order.neu"));
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
    }
    size_t start = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == "   -1" && lines[i + 1].find("403") != std::string::npos) start = i + 2;
    ASSERT_GT(start, 0u);
    size_t end = start;
    while (end < lines.size() && lines[end] != "   -1") ++end;
    ASSERT_GT(end - start, 5000u);
    std::reverse(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.begin() + static_cast<std::ptrdiff_t>(end));
    std::string again = lines[end - 5];  // node 5, now fifth from the block's end
    ASSERT_EQ(std::stoi(again.substr(0, again.find(','))), 5) << again;
    size_t xAt = 0;  // the X field follows the ID, the two systems, layer, colour and six flags
    for (int f = 0; f < 11; ++f) xAt = again.find(',', xAt) + 1;
    again = again.substr(0, xAt) + "123.5," + again.substr(again.find(',', xAt) + 1);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), again);
    {
        std::ofstream out(File("order2.neu"));
        for (const std::string& l : lines) out << l << "\n";
    }
    const RecordDump before = Dump();
    FreshModel();
    ASSERT_TRUE(Read(File("order2.neu")));
    const RecordDump back = Dump();
    for (const auto& [key, rec] : before) {
        if (std::get<0>(key) != DBT_NODE) continue;
        auto it = back.find(key);
        ASSERT_TRUE(it != back.end()) << std::get<2>(key);
        NodeRecord a, b;
        std::memcpy(&a, rec.data(), sizeof a);
        std::memcpy(&b, it->second.data(), sizeof b);
        if (std::get<2>(key) == 5) a.x = 123.5;  // the line read last wins
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.color == b.color &&
                    std::memcmp(a.permConstraint, b.permConstraint, sizeof a.permConstraint) == 0)
            << std::get<2>(key);
    }
}

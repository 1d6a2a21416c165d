// Contact segments for deck writers: geometric entries expanded onto node and face entries and
// removed again, property segments with and without a box, contact areas per node, and the
// segment backup copy.
#include <map>
#include <set>
#include <string>

#include "core/records/contact_record.h"
#include "loads/contact/contact_segments.h"
#include "loads/expansion/expand_contact.h"
#include "tests/loads/expand_fixture.h"

namespace {

// Expands contact segments listed by surface, node, element or property into the node and face
// entries a deck writer needs, then checks that the restore leaves the listed entries. Segment
// stores the segment and its optional box, Entry appends to it, and Patch supplies a 2 by 2 mesh
// whose nodes are numbered 1 to 9 and elements 1 to 4. Entries flattens the stored list to
// strings, so that order, side and mark are compared together. Patch has to run before entries
// that use its surface ID.
class ExpandContactTest : public ExpandTest {
public:
    static void Segment(int32_t id, int32_t output, const double* boxA = nullptr, const double* boxB = nullptr)
    {
        ContactSegmentRecord s{};
        s.outputType = output;
        // Without boxA both corners stay zero and therefore coincide, which counts as no box. A
        // caller that passes boxA must pass boxB too.
        for (int k = 0; k < 3 && boxA; ++k) {
            s.boxMin[k] = boxA[k];
            s.boxMax[k] = boxB[k];
        }
        ASSERT_TRUE(Put(DBT_CONTACT_SEGMENT, SET_MAIN, id, &s));
    }
    static void Entry(int32_t segment, int32_t type, int32_t entity, int32_t side)
    {
        ContactSegmentEntry e{};
        e.entityType = type;
        e.entity = entity;
        e.side = side;
        ASSERT_TRUE(Bc_AppendContactEntry(segment, e));
    }
    // The entries as "type:entity:side:mark" in ID order.
    static std::vector<std::string> Entries(int32_t segment)
    {
        std::vector<std::string> out;
        for (int32_t id : LoadTest::Ids(DBT_CONTACT_ENTRY, segment)) {
            ContactSegmentEntry e{};
            EXPECT_TRUE(Get(DBT_CONTACT_ENTRY, segment, id, &e));
            out.push_back(std::to_string(e.entityType) + ":" + std::to_string(e.entity) + ":" + std::to_string(e.side) +
                          ":" + std::to_string(e.expansionMark));
        }
        return out;
    }
    int32_t surface = 0;
    void Patch(int32_t topology = TOPO_QUAD4)
    {
        surface = Quad(SURF_BILINEAR, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0});
        SurfaceMesh(surface, 2, 2, 2, 2, topology);
    }
};

TEST_F(ExpandContactTest, NodeOutputSurfaceGetsItsNineNodesAndTheRestoreRemovesThem)
{
    Patch();
    Segment(1, 7);
    Entry(1, DBT_SURFACE, surface, 1);
    ASSERT_TRUE(Expand_ContactSegmentOnMesh(-1, 0, true, true));
    const auto expanded = Entries(1);
    ASSERT_EQ(expanded.size(), 10u);
    // The mark 17 is 16 + 1: the restore clears the 1 and leaves the 16, as the check after it
    // shows. Entries made by the expansion carry a mark ending in 1 as well.
    EXPECT_EQ(expanded[0], "5:" + std::to_string(surface) + ":1:17");
    std::set<int32_t> nodes;
    EXPECT_TRUE(Expand_ContactSegmentNodes(1, &nodes));
    EXPECT_EQ(nodes.size(), 9u);
    for (size_t k = 1; k < expanded.size(); ++k) EXPECT_EQ(expanded[k].back(), '1');
    EXPECT_TRUE(Expand_RestoreContactSegments(-1, true));
    EXPECT_EQ(Entries(1), std::vector<std::string>{"5:" + std::to_string(surface) + ":1:16"});
    // A listed curve that no longer exists is reported and dropped; the entries close up.
    Entry(1, DBT_CURVE, 9999, 1);
    // Node 3 is the centre of the patch, so the surface expansion reaches it too. As a listed
    // entry it still has to survive the restore.
    Entry(1, DBT_NODE, 3, 0);
    const int32_t first = Msg_LineCount() + 1;
    ASSERT_TRUE(Expand_ContactSegmentOnMesh(1, 0, false, true));
    EXPECT_NE(LinesSince(first).find("Curve 9999 does not exist."), std::string::npos);
    Expand_RestoreContactSegments(1, false);
    EXPECT_EQ(Entries(1), (std::vector<std::string>{"5:" + std::to_string(surface) + ":1:16", "7:3:0:16"}));
    EXPECT_EQ(Bc_ContactEntryText(ContactSegmentEntry{DBT_SURFACE, surface, 2, 16, {}}),
              "Surface " + std::to_string(surface) + ", Negative");
}

TEST_F(ExpandContactTest, FailedWriteEndsTheExpansionAndTheRestoreRemovesWhatItAdded)
{
    Patch();
    Segment(1, 7);
    Entry(1, DBT_SURFACE, surface, 1);
    // Node 20 lies outside the patch's nodes 1 to 9, so it cannot be confused with an entry the
    // expansion added.
    Entry(1, DBT_NODE, 20, 0);
    for (int32_t writes : {0, 1, 4}) {
        static int32_t left;
        // The entries are not rebuilt between passes, so each budget starts from what the previous
        // restore left behind.
        left = writes;
        LoadsHooks h{};
        h.writeRecord = [](int32_t type, int32_t set, int32_t id, const void* rec) {
            if (left-- <= 0) return false;
            return Db_WriteBytes(type, id, const_cast<void*>(rec), 0, set);
        };
        Loads_SetHooks(&h);
        EXPECT_FALSE(Expand_ContactSegmentOnMesh(-1, 0, true, true)) << writes;
        Loads_SetHooks(nullptr);
        Expand_RestoreContactSegments(-1, true);
        const auto entries = Entries(1);
        ASSERT_EQ(entries.size(), 2u) << writes;
        // The comparison stops at the last colon because the mark depends on how far the expansion
        // got before the write failed.
        EXPECT_EQ(entries[0].substr(0, entries[0].rfind(':')), "5:" + std::to_string(surface) + ":1");
        EXPECT_EQ(entries[1].substr(0, entries[1].rfind(':')), "7:20:0");
    }
}

TEST_F(ExpandContactTest, FaceOutputTakesTheEntrySideAndSkipsNodesOnce)
{
    Patch();
    Segment(2, 8);
    Entry(2, DBT_SURFACE, surface, 2);
    Entry(2, DBT_NODE, 1, 0);
    Entry(2, DBT_ELEMENT, 1, 3);
    Entry(2, DBT_NODE, 2, 0);
    const int32_t first = Msg_LineCount() + 1;
    ASSERT_TRUE(Expand_ContactSegmentOnMesh(2, 0, false, true));
    const std::string lines = LinesSince(first);
    const std::string skipped = "Contact Segment 2 output is elements but contains Nodes.  Nodes will be skipped.";
    EXPECT_NE(lines.find(skipped), std::string::npos);
    // The first and last match being at the same place proves the message was printed once,
    // although two node entries were skipped.
    EXPECT_EQ(lines.find(skipped), lines.rfind(skipped));
    ExpandFaceMasks masks;
    EXPECT_TRUE(Expand_CopyContactEntries(2, &masks));
    // The surface covers elements 1 to 4, and the listed element 1 shares its key with the
    // surface's, so there are four keys and not five.
    ASSERT_EQ(masks.size(), 4u);
    for (const auto& [element, words] : masks) EXPECT_EQ(words[2], 1) << element;  // the negative side
    // The word index is the face number: element 1 has face 2 from the surface and face 3 from its
    // own entry. Face 3 of a plate is an edge, which is why edgesUsed is expected below.
    EXPECT_EQ(masks[1][3], 1);
    ContactElementClasses c;
    Expand_ClassifyContactElements(masks, &c);
    EXPECT_TRUE(c.planar && c.edgesUsed && c.linear);
    EXPECT_FALSE(c.solid || c.parabolic || c.axisymmetric || c.other);
    Expand_RestoreContactSegments(2, false);
    EXPECT_EQ(Entries(2).size(), 4u);
}

TEST_F(ExpandContactTest, PropertySegmentTakesElementsInsideItsBox)
{
    Patch();
    // The corners coincide at the middle of the patch and not at the origin, so it is their being
    // equal that means no box.
    const double none[3] = {1, 1, 0};
    Segment(3, 11, none, none);  // corners coincide: no box
    Entry(3, DBT_PROPERTY, PLATE_PROPERTY, 0);
    const double lo[3] = {0, 0, -1}, hi[3] = {1, 2, 1};
    Segment(4, 11, lo, hi);
    Entry(4, DBT_PROPERTY, PLATE_PROPERTY, 0);
    ASSERT_TRUE(Expand_ContactSegmentOnMesh(-1, 0, true, false));  // property entries kept as they are
    EXPECT_EQ(Entries(3).size(), 1u);
    ASSERT_TRUE(Expand_ContactSegmentOnMesh(-1, 0, true, true));
    std::set<int32_t> all, boxed;
    Expand_ContactSegmentIds(3, &all, true);
    Expand_ContactSegmentIds(4, &boxed, true);
    EXPECT_EQ(all, (std::set<int32_t>{1, 2, 3, 4}));
    // Element 2 touches the box along x = 1, but its centre is at x = 1.5, so it stays out;
    // elements 1 and 3 are the left column.
    EXPECT_EQ(boxed, (std::set<int32_t>{1, 3}));  // centres at x = 0.5
    Expand_RestoreContactSegments(-1, true);
    EXPECT_EQ(Entries(4), std::vector<std::string>{"11:99:0:16"});
}

TEST_F(ExpandContactTest, NodeAreasOfFacesAndEdges)
{
    Patch();
    Segment(5, 8);
    for (int32_t e = 1; e <= 4; ++e) Entry(5, DBT_ELEMENT, e, 1);
    // Starting from true shows that the call itself writes false.
    bool axi = true;
    const std::map<int32_t, double> areas = Expand_ContactNodeAreas(5, &axi);
    double sum = 0;
    for (const auto& [node, a] : areas) sum += a;
    // Four plates of area 1 share their area among their nodes, so whatever the split, the total
    // must be 4.
    EXPECT_NEAR(sum, 4.0, 1e-12);
    EXPECT_EQ(areas.size(), 9u);
    EXPECT_FALSE(axi);

    // A Tria3 plate of unit thickness, edge 5 (nodes 3 to 1) of length 5: half the area to each.
    const int32_t a = Node(10, 0, 0), b = Node(13, 0, 0), c = Node(10, 4, 0);
    const int32_t tri = Element(ELEM_PLATE, TOPO_TRIA3, {a, b, c});
    Segment(6, 8);
    Entry(6, DBT_ELEMENT, tri, 5);
    const std::map<int32_t, double> edge = Expand_ContactNodeAreas(6, &axi);
    // Edge 5 runs from c (10, 4) to a (10, 0), so it is 4 long; times the unit thickness of
    // PLATE_PROPERTY that is 4, or 2.0 for each end. Node b is not on the edge and must be absent
    // from the map.
    EXPECT_EQ(edge, (std::map<int32_t, double>{{a, 2.0}, {c, 2.0}}));
}

TEST_F(ExpandContactTest, CopyRenumbersEntriesAndRestoresABackup)
{
    Patch();
    Segment(7, 7);
    for (int32_t n : {4, 5, 6}) Entry(7, DBT_NODE, n, 0);
    ASSERT_TRUE(Bc_CopyContactSegment(7, 8, false));
    // The user deletes the middle and last entries, then cancels: the backup comes back.
    for (int32_t id : {2, 3}) {
        int32_t at = id;
        ASSERT_TRUE(Db_Delete(DBT_CONTACT_ENTRY, at, 7));
    }
    // With true as the last argument the copy also removes its source, so segment 8 and its
    // entries are gone afterwards.
    ASSERT_TRUE(Bc_CopyContactSegment(8, 7, true));
    EXPECT_EQ(Entries(7), (std::vector<std::string>{"7:4:0:0", "7:5:0:0", "7:6:0:0"}));
    EXPECT_FALSE(Db_RecordExists(DBT_CONTACT_SEGMENT, SET_MAIN, 8));
    EXPECT_TRUE(LoadTest::Ids(DBT_CONTACT_ENTRY, 8).empty());
    // Counting raises and lowers the nodes' element counters alike.
    auto counter = [](int32_t node) {
        int32_t c[7] = {};
        Db_ReadBytes(DBT_NODE, node, c, 12);
        return c[Db_CounterIndex(DBT_ELEMENT, DBT_NODE)];
    };
    // Node 5 is already counted by its mesh element, so the test looks at the change and not at an
    // absolute value.
    const int32_t before = counter(5);
    Bc_CountContactSegmentRefs(true, 7);
    EXPECT_EQ(counter(5), before + 1);
    Bc_CountContactSegmentRefs(false, 7);
    EXPECT_EQ(counter(5), before);
}

}  // namespace

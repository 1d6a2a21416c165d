// Line and scalar element cards, two to a card where the card leaves room for a second element,
// read from the same cards in free, small and large fields; an independent parser of the cards
// (pair_cards.py) says which elements, nodes and properties the model must hold.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db_typed.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "tests/interfaces/nastran_read/bulk_fixture.h"

namespace {

using Fields = std::vector<std::string>;

// Joins the fields with commas and adds none at the end, so a short card stays short: CROD 62
// becomes "CROD,62,5,3,4". An empty string leaves two commas together, which holds the place of a
// blank field.
std::string FreeField(const Fields& f)
{
    std::string line;
    for (size_t i = 0; i < f.size(); ++i) line += (i ? "," : "") + f[i];
    return line + "\n";
}

// Pads each field on the right to eight columns. A field must have at most eight characters: the
// subtraction is unsigned, so a longer one would wrap to a huge count and the string constructor
// would throw.
std::string SmallField(const Fields& f)
{
    std::string line;
    for (const std::string& s : f) line += s + std::string(8 - s.size(), ' ');
    return line + "\n";
}

// Fields 2 to 5 on the first line after the starred name, 6 to 9 on the "*" line.
std::string LargeField(const Fields& f)
{
    // Values are set right-justified in 16 columns, and an index past the end of the card gives a
    // blank field. The "*" line is therefore written even when it is empty, as for CROD 62.
    auto field16 = [&](size_t i) {
        const std::string s = i < f.size() ? f[i] : "";
        return std::string(16 - s.size(), ' ') + s;
    };
    std::string name = f[0] + "*";
    std::string line = name + std::string(8 - name.size(), ' ');
    for (size_t i = 1; i <= 4; ++i) line += field16(i);
    line += "\n*       ";
    for (size_t i = 5; i <= 8; ++i) line += field16(i);
    return line + "\n";
}

// The grid and scalar points, the material and the properties that the element cards refer to.
// Properties 5 to 10 are the ones named in the second field of those cards.
const std::vector<Fields> MODEL_CARDS = {
    {"GRID", "1", "", "0.", "0.", "0."},
    {"GRID", "2", "", "1.", "0.", "0."},
    {"GRID", "3", "", "2.", "0.", "0."},
    {"GRID", "4", "", "2.", "1.", "0."},
    {"GRID", "5", "", "1.", "1.", "0."},
    {"GRID", "6", "", "0.", "1.", "0."},
    {"SPOINT", "101", "102", "103", "104"},
    {"MAT1", "1", "2.1E5", "", "0.3"},
    {"PROD", "5", "1", "1.5"},
    {"PROD", "6", "1", "2.5"},
    {"PTUBE", "7", "1", "1.", "0.1"},
    {"PELAS", "8", "100."},
    {"PDAMP", "9", "2."},
    {"PSHEAR", "10", "1", "0.1"},
};

// The cards define 18 elements, six of the twelve holding two. CONROD, CELAS4, CDAMP4, CELAS2 and
// CDAMP2 carry their own values in place of a property ID, so the test has to look these up
// through the property the element ends up with.
const std::vector<Fields> ELEMENT_CARDS = {
    {"CROD", "60", "5", "1", "2", "61", "6", "2", "3"},
    {"CROD", "62", "5", "3", "4"},
    {"CTUBE", "70", "7", "4", "5", "71", "7", "5", "6"},
    {"CONROD", "80", "1", "6", "1", "3.", "0.2"},
    {"CELAS3", "90", "8", "101", "102", "91", "8", "103", "104"},
    {"CELAS4", "92", "50.", "101", "103", "93", "60.", "102", "104"},
    {"CDAMP3", "94", "9", "101", "104", "95", "9", "102", "103"},
    {"CDAMP4", "96", "0.5", "101", "102", "97", "0.7", "103", "104"},
    {"CELAS1", "98", "8", "1", "1", "2", "1"},
    {"CELAS2", "99", "30.", "2", "2", "3", "2"},
    {"CDAMP2", "100", "0.25", "3", "3", "4", "3"},
    {"CSHEAR", "110", "10", "1", "2", "5", "6"},
};

std::string Deck(std::string (*format)(const Fields&))
{
    std::string deck = "BEGIN BULK\n";
    // Model cards stay in small fields whatever the format, so only the element cards differ
    // between the three decks.
    for (const Fields& f : MODEL_CARDS) deck += SmallField(f);
    for (const Fields& f : ELEMENT_CARDS) deck += format(f);
    return deck + "ENDDATA\n";
}

// Takes the path of a deck file, not its text, and returns what the parser prints, one entry to a
// line. If the pipe cannot be opened the list is empty, which the caller's check on the size turns
// into a failure.
std::vector<std::string> ParserLines(const std::string& deck)
{
    const std::string parser = std::string(TARKO_FIXTURES) + "/../interfaces/nastran_read/pair_cards.py";
    // Error output is merged into the lines, so a Python traceback shows up in the result and is
    // not lost.
    const std::string cmd = "/usr/bin/python3 " + parser + " " + deck + " 2>&1";
    std::vector<std::string> lines;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return lines;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) {
        std::string l = buf;
        if (!l.empty() && l.back() == '\n') l.pop_back();
        lines.push_back(l);
    }
    // Closing the pipe waits for the parser and gives its exit status; a nonzero status fails the
    // test even if lines were printed.
    EXPECT_EQ(pclose(p), 0);
    return lines;
}

}  // namespace

TEST_F(BulkReadTest, TwoElementCardsInEveryFieldFormat)
{
    const struct {
        const char* name;
        std::string (*format)(const Fields&);
    } formats[] = {{"free", FreeField}, {"small", SmallField}, {"large", LargeField}};
    for (const auto& fmt : formats) {
        SCOPED_TRACE(fmt.name);
        // The three decks use the same IDs, so records of the previous format must go first, or
        // they could stand in for elements this format failed to read. Elements are deleted before
        // the properties and nodes they refer to.
        for (int32_t type : {DBT_ELEMENT, DBT_PROPERTY, DBT_NODE, DBT_MATERIAL})
            for (int32_t id : Db_Ids(type)) Db_Delete(type, id);
        const std::string name = std::string(fmt.name) + ".bdf";
        ReadDeck(Deck(fmt.format), name);
        const std::vector<std::string> expected = ParserLines(File(name));
        // Stops here on a wrong count, since with an empty list the loop below would check
        // nothing.
        ASSERT_EQ(expected.size(), 18u) << "the parser read the deck otherwise";
        EXPECT_EQ(Count(DBT_ELEMENT), static_cast<int32_t>(expected.size()));
        for (const std::string& line : expected) {
            SCOPED_TRACE(line);
            std::istringstream in(line);
            int32_t eid = 0;
            std::string card, word, key;
            in >> eid >> card;
            // A line holds the element ID, card name, node IDs, a colon, then a key with its
            // values. The loop also consumes the colon, leaving the key next.
            std::vector<int32_t> nodes;
            while (in >> word && word != ":") nodes.push_back(std::stoi(word));
            in >> key;
            ElementRecord e{};
            ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, eid, &e));
            for (size_t k = 0; k < nodes.size(); ++k) EXPECT_EQ(e.node[k], nodes[k]) << "slot " << k;
            PropertyRecord p{};
            if (key == "pid") {
                int32_t pid = 0;
                in >> pid;
                EXPECT_EQ(e.property, pid);
                // The card named its property, so the number is enough and the property's contents
                // are not compared.
                continue;
            }
            ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, e.property, &p));
            if (key == "mid") {
                int32_t mid = 0;
                double area = 0;
                in >> mid >> area;
                EXPECT_EQ(p.material, mid);
                EXPECT_DOUBLE_EQ(p.value[0], area);
            } else {
                double value = 0;
                in >> value;
                // Key "k" is compared with slot 0, a remaining key with slot 1: CELAS4 92 should
                // hold 50 in slot 0, CDAMP4 96 should hold 0.5 in slot 1.
                EXPECT_DOUBLE_EQ(p.value[key == "k" ? 0 : 1], value);
            }
        }
    }
}

// The laminate card of one material and thickness is COSMIC's: there it gives every ply, the
// material and thickness on the card line and the angles running over the continuations; in other
// dialects it is passed over, and every card no reader takes is named once with its count.
TEST_F(BulkReadTest, SingleMaterialLaminateAndSkippedCardCounts)
{
    const std::string deck = "BEGIN BULK\n" +
                             SmallField({"PCOMP1", "3", "-0.3", "0.01", "", "HILL", "2", "0.05", "SYM"}) +
                             SmallField({"+", "0.", "45.", "-45.", "90.", "0.", "45.", "-45.", "90."}) +
                             SmallField({"+", "", "30."}) + SmallField({"FOOBAR", "1"}) +
                             SmallField({"FOOBAR", "2"}) + SmallField({"FOOBAR", "3"}) + "ENDDATA\n";
    {
        // The inner block closes the stream, so the deck is fully on disk before it is read.
        std::ofstream f(File("c.nid"));
        f << deck;
    }
    // The first argument picks the dialect: 14 is the one that takes PCOMP1, and the same file is
    // read again below with 0.
    Nas_ReadBulk(14, File("c.nid").c_str());
    PropertyRecord p{};
    ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, 3, &p));
    EXPECT_EQ(p.propType, ELEM_LAMINATE);
    EXPECT_EQ(p.optionA, 1);
    EXPECT_EQ(p.optionB, 1);
    EXPECT_DOUBLE_EQ(p.value[0], -0.3);
    EXPECT_DOUBLE_EQ(p.value[1], 0.01);
    // The blank field of the last line holds no ply, and the angle after it is the ninth ply's.
    const double angles[] = {0., 45., -45., 90., 0., 45., -45., 90., 30.};
    for (int32_t ply = 1; ply <= 9; ++ply) {
        EXPECT_EQ(p.materialSlot[ply - 1], 2) << ply;
        // Ply n keeps its thickness in slot 8 + 2n and its angle in the next one, so ply 1 uses 10
        // and 11 and ply 9 uses 26 and 27. Materials are indexed from zero.
        EXPECT_DOUBLE_EQ(p.value[8 + 2 * ply], 0.05) << ply;
        EXPECT_DOUBLE_EQ(p.value[9 + 2 * ply], angles[ply - 1]) << ply;
    }
    // An empty tenth slot shows that the blank field was not counted as a ply.
    EXPECT_EQ(p.materialSlot[9], 0);
    EXPECT_EQ(CountPrinted("Skipping FOOBAR  1: 3 Card(s)"), 1);
    EXPECT_EQ(CountPrinted("FOOBAR"), 1);
    // Must be checked before the second read, which is expected to print this name.
    EXPECT_FALSE(Printed("PCOMP1"));

    // Clears laminate 3 from the first read; otherwise the count of zero below could not hold.
    for (int32_t id : Db_Ids(DBT_PROPERTY)) Db_Delete(DBT_PROPERTY, id);
    Nas_ReadBulk(0, File("c.nid").c_str());
    EXPECT_EQ(Count(DBT_PROPERTY), 0);
    EXPECT_TRUE(Printed("Skipping PCOMP1 "));
}

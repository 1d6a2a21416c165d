// The ANSYS deck as a whole: head and closing lines by revision and analysis type, the banner and
// title, and the element-type limit and unwritable elements.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "interfaces/ansys/ansys_writer.h"
#include "tests/interfaces/ansys_write/ans_write_fixture.h"

namespace {

// Checks decks by their text: each test sets fields of the shared state, edits records of a
// one-rod model where needed, writes a deck and searches the returned string for command lines
// that must or must not be there. Reports of what was left out are read from Messages(). With a
// single element in the model, a deck without any "EN," line proves that this element was dropped.
// Where Ans_InitWriterState is used, it comes before the revision and mode count are assigned, and
// it is called again for each further deck.
const char* const ROD_MODEL = "title \"Rod\"\n"
                              "material 1 E=210000 nu=0.3 title=\"Steel\"\n"
                              "property 1 ROD 1 12.5 title=\"Rod\"\n"
                              "node 1 0 0 0\nnode 2 1 0 0\n"
                              "element 1 ROD Line2 1 1 2\n";

// A buckling deck needs a load set (the active one serves).
class AnsDeckTest : public AnsWriteTest {
protected:
    std::string ModelText() override { return std::string(ROD_MODEL) + "loadset 1\n"; }
};

// One row gives the writer's settings and the text they must produce. The restricted flag goes to
// Ans_InitWriterState and also decides whether the deck is expected to open with /PREP7.
struct HeadCase {
    // Types as the expected texts show them: 1 static, 2 modal, 7 buckling, 10 nonlinear static.
    // The passes test below uses 3 for transient.
    int32_t revision, type;
    uint8_t restricted;
    const char* head;     // analysis block, right after the banner
    const char* closing;  // the deck's last lines
};

// Revision 4 rows name the analysis with KAN, revision 5 rows with ANTYPE. The 10 in MODOPT,
// BUCOPT and MXPAND is the mode count the test sets. The buckling row solves three times: the
// prestress static pass, the buckling pass and the expansion.
const HeadCase HEAD_CASES[] = {
    {4, 1, 0, "KAN,0\nITER,,1\nCSYS,0\n",
     "IMMED,ON\nEPLOT\n/GOPR\nAFWRITE\nFINISH\n/EXEC\n/INPUT,27\nFINISH\n/AUX1\nBCDCNV,12,14\nFINISH\n"},
    {4, 2, 0, "KAN,2\nITER,,1\nCSYS,0\n", "BCDCNV,12,14\nFINISH\n"},
    {5, 1, 0, "ANTYPE,STATIC,NEW\nOUTPR,ALL,ALL\nOUTRES,ALL,ALL\nCSYS,0\n",
     "IMMED,ON\nEPLOT\n/GOPR\nFINISH\n/SOLU\nSOLVE\nFINISH\n/EXIT,SOLU\n"},
    {5, 2, 0, "ANTYPE,MODAL,NEW\nMODOPT,SUBSP,10,0.\nOUTPR,ALL,ALL\n",
     "/GOPR\nFINISH\n/SOLU\nMXPAND,10,0.,0.,NO\nSOLVE\nFINISH\n/EXIT,SOLU\n"},
    {5, 7, 0, "ANTYPE,STATIC,NEW\nPSTRES,ON\nOUTPR,ALL,ALL\n",
     "FINISH\n/SOLU\nSOLVE\nFINISH\n/SOLU\nANTYPE,BUCKLE\nBUCOPT,SUBSP,10\nSOLVE\nFINISH\n/SOLU\nEXPASS,ON\n"
     "MXPAND,10,0.,0.,NO\nSOLVE\nFINISH\n/EXIT,SOLU\n"},
    {5, 10, 0, "ANTYPE,STATIC,NEW\nOUTPR,ALL,ALL\n", "/GOPR\nFINISH\n/SOLU\nSOLVE\nFINISH\n/EXIT,SOLU\n"},
    // The linear edition: no /PREP7 and a static deck that ends without solving.
    {5, 1, 1, "ANTYPE,STATIC,NEW\n", "IMMED,ON\nEPLOT\n/GOPR\n"},
};

// The size test must come first: with a text of 3 characters and a tail of 5 the unsigned
// difference would wrap to a huge position and compare would throw.
bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(AnsDeckTest, HeadAndClosingLinesByRevisionAndType)
{
    // The nonlinear static case needs nonlinear options on its load set.
    Edit<LoadSetRecord>(DBT_LOAD_SET, 1, [](LoadSetRecord& ls) { ls.nlSolutionType = 1; });
    // The load set edit above stays in force for the whole loop, so the linear types must give
    // their usual decks with the nonlinear option set as well.
    for (const HeadCase& c : HEAD_CASES) {
        SCOPED_TRACE("revision " + std::to_string(c.revision) + " type " + std::to_string(c.type));
        Ans_InitWriterState(&state, c.restricted, c.type, 0);
        state.revision = c.revision;
        state.modeCount = 10;
        const std::string deck = Deck();
        // A backward search from position 0 can match only at the very start, so a result of 0
        // means the deck begins with this text.
        EXPECT_EQ(deck.rfind(c.restricted ? "/NOPR\nIMMED,OFF\n" : "/PREP7\n/NOPR\nIMMED,OFF\n", 0), 0u) << deck;
        // The leading newline ties the block to the start of a line.
        EXPECT_TRUE(Has(deck, "\n" + std::string(c.head))) << deck;
        EXPECT_TRUE(EndsWith(deck, c.closing)) << deck;
        EXPECT_EQ(Has(deck, "ANTYPE"), c.revision == 5) << deck;
    }
}

TEST_F(AnsDeckTest, BannerTitleAndViewLines)
{
    state.revision = 5;
    std::strcpy(state.title, "Frame\tone");
    AnsWriterHooks hooks{};
    // A fixed clock makes the date line predictable. Time 0 is Thursday 1 January in UTC and east
    // of it, but still Wednesday 31 December west of it, hence the two accepted dates below.
    hooks.clock = [] { return static_cast<time_t>(0); };
    hooks.firstViewAngles = [](double a[3]) {
        a[0] = a[1] = a[2] = 0.0;
        return true;
    };
    Ans_InstallWriterHooks(hooks);
    const std::string deck = Deck();
    const std::string stars(75, '*');
    EXPECT_TRUE(
        Has(deck, "IMMED,OFF\n/COM " + stars + "\n/COM   Written by : Tarko Modeller\n/COM   Version    : 7.10\n"))
        << deck;
    EXPECT_TRUE(Has(deck, "/COM   Date       : Thu Jan  1 ") || Has(deck, "/COM   Date       : Wed Dec 31 ")) << deck;
    // The block gives the count of the deck's lines, put in place once the deck is written.
    char lines[40];
    // The number is left-justified in ten columns: a count of 42 is followed by eight blanks. The
    // count takes in the banner's own lines, this one included.
    std::snprintf(lines, sizeof lines, "\n/COM   Lines      : %-10ld\n",
                  static_cast<long>(std::count(deck.begin(), deck.end(), '\n')));
    EXPECT_TRUE(Has(deck, lines)) << deck;
    // A control character in the title would break the command line.
    EXPECT_TRUE(Has(deck, "/COM\n/TITLE,Frame one\n/VIEW,1,0.,0.,1.\n/ANGLE,1,0.\n/ZOOM,,OFF\n")) << deck;

    // Second deck: comments off, no view hook and an empty title, so the banner, /VIEW and /TITLE
    // must each vanish. The changed hooks are installed again before the deck is written.
    hooks.skipComments = [] { return true; };
    hooks.firstViewAngles = nullptr;
    Ans_InstallWriterHooks(hooks);
    state.title[0] = '\0';
    const std::string bare = Deck();
    EXPECT_FALSE(Has(bare, "/COM")) << bare;
    EXPECT_FALSE(Has(bare, "/TITLE")) << bare;
    EXPECT_FALSE(Has(bare, "/VIEW")) << bare;
}

TEST_F(AnsDeckTest, TypeLimitAndUnsupportedKindsLeaveTheElementOut)
{
    state.revision = 4;
    state.maxElementTypes = 20;
    // Types are requested directly here instead of through elements of a model. The second
    // argument differs in each pass, so each asks for a new type: k = 0 to 19 fill the 20 places
    // and k = 20 is one too many.
    const std::string cards = Cards([] {
        for (int32_t k = 0; k < 21; ++k) Ans_SelectElementType(ELEM_BEAM, k, 0, 100 + k);
        EXPECT_FALSE(Ans_SelectElementType(ELEM_BEAM, 99, 0, 200));
        EXPECT_FALSE(Ans_SelectElementType(ELEM_LINK, 0, 0, 201));
        EXPECT_FALSE(Ans_SelectElementType(ELEM_LINK, 0, 0, 202));
    });
    // The 19 in this line is the k of the twentieth request, the last one to get a type number.
    EXPECT_TRUE(Has(cards, "ET,20,44,,,19,0,4\nTYPE,20\n")) << cards;
    EXPECT_FALSE(Has(cards, "ET,21")) << cards;
    EXPECT_FALSE(Has(cards, "TYPE,21")) << cards;
    EXPECT_TRUE(Has(Messages(), "Only 20 Element Types Supported by Translator")) << Messages();
}

TEST_F(AnsDeckTest, ElementOnAMissingNodeOrPropertyIsReportedAndSkipped)
{
    state.revision = 5;
    // The model has only property 1, so 7 points at nothing.
    Edit<ElementRecord>(DBT_ELEMENT, 1, [](ElementRecord& e) { e.property = 7; });
    std::string deck = Deck();
    EXPECT_FALSE(Has(deck, "EN,")) << deck;
    EXPECT_FALSE(Has(deck, "REAL,")) << deck;
    EXPECT_TRUE(Has(Messages(), "Property 7 cannot be read")) << Messages();

    // The property is put right again, so that the missing second node is the only reason left for
    // skipping the element.
    Edit<ElementRecord>(DBT_ELEMENT, 1, [](ElementRecord& e) {
        e.property = 1;
        e.node[1] = 55;
    });
    deck = Deck();
    EXPECT_FALSE(Has(deck, "EN,")) << deck;
    EXPECT_TRUE(Has(Messages(), "Element 1 skipped: Node 55 is not in the deck.")) << Messages();
}

// Each deck reads its properties afresh: a change between two decks shows in the second.
TEST_F(AnsDeckTest, PropertyChangedBetweenTwoDecksIsReadAgain)
{
    state.revision = 5;
    // This first deck has to be written before the edits: a property kept from it would show up as
    // MAT,1 in the second.
    EXPECT_TRUE(Has(Deck(), "MAT,1\nREAL,1\n"));
    MaterialRecord m{};
    int32_t at = 1;
    // Material 1 is read and stored again under ID 2, which gives the property a second existing
    // material to refer to.
    ASSERT_TRUE(Db_Read(at, &m));
    at = 2;
    ASSERT_TRUE(Db_Write(at, &m));
    Edit<PropertyRecord>(DBT_PROPERTY, 1, [](PropertyRecord& p) { p.material = 2; });
    const std::string deck = Deck();
    EXPECT_TRUE(Has(deck, "MAT,2\nREAL,1\n")) << deck;
}

TEST_F(AnsDeckTest, PropertyWithAValueThatIsNotANumberIsReportedOnce)
{
    state.revision = 5;
    Edit<PropertyRecord>(DBT_PROPERTY, 1, [](PropertyRecord& p) { p.value[0] = std::nan(""); });
    const std::string deck = Deck();
    EXPECT_FALSE(Has(deck, "nan")) << deck;
    EXPECT_FALSE(Has(deck, "EN,")) << deck;
    EXPECT_TRUE(Has(Messages(), "Property 1 cannot be read or holds values that are not numbers")) << Messages();
}

TEST_F(AnsDeckTest, NodeWithoutANumberIsLeftOutWithItsElements)
{
    state.revision = 5;
    // Node 2 is one end of the only rod, so leaving it out must take element 1 with it.
    Edit<NodeRecord>(DBT_NODE, 2, [](NodeRecord& n) { n.x = std::nan(""); });
    const std::string deck = Deck();
    EXPECT_FALSE(Has(deck, "N,       2")) << deck;
    EXPECT_FALSE(Has(deck, "nan")) << deck;
    EXPECT_FALSE(Has(deck, "EN,")) << deck;
    EXPECT_TRUE(Has(Messages(), "Node 2 skipped: its coordinates are not numbers.")) << Messages();
}

// A transient load set asking for the modal method: the modal pass with the model, then the
// transient pass without it; the same set without a method stops before any file is written.
class AnsPassesTest : public AnsWriteTest {
protected:
    std::string ModelText() override { return std::string(ROD_MODEL) + "loadset 1 title=\"Shake\"\n"; }
    // The pairs used below: method 2 with kind 1 gives mode superposition, 1 with 1 the direct
    // method, 1 with 2 a kind that does not fit a transient analysis, and 0 no method at all. The
    // 5 modes show up only in the TRNOPT,MSUP line.
    void SetMethod(uint8_t method, uint8_t kind)
    {
        Edit<LoadSetRecord>(DBT_LOAD_SET, 1, [&](LoadSetRecord& l) {
            l.dynFormulation = method;
            l.dynKind = kind;
            l.modesCount = 5;
        });
    }
};

TEST_F(AnsPassesTest, ModeSuperpositionWritesTwoPasses)
{
    SetMethod(2, 1);
    Ans_InitWriterState(&state, 0, 3, 0);
    state.revision = 5;
    // Differs from the load set's 5 on purpose of the check: the modal pass must extract 8 modes
    // while the transient pass uses 5, so a mix-up of the two counts shows.
    state.modeCount = 8;
    const std::string deck = Deck();
    const size_t modal = deck.find("ANTYPE,MODAL,NEW\nMODOPT,SUBSP,8,0.\nOUTPR,ALL,ALL\nOUTRES,ALL,ALL\nCSYS,0\n");
    const size_t transient = deck.find("/SOLU\nANTYPE,TRANS\nTRNOPT,MSUP,5\nOUTPR,ALL,ALL\nOUTRES,ALL,ALL\n/GOPR\n");
    ASSERT_NE(modal, std::string::npos) << deck;
    ASSERT_NE(transient, std::string::npos) << deck;
    EXPECT_LT(modal, transient);
    // The modal pass ends without leaving the solver; the model is written once.
    EXPECT_TRUE(Has(deck, "/GOPR\nFINISH\n/SOLU\nMXPAND,8,0.,0.,NO\nSOLVE\nFINISH\n/SOLU\nANTYPE,TRANS")) << deck;
    // The first and the last match being at the same place means that the element is not written a
    // second time.
    EXPECT_EQ(deck.find("EN,1,"), deck.rfind("EN,1,")) << deck;
    EXPECT_TRUE(
        EndsWith(deck, "IMMED,ON\nEPLOT\nFINISH\n/SOLU\nEXPASS,ON\nNUMEXP,0,0,0.,NO\nSOLVE\nFINISH\n/EXIT,SOLU\n"))
        << deck;
}

TEST_F(AnsPassesTest, DirectAndMismatchedMethods)
{
    SetMethod(1, 1);
    Ans_InitWriterState(&state, 0, 3, 0);
    state.revision = 5;
    const std::string direct = Deck();
    EXPECT_TRUE(Has(direct, "ANTYPE,TRANS,NEW\nTRNOPT,FULL\nOUTPR,ALL,ALL\nOUTRES,ALL,ALL\n")) << direct;

    // A frequency-kind set for a transient analysis: the deck ends after its head.
    SetMethod(1, 2);
    Ans_InitWriterState(&state, 0, 3, 0);
    state.revision = 5;
    const std::string mismatch = Deck(false);
    EXPECT_FALSE(Has(mismatch, "ANTYPE")) << mismatch;
    EXPECT_TRUE(Has(Messages(), "Dynamic Analysis Options in Load Set 1 do not match")) << Messages();

    SetMethod(0, 1);
    Ans_InitWriterState(&state, 0, 3, 0);
    state.revision = 5;
    // The decks written above leave a file at this path; it has to go first, or the existence
    // check below would find the old one.
    std::remove(DeckPath().c_str());
    EXPECT_FALSE(Ans_WriteDeckTo(DeckPath().c_str(), &state));
    EXPECT_FALSE(std::filesystem::exists(DeckPath()));
    EXPECT_TRUE(Has(Messages(), "Dynamic Analysis Options not specified for Load Set 1.")) << Messages();
}

}  // namespace

// The property commands and values pages: every page shows a stored property and reads it back
// byte for byte (reference counters unchanged by the edit), contact solver dialogs accepted without
// change leave the record as it was, a missing material is created from the page, the laminate
// page moves through its plies, the type dialog sets the active type, and the library keeps a
// saved property whole.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "app/library.h"
#include "app/library_blocks.h"
#include "app/material_library_hooks.h"
#include "app/preferences.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "entities/entity_hooks.h"
#include "entities/materials/cmd/matl_edit.h"
#include "entities/properties/cmd/prop_contact.h"
#include "entities/properties/cmd/prop_edit.h"
#include "entities/properties/prop_store.h"
#include "entities/properties/cmd/prop_values.h"
#include "tests/input/input_fixture.h"

namespace {

// There are two of each so that a test can see a reference move from one to the other. One test
// types FUNC_B as the digit 5 and another relies on material 9 being absent, so a change here must
// be carried over to the typed keys.
constexpr int32_t MAT_A = 7, MAT_B = 8, FUNC_A = 3, FUNC_B = 5;

// Shows stored or hand-built properties on their pages and compares what comes back byte by byte.
// Some tests run the whole command with keys queued in advance; others open a page with OpenPage
// and call its handlers directly, which lets them look at single controls. Both ways go through
// the shared edit state, the active type and the settings, so these are reset around each test.
// The reference counters of the two materials and two functions show whether a store or an edit
// kept its books.
class PropEditTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        Prop_EditReset();
        Matl_EditReset();
        for (int32_t id : {MAT_A, MAT_B}) {
            MaterialRecord m{};
            std::snprintf(m.title, sizeof m.title, "Steel %d", id);
            m.layer = 1;
            ASSERT_TRUE(Put(DBT_MATERIAL, SET_MAIN, id, &m));
        }
        for (int32_t id : {FUNC_A, FUNC_B}) {
            FunctionRecord f{};
            ASSERT_TRUE(Put(DBT_FUNCTION, SET_MAIN, id, &f));
        }
    }
    void TearDown() override
    {
        // The edit state outlives a single test, so it is reset here as well as in SetUp. The base
        // fixture goes last, the reverse of the order in SetUp.
        Prop_EditReset();
        Matl_EditReset();
        Entities_Reset();
        InputTest::TearDown();
    }
    static PropertyRecord Stored(int32_t id)
    {
        PropertyRecord p{};
        int32_t at = id;
        // The check is EXPECT because ASSERT cannot be used in a function that returns a value;
        // after a failed read the caller still gets a record, and its own comparisons run on.
        EXPECT_TRUE(Db_Read(at, &p));
        return p;
    }
    static int32_t Counter(int32_t type, int32_t id, int32_t index)
    {
        // The record starts with its three counters, so reading the first 12 bytes is enough and
        // index must be 0 to 2. In this file index 0 of a material and index 2 of a function count
        // the properties that use them.
        int32_t c[3] = {};
        Db_ReadBytes(type, id, c, sizeof c);
        return c[index];
    }
    static PropertyRecord Base(int32_t type)
    {
        // Layer, color and title are set to something other than zero so that a page which loses
        // them fails the byte comparison.
        PropertyRecord p{};
        p.propType = type;
        p.layer = 1;
        p.color = 12;
        std::strcpy(p.title, "Section 42");
        return p;
    }
    static void Fill(PropertyRecord* p, std::initializer_list<int32_t> values)
    {
        // Each slot gets its own nonzero number, for example 1.5 in slot 0 and 30 in slot 19, so
        // two swapped fields are noticed. The numbers are multiples of one half, which survive
        // being shown as text and read back without rounding.
        for (int32_t k : values) p->value[k] = 1.5 * (k + 1);
    }
    static size_t FirstDifference(const PropertyRecord& a, const PropertyRecord& b)
    {
        // Returns the byte offset of the first difference, or the record size when the two are
        // equal. Callers therefore expect sizeof, not 0; a result of 0 means that the very first
        // byte differs.
        size_t at = 0;
        while (at < sizeof a && reinterpret_cast<const uint8_t*>(&a)[at] == reinterpret_cast<const uint8_t*>(&b)[at])
            ++at;
        return at;
    }
    // The page of the active type made without running it modally, over the edit state.
    static HWND OpenPage(int32_t id, const PropertyRecord& rec, bool editing)
    {
        // The dialog gets no record as a parameter, so the shared state has to be filled before
        // the page is created. Plies count from 1, hence the first ply of 1.
        PropEditState& s = Prop_EditState();
        s.id = id;
        s.rec = rec;
        s.editing = editing;
        s.firstPly = 1;
        // The page depends on the thermal setting as well as on the type, so a test that wants a
        // thermal page must change ThermOnly before it calls this.
        Prop_SetActiveType(rec.propType);
        return Win_CreateDialog(0, Res_FindDialog(Prop_PageOfType(rec.propType, Prop_EditSettings().ThermOnly)),
                                Prop_ValuesPageProc, 0);
    }
};

// One property for the round trip. The fill function receives a rod made by Base, so a case for
// another element type must set propType itself.
struct PageCase {
    const char* name;
    std::function<void(PropertyRecord*)> fill;
    int32_t materialRefs;  // references the property holds on MAT_A
};

TEST_F(PropEditTest, EveryPageReadsBackTheRecordItShows)
{
    const PageCase cases[] = {
        {"rod",
         [](PropertyRecord* p) {
             Fill(p, {0, 4, 5, 7, 8, 19});
             p->material = MAT_A;
         },
         1},
        {"bar with a section shape",
         [](PropertyRecord* p) {
             p->propType = ELEM_BAR;
             Fill(p, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                      19, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53});
             p->optionB = 3;
             p->material = MAT_A;
         },
         1},
        {"curved beam",
         [](PropertyRecord* p) {
             p->propType = ELEM_CURVED_BEAM;
             Fill(p, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 19});
         },
         0},
        {"tapered beam",
         [](PropertyRecord* p) {
             p->propType = ELEM_BEAM;
             for (int32_t k = 0; k < 40; ++k) Fill(p, {k});
             p->optionA = 1;
             p->material = MAT_A;
         },
         1},
        {"tube",
         [](PropertyRecord* p) {
             p->propType = ELEM_TUBE;
             Fill(p, {0, 1, 7});
         },
         0},
        {"curved tube",
         [](PropertyRecord* p) {
             p->propType = ELEM_CURVED_TUBE;
             Fill(p, {0, 1, 7, 17});
         },
         0},
        {"conduction link",
         [](PropertyRecord* p) {
             p->propType = ELEM_LINK;
             // Value 15 is the kind of link, 2 for conduction here and 5 for radiation in the next
             // case; it is set by hand because Fill would put 24 there.
             p->value[15] = 2;
             p->value[20] = 1;
             Fill(p, {22, 23});
             p->value[25] = 2;
             p->materialSlot[0] = MAT_A;
         },
         1},
        {"radiation link",
         [](PropertyRecord* p) {
             p->propType = ELEM_LINK;
             p->value[15] = 5;
             Fill(p, {40, 42});
             // A function ID is kept as a number among the values. This is the one case that
             // refers to FUNC_A, which the counter check after the loop relies on.
             p->value[41] = FUNC_A;
             p->materialSlot[3] = MAT_A;
         },
         1},
        {"torsional spring",
         [](PropertyRecord* p) {
             p->propType = ELEM_SPRING;
             Fill(p, {0, 1});
         },
         0},
        {"dof spring",
         [](PropertyRecord* p) {
             p->propType = ELEM_DOF_SPRING;
             p->optionC = 3;
             p->optionD = 5;
             Fill(p, {0, 1});
         },
         0},
        {"adaptive gap",
         [](PropertyRecord* p) {
             p->propType = ELEM_GAP;
             p->optionA = 1;
             p->csys = 1;
             Fill(p, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
         },
         0},
        {"plain gap",
         [](PropertyRecord* p) {
             p->propType = ELEM_GAP;
             Fill(p, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
             // -1 in value 11 marks a gap that is not adaptive; the adaptive case before it has a
             // real number there.
             p->value[11] = -1.0;
         },
         0},
        {"shear",
         [](PropertyRecord* p) {
             p->propType = ELEM_SHEAR;
             Fill(p, {0, 7, 8, 9});
         },
         0},
        {"bending plate",
         [](PropertyRecord* p) {
             p->propType = ELEM_BENDING_PLATE;
             Fill(p, {0, 7, 8, 9, 10});
         },
         0},
        {"plate with sub-materials",
         [](PropertyRecord* p) {
             p->propType = ELEM_PLATE_PARABOLIC;
             Fill(p, {0, 1, 2, 3, 7, 8, 9, 10, 11});
             p->material = MAT_B;
             // Both -1 and 0 have to come back as they were: a page that turned one into the other
             // would change the record.
             p->materialSlot[0] = -1;
             p->materialSlot[1] = 0;
             p->materialSlot[2] = MAT_A;
         },
         1},
        {"plane strain",
         [](PropertyRecord* p) {
             p->propType = ELEM_PLANE_STRAIN;
             Fill(p, {0, 7, 8, 9});
         },
         0},
        {"laminate with plies",
         [](PropertyRecord* p) {
             p->propType = ELEM_LAMINATE;
             Fill(p, {0, 1, 2, 3, 4});
             p->optionA = 3;
             p->optionB = 1;
             const int32_t plies[] = {MAT_A, MAT_A, MAT_B};
             // Ply k uses material slot k - 1 and the values 8 + 2k and 9 + 2k. Ply 1 thus has
             // values 10 and 11 with 0.125 and -45, and ply 3 has values 14 and 15 with 0.375 and
             // 45.
             for (int32_t k = 1; k <= 3; ++k) {
                 p->materialSlot[k - 1] = plies[k - 1];
                 p->value[8 + 2 * k] = 0.125 * k;
                 p->value[9 + 2 * k] = 45.0 * (k - 2);
             }
         },
         2},
        {"solid on a csys",
         [](PropertyRecord* p) {
             p->propType = ELEM_SOLID;
             p->value[0] = 2;
             p->csys = 1;
             p->material = MAT_A;
         },
         1},
        {"mass",
         [](PropertyRecord* p) {
             p->propType = ELEM_MASS;
             Fill(p, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
             p->csys = 2;
         },
         0},
        {"mass matrix",
         [](PropertyRecord* p) {
             p->propType = ELEM_MASS_MATRIX;
             // Fills the diagonal and the upper triangle of a 6 by 6 matrix stored by rows, 21
             // values in all. Row 1, column 2 is value 6 + 2 = 8, while its mirror image, value
             // 13, stays 0.
             for (int32_t i = 0; i < 6; ++i)
                 for (int32_t j = i; j < 6; ++j) Fill(p, {6 * i + j});
         },
         0},
        {"slide line",
         [](PropertyRecord* p) {
             p->propType = ELEM_SLIDE_LINE;
             Fill(p, {0, 1, 4, 10, 11});
             p->optionA = 1;
         },
         0},
        {"axisymmetric",
         [](PropertyRecord* p) {
             p->propType = ELEM_AXISYMMETRIC;
             p->material = MAT_A;
         },
         1},
        {"contact pair",
         [](PropertyRecord* p) {
             p->propType = ELEM_CONTACT_PAIR;
             Fill(p, {0, 1, 2, 3, 4, 5, 16, 17, 18, 20, 21, 26, 115, 116, 117, 118, 119, 120, 121, 122, 123});
             p->value[15] = p->value[19] = 1.0;
             p->value[30] = 5;
             p->value[31] = 1.0;
             p->value[33] = 2.0;
         },
         0},
    };
    int32_t id = 100;
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyRecord p = Base(ELEM_ROD);
        c.fill(&p);
        ++id;
        ASSERT_TRUE(Prop_Store(id, &p, false));
        // Taken after the store, so the property's own references are already in it. An edit that
        // added the new references without releasing the old ones would come out higher.
        const int32_t before = Counter(DBT_MATERIAL, MAT_A, 0);
        // The key is queued first because the command does not return until its page is closed.
        // Enter accepts the page as it opened.
        Press(VK_RETURN);
        int32_t stored = 0;
        ASSERT_TRUE(Prop_CreateEditCmd(0, id, &stored));
        EXPECT_EQ(stored, id);
        const PropertyRecord back = Stored(id);
        PropertyRecord want = p;
        // Accepting a page of these three types also completes the values, so the expected record
        // goes through the same step before the comparison.
        if (p.propType == ELEM_BAR || p.propType == ELEM_BEAM || p.propType == ELEM_CURVED_BEAM)
            Prop_CompleteValues(&want);
        EXPECT_EQ(FirstDifference(back, want), sizeof want) << "the page changed the record";
        EXPECT_EQ(Counter(DBT_MATERIAL, MAT_A, 0), before) << "an edit moves the references, it does not add them";
        EXPECT_EQ(Prop_ActiveType(), p.propType);
    }
    // The radiation link was stored once and edited once, and still holds a single reference.
    EXPECT_EQ(Counter(DBT_FUNCTION, FUNC_A, 2), 1);
}

TEST_F(PropEditTest, PageClearsValuesItDoesNotShow)
{
    // A rod read from a deck with values 1-3 set loses them; a gap not adaptive stores -1.
    PropertyRecord rod = Base(ELEM_ROD);
    Fill(&rod, {0, 1, 2, 3});
    ASSERT_TRUE(Prop_Store(1, &rod, false));
    Press(VK_RETURN);
    ASSERT_TRUE(Prop_CreateEditCmd(0, 1, nullptr));
    const PropertyRecord back = Stored(1);
    // The one value the rod page shows must survive, which tells clearing the hidden values from
    // clearing everything.
    EXPECT_EQ(back.value[0], rod.value[0]);
    for (int32_t k : {1, 2, 3}) EXPECT_EQ(back.value[k], 0.0) << k;

    PropertyRecord gap = Base(ELEM_GAP);
    Fill(&gap, {0, 12, 13});
    gap.value[11] = -1.0;
    HWND page = OpenPage(2, gap, false);
    ASSERT_NE(page, HWND(0));
    EXPECT_EQ(Win_IsDlgButtonChecked(page, 13001), 0) << "-1 in value 11 means not adaptive";
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(page, 10512)));
    int32_t id = 2;
    // The read starts from a copy that still has numbers in values 12 and 13, so the zeros below
    // can come only from the page writing them.
    PropertyRecord read = gap;
    ASSERT_TRUE(Prop_ReadValues(page, &id, &read, true));
    EXPECT_EQ(read.value[11], -1.0);
    EXPECT_EQ(read.value[12], 0.0);
    EXPECT_EQ(read.value[13], 0.0);
    Win_DestroyWindow(page);
}

TEST_F(PropEditTest, ContactDialogsAcceptedUnchangedKeepTheRecord)
{
    PropertyRecord p = Base(ELEM_CONTACT_PAIR);
    double* v = p.value;
    for (int32_t k : {36, 37, 38, 39, 40, 41, 42, 43, 34, 35, 48, 49, 50, 51,
                      52, 65, 66, 67, 70, 74, 79, 80, 81, 82, 83, 22, 24, 25})
        Fill(&p, {k});
    // These slots hold codes, switches and function IDs, so they get whole numbers by hand; Fill
    // would put 72 into slot 47.
    v[47] = 3;
    v[46] = FUNC_A;
    v[53] = FUNC_B;
    v[57] = 2;
    v[44] = v[54] = v[56] = 1.0;
    v[68] = 2;
    v[69] = 4;
    v[71] = v[75] = v[78] = 1.0;
    v[72] = 3;
    v[73] = -2.0;  // shell contact "No Thick Bottom"
    v[76] = 3;
    v[77] = 12;
    v[23] = 4;  // slip tolerance: its value is kept
    v[124] = v[126] = v[128] = 1.0;
    v[129] = 6;
    v[130] = 4;
    v[131] = 3;
    // The accepted flags live in a block outside the page. Clearing it first means that the flags
    // checked below were set by the four dialogs of this test.
    Prop_ClearContactBlock();
    HWND page = OpenPage(1, p, true);
    ASSERT_NE(page, HWND(0));
    // Each button opens a dialog of its own that runs until it is closed, so its Enter has to be
    // queued before the button is pressed.
    for (int32_t button : {12003, 12004, 12005, 12006}) {
        Press(VK_RETURN);
        ASSERT_TRUE(Prop_ContactCommand(page, button));
    }
    const ContactOptionsBlock& b = Prop_ContactBlock();
    EXPECT_TRUE(b.dynaAccepted && b.marcAccepted && b.abaqusAccepted && b.ansysAccepted);
    // The page has to reverse this when it is read: 4 must become -2.0 again, or the byte
    // comparison below fails at value 73.
    EXPECT_EQ(b.shellContact, 4) << "-2.0 opens as its magnitude plus 2";
    int32_t id = 1;
    PropertyRecord back = p;
    ASSERT_TRUE(Prop_ReadValues(page, &id, &back, true));
    // The values start at byte 384 and take 8 bytes each, so the message turns an offset into a
    // slot: byte 968 is value (968 - 384) / 8 = 73.
    EXPECT_EQ(FirstDifference(back, p), sizeof p) << "value " << (FirstDifference(back, p) - 384) / 8;

    // Tied checks Adjust and enables its field.
    Win_CheckDlgButton(page, 13011, 1);
    // Setting the check mark does not run the page's own handling, so the command is passed on by
    // hand.
    Prop_ContactCommand(page, 13011);
    EXPECT_EQ(Win_IsDlgButtonChecked(page, 13009), 1);
    EXPECT_TRUE(Win_IsWindowEnabled(Win_GetDlgItem(page, 10510)));
    Win_DestroyWindow(page);
}

TEST_F(PropEditTest, ThermalGapRadiationWithCoatingClearsItsEmissivity)
{
    // Set before the command runs, because the choice of page depends on it.
    Prop_EditSettings().ThermOnly = 2;
    PropertyRecord p = Base(ELEM_CONTACT_PAIR);
    p.value[100] = 4;
    p.value[101] = 0.5;
    p.value[103] = 0.25;
    p.value[104] = FUNC_A;
    // The material in slot 1 is what makes the page drop the emissivity in value 103. Value 101 is
    // kept, so the clearing has to be limited to that one number.
    p.materialSlot[1] = MAT_B;
    ASSERT_TRUE(Prop_Store(4, &p, false));
    Press(VK_RETURN);
    ASSERT_TRUE(Prop_CreateEditCmd(0, 4, nullptr));
    const PropertyRecord back = Stored(4);
    EXPECT_EQ(back.materialSlot[1], MAT_B);
    EXPECT_EQ(back.value[103], 0.0);
    EXPECT_EQ(back.value[101], 0.5);
    EXPECT_EQ(back.value[104], FUNC_A) << "the hidden function field carries the ID through";
    // One reference each after a store and an edit: what the store counted was released before the
    // edit counted again.
    EXPECT_EQ(Counter(DBT_MATERIAL, MAT_B, 0), 1);
    EXPECT_EQ(Counter(DBT_FUNCTION, FUNC_A, 2), 1);
}

TEST_F(PropEditTest, EditMovesTheViewFactorFunctionReference)
{
    PropertyRecord link = Base(ELEM_LINK);
    link.value[15] = 5;
    link.value[41] = FUNC_A;
    ASSERT_TRUE(Prop_Store(1, &link, false));
    ASSERT_EQ(Counter(DBT_FUNCTION, FUNC_A, 2), 1);
    Press('U', WINKEY_ALT);
    // Selects the old text so that the typed 5 replaces it; without this the digit would be added
    // to the 3 already in the field.
    Press('A', WINKEY_CONTROL);
    Type("5");
    Press(VK_RETURN);
    ASSERT_TRUE(Prop_CreateEditCmd(0, 1, nullptr));
    EXPECT_EQ(Stored(1).value[41], FUNC_B);
    // The reference must leave the old function as well as reach the new one: 1 to 0 for FUNC_A
    // and 0 to 1 for FUNC_B.
    EXPECT_EQ(Counter(DBT_FUNCTION, FUNC_A, 2), 0);
    EXPECT_EQ(Counter(DBT_FUNCTION, FUNC_B, 2), 1);
}

TEST_F(PropEditTest, MissingMaterialIsCreatedFromThePage)
{
    Prop_SetActiveType(ELEM_PLATE);
    Db_Header()->activeId[DBT_PROPERTY] = 0;
    // The whole conversation is queued here and used up in order by the property page, the
    // question and the material page. One key too few or too many would reach the wrong window.
    Press('M', WINKEY_ALT);
    Press('A', WINKEY_CONTROL);
    Type("9");
    Press(VK_RETURN);  // OK: material 9 does not exist
    Press(VK_RETURN);  // Yes to creating it
    Press(VK_RETURN);  // OK on the material page
    Press(VK_RETURN);  // OK again: the page stayed open after the creation
    int32_t stored = 0;
    // An ID of -1 asks for a new property. None is stored yet, so it gets ID 1.
    ASSERT_TRUE(Prop_CreateEditCmd(0, -1, &stored));
    EXPECT_EQ(stored, 1);
    EXPECT_TRUE(Db_RecordExists(DBT_MATERIAL, SET_MAIN, 9)) << "the material took the ID the page named";
    const PropertyRecord p = Stored(1);
    EXPECT_EQ(p.material, 9);
    EXPECT_EQ(p.propType, ELEM_PLATE);
    // The material exists only since the page was accepted, so its single reference comes from the
    // new property.
    EXPECT_EQ(Counter(DBT_MATERIAL, 9, 0), 1);
    EXPECT_EQ(Db_Header()->activeId[DBT_MATERIAL], 9);
}

TEST_F(PropEditTest, NewSpringsStartAxialAndDofSpringsAtTx)
{
    for (int32_t type : {ELEM_SPRING, ELEM_DOF_SPRING}) {
        Prop_SetActiveType(type);
        // Enter alone accepts what a new page proposes, so the options checked below are the
        // defaults of each type.
        Press(VK_RETURN);
        int32_t stored = 0;
        ASSERT_TRUE(Prop_CreateEditCmd(0, -1, &stored));
        const PropertyRecord p = Stored(stored);
        if (type == ELEM_SPRING) EXPECT_EQ(p.optionB, 1);
        else EXPECT_TRUE(p.optionC == 1 && p.optionD == 1);
    }
}

TEST_F(PropEditTest, LaminatePageStepsAndInsertsPlies)
{
    PropertyRecord p = Base(ELEM_LAMINATE);
    for (int32_t k = 1; k <= 3; ++k) {
        p.materialSlot[k - 1] = MAT_A;
        // The plies get thicknesses 0.5, 1.0 and 1.5, so after a shift each can be told from its
        // neighbours.
        p.value[8 + 2 * k] = 0.5 * k;
    }
    HWND page = OpenPage(1, p, true);
    ASSERT_NE(page, HWND(0));
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(page, 12522))) << "Prev starts disabled";
    // Each step moves by 9 plies while 18 are shown. Eight steps lead from ply 1 to 1 + 8 * 9 =
    // 73, where the last rows reach ply 90; one step back gives 64.
    for (int32_t n = 0; n < 8; ++n) ASSERT_TRUE(Prop_PageCommand(page, 12523));
    char label[16] = "";
    Win_GetDlgItemText(page, 17009, label, sizeof label);
    EXPECT_STREQ(label, "73");
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(page, 12523))) << "plies 73-90 shown: Next disabled";
    Prop_PageCommand(page, 12522);
    Win_GetDlgItemText(page, 17009, label, sizeof label);
    EXPECT_STREQ(label, "64");
    while (Prop_EditState().firstPly > 1) Prop_PageCommand(page, 12522);

    // Insert and Delete work on the ply of the row last focused, so the focus comes first. This
    // control belongs to ply 2 only while the page starts at ply 1, which is why the loop above
    // steps back.
    ASSERT_TRUE(Prop_PlyRowFocused(page, 10502));  // the thickness of ply 2
    ASSERT_TRUE(Prop_PageCommand(page, 12001));
    // A reference to the live edit state, so the checks after the Delete see its result without
    // fetching the record again.
    const PropertyRecord& r = Prop_EditState().rec;
    EXPECT_EQ(r.materialSlot[1], 0) << "the inserted ply is empty";
    EXPECT_EQ(r.materialSlot[2], MAT_A);
    EXPECT_EQ(r.value[8 + 2 * 3], 1.0) << "ply 2 moved to 3";
    EXPECT_EQ(r.value[8 + 2 * 4], 1.5);
    ASSERT_TRUE(Prop_PageCommand(page, 12002));
    EXPECT_EQ(r.value[8 + 2 * 2], 1.0) << "Delete undoes the insert";
    // Ply 4 is empty again: after the old plies moved back up, nothing of the shifted third ply
    // may be left behind.
    EXPECT_EQ(r.materialSlot[3], 0);
    Win_DestroyWindow(page);
}

TEST_F(PropEditTest, TypeDialogSetsTheActiveType)
{
    Prop_SetActiveType(ELEM_BAR);
    // Alt+P picks the plate and Alt+E the parabolic form, which together give the parabolic plate
    // type.
    Press('P', WINKEY_ALT);
    Press('E', WINKEY_ALT);
    Press(VK_RETURN);
    EXPECT_TRUE(Prop_ChooseType(0));
    EXPECT_EQ(Prop_ActiveType(), ELEM_PLATE_PARABOLIC);
    Press('R', WINKEY_ALT);
    Press(VK_RETURN);
    EXPECT_TRUE(Prop_ChooseType(0));
    EXPECT_EQ(Prop_ActiveType(), ELEM_ROD) << "a line type is never parabolic";
    // The bar is picked but then cancelled, so the active type must stay the rod accepted before.
    Press('B', WINKEY_ALT);
    Press(VK_ESCAPE);
    EXPECT_FALSE(Prop_ChooseType(0));
    EXPECT_EQ(Prop_ActiveType(), ELEM_ROD);
}

TEST_F(PropEditTest, EditCannotChangeTheTypeAndCancelStoresNothing)
{
    PropertyRecord p = Base(ELEM_SHEAR);
    Fill(&p, {0});
    ASSERT_TRUE(Prop_Store(3, &p, false));
    HWND page = OpenPage(3, p, true);
    ASSERT_NE(page, HWND(0));
    // Both controls are off because the page was opened for an existing property, which keeps its
    // type.
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(page, 12501)));
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(page, 11500)));
    char caption[80] = "";
    Win_GetWindowText(page, caption, sizeof caption);
    EXPECT_STREQ(caption, "Define Property - SHEAR Element Type");
    Win_DestroyWindow(page);
    Press(VK_ESCAPE);
    EXPECT_FALSE(Prop_CreateEditCmd(0, -1, nullptr));
    EXPECT_FALSE(Db_RecordExists(DBT_PROPERTY, SET_MAIN, 1));
}

TEST_F(PropEditTest, LibraryEntryReadsBackTheSavedProperty)
{
    // The library lies in the test's own directory, and the preference has to name it before the
    // first entry is written.
    const std::string library = dir + "/properties.zub";
    std::snprintf(Pref_Record().PropertyLib, sizeof Pref_Record().PropertyLib, "%s", library.c_str());
    App_InstallMaterialLibraryHooks();
    App_InstallLibraryBlocks();
    PropertyRecord p = Base(ELEM_LAMINATE);
    // Values 10 to 13 are the number pairs of plies 1 and 2, matching the two materials set below.
    Fill(&p, {0, 1, 2, 3, 4, 10, 11, 12, 13});
    p.materialSlot[0] = MAT_A;
    p.materialSlot[1] = MAT_B;
    p.optionA = 2;
    Press(VK_RETURN);  // Yes to saving into the library
    ASSERT_TRUE(Lib_WriteEntry(LIB_KIND_PROPERTY, &p, nullptr, 0));
    PropertyRecord rod = Base(ELEM_ROD);
    Press(VK_RETURN);
    ASSERT_TRUE(Lib_WriteEntry(LIB_KIND_PROPERTY, &rod, nullptr, 0));

    // Only laminate entries are offered to a laminate page: entry 0 of that type is the laminate.
    PropertyRecord back{};
    int32_t carried = -1;
    ASSERT_TRUE(Lib_ReadEntryOfType(0, LIB_KIND_PROPERTY, &back, nullptr, &carried, 0, ELEM_LAMINATE));
    EXPECT_EQ(FirstDifference(back, p), sizeof p);
    // The index counts within the requested type: the rod was written second, yet it is entry 0
    // among the rods. The buffer still holds the laminate, so the comparison also shows that the
    // read replaces all of it.
    ASSERT_TRUE(Lib_ReadEntryOfType(0, LIB_KIND_PROPERTY, &back, nullptr, &carried, 0, ELEM_ROD));
    EXPECT_EQ(FirstDifference(back, rod), sizeof rod);
}

}  // namespace

namespace {

TEST_F(PropEditTest, ActivateChoosesOrCreatesTheActiveProperty)
{
    for (const auto& [id, type] : {std::pair{1, ELEM_ROD}, std::pair{2, ELEM_PLATE}}) {
        PropertyRecord p = Base(type);
        ASSERT_TRUE(Prop_Store(id, &p, false));
    }
    // The active type is set to differ from the type of property 2, so the check below can see it
    // change.
    Prop_SetActiveType(ELEM_ROD);
    Db_Header()->activeId[DBT_PROPERTY] = 2;
    Press(VK_RETURN);  // the proposed (active) property
    ASSERT_TRUE(Prop_ActivateCmd(0, false));
    EXPECT_EQ(Db_Header()->activeId[DBT_PROPERTY], 2);
    EXPECT_EQ(Prop_ActiveType(), ELEM_PLATE) << "the type of the chosen property becomes active";

    Press(VK_RETURN);  // OK on the page of a new plate property
    // With true the command makes a new property instead of choosing one. IDs 1 and 2 are taken,
    // so it becomes 3 and is made active.
    ASSERT_TRUE(Prop_ActivateCmd(0, true));
    EXPECT_EQ(Db_Header()->activeId[DBT_PROPERTY], 3);

    Press(VK_ESCAPE);
    EXPECT_FALSE(Prop_ActivateCmd(0, true));
    EXPECT_EQ(Db_Header()->activeId[DBT_PROPERTY], 3) << "Cancel changes nothing";
}

}  // namespace

namespace {

TEST_F(PropEditTest, ThermalOnlyPagesReadBackAndOldLinksOpenAsConduction)
{
    Prop_EditSettings().ThermOnly = 2;
    PropertyRecord mass = Base(ELEM_MASS);
    // On the thermal page these values, the function in value 20 and the material in slot 0 have
    // to come back. FUNC_B is counted once, after the store and the edit.
    mass.value[7] = mass.value[11] = mass.value[12] = 2.5;
    mass.value[20] = FUNC_B;
    mass.materialSlot[0] = MAT_A;
    ASSERT_TRUE(Prop_Store(1, &mass, false));
    Press(VK_RETURN);
    ASSERT_TRUE(Prop_CreateEditCmd(0, 1, nullptr));
    EXPECT_EQ(FirstDifference(Stored(1), mass), sizeof mass);
    EXPECT_EQ(Counter(DBT_FUNCTION, FUNC_B, 2), 1);

    PropertyRecord link = Base(ELEM_LINK);  // kind 0, as older models hold it
    link.value[21] = 4.0;
    ASSERT_TRUE(Prop_Store(2, &link, false));
    Press(VK_RETURN);
    ASSERT_TRUE(Prop_CreateEditCmd(0, 2, nullptr));
    // Accepting the page writes the kind it opened with, so a link stored with kind 0 becomes kind
    // 2 although nothing was typed.
    EXPECT_EQ(Stored(2).value[15], 2.0);
    EXPECT_EQ(Stored(2).value[21], 4.0) << "bulk conductance kept";

    // Now the link opens without the thermal setting. Its kind is no longer 0, so no default may
    // replace it.
    Prop_EditSettings().ThermOnly = 0;
    Press(VK_RETURN);
    ASSERT_TRUE(Prop_CreateEditCmd(0, 2, nullptr));
    EXPECT_EQ(Stored(2).value[15], 2.0) << "a stored kind stays";
}

}  // namespace

namespace {

TEST_F(PropEditTest, CopyTakesEverythingButTheCountersAndGetsItsOwnOutline)
{
    constexpr int32_t OUTLINE = 57, OUTLINE_SET = 4;
    uint8_t outline[1928] = {};
    outline[0] = 7;
    // The outline is a set of its own holding two records, so a copy that took just the first one
    // would be noticed.
    for (int32_t id : {1, 2}) ASSERT_TRUE(Put(OUTLINE, OUTLINE_SET, id, outline));
    PropertyRecord bar = Base(ELEM_BAR);
    Fill(&bar, {0, 1, 2, 8, 9, 10, 11, 12, 13, 14, 15, 40});
    bar.optionB = 2;
    // The bar refers to its outline by set number. Copying the number alone would leave two
    // properties sharing one outline.
    bar.value[54] = OUTLINE_SET;
    // A count that belongs to the source; the copy is new and must start at 0.
    bar.refCount[1] = 12;
    ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 1, &bar));

    Prop_SetActiveType(ELEM_BAR);
    // Alt+C opens the selection inside the page. The first Enter closes that selection and the
    // second accepts the page, now filled from property 1.
    Press('C', WINKEY_ALT);  // Copy...
    Type("1");               // property 1 in the selection dialog
    Press(VK_RETURN);
    Press(VK_RETURN);  // OK on the page
    int32_t stored = 0;
    ASSERT_TRUE(Prop_CreateEditCmd(0, -1, &stored));
    ASSERT_EQ(stored, 2);
    const PropertyRecord copy = Stored(2);
    EXPECT_EQ(copy.refCount[1], 0) << "the copy's counters are its own";
    EXPECT_EQ(copy.optionB, 2);
    EXPECT_EQ(copy.value[40], bar.value[40]);
    // The copy must name a set other than 4, and both outline records must be found in it under
    // their old IDs.
    const int32_t own = static_cast<int32_t>(copy.value[54]);
    EXPECT_NE(own, OUTLINE_SET);
    EXPECT_TRUE(Db_RecordExists(OUTLINE, own, 1) && Db_RecordExists(OUTLINE, own, 2));
    EXPECT_TRUE(Db_RecordExists(OUTLINE, OUTLINE_SET, 1)) << "the source keeps its outline";
}

}  // namespace

namespace {

TEST_F(PropEditTest, AbaqusFrictionValueOnlyForTypesThatUseIt)
{
    // Type 3 (ROUGH) stores friction value 0 whatever the field held; type 4 keeps it.
    for (const auto& [type, want] : {std::pair{3, 0.0}, std::pair{4, 0.5}}) {
        // The block keeps its contents between dialogs, so it is cleared each round; otherwise the
        // second round could pass on the accepted flag of the first.
        Prop_ClearContactBlock();
        HWND d = Win_CreateDialog(0, Res_FindDialog(PROP_DLG_ABAQUS), Prop_AbaqusDlgProc, 0);
        ASSERT_NE(d, HWND(0));
        Win_SendDlgItemMessage(d, 19000, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
        // Selecting an entry by message sends no change notice, so the notice is sent by hand,
        // with the control ID in the low word and the code in the high word. The dialog needs it
        // to switch the friction field on or off.
        Win_SendMessage(d, WM_COMMAND, MAKELPARAM(19000, CBN_SELCHANGE), 0);
        EXPECT_EQ(Win_IsWindowEnabled(Win_GetDlgItem(d, 10501)), want != 0.0) << type;
        // The text is set even while the field is off for type 3. The 0 checked below therefore
        // shows that OK goes by the type and not by what the field holds.
        Win_SetDlgItemText(d, 10501, "0.5");
        Win_SendMessage(d, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(Prop_ContactBlock().abaqusAccepted);
        EXPECT_EQ(Prop_ContactBlock().abaqusFrictionType, type);
        EXPECT_EQ(Prop_ContactBlock().frictionValue, want) << type;
        Win_DestroyWindow(d);
    }
}

}  // namespace

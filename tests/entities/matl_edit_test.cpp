// The material editor: every page type shows a stored material and reads it back unchanged, the
// isotropic page derives the stiffness from E and nu, a thermal-only page keeps the elastic
// constants it does not show, and a store that fails is reported and not taken as done.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/library.h"
#include "app/library_blocks.h"
#include "app/material_library_hooks.h"
#include "app/preferences.h"
#include "core/model_header.h"
#include "core/records/material_record.h"
#include "entities/entity_hooks.h"
#include "entities/materials/matl_constants.h"
#include "entities/materials/cmd/matl_edit.h"
#include "entities/materials/matl_store.h"
#include "platform/res/res.h"
#include "tests/input/input_fixture.h"

namespace {

// Answers WM_INITDIALOG with 1 and all other messages with 0, so the page stays as created and the
// test itself fills and reads it through direct calls.
intptr_t PlainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? 1 : 0; }

class MatlEditTest : public InputTest {
protected:
    // The base fixture comes up first and the editor is reset after it; TearDown undoes this in
    // the opposite order, so no editor setting such as ThermOnly reaches the next test.
    void SetUp() override
    {
        InputTest::SetUp();
        Matl_EditReset();
    }
    void TearDown() override
    {
        Matl_EditReset();
        Entities_Reset();  // a test may have installed a failing writer
        InputTest::TearDown();
    }
    // A material of the type with distinct values of at most seven digits, its constants derived.
    static MaterialRecord Fixture(int32_t type)
    {
        // Value-initialised so that fields not set below are zero; the tests compare whole records
        // with memcmp, where a stray value would count as a difference.
        MaterialRecord m{};
        m.matlType = type;
        // Slot k holds 1.5 * (k + 1), so slot 0 is 1.5 and slot 9 is 15. Distinct values reveal a
        // page that swaps two fields, and multiples of 1.5 are exact in binary, so printing and
        // parsing them loses nothing.
        for (int32_t k = 0; k < MATL_VALUES; ++k) m.value[k] = 1.5 * (k + 1);
        // The ratios replace what the ramp gave, since its smallest value, 1.5, is already far
        // beyond a usable Poisson's ratio and would spoil the derived stiffness.
        m.value[MATL_V_NU12] = 0.3;
        m.value[MATL_V_NU23] = 0.25;
        m.value[MATL_V_NU13] = 0.2;
        if (type == MATL_ORTHO_2D) m.flag[MATL_FLAG_STRAIN_LIMITS] = 1;
        if (type == MATL_FLUID) m.flag[1] = 1;
        if (type == MATL_HYPERELASTIC) m.intSetting[0] = 3;
        m.color = 12;
        m.layer = 1;
        std::strcpy(m.title, "Steel 42");
        // Has to follow the assignments above. Reading the isotropic page derives the stiffness
        // again, so a record stored without derived constants would come back different.
        Matl_DeriveConstants(&m);
        return m;
    }
    // Uses EXPECT and not ASSERT because a function that returns a value cannot hold a fatal
    // assertion. After a failed read the caller still gets a record, and its own checks then run
    // on that.
    static MaterialRecord Stored(int32_t id)
    {
        MaterialRecord m{};
        int32_t at = id;
        EXPECT_TRUE(Db_Read(at, &m));
        return m;
    }
};

TEST_F(MatlEditTest, EveryPageReadsBackTheRecordItShows)
{
    for (int32_t type :
         {MATL_ISOTROPIC, MATL_ORTHO_2D, MATL_ORTHO_3D, MATL_ANISO_2D, MATL_ANISO_3D, MATL_HYPERELASTIC, MATL_FLUID}) {
        // Seven types by two settings make fourteen round trips. The second pass of a type stores
        // over the id of the first, for instance id 10 + type both times.
        for (int32_t thermOnly : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " ThermOnly " << thermOnly);
            Matl_EditSettings().ThermOnly = thermOnly;
            const MaterialRecord m = Fixture(type);
            const int32_t id = 10 + type;
            ASSERT_TRUE(Matl_Store(id, &m, nullptr, false, false));
            // Queued before the call because Matl_CreateEditCmd returns only when its dialog has
            // been answered. Enter accepts the page with nothing edited.
            Press(VK_RETURN);
            int32_t stored = 0;
            ASSERT_TRUE(Matl_CreateEditCmd(0, id, &stored));
            EXPECT_EQ(stored, id);
            const MaterialRecord back = Stored(id);
            // Compares all bytes, derived constants included, so a value rounded by its text field
            // or a flag dropped by the page fails here.
            EXPECT_EQ(std::memcmp(&back, &m, sizeof m), 0) << "the page changed the record";
            EXPECT_EQ(Matl_CurrentType(), type);
        }
    }
}

TEST_F(MatlEditTest, IsotropicPageDerivesTheStiffnessFromEAndNu)
{
    Matl_SetCurrentType(MATL_ISOTROPIC);
    MatlEditState& s = Matl_EditState();
    s.id = 1;
    s.rec = Fixture(MATL_ISOTROPIC);
    // The page is created directly, without the edit command, so that single fields can be set and
    // the read function's result seen.
    HWND dlg = Win_CreateDialog(0, Res_FindDialog(Matl_PageOfType(MATL_ISOTROPIC, 0)), PlainProc, 0);
    ASSERT_NE(dlg, HWND(0));
    Matl_FillEditDlg(dlg, 1, &s.rec);
    Win_SetDlgItemText(dlg, 11300, "200000");
    // The fields are E, G and nu in this order. G is left empty to show that it reads as 0 while
    // the stiffness still comes from E and nu.
    Win_SetDlgItemText(dlg, 11303, "");
    Win_SetDlgItemText(dlg, 11306, "0.3");
    int32_t id = 1;
    ASSERT_TRUE(Matl_ReadEditDlg(dlg, &id, &s.rec, true));
    EXPECT_EQ(s.rec.value[MATL_V_G12], 0.0) << "G stays as entered";
    // E(1 - nu) / ((1 + nu)(1 - 2nu)) = 200000 * 0.7 / (1.3 * 0.4) = 269230.77.
    EXPECT_NEAR(s.rec.value[MATL_V_C11], 269230.77, 0.01);
    // The shear term is E / (2(1 + nu)) = 200000 / 2.6, about 76923.08, although the stored G is
    // 0.
    EXPECT_NEAR(s.rec.value[Matl_StiffnessIndex(3, 3)], 200000 / 2.6, 1e-6);
    EXPECT_EQ(s.rec.value[MATL_V_E3], 200000.0);

    // A refused field leaves the read failed at that field.
    Win_SetDlgItemText(dlg, 11306, "1e40");
    Press(VK_RETURN);  // the message box
    EXPECT_FALSE(Matl_ReadEditDlg(dlg, &id, &s.rec, true));
    Win_DestroyWindow(dlg);
}

TEST_F(MatlEditTest, ThermalOnlyEditKeepsTheElasticConstants)
{
    Matl_EditSettings().ThermOnly = 1;
    MaterialRecord m = Fixture(MATL_ISOTROPIC);
    m.value[MATL_V_E1] = 200000.0;
    // Derived a second time because E1 changed after Fixture had computed the constants from the
    // ramp value.
    Matl_DeriveConstants(&m);
    ASSERT_TRUE(Matl_Store(3, &m, nullptr, false, false));
    Press(VK_RETURN);
    ASSERT_TRUE(Matl_CreateEditCmd(0, 3, nullptr));
    const MaterialRecord back = Stored(3);
    EXPECT_EQ(back.value[MATL_V_E1], 200000.0);
    EXPECT_EQ(back.value[MATL_V_NU12], 0.3);
    EXPECT_EQ(back.value[MATL_V_TENSION1], m.value[MATL_V_TENSION1]) << "limits are not on the thermal page";
}

TEST_F(MatlEditTest, NewMaterialIsAnnouncedAndAFailedStoreIsReported)
{
    Matl_SetCurrentType(MATL_ORTHO_3D);
    Db_Header()->defaultColor[DBT_MATERIAL] = 5;
    // Alt+T takes the focus to the title, the text is typed there and Enter accepts. All of it is
    // queued in this order before the command starts.
    Press('T', WINKEY_ALT);
    Type("Plate stock");
    Press(VK_RETURN);
    int32_t id = 0;
    // An id of -1 asks for a new material; with none stored yet it becomes 1.
    ASSERT_TRUE(Matl_CreateEditCmd(0, -1, &id));
    EXPECT_EQ(id, 1);
    const MaterialRecord first = Stored(1);
    EXPECT_STREQ(first.title, "Plate stock");
    EXPECT_EQ(first.matlType, MATL_ORTHO_3D) << "a new material starts with the type used last";
    EXPECT_EQ(first.color, 5);
    EXPECT_NE(LastLine().find("1 Created."), std::string::npos) << LastLine();

    // Starts from a copy of the current hooks so that the writer is the one hook that changes. The
    // lambda captures nothing, which lets it convert to a plain function pointer.
    EntityHooks failing = *Entities_Hooks();
    failing.writeRecord = [](int32_t, int32_t, const void*) { return false; };
    Entities_SetHooks(&failing);
    Press(VK_RETURN);
    // Cleared so that the check below can tell that the failed call left the id alone.
    id = 0;
    EXPECT_FALSE(Matl_CreateEditCmd(0, -1, &id)) << "a store that failed is not a material made";
    EXPECT_EQ(id, 0);
    EXPECT_NE(LastLine().find("Unable to Write"), std::string::npos) << LastLine();
    // Id 2 is the one a successful second creation would have taken.
    EXPECT_FALSE(Db_RecordExists(DBT_MATERIAL, SET_MAIN, 2));
}

TEST_F(MatlEditTest, CancelStoresNothing)
{
    Press(VK_ESCAPE);
    EXPECT_FALSE(Matl_CreateEditCmd(0, -1, nullptr));
    EXPECT_FALSE(Db_RecordExists(DBT_MATERIAL, SET_MAIN, 1));
}

}  // namespace

namespace {

TEST_F(MatlEditTest, LibraryEntryReadsBackTheSavedRecord)
{
    const std::string library = dir + "/materials.zub";
    std::snprintf(Pref_Record().MaterialLib, sizeof Pref_Record().MaterialLib, "%s", library.c_str());
    MaterialRecord m = Fixture(MATL_ORTHO_2D);
    MaterialFunctionRecord f{};
    App_InstallMaterialLibraryHooks();  // the fixture's reset removed them
    App_InstallLibraryBlocks();
    Matl_SetCurrentType(MATL_ORTHO_2D);  // the library lists the entries of the current type
    const MatlLibraryHooks* hooks = Matl_LibraryHooks();
    ASSERT_NE(hooks, nullptr);
    Press(VK_RETURN);  // Yes to saving into the library
    ASSERT_TRUE(hooks->write(&m, &f));

    MaterialRecord back{};
    MaterialFunctionRecord backFunc{};
    int32_t carried = -1;
    ASSERT_TRUE(Lib_ReadEntry(0, LIB_KIND_MATERIAL, &back, &backFunc, &carried, 0));
    size_t at = 0;
    // Finds the first differing byte so that a failure names its offset. The size test comes first
    // and stops the scan at the end of the record; reaching sizeof m means the records are equal.
    while (at < sizeof m && reinterpret_cast<const uint8_t*>(&back)[at] == reinterpret_cast<const uint8_t*>(&m)[at])
        ++at;
    EXPECT_EQ(at, sizeof m) << "the library entry changed the record from byte " << at;
    EXPECT_EQ(std::memcmp(&backFunc, &f, sizeof f), 0);
}

}  // namespace

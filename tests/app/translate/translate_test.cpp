// The Translate dialog: buttons and dialect by mode and program, the type list by program, the
// choice read back, and the tables of dialects, offered types and type names.
#include <vector>

#include "app/preferences.h"
#include "app/translate.h"
#include "core/msg/message_strings.h"
#include "translate_fixture.h"

namespace {

class TranslateDialog : public TranslateTest {};

std::string Name(int32_t id)
{
    char text[128] = "";
    Msg_LoadString(id, text, sizeof text);
    return text;
}

TEST_F(TranslateDialog, OpensWithTheCurrentProgramAndReadsTheChoiceBack)
{
    struct Case {
        int32_t mode, code, type;
        bool nastran;         // NASTRAN button set
        const char* dialect;  // shown dialect
        bool typesEnabled;
        const char* types;  // the type list, "" when none
        bool valid;         // the choice passes validation
        int32_t chosen;
        const char* message;  // printed when it does not
    } cases[] = {
        {APP_TRANSLATE_EXPORT, 13, 1, true, "VYR/NASTRAN", true,
         "1..Static|2..Normal Modes/Eigenvalue|3..Transient Dynamic/Time History|4..Frequency/Harmonic Response|"
         "6..Random Response|7..Buckling|10..Nonlinear Static",
         true, 13, nullptr},
        // another program last: the dialect list starts on its first dialect, never blank
        {APP_TRANSLATE_IMPORT_MODEL, 17, 1, false, "KZW.Nastran", false, "", false, -1,
         "You must select one of the available analysis formats."},
        {APP_TRANSLATE_IMPORT_RESULTS, 21, 1, false, "KZW.Nastran", false, "", false, -1,
         "You must select one of the available analysis formats."},
        {APP_TRANSLATE_IMPORT_RESULTS, 16, 1, false, "KZW.Nastran", false, "", true, 16, nullptr},
        {APP_TRANSLATE_EXPORT, 9, 7, false, "KZW.Nastran", false, "", true, 9, nullptr},
        {APP_TRANSLATE_EXPORT, 20, 21, false, "KZW.Nastran", true,
         "1..Static|2..Normal Modes/Eigenvalue|3..Transient Dynamic/Time History|7..Buckling|10..Nonlinear Static|"
         "12..Nonlinear Transient Response|20..Steady-State Heat Transfer|21..Transient Heat Transfer|18..Results Recovery",
         true, 20, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        App_SetTranslateMode(c.mode);
        Pref_Record().Translator = c.code;
        Pref_Record().DefAnalysis = c.type;
        HWND dlg = Open(319, App_TranslateDlgProc);
        ASSERT_NE(dlg, 0u);
        EXPECT_EQ(Win_IsDlgButtonChecked(dlg, 14001) == BST_CHECKED, c.nastran);
        EXPECT_EQ(ComboText(dlg, 19000), c.dialect);
        EXPECT_EQ(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 19001)), c.typesEnabled);
        if (c.typesEnabled) {
            EXPECT_EQ(ComboItems(dlg, 19001), c.types);
        }
        if (!c.nastran && c.code != 9 && c.code != 16 && c.code != 20) {
            // The current program's button is shown set but cannot be chosen in this mode.
            EXPECT_EQ(Win_IsDlgButtonChecked(dlg, 14000 + c.code), BST_CHECKED);
            EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 14000 + c.code)));
        }
        const int32_t before = Msg_LineCount();
        int32_t code = -2, type = 0;
        EXPECT_EQ(App_GetTranslateChoice(dlg, &code, &type, true), c.valid);
        if (c.valid) {
            EXPECT_EQ(code, c.chosen);
            EXPECT_EQ(type, c.type);  // the current type is selected (or kept when the list is off)
        } else {
            EXPECT_TRUE(PrintedSince(before, c.message));
        }
        Win_DestroyWindow(dlg);
    }
}

// The COSMIC dialects leave heat transfer out of their list, and the dialog says why under it;
// another dialect shows no such note.
TEST_F(TranslateDialog, CosmicSaysWhyHeatTransferIsNotOffered)
{
    App_SetTranslateMode(APP_TRANSLATE_EXPORT);
    Pref_Record().Translator = 14;
    Pref_Record().DefAnalysis = 1;
    HWND dlg = Open(319, App_TranslateDlgProc);
    ASSERT_NE(dlg, 0u);
    auto note = [&] {
        char text[256] = "";
        Win_GetWindowText(Win_GetDlgItem(dlg, 17002), text, sizeof text);
        return std::string(text);
    };
    EXPECT_EQ(ComboItems(dlg, 19001), "1..Static|2..Normal Modes/Eigenvalue|7..Buckling");
    EXPECT_NE(note().find("Heat transfer is not offered"), std::string::npos) << note();
    Win_SendDlgItemMessage(dlg, 19000, CB_SETCURSEL, 0, 0);  // KZW offers heat transfer
    Win_SendMessage(dlg, WM_COMMAND, MAKEWPARAM(19000, CBN_SELCHANGE), 0);
    EXPECT_EQ(note(), "");
    Win_DestroyWindow(dlg);

    // A heat-transfer analysis asked of COSMIC is not exported as a static one: no type is chosen,
    // and OK asks for one.
    Pref_Record().DefAnalysis = 20;
    dlg = Open(319, App_TranslateDlgProc);
    ASSERT_NE(dlg, 0u);
    EXPECT_EQ(ComboText(dlg, 19001), "");
    const int32_t before = Msg_LineCount();
    int32_t code = -1, type = 0;
    EXPECT_FALSE(App_GetTranslateChoice(dlg, &code, &type, true));
    EXPECT_TRUE(PrintedSince(before, "Please select one of the available analysis types."));
    Win_DestroyWindow(dlg);
}

TEST_F(TranslateDialog, SwitchingProgramsRefillsTheTypes)
{
    App_SetTranslateMode(APP_TRANSLATE_EXPORT);
    Pref_Record().Translator = 16;
    Pref_Record().DefAnalysis = 3;
    HWND dlg = Open(319, App_TranslateDlgProc);
    ASSERT_NE(dlg, 0u);
    EXPECT_EQ(ComboText(dlg, 19001), "3..Transient Dynamic/Time History");
    Click(dlg, 14028);  // Flowrin: fluids only
    EXPECT_EQ(ComboItems(dlg, 19001), "19..Computational Fluid Dynamics");
    EXPECT_EQ(ComboText(dlg, 19001), "19..Computational Fluid Dynamics");
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 19000)));
    Click(dlg, 14009);  // the neutral file: no types, the current one stays
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 19001)));
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 17001)));
    int32_t code = -1, type = 0;
    ASSERT_TRUE(App_GetTranslateChoice(dlg, &code, &type, true));
    EXPECT_EQ(code, 9);
    EXPECT_EQ(type, 3);
    Pref_Record().DefAnalysis = 21;
    Click(dlg, 14020);  // CAEFEM offers the current type
    EXPECT_EQ(ComboText(dlg, 19001), "21..Transient Heat Transfer");
    Click(dlg, 14018);  // SAP4 does not: the first of its row
    EXPECT_EQ(ComboText(dlg, 19001), "1..Static");
    Pref_Record().DefAnalysis = 3;
    // The NASTRAN button with no dialect: the types of code 1, and OK asks for a dialect.
    Win_SendDlgItemMessage(dlg, 19000, CB_SETCURSEL, (WPARAM)-1, 0);
    Click(dlg, 14001);
    EXPECT_TRUE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 19000)));
    EXPECT_EQ(ComboItems(dlg, 19001), "1..Static|2..Normal Modes/Eigenvalue");
    const int32_t before = Msg_LineCount();
    EXPECT_FALSE(App_GetTranslateChoice(dlg, &code, nullptr, true));
    EXPECT_TRUE(PrintedSince(before, "You must select one of the available versions of NASTRAN."));
    Win_SendDlgItemMessage(dlg, 19000, CB_SETCURSEL, 6, 0);
    Win_SendMessage(dlg, WM_COMMAND, MAKEWPARAM(19000, CBN_SELCHANGE), 0);
    EXPECT_EQ(
        ComboItems(dlg, 19001),
        "1..Static|2..Normal Modes/Eigenvalue|3..Transient Dynamic/Time History|4..Frequency/Harmonic Response|"
        "5..Response Spectrum|6..Random Response|7..Buckling|10..Nonlinear Static|20..Steady-State Heat Transfer");
    ASSERT_TRUE(App_GetTranslateChoice(dlg, &code, &type, true));
    EXPECT_EQ(code, 35);
    // Nothing is stored before OK.
    EXPECT_EQ(Pref_Record().Translator, 16);
    EXPECT_EQ(Pref_Record().DefAnalysis, 3);
    Win_DestroyWindow(dlg);
}

TEST_F(TranslateDialog, OkStoresTheTypeOnlyOnExport)
{
    struct Case {
        int32_t mode;
        int32_t type;
    } cases[] = {{APP_TRANSLATE_EXPORT, 2}, {APP_TRANSLATE_IMPORT_MODEL, 1}};
    for (const Case& c : cases) {
        App_SetTranslateMode(c.mode);
        Pref_Record().Translator = 26;
        Pref_Record().DefAnalysis = 1;
        HWND dlg = Open(319, App_TranslateDlgProc);
        if (c.mode == APP_TRANSLATE_EXPORT) Win_SendDlgItemMessage(dlg, 19001, CB_SETCURSEL, 1, 0);
        Click(dlg, 14004);  // ANSYS
        if (c.mode == APP_TRANSLATE_EXPORT) Win_SendDlgItemMessage(dlg, 19001, CB_SETCURSEL, 1, 0);
        Win_SendMessage(dlg, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(Pref_Record().Translator, 4);
        EXPECT_EQ(Pref_Record().DefAnalysis, c.type);
        if (Win_IsWindow(dlg)) Win_DestroyWindow(dlg);
    }
}

TEST(TranslateTables, DialectsTypesAndNames)
{
    const int32_t codes[APP_DIALECT_COUNT] = {0, 26, 13, 22, 1, 14, 35};
    for (int32_t i = 0; i < APP_DIALECT_COUNT; i++) {
        EXPECT_EQ(App_DialectCode(i), codes[i]);
        EXPECT_EQ(App_DialectEntry(codes[i]), i);
    }
    EXPECT_EQ(App_DialectCode(7), -1);
    EXPECT_EQ(App_DialectEntry(16), -1);

    struct Row {
        int32_t code;
        std::vector<int32_t> types;  // empty: none offered
    } rows[] = {
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 19, 20, 21}},
        {2, {1, 2, 3, 4}},
        {19, {1, 2, 3, 4}},
        {4, {1, 2, 3, 4, 6, 7, 10, 12, 20}},
        {7, {1, 2, 7, 20, 21}},
        {14, {1, 2, 7}},
        {22, {1, 2, 7}},
        {16, {1, 2, 3, 4, 7, 9, 20, 21}},
        {17, {1, 2, 5, 7, 20, 21}},
        {18, {1, 2, 3, 5}},
        {24, {1, 2}},
        {32, {1, 2}},
        {26, {1, 2, 3, 4, 6, 7, 8, 10, 12, 20, 21}},
        {28, {19}},
        {31, {9}},
        {33, {20, 21}},
        {41, {20, 21}},
        {36, {17}},
        {8, {}},
        {9, {}},
        {12, {}},
        {21, {}},
        {3, {1, 2}},
        {5, {1, 2}},
        {-1, {1, 2}},
    };
    for (const Row& r : rows) {
        int32_t types[APP_TYPE_CHOICES + 1];
        EXPECT_EQ(App_TypesForProgram(r.code, types), !r.types.empty()) << r.code;
        std::vector<int32_t> got;
        for (int32_t i = 0; types[i] != 0; i++) got.push_back(types[i]);
        EXPECT_EQ(got, r.types) << r.code;
    }

    struct Names {
        int32_t type;
        const char* longName;
        const char* shortName;
    } names[] = {
        {1, "Static", "Static"},
        {2, "Normal Modes/Eigenvalue", "Modes"},
        {5, "Response Spectrum", "R Spectrum"},
        {8, "Design Optimization", "DesignOpt"},
        {9, "Explicit Transient Dynamics", "Explicit"},
        {12, "Nonlinear Transient Response", "NL Trans"},
        {17, "Fatigue", "Fatigue"},
        {18, "Results Recovery", "Results"},
        {19, "Computational Fluid Dynamics", "CFD"},
        {21, "Transient Heat Transfer", "Trans Heat"},
        {0, "None", "Unknown"},
        {11, "None", "Unknown"},
        {13, "None", "Unknown"},
        {22, "None", "Unknown"},
    };
    for (const Names& n : names) {
        EXPECT_EQ(Name(App_AnalysisTypeNameId(n.type, false)), n.longName) << n.type;
        EXPECT_EQ(Name(App_AnalysisTypeNameId(n.type, true)), n.shortName) << n.type;
    }
}

}  // namespace

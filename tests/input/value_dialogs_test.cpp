// Single-entity and value dialogs, and the geometry and node parameter dialogs.
#include <cstring>
#include <utility>

#include "core/records/layer_record.h"
#include "input/param_dialogs.h"
#include "tests/input/select_fixture.h"

namespace {

// Keys are queued before each dialog call, because the call itself consumes them and returns the
// answer. A test that queues too few or too many leaves the next dialog out of step.
TEST_F(InputTest, CoordinateSystemsAreOfferedOnAnEmptyModel)
{
    for (const char* typed : {"0", "1", "2"}) {
        Type(typed);
        Enter();
        EXPECT_EQ(Dlg_SelectEntity(0, DBT_CSYS, 0, 0, 0, 1), atoi(typed));
        EXPECT_EQ(Dlg_PickEntityType(), DBT_CSYS);
    }
    Type("3");
    Enter();  // refused: the box takes the next key, then the field is typed again
    Enter();
    // One Backspace clears the refused 3, so the field ends as 2 and not 32.
    Erase();
    Type("2");
    Enter();
    EXPECT_EQ(Dlg_SelectEntity(0, DBT_CSYS, 0, 0, 0, 0), 2);
    EXPECT_NE(LastLine().find(" 3 Does Not Exist."), std::string::npos) << LastLine();
}

TEST_F(SelectTest, EntityDialogsAnswerNoneCancelAndMissingTypes)
{
    Type("0");
    Enter();
    // None and Cancel have to stay distinct: a typed 0 comes back as 0, while Escape below gives
    // -1 and not the 5 passed in.
    EXPECT_EQ(Dlg_SelectEntityOrNone(0, DBT_NODE, 0, 0, 5), 0);
    Escape();
    EXPECT_EQ(Dlg_SelectEntity(0, DBT_NODE, 0, 0, 5, 1), -1);
    Type("7");
    Enter();
    EXPECT_EQ(Dlg_SelectEntity(0, DBT_NODE, 0, 0, 0, 0), 7);
    // No keys are queued for this call: the fixture has nodes but no elements, so it must answer
    // -1 without waiting for input.
    EXPECT_EQ(Dlg_SelectEntity(0, DBT_ELEMENT, 0, 0, 0, 1), -1);
    EXPECT_EQ(LastLine(), "Command not Available. No Element(s) Currently Exist.");
}

TEST_F(InputTest, EnterIdBlankIsZeroAndCancelIsMinusOne)
{
    // A single Backspace has to empty the whole field. If it took one digit off the 12 passed in,
    // the answer would be 1 instead of 0.
    Erase();
    Enter();
    EXPECT_EQ(Dlg_EnterId(0, DBT_NODE, 0, 12), 0);
    Type("44");
    Enter();
    EXPECT_EQ(Dlg_EnterId(0, DBT_NODE, 0, 12), 44);
    Escape();
    EXPECT_EQ(Dlg_EnterId(0, DBT_NODE, 0, 12), -1);
    EXPECT_EQ(Dlg_PickEntityType(), DBT_NODE);
    int32_t v = 5;
    Escape();
    EXPECT_FALSE(Dlg_EnterIntInRange(0, 1, 9, 0, 0, &v));
    EXPECT_EQ(v, 5);
    // The integer dialog resets the entity type to 0, whereas the cancelled ID dialog above still
    // left DBT_NODE.
    EXPECT_EQ(Dlg_PickEntityType(), 0);
}

TEST_F(InputTest, ValuesAreEvaluatedBeforeTheirBoundsAndWrittenBackOnlyAtOk)
{
    double r = 1.5;
    Type("2*3");
    Enter();
    EXPECT_TRUE(Dlg_EnterRealInRange(0, 0, 0, 0.0, 10.0, &r));
    EXPECT_DOUBLE_EQ(r, 6.0);
    // 4*3 gives 12, above the limit of 10, so the dialog stays open after its message and needs
    // the Escape to end. r then still holds the 6 from the accepted call.
    Type("4*3");
    Enter();
    Enter();  // the range message's box
    Escape();
    EXPECT_FALSE(Dlg_EnterRealInRange(0, 0, 0, 0.0, 10.0, &r));
    EXPECT_DOUBLE_EQ(r, 6.0);
    EXPECT_EQ(LastLine(), "12 is not within Allowable Range ( 0 to 10 ).");

    int32_t n = 4;
    Type("7");
    Enter();
    EXPECT_TRUE(Dlg_EnterIntInRange(0, 1, 9, 0, 0, &n));
    EXPECT_EQ(n, 7);

    double a = 1.0, b = 2.0;
    Type("3");
    Press(VK_TAB);
    Type("-4.5");
    Enter();
    EXPECT_TRUE(Dlg_EnterTwoReals(0, 0, 0, &a, 0, &b));
    EXPECT_DOUBLE_EQ(a, 3.0);
    EXPECT_DOUBLE_EQ(b, -4.5);
}

TEST_F(InputTest, TwoValuesRefuseZeroInTheSecondField)
{
    double value = 0.5;
    int32_t count = 2;
    Type("1");
    Press(VK_TAB);
    Type("0");
    Enter();
    Enter();  // the range message's box
    // The 3 is typed without another Tab: after the refusal the input goes to the second field,
    // and the first keeps its 1.
    Type("3");
    Enter();
    EXPECT_TRUE(Dlg_EnterTwoValues(0, 0.0, 10.0, 0, 0, &value, 0, &count));
    EXPECT_DOUBLE_EQ(value, 1.0);
    EXPECT_EQ(count, 3);
    bool seen = false;
    char line[MSG_HISTORY_RECORD_SIZE];
    // The refusal is looked up in the whole history, so the check does not depend on it being the
    // last line. Indexes that cannot be read are skipped.
    for (int32_t i = 0; i <= Msg_LineCount(); i++)
        if (Msg_ReadHistoryLine(i, line) &&
            std::string(line) == "Specified Value 0 is not within Allowable Range ( 1 to 99999999 ).")
            seen = true;
    EXPECT_TRUE(seen);
}

// ---- parameters

class ParamTest : public SelectTest {
protected:
    // Creates the dialog without queued keys, so tests fill fields by control ID and call
    // GeomParams_Read themselves. The caller destroys the window.
    HWND OpenGeom() { return Win_CreateDialog(0, Res_FindDialog(152), GeomParams_DialogProc, 0); }
};

TEST_F(ParamTest, GeometryParametersAreCheckedInOrder)
{
    HWND dlg = OpenGeom();
    ASSERT_NE(dlg, 0u);
    // Every field here gets an acceptable value first, so that each refusal below comes from the
    // one field changed for it.
    const std::pair<int32_t, const char*> valid[] = {{11003, "1"}, {11005, "1"}, {11503, "1"},
                                                     {10501, "1"}, {11009, "3"}, {11401, "1"},
                                                     {11402, "1"}, {11403, "1"}, {11404, "1"}};
    for (const auto& [id, text] : valid) Win_SetDlgItemText(dlg, id, text);
    // The fixture's line is curve 3, so 3 is taken as the next curve ID and 4 is free.
    Win_SetDlgItemText(dlg, 11500, "3");
    EXPECT_FALSE(GeomParams_Read(dlg, true));
    EXPECT_EQ(LastLine(), "Curve 3 Already Exists.");
    Win_SetDlgItemText(dlg, 11500, "4");
    // 2 and 11 lie just outside the accepted orders 3 to 10.
    for (const char* order : {"2", "11"}) {
        Win_SetDlgItemText(dlg, 11009, order);
        EXPECT_FALSE(GeomParams_Read(dlg, true)) << order;
        EXPECT_EQ(LastLine(), std::string("Specified Value ") + order + " is not within Allowable Range ( 3 to 10 ).");
    }
    Win_SetDlgItemText(dlg, 11009, "4");
    Win_SetDlgItemText(dlg, 11503, "9999");
    Win_SetDlgItemText(dlg, 10501, "2.5");
    Win_SetDlgItemText(dlg, 11401, "254");
    Win_SetDlgItemText(dlg, 11004, "12");
    // With false the fields are only validated; the same call with true then stores them and
    // creates layer 9999.
    EXPECT_TRUE(GeomParams_Read(dlg, false));
    EXPECT_FALSE(Db_RecordExists(DBT_LAYER, 1, 9999)) << "checks only";
    ASSERT_TRUE(GeomParams_Read(dlg, true));
    EXPECT_EQ(Db_Header()->nextFreeId[DBT_CURVE], 4);
    EXPECT_EQ(Db_Header()->activeId[DBT_LAYER], 9999);
    EXPECT_EQ(Db_Header()->defaultColor[DBT_SURFACE], 12);
    GeomDefaults d{};
    GeomParams_GetDefaults(&d);
    EXPECT_DOUBLE_EQ(d.lineLength, 2.5);
    EXPECT_EQ(d.splineOrder, 4);
    EXPECT_EQ(d.divisions[0], 254);
    // The layer is read as raw bytes, with its title starting at byte 8. The zeroed buffer leaves
    // nothing stale to compare.
    uint8_t layer[36] = {};
    int32_t id = 9999;
    ASSERT_TRUE(Db_ReadBytes(DBT_LAYER, id, layer, sizeof layer, 1));
    EXPECT_STREQ(reinterpret_cast<const char*>(layer) + 8, "Construction Layer");
    Win_DestroyWindow(dlg);
}

TEST_F(ParamTest, NodeParametersTakeEffectWhenReadAndCancelKeepsThem)
{
    HWND dlg = Win_CreateDialog(0, Res_FindDialog(19), NodeParams_DialogProc, 0);
    ASSERT_NE(dlg, 0u);
    Win_SetDlgItemText(dlg, 11503, "1");
    Win_SetDlgItemText(dlg, 11502, "5");
    Win_CheckDlgButton(dlg, 13003, 1);
    Win_SendDlgItemMessage(dlg, 19000, CB_SETCURSEL, 2, 0);
    // Unlike GeomParams_Read, this stores the values even when passed false, which is why the
    // Cancel that follows cannot take them back.
    EXPECT_TRUE(NodeParams_Read(dlg, false));  // what leaving a valid field does
    Win_SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(Db_Header()->idIncrement[DBT_NODE], 5);
    EXPECT_EQ(Db_Header()->nodePermConstraint[2], 1);
    EXPECT_EQ(Db_Header()->nodeKind, 2);
    Win_DestroyWindow(dlg);

    dlg = Win_CreateDialog(0, Res_FindDialog(19), NodeParams_DialogProc, 0);
    // The fixture defines no coordinate systems of its own, so 8 names none and the read fails.
    Win_SetDlgItemText(dlg, 19502, "8");
    EXPECT_FALSE(NodeParams_Read(dlg, true));
    EXPECT_EQ(LastLine(), "Coordinate System 8 Does Not Exist.");
    Win_DestroyWindow(dlg);
}

}  // namespace

// List > XY Plot: the curves of the active window's XY plot, point by point as the plot gathers
// them, under a header naming the output set, vector, X quantity and scale; a function plot lists
// its function; any other view refuses with the error box and lists nothing.
#include <cstring>
#include <string>

#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "editing/lists/cmd/lst_xy_data.h"
#include "loads/functions/func_points.h"
#include "results/output_store.h"
#include "tests/editing/lists/lists_fixture.h"
#include "views/view_windows.h"
#include "views/xy_data.h"

namespace {

class ListsXyTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        View_WindowsReset();
        WinClassInfo info{CS_OWNDC | CS_DBLCLKS, View_WndProc, 0, 0, 0, 0, 0, "TARKO_Graph"};
        ASSERT_NE(Win_RegisterClass(&info), 0);
        ASSERT_TRUE(View_NewViews(7, 0, 0, "XY"));
        ASSERT_NE(View_ActiveWindow(), 0);
        // Two output sets; nodal vector 300001 at nodes 1 to 3 in both, set 2 twice as large.
        for (int32_t set = 1; set <= 2; set++) {
            ASSERT_EQ(Out_CreateSet(0, OSRC_THIS_PROGRAM, 0.5 * set, set == 1 ? "Static" : ""), set);
            const int32_t data = Out_CreateVectorOfKind(set, 300001, OTYPE_ANY, OUT_KIND_NODAL, "Sag");
            ASSERT_NE(data, 0);
            for (int32_t id = 1; id <= 3; id++) {
                const float value = static_cast<float>(set * (id - 2.5));
                ASSERT_TRUE(Out_PutIdValuePairs(1, data, &id, &value));
            }
            OutputVectorRecord r;
            ASSERT_TRUE(Out_ReadVector(set, 300001, &r));
            ASSERT_TRUE(Out_FinishVector(set, 300001, true, &r));
        }
    }
    void TearDown() override
    {
        View_WindowsReset();
        ListsTest::TearDown();
    }
    // The active view made an XY plot of the given style with curves 1 and 3 shown.
    static void MakeXyView(int32_t style)
    {
        ViewRecord v;
        ASSERT_TRUE(ReadRecord(DBT_VIEW, 7, &v));
        v.display_style = style;
        for (int32_t c = 0; c < VIEW_XY_CURVES; c++) v.item_draw[VIEW_ITEM_XY_CURVE_1 + c] = c == 0 || c == 2;
        v.xy_output_set[0] = 1, v.xy_vector[0] = 300001, v.xy_curve_factor[0] = 1.0f;
        v.xy_output_set[2] = 2, v.xy_vector[2] = 300001, v.xy_curve_factor[2] = -2.0f, v.xy_entity[2] = 3;
        v.function_id = 5;
        ASSERT_TRUE(WriteRecord(DBT_VIEW, 1, 7, &v));
    }
};

TEST_F(ListsXyTest, CurvesByIdWithTheirHeaders)
{
    MakeXyView(VIEW_STYLE_XY_VS_ID);
    ToFile("xy.LST");
    Lst_XYDataCmd();
    ExpectSameLines(ReadWhole(File("xy.LST")), "\r\n"
                                               "Output Set 1 - Static\r\n"
                                               "Output Vector 300001 - Sag\r\n"
                                               "   vs. ID\r\n"
                                               "            X             Y             ID\r\n"
                                               "            1.          -1.5             1\r\n"
                                               "            2.          -0.5             2\r\n"
                                               "            3.           0.5             3\r\n"
                                               "Output Set 2 - Untitled\r\n"
                                               "Output Vector 300001 - Sag\r\n"
                                               "   vs. ID\r\n"
                                               "Scaled By: -2.\r\n"
                                               "            X             Y             ID\r\n"
                                               "            1.            6.             1\r\n"
                                               "            2.            2.             2\r\n"
                                               "            3.           -2.             3\r\n");
    // The gathering's table does not outlive the listing.
    EXPECT_TRUE(Id_IsNone(Db_NextId(0, DBT_ID_SORT, DB_SEEK_AT_OR_AFTER, LST_SCRATCH, 1, 1)));
}

TEST_F(ListsXyTest, CurveBySetListsOnePointPerSet)
{
    MakeXyView(VIEW_STYLE_XY_VS_SET_VALUE);
    ToFile("xy.LST");
    Lst_XYDataCmd();
    const std::string got = ReadWhole(File("xy.LST"));
    // Curve 1 names entity 0, which has no values: only curve 3 (node 3) is listed.
    ExpectSameLines(got, "\r\n"
                         "Output Set 2 - Untitled\r\n"
                         "Output Vector 300001 - Sag\r\n"
                         "   vs. Set Value\r\n"
                         "Scaled By: -2.\r\n"
                         "            X             Y             ID\r\n"
                         "           0.5           -1.             3\r\n"
                         "            1.           -2.             3\r\n");
}

TEST_F(ListsXyTest, ModelViewRefusesAndFunctionPlotListsItsFunction)
{
    ToFile("model.LST");
    Lst_XYDataCmd();  // the new view draws the model
    EXPECT_EQ(ReadWhole(File("model.LST")), "");
    bool refused = false;
    for (int32_t n = 1; n <= Msg_LineCount(); n++)
        refused = refused || HistoryLine(n).find("does not contain an XY Plot") != std::string::npos;
    EXPECT_TRUE(refused);

    PutFunction(5, "Ramp");
    int32_t id;
    ASSERT_TRUE(Func_InsertPoint(5, 0, 0, &id));
    ASSERT_TRUE(Func_InsertPoint(5, 1, 2, &id));
    MakeXyView(VIEW_STYLE_XY_OF_FUNCTION);
    ToFile("function.LST");
    Lst_XYDataCmd();
    const std::string got = ReadWhole(File("function.LST"));
    EXPECT_NE(got.find("Ramp"), std::string::npos) << got;
    EXPECT_EQ(got.find("vs."), std::string::npos) << got;
}

}  // namespace

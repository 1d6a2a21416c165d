// The node and element parameter controls of the meshing dialogs and the boundary mesh options:
// the "Use Meshing Attributes" entry, the plot-only answer, a field check that still makes a
// property active, IDs that must be new, and the option block's defaults.
#include <cfloat>

#include "core/model_header.h"
#include "core/records/property_record.h"
#include "core/settings.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/cmd/mesh_elem_params.h"
#include "tests/input/input_fixture.h"

namespace {

intptr_t GroupProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

class ParamControlsTest : public InputTest {
protected:
    void Property(int32_t id, int32_t type)
    {
        PropertyRecord p{};
        p.propType = type;
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, id, &p));
    }
    HWND Open(bool attributes)
    {
        HWND dlg = Win_CreateDialog(0, Res_FindDialog(175), GroupProc, 0);
        EXPECT_NE(dlg, 0u);
        Mesh_InitElemParamControls(dlg, attributes);
        return dlg;
    }
};

TEST_F(ParamControlsTest, AttributesEntryPlotOnlyAndFieldCheck)
{
    Property(3, 17);
    HWND dlg = Open(true);
    uint8_t chosen = 0;
    EXPECT_TRUE(Mesh_ReadElemParamControls(dlg, true, 32, true, true, &chosen));
    EXPECT_EQ(chosen, 1) << "the first entry is Use Meshing Attributes";
    EXPECT_EQ(Db_Header()->activeId[DBT_PROPERTY], 0) << "no property read";

    // An empty property with a plot-only type: Yes makes type 32 the default.
    Win_SetDlgItemText(dlg, IDC_EP_PROPERTY, "");
    Press('Y');
    EXPECT_TRUE(Mesh_ReadElemParamControls(dlg, true, 32, true, false, &chosen));
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(Db_Header()->defaultSubKind[DBT_ELEMENT], 32);
    EXPECT_EQ(Db_Header()->activeId[DBT_PROPERTY], 0);
    Press('N');  // No: the ID reader refuses the empty property
    EXPECT_FALSE(Mesh_ReadElemParamControls(dlg, true, 32, true, false, nullptr));

    // A field check without storing still makes a valid property active.
    Win_SetDlgItemText(dlg, IDC_EP_PROPERTY, "3");
    EXPECT_TRUE(Mesh_ReadElemParamControls(dlg, true, 32, false, false, nullptr));
    EXPECT_EQ(Db_Header()->activeId[DBT_PROPERTY], 3);
    EXPECT_EQ(Db_Header()->defaultSubKind[DBT_ELEMENT], 17);
    Win_DestroyWindow(dlg);
}

TEST_F(ParamControlsTest, IdsMustBeNewAndAreStored)
{
    Property(3, 17);
    uint8_t node[256] = {};
    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 40, node));
    HWND dlg = Open(false);
    Win_SetDlgItemText(dlg, IDC_EP_PROPERTY, "3");
    Win_SetDlgItemText(dlg, IDC_EP_NODE_ID, "40");
    EXPECT_FALSE(Mesh_ReadElemParamControls(dlg, true, 0, true, false, nullptr)) << "node 40 exists";
    Win_SetDlgItemText(dlg, IDC_EP_NODE_ID, "41");
    Win_SetDlgItemText(dlg, IDC_EP_ELEM_ID, "500");
    EXPECT_TRUE(Mesh_ReadElemParamControls(dlg, true, 0, true, false, nullptr));
    EXPECT_EQ(Db_Header()->nextFreeId[DBT_NODE], 41);
    EXPECT_EQ(Db_Header()->nextFreeId[DBT_ELEMENT], 500);
    Win_DestroyWindow(dlg);
}

TEST_F(ParamControlsTest, BoundaryOptionDefaults)
{
    BoundaryMeshOptions o;
    Core_Settings().MeshFastTri = true;
    ASSERT_TRUE(Mesh_BoundaryMeshDialog(0, &o, 2, 0, false, false, nullptr));
    Core_Settings().MeshFastTri = false;
    EXPECT_EQ(o.elementShape, 3);
    EXPECT_EQ(o.fastTri, 1);
    EXPECT_EQ(o.maxAspectRatio, 2.0);
    EXPECT_EQ(o.quadAngleTolerance, 60.0);
    EXPECT_EQ(o.quickCutNodes, 30);
    EXPECT_EQ(o.minElementsBetween, 1);
    EXPECT_EQ(o.smoothIterations, 20);
    EXPECT_EQ(o.smoothTolerance, 0.001);
    EXPECT_EQ(o.laplacian, 1);
    EXPECT_EQ(o.limitDistortion, 1);
    EXPECT_EQ(o.maxDistortionAngle, 10.0);
    EXPECT_EQ(o.minX, DBL_MAX);
    EXPECT_EQ(o.maxY, -DBL_MAX);
    EXPECT_EQ(o.coordinateScale, 1.0);
    EXPECT_EQ(Mesh_CurrentBoundaryOptions(), &o);
    ASSERT_TRUE(Mesh_BoundaryMeshDialog(0, &o, 4, 0, false, false, nullptr));
    EXPECT_EQ(o.elementShape, 4);
    EXPECT_EQ(o.fastTri, 0);
    Mesh_SetCurrentBoundaryOptions(nullptr);
}

}  // namespace

// Bias radios and factor of the size dialogs.
#include "mesh/cmd/mesh_bias_controls.h"

#include "core/records/curve_mesh_segments_record.h"
#include "input/dialog_fields.h"
#include "platform/win/win_dialog.h"

namespace {
// Maps one signed-looking bias value and a size word onto radios and a factor field, and back. The
// stored bias carries the direction as well as the strength: above 1 it gives Start or Center,
// below 1 End or Both, while the field shows a factor above 1. Show ends by calling Enable, which
// greys the direction and factor controls while Equal is checked.
constexpr double BIAS_LOWEST = 1.000000000000001;
}

void MeshBias_Show(HWND dlg, int32_t word, double bias)
{
    // Written as a negated comparison so that NaN, like zero and negative values, becomes 1.0 and
    // shows as Equal.
    if (!(bias >= 1e-15)) bias = 1.0;
    const bool symmetric = (word & CURVE_MESH_CENTER) != 0;
    if (bias != 1.0) {
        Win_CheckRadioButton(dlg, IDC_BIAS_EQUAL, IDC_BIAS_GEOMETRIC,
                             (word & CURVE_MESH_GEOMETRIC) != 0 ? IDC_BIAS_GEOMETRIC : IDC_BIAS_LINEAR);
        int32_t dir;
        if (bias > 1.0) dir = symmetric ? IDC_DIR_CENTER : IDC_DIR_START;
        else dir = symmetric ? IDC_DIR_BOTH : IDC_DIR_END;
        Win_CheckRadioButton(dlg, IDC_DIR_START, IDC_DIR_BOTH, dir);
        // A bias of 0.25 without the center flag shows as End with factor 4; Read turns that back
        // into 1 / 4.
        Dlg_SetReal(dlg, IDC_BIAS_FACTOR, bias > 1.0 ? bias : 1.0 / bias, 0, 10);
    } else {
        Win_CheckRadioButton(dlg, IDC_BIAS_EQUAL, IDC_BIAS_GEOMETRIC, IDC_BIAS_EQUAL);
        Win_CheckRadioButton(dlg, IDC_DIR_START, IDC_DIR_BOTH, IDC_DIR_START);
        Dlg_ClearField(dlg, IDC_BIAS_FACTOR);
    }
    MeshBias_Enable(dlg);
}

void MeshBias_Enable(HWND dlg)
{
    const bool on = Win_IsDlgButtonChecked(dlg, IDC_BIAS_EQUAL) == 0;
    for (int32_t id = IDC_DIR_START; id <= IDC_DIR_BOTH; id++) Dlg_Enable(dlg, id, on);
    Dlg_Enable(dlg, IDC_BIAS_LABEL, on);
    Dlg_Enable(dlg, IDC_BIAS_FACTOR, on);
}

bool MeshBias_Read(HWND dlg, double* bias, int32_t* symmetric, int32_t* geometric)
{
    *symmetric = 0;
    *geometric = 0;
    if (Win_IsDlgButtonChecked(dlg, IDC_BIAS_EQUAL) != 0) {
        *bias = 1.0;
        return true;
    }
    double b = 1.0;
    // The lower limit sits just above 1 because a bias of exactly 1.0 would be shown as Equal.
    if (!Dlg_GetRealInRange(BIAS_LOWEST, DLG_REAL_LIMIT, dlg, IDC_BIAS_FACTOR, &b)) return false;
    if (Win_IsDlgButtonChecked(dlg, IDC_BIAS_GEOMETRIC) != 0) *geometric = CURVE_MESH_GEOMETRIC;
    if (Win_IsDlgButtonChecked(dlg, IDC_DIR_END) != 0) {
        b = 1.0 / b;
    } else if (Win_IsDlgButtonChecked(dlg, IDC_DIR_CENTER) != 0) {
        *symmetric = CURVE_MESH_CENTER;
    } else if (Win_IsDlgButtonChecked(dlg, IDC_DIR_BOTH) != 0) {
        b = 1.0 / b;
        *symmetric = CURVE_MESH_CENTER;
    }
    *bias = b;
    return true;
}

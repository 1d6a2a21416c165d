// Shared set-up of the view tests: a fresh window layer with the view window class, a model in a
// temporary folder with its message history, and the view, palette and projection state reset.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/db/db.h"
#include "core/records/view_record.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "render_gl/gl_module.h"
#include "tests/support/scratch_model.h"
#include "views/color_palette.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_settings.h"
#include "views/view_windows.h"

class ViewsTest : public ScratchModelTest {
protected:
    void SetUp() override
    {
        Win_Reset();
        Res_Reset();
        View_WindowsReset();
        View_ResetSettings();
        View_ProjectionReset();
        Color_Reset();
        Gl_Reset();
        OpenScratchModel("views", 400);
        WinClassInfo info{CS_OWNDC | CS_DBLCLKS, View_WndProc, 0, 0, 0, 0, 0, "TARKO_Graph"};
        ASSERT_NE(Win_RegisterClass(&info), 0);
    }
    void TearDown() override
    {
        View_WindowsReset();
        Color_Reset();
        CloseScratchModel();
        Win_Reset();
    }
    // Whether line text was printed anywhere in the history.
    static bool Printed(const std::string& text)
    {
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (Line(i).find(text) != std::string::npos) return true;
        return false;
    }
};

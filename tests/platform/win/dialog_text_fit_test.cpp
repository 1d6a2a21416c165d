// Every text a dialog template gives a label, button, check box, radio, group box or caption shows
// whole in its control at the dialog's size in the control font: no letter cut at either end, no
// wrapped line lost below a label, no control past the dialog's edge.
#include <gtest/gtest.h>

#include <string>

#include "platform/res/res.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_paint.h"

namespace {

std::string DialogName(const ResDialog& d) { return d.name ? std::string(d.name) : std::to_string(d.id); }

TEST(DialogTextFit, EveryTemplateTextShowsWhole)
{
    const int32_t base = LOWORD(Win_GetDialogBaseUnits());
    std::string offenders;
    int32_t measured = 0;
    for (int32_t i = 0; i < RES_BUILTIN.dialogCount; ++i) {
        const ResDialog& d = RES_BUILTIN.dialogs[i];
        RECT dr{0, 0, d.cx, d.cy};
        Win_DialogUnitsToPixels(&dr);
        // The caption starts a few pixels into the frame and must end before its far border.
        const WinTextFit caption = Win_ControlTextFit("Button", BS_PUSHBUTTON, dr.right - 2, 20, d.caption);
        if (!caption.whole)
            offenders += DialogName(d) + " caption \"" + d.caption + "\": " + std::to_string(caption.need) + " > " +
                         std::to_string(caption.room) + " px\n";
        for (int32_t k = 0; k < d.controlCount; ++k) {
            const ResControl& c = d.controls[k];
            // A control past the dialog's edge shows in part or not at all (a combo's height
            // counts its list, which drops over the edge).
            const int32_t shownCy = std::string(c.className) == "ComboBox" && c.cy > 14 ? 14 : c.cy;
            if (c.x < 0 || c.y < 0 || c.x + c.cx > d.cx + 1 || c.y + shownCy > d.cy + 1)
                offenders += DialogName(d) + " control " + std::to_string(c.id) + " passes the dialog's edge\n";
            RECT r{c.x, c.y, c.x + c.cx, c.y + c.cy};
            Win_DialogUnitsToPixels(&r);
            const int32_t w = r.right - r.left;
            const WinTextFit fit = Win_ControlTextFit(c.className, c.style, w, r.bottom - r.top, c.text);
            if (c.text && c.text[0] && fit.room != w) ++measured;
            if (fit.whole) continue;
            offenders += DialogName(d) + " control " + std::to_string(c.id) + " \"" + c.text + "\": ";
            if (fit.need > fit.room)
                offenders += std::to_string(fit.need) + " > " + std::to_string(fit.room) + " px (" +
                             std::to_string(c.cx) + " units wide, wants " +
                             std::to_string(((fit.need + w - fit.room) * 4 + base - 1) / base) + ")";
            else
                offenders += std::to_string(fit.lines) + " lines, holds " + std::to_string(fit.holds);
            offenders += "\n";
        }
    }
    EXPECT_GT(measured, 1000);
    EXPECT_EQ(offenders, "") << "texts their controls cut:\n" << offenders;
}

}  // namespace

// View Select (92): style radios, rules, data check, storing into one or all views.
#include "views/view_select_dialog.h"

#include <cstdio>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_gl_hooks.h"
#include "views/anim_store.h"
#include "views/view_autoscale.h"
#include "views/view_options.h"
#include "views/view_post_select.h"
#include "views/view_quick_options.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_settings.h"
#include "views/view_windows.h"

namespace {

// Runs the modal view selection dialog on a static buffer holding the active view's record, and
// supplies the buffer and store helpers for the data dialogs opened from it. After a click the
// controls are read into the buffer, the style rules correct it, and the corrected values go back
// to the controls. Data dialogs can write to the main view table before OK is pressed, so the
// table is copied beforehand and copied back unless the dialog ends with IDOK. OK stores the five
// style fields into the edited view, and into the other open views under All Views. Flags gathered
// along the way then choose what is regenerated.
constexpr int32_t IDD_SELECT = 92;
constexpr int32_t IDC_SKIP = 13001, IDC_RENDER = 13002, IDC_SELECT_ALL_VIEWS = 13500;
constexpr int32_t IDC_STYLE_FIRST = 14001, IDC_STYLE_LAST = 14011;
constexpr int32_t IDC_DEFORM_FIRST = 14101, IDC_DEFORM_LAST = 14106;
constexpr int32_t IDC_CONTOUR_FIRST = 14201, IDC_CONTOUR_LAST = 14207;
constexpr int32_t IDC_MODEL_DATA = 12001, IDC_XY_DATA = 12002, IDC_POST_DATA = 12003;
constexpr int32_t HINTS[3] = {VIEW_HINT_POST_DATA, VIEW_HINT_XY_DATA, VIEW_HINT_FUNCTION};
// OpenGL cache classes 3-5 (deformed or contour style changed) and 1, 2, 4, 5 (display style).
constexpr uint8_t GL_CLASSES_POST = GL_DIRTY_SPARE1 | GL_DIRTY_FACE_LIST | GL_DIRTY_SPARE2;
constexpr uint8_t GL_CLASSES_STYLE = GL_DIRTY_SURFACE | GL_DIRTY_NODE_ELEM | GL_DIRTY_FACE_LIST | GL_DIRTY_SPARE2;

struct SelectState {
    int32_t viewId;
    ViewRecord view;  // the edited view
    // These flags outlive the dialog window: View_SelectDialog reads them after OK to choose the
    // regeneration steps. isoSection is set by Store from the final contour style, the others by
    // the handlers.
    bool modelChanged, postDataChanged, postSettingsChanged, isoSection;
};
SelectState s_sel;

// Tests for existence by seeking the first ID from ID_MIN upwards in the main set.
bool HaveOutput() { return !Id_IsNone(Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)); }
bool HaveFunction() { return !Id_IsNone(Db_NextId(0, DBT_FUNCTION, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)); }

bool Checked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) != 0; }

// Returns the offset of the checked button, so 14103 in a group starting at 14101 gives 2. The
// buttons must therefore stand in the order of the style values, which ShowControls relies on in
// reverse. With no button checked the result is 0, the same as for the first button.
int32_t RadioValue(HWND dlg, int32_t first, int32_t last)
{
    for (int32_t id = first; id <= last; id++)
        if (Checked(dlg, id)) return id - first;
    return 0;
}

bool Wireframe(int32_t style) { return style == VIEW_STYLE_DRAW_MODEL || style == VIEW_STYLE_FEATURES; }
bool Animated(int32_t deform) { return deform == DEFORM_STYLE_ANIMATE || deform == DEFORM_STYLE_ANIMATE_MULTISET; }
bool XyStyle(int32_t style) { return style >= VIEW_STYLE_XY_VS_ID && style <= VIEW_STYLE_XY_VS_POSITION; }

// Shared by the rules, which clear the flag, and by the dialog, which disables its box, so that
// the two agree.
bool SkipAllowed(const ViewRecord* v)
{
    return (Animated(v->deform_style) && v->contour_style != CONTOUR_STYLE_NONE) ||
           v->deform_style == DEFORM_STYLE_TRACE;
}

// The dialog's controls into the buffer (styles, switches).
void ReadControls(HWND dlg, ViewRecord* v)
{
    // Replaces just these five fields; the rest of the buffer, such as settings made in the data
    // dialogs, stays as it is.
    v->display_style = RadioValue(dlg, IDC_STYLE_FIRST, IDC_STYLE_LAST);
    v->deform_style = RadioValue(dlg, IDC_DEFORM_FIRST, IDC_DEFORM_LAST);
    v->contour_style = RadioValue(dlg, IDC_CONTOUR_FIRST, IDC_CONTOUR_LAST);
    v->skip_deformation = Checked(dlg, IDC_SKIP) ? 1 : 0;
    v->render_mode = Checked(dlg, IDC_RENDER) ? 1 : 0;
}

void ShowControls(HWND dlg, const ViewRecord* v)
{
    Win_CheckRadioButton(dlg, IDC_STYLE_FIRST, IDC_STYLE_LAST, IDC_STYLE_FIRST + v->display_style);
    Win_CheckRadioButton(dlg, IDC_DEFORM_FIRST, IDC_DEFORM_LAST, IDC_DEFORM_FIRST + v->deform_style);
    Win_CheckRadioButton(dlg, IDC_CONTOUR_FIRST, IDC_CONTOUR_LAST, IDC_CONTOUR_FIRST + v->contour_style);
    Win_CheckDlgButton(dlg, IDC_SKIP, v->skip_deformation != 0);
    Win_CheckDlgButton(dlg, IDC_RENDER, v->render_mode != 0);
}

// The style rules on the controls: fixes the buffer and enables what may be chosen.
void ApplySelectRules(HWND dlg)
{
    ReadControls(dlg, &s_sel.view);
    const bool output = HaveOutput(), function = HaveFunction();
    View_ApplySelectRules(&s_sel.view, output, function);
    ShowControls(dlg, &s_sel.view);
    const bool render = s_sel.view.render_mode != 0;
    // Uses the style as corrected by the rules. With render on, a function style without functions
    // has become VIEW_STYLE_DRAW_MODEL by now, which is wireframe, so the post controls are
    // disabled even when output exists.
    const bool post = output && !(render && Wireframe(s_sel.view.display_style));
    for (int32_t id = IDC_STYLE_FIRST + VIEW_STYLE_XY_VS_ID; id <= IDC_STYLE_FIRST + VIEW_STYLE_XY_VS_POSITION; id++)
        Dlg_Enable(dlg, id, post);
    Dlg_Enable(dlg, IDC_STYLE_FIRST + VIEW_STYLE_XY_OF_FUNCTION, function);
    for (int32_t id = IDC_DEFORM_FIRST; id <= IDC_DEFORM_LAST; id++) Dlg_Enable(dlg, id, post);
    for (int32_t id = IDC_CONTOUR_FIRST; id <= IDC_CONTOUR_LAST; id++) Dlg_Enable(dlg, id, post);
    // Must follow the loop above, which has just enabled these two buttons along with the rest of
    // the group.
    if (post && render) {
        Dlg_Enable(dlg, IDC_DEFORM_FIRST + DEFORM_STYLE_VECTOR, false);
        Dlg_Enable(dlg, IDC_DEFORM_FIRST + DEFORM_STYLE_TRACE, false);
    }
    Dlg_Enable(dlg, IDC_SKIP, SkipAllowed(&s_sel.view));
    Dlg_Enable(dlg, IDC_RENDER, View_GlModuleLoaded());
    Dlg_Enable(dlg, IDC_XY_DATA, post);
    Dlg_Enable(dlg, IDC_POST_DATA, post);
}

bool Check(HWND dlg, bool report);

// Hides View Select, runs a data dialog on its buffer and shows it again with the styles chosen
// so far (the data dialog's store re-reads the buffer).
void RunDataDialog(HWND dlg, int32_t button)
{
    ReadControls(dlg, &s_sel.view);
    // Keeps a copy of the choices, because the buffer may be reloaded from the stored record while
    // the data dialog runs. Without it, styles picked but not yet stored would be lost.
    const ViewRecord chosen = s_sel.view;
    Win_ShowWindow(dlg, SW_HIDE);
    if (button == IDC_MODEL_DATA) {
        if (View_ModelDataDialog(dlg, false)) s_sel.modelChanged = true;
    } else if (button == IDC_XY_DATA) {
        if (View_XyDataDialog(dlg, false)) s_sel.postSettingsChanged = true;
    } else {
        bool changed = false;
        if (View_PostDataDialog(dlg, false, &changed)) s_sel.postSettingsChanged = true;
        // Taken whether or not the dialog returned true, so a reported data change is not lost.
        if (changed) s_sel.postDataChanged = true;
    }
    s_sel.view.display_style = chosen.display_style;
    s_sel.view.deform_style = chosen.deform_style;
    s_sel.view.contour_style = chosen.contour_style;
    s_sel.view.skip_deformation = chosen.skip_deformation;
    s_sel.view.render_mode = chosen.render_mode;
    // The box is refreshed from the shared switch in case the switch was changed while the data
    // dialog was open.
    Win_CheckDlgButton(dlg, IDC_SELECT_ALL_VIEWS, View_AllViews());
    ShowControls(dlg, &s_sel.view);
    ApplySelectRules(dlg);
    Check(dlg, false);
    Win_ShowWindow(dlg, SW_SHOW);
}

// The data check on the buffer: shows the hint and enables OK; with report prints the message.
bool Check(HWND dlg, bool report)
{
    ReadControls(dlg, &s_sel.view);
    const ViewSelectCheck c = View_CheckSelect(&s_sel.view);
    // Shows the hint named by a failed check and hides the others; when the check passes, or names
    // none of these controls, no hint is visible.
    for (int32_t hint : HINTS) Win_ShowWindow(Win_GetDlgItem(dlg, hint), !c.ok && c.hint == hint ? SW_SHOW : SW_HIDE);
    // Because OK depends on the last check, handlers that change a style have to call Check again.
    Dlg_Enable(dlg, IDOK, c.ok);
    if (!c.ok && report) Msg_Print(MSGF_ERROR | MSGF_BOX, c.message);
    return c.ok;
}

void StoreInto(int32_t slot, int32_t id, ViewRecord* target, const ViewRecord* chosen)
{
    // The comparisons here need the old values in target, so they must come before the new ones
    // are copied in. Going from render off to on marks everything dirty and skips the block below;
    // with render on before and after, a new contour style marks just GL_CLASSES_POST.
    const bool renderChanged = target->render_mode != chosen->render_mode;
    if (renderChanged) View_GlMarkDirty(id, false, true, GL_DIRTY_ALL);
    // A new deformed, contour or model style rebuilds the window's lists (the nodes' marks among
    // them stand where the old style put them).
    if (target->render_mode != 0) {
        if (target->deform_style != chosen->deform_style || target->contour_style != chosen->contour_style)
            View_GlMarkDirty(id, false, true, GL_CLASSES_POST);
        if (target->display_style != chosen->display_style) View_GlMarkDirty(id, false, true, GL_CLASSES_STYLE);
    }
    target->display_style = chosen->display_style;
    target->deform_style = chosen->deform_style;
    target->contour_style = chosen->contour_style;
    target->skip_deformation = chosen->skip_deformation;
    target->render_mode = chosen->render_mode;
    View_WriteRecord(id, target);
    const HWND window = View_WindowOfSlot(slot);
    if (renderChanged) View_EmptyHook(window, chosen->render_mode);
    // The window gets OpenGL animation frames when three things hold together: an animated deform
    // style, the RenRotAnim setting and render mode on. Otherwise false is passed, which also
    // covers a view that has just left animation.
    Anim_SetGlFrames(window, Animated(chosen->deform_style) && View_Settings().RenRotAnim && chosen->render_mode != 0);
}

void Store()
{
    // A separate copy, since the buffer is reloaded at the end of this function.
    const ViewRecord chosen = s_sel.view;
    s_sel.isoSection =
        chosen.contour_style == CONTOUR_STYLE_ISOSURFACE || chosen.contour_style == CONTOUR_STYLE_SECTION_CUT;
    const int32_t editedSlot = View_SlotOfView(s_sel.viewId);
    // the stored record tells what changed; the dialog's buffer gives the new styles
    ViewRecord edited = s_sel.view;
    View_ReadRecord(s_sel.viewId, &edited);
    // A view that is in no slot is given slot 0 for its window calls.
    StoreInto(editedSlot < 0 ? 0 : editedSlot, s_sel.viewId, &edited, &chosen);
    if (View_AllViews()) {
        for (int32_t slot = View_WindowCount() - 1; slot >= 1; slot--) {
            const int32_t id = View_IdOfSlot(slot);
            // The edited view was stored above and is skipped by ID, because it need not be in
            // slot 0. Minimised windows keep their styles.
            if (id == s_sel.viewId || Win_IsIconic(View_WindowOfSlot(slot))) continue;
            ViewRecord v;
            if (!View_ReadRecord(id, &v)) continue;
            StoreInto(slot, id, &v, &chosen);
        }
    }
    View_ReadRecord(s_sel.viewId, &s_sel.view);
}

}  // namespace

ViewRecord* View_SelectEdited() { return &s_sel.view; }
int32_t View_SelectEditedId() { return s_sel.viewId; }

// Chooses which record a data dialog edits. Opened from View Select it gets the static buffer, and
// own is not touched; otherwise the active view is read into own, which must outlive the use of
// *view. On false the outputs are not to be used.
bool View_DataDialogTarget(bool forActiveView, ViewRecord* own, int32_t* viewId, ViewRecord** view)
{
    if (!forActiveView) {
        *viewId = s_sel.viewId;
        *view = &s_sel.view;
        return true;
    }
    if (View_WindowCount() <= 0) return false;
    *viewId = View_IdOfSlot(0);
    if (!View_ReadRecord(*viewId, own)) return false;
    *view = own;
    return true;
}

// put is called once for the buffer and once for each other view stored, so it should set the same
// fields every time and not depend on earlier calls. Other views are read, changed and written
// back, which keeps their remaining settings. The writes go to the main table at once, before View
// Select is confirmed.
void View_SelectStoreAll(int32_t viewId, ViewRecord* buffer, const std::function<void(ViewRecord*)>& put)
{
    put(buffer);
    View_WriteRecord(viewId, buffer);
    if (View_AllViews()) {
        for (int32_t slot = View_WindowCount() - 1; slot >= 1; slot--) {
            const int32_t id = View_IdOfSlot(slot);
            if (id == viewId || Win_IsIconic(View_WindowOfSlot(slot))) continue;
            ViewRecord v;
            if (!View_ReadRecord(id, &v)) continue;
            put(&v);
            View_WriteRecord(id, &v);
        }
    }
    View_ReadRecord(viewId, buffer);
}

void View_ApplySelectRules(ViewRecord* v, bool haveOutput, bool haveFunction)
{
    // This comes first because the replacement is a wireframe style: with render on, the next
    // block then also has to clear the deform and contour styles.
    if (!haveFunction && v->display_style == VIEW_STYLE_XY_OF_FUNCTION) v->display_style = VIEW_STYLE_DRAW_MODEL;
    const bool render = v->render_mode != 0;
    if (!haveOutput || (render && Wireframe(v->display_style))) {
        if (XyStyle(v->display_style)) v->display_style = VIEW_STYLE_DRAW_MODEL;
        v->deform_style = DEFORM_STYLE_NONE;
        v->contour_style = CONTOUR_STYLE_NONE;
    }
    if (render && (v->deform_style == DEFORM_STYLE_VECTOR || v->deform_style == DEFORM_STYLE_TRACE))
        v->deform_style = DEFORM_STYLE_NONE;
    // Comes last, since it depends on the deform and contour styles that the rules above may have
    // cleared.
    if (!SkipAllowed(v)) v->skip_deformation = 0;
}

intptr_t View_SelectDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 2);
        View_ShowDialogHeader(dlg, s_sel.viewId, &s_sel.view);
        // Render mode cannot stay on without the OpenGL module, so it is cleared before the
        // controls are filled.
        if (!View_GlModuleLoaded()) s_sel.view.render_mode = 0;
        ShowControls(dlg, &s_sel.view);
        ApplySelectRules(dlg);
        Check(dlg, false);
        // The state is static and would otherwise carry the flags of the previous run into this
        // one.
        s_sel.modelChanged = s_sel.postDataChanged = s_sel.postSettingsChanged = s_sel.isoSection = false;
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_RENDER && Checked(dlg, IDC_RENDER)) {
            // Render on a wireframe style would drop the post styles: go to hidden line instead
            const int32_t style = RadioValue(dlg, IDC_STYLE_FIRST, IDC_STYLE_LAST);
            const bool post = RadioValue(dlg, IDC_DEFORM_FIRST, IDC_DEFORM_LAST) != 0 ||
                              RadioValue(dlg, IDC_CONTOUR_FIRST, IDC_CONTOUR_LAST) != 0;
            // Has to happen before ApplySelectRules. With the features style and a contour chosen,
            // ticking render moves the style to quick hidden line and the contour survives;
            // otherwise the rules would reset it to none.
            if (Wireframe(style) && post)
                Win_CheckRadioButton(dlg, IDC_STYLE_FIRST, IDC_STYLE_LAST, IDC_STYLE_FIRST + VIEW_STYLE_QUICK_HIDDEN);
            ApplySelectRules(dlg);
            Check(dlg, false);
        } else if (id == IDC_RENDER || (id >= IDC_STYLE_FIRST && id <= IDC_STYLE_LAST)) {
            Check(dlg, false);
            ApplySelectRules(dlg);
        } else if ((id >= IDC_DEFORM_FIRST && id <= IDC_DEFORM_LAST) ||
                   (id >= IDC_CONTOUR_FIRST && id <= IDC_CONTOUR_LAST) || id == IDC_SKIP) {
            ApplySelectRules(dlg);
            s_sel.postSettingsChanged = true;
            Check(dlg, false);
        } else if (id == IDC_MODEL_DATA || id == IDC_XY_DATA || id == IDC_POST_DATA) {
            RunDataDialog(dlg, id);
        } else if (id == IDC_SELECT_ALL_VIEWS) {
            // Takes effect at once, so a data dialog opened next already stores into the views the
            // box asks for.
            View_SetAllViews(Checked(dlg, IDC_SELECT_ALL_VIEWS));
        } else if (id == IDOK) {
            View_SetAllViews(Checked(dlg, IDC_SELECT_ALL_VIEWS));
            ApplySelectRules(dlg);
            // If the check fails, the message is printed and the dialog stays open with nothing
            // stored by this click.
            if (Check(dlg, true)) {
                Store();
                Win_EndDialog(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t View_SelectDialog(HWND owner)
{
    if (View_WindowCount() <= 0) return 0;
    s_sel.viewId = View_IdOfSlot(0);
    s_sel.postDataChanged = false;
    // Data dialogs may write to the main table while this dialog is open, so the backup is taken
    // before it starts.
    if (!View_CopyViewTable(VIEW_SCRATCH_SET, SET_MAIN)) {
        // without the backup Cancel could not restore: the dialog does not open
        View_DropViewTableCopy(VIEW_SCRATCH_SET);
        return 0;
    }
    intptr_t result = 0;
    // An unreadable record skips the dialog and leaves the result at 0; the copy is still dropped
    // below.
    if (View_ReadRecord(s_sel.viewId, &s_sel.view)) {
        result = Dlg_Modal(owner, IDD_SELECT, View_SelectDialogProc);
        if (result == IDOK) {
            const bool all = View_AllViews();
            if (s_sel.modelChanged) {
                View_Regenerate(s_sel.viewId, all, true, true, true, true, true, true);
            } else {
                // A changed deform, contour or skip setting sets both c and d. An isosurface or
                // section cut on its own sets c alone, and a change of display style alone leaves
                // both false.
                const bool c = s_sel.postDataChanged || s_sel.postSettingsChanged || s_sel.isoSection;
                const bool d = s_sel.postSettingsChanged;
                View_Regenerate(s_sel.viewId, all, false, c, d, false, d, d);
            }
        } else {
            // Also reached when the dialog returns something other than IDCANCEL, so whatever is
            // not IDOK puts the old table back.
            View_CopyViewTable(SET_MAIN, VIEW_SCRATCH_SET);
        }
    }
    View_DropViewTableCopy(VIEW_SCRATCH_SET);
    return result;
}

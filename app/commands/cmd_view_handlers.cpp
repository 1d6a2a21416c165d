// The commands of the View menu, the post-processing keys, the messages window and the popup
// menus and toolbars of the graphics windows.
#include "app/commands/cmd_view_handlers.h"

#include <cstring>

#include "app/app_entry.h"
#include "app/commands/cmd_dispatch.h"
#include "app/commands/cmd_menu_path.h"
#include "app/commands/cmd_table.h"
#include "app/equation_editor.h"
#include "app/messages/message_window.h"
#include "views/workplane.h"
#include "input/engine_picklist_sketch.h"
#include "views/pick_highlight.h"
#include "input/select_entities.h"
#include "views/pick_nearest.h"
#include "platform/win/win.h"
#include "views/view_autoscale.h"
#include "views/view_pan.h"
#include "views/view_dynamic.h"
#include "views/view_show_dialog.h"
#include "views/view_window_dialog.h"
#include "views/view_dynamic_cut.h"
#include "views/cmd/view_layers_dlg.h"
#include "views/view_options.h"
#include "views/view_quick_options.h"
#include "views/anim_store.h"
#include "views/pic_print.h"
#include "views/view_post_quick.h"
#include "views/view_redraw.h"
#include "views/view_select_dialog.h"
#include "views/view_rotate.h"
#include "views/view_windows.h"
#include "views/view_zoom.h"

namespace {

// Closes the active view window.
void CloseActiveView()
{
    // Closing goes through the window's own system command, the same path as its close box.
    // Without an active view nothing happens.
    HWND view = View_ActiveWindow();
    if (view != 0) Win_SendMessage(view, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The view dialogs hand over to one another: Rotate, Magnify, Zoom and Pan leave with 12516..12519.
int32_t ViewDialogChain(int32_t result)
{
    // The order must follow the result codes: 12516 rotates, 12517 magnifies, 12518 zooms and
    // 12519 pans. Result 12518 gives index 2, CMD_VIEW_ZOOM.
    static const int32_t kNext[4] = {CMD_VIEW_ROTATE_MODEL, CMD_VIEW_MAGNIFY, CMD_VIEW_ZOOM, CMD_VIEW_PAN};
    // The range test guards the index. Any other result gives 0, which names no follow-up command.
    return result >= 12516 && result <= 12519 ? kNext[result - 12516] : 0;
}

}  // namespace

void Cmd_OnCloseView(int32_t, CmdFrame*) { CloseActiveView(); }

// The sign is the direction: 1 here, -1 for the opposite command below.
void Cmd_OnTopToBottom(int32_t, CmdFrame*) { View_ActivateNext(1); }

void Cmd_OnBottomToTop(int32_t, CmdFrame*) { View_ActivateNext(-1); }

void Cmd_OnFitViewWindows(int32_t, CmdFrame*) { View_FitWindows(); }

// quick post-processing commands
void Cmd_OnPostDeformedStyle(int32_t id, CmdFrame*) { View_SetDeformedStyle(id - CMD_POST_NO_DEFORMATION); }

// Relies on consecutive command IDs in the order of the style numbers: CMD_POST_NO_CONTOUR gives
// 0, the ID after it 1. The deformed styles above are numbered the same way from their own first
// ID, so a new ID must not be put in between.
void Cmd_OnPostContourStyle(int32_t id, CmdFrame*) { View_SetContourStyle(id - CMD_POST_NO_CONTOUR); }

// The first argument steps the output set, the second the output vector. The four step commands
// move one of them by one and leave the other at 0.
void Cmd_OnPostNextSet(int32_t, CmdFrame*) { View_StepOutput(1, 0); }

void Cmd_OnPostPrevSet(int32_t, CmdFrame*) { View_StepOutput(-1, 0); }

void Cmd_OnPostNextVector(int32_t, CmdFrame*) { View_StepOutput(0, 1); }

void Cmd_OnPostPrevVector(int32_t, CmdFrame*) { View_StepOutput(0, -1); }

void Cmd_OnViewSelect(int32_t, CmdFrame*) { View_SelectDialog(App_MainWindow()); }

void Cmd_OnViewActivate(int32_t, CmdFrame*) { View_ActivateDialog(App_MainWindow()); }

// The result goes back to the caller through the frame, not as a return value.
void Cmd_OnViewNew(int32_t, CmdFrame* frame) { frame->created = View_NewDialog(App_MainWindow()); }

void Cmd_OnViewTile(int32_t, CmdFrame*) { View_Tile(); }

void Cmd_OnViewOptions(int32_t, CmdFrame*) { View_OptionsDialog(App_MainWindow()); }

void Cmd_OnViewQuickOptions(int32_t, CmdFrame*) { View_QuickOptionsDialog(App_MainWindow()); }

void Cmd_OnViewLayers(int32_t, CmdFrame*) { View_LayersDialog(App_MainWindow()); }

// Cutting plane and isosurface share one dialog; the flag picks between them, true for the plane.
void Cmd_OnViewAdvancedPostDynamicCuttingPlane(int32_t, CmdFrame*) { View_DynamicCutDialog(App_MainWindow(), true); }

void Cmd_OnViewAdvancedPostDynamicIsosurface(int32_t, CmdFrame*) { View_DynamicCutDialog(App_MainWindow(), false); }

void Cmd_OnViewCascade(int32_t, CmdFrame*) { View_Cascade(); }

// Passes true for all views, whereas Cmd_OnViewRedraw passes the current setting.
void Cmd_OnViewRedrawAll(int32_t, CmdFrame*) { View_Redraw(0, true, false); }

void Cmd_OnViewRegenerateAll(int32_t, CmdFrame*) { View_Regenerate(0, true); }

// The flag is the only difference from the next command, which passes true to regenerate as well.
void Cmd_OnViewAutoscaleAll(int32_t, CmdFrame*) { View_Autoscale(false); }

void Cmd_OnViewAutoscaleRegenerate(int32_t, CmdFrame*) { View_Autoscale(true); }

void Cmd_OnViewAutoscaleVisible(int32_t, CmdFrame*) { View_AutoscaleVisible(); }

// Whether one view or all are unzoomed follows the setting at the moment of the command.
void Cmd_OnViewUnzoom(int32_t, CmdFrame*) { View_UnZoom(View_AllViews()); }

void Cmd_OnViewMagnify(int32_t, CmdFrame* frame)
{
    // The next dialog is named in nextId instead of being opened from here, so this handler
    // returns before the next one starts and a user who switches back and forth does not pile up
    // nested calls. Leaving with 12519 sets nextId to CMD_VIEW_PAN; a plain close sets it to 0.
    frame->nextId = ViewDialogChain(View_MagnifyDialog(App_MainWindow()));
}

void Cmd_OnViewRotateModel(int32_t, CmdFrame* frame)
{
    frame->nextId = ViewDialogChain(View_RotateDialog(App_MainWindow()));
}

void Cmd_OnViewZoom(int32_t, CmdFrame* frame)
{
    // The false marks the call from the menu; Cmd_OnToolbarZoom passes true.
    frame->nextId = ViewDialogChain(View_ZoomDialog(App_MainWindow(), false));
}

void Cmd_OnViewPan(int32_t, CmdFrame* frame) { frame->nextId = ViewDialogChain(View_PanDialog(App_MainWindow())); }

void Cmd_OnViewWindow(int32_t, CmdFrame*) { View_WindowDialog(App_MainWindow()); }

void Cmd_OnViewShow(int32_t, CmdFrame*) { View_ShowDialog(App_MainWindow(), 0, 0); }

void Cmd_OnViewRotateDynamic(int32_t, CmdFrame*) { View_DynamicDisplayDialog(App_MainWindow()); }

void Cmd_OnViewRotateRotationCenter(int32_t, CmdFrame*) { View_SetRotationCenter(App_MainWindow(), View_AllViews()); }

void Cmd_OnViewRotateRotationAxis(int32_t, CmdFrame*) { View_SetRotationAxis(App_MainWindow(), View_AllViews()); }

void Cmd_OnViewAlignByAlongVector(int32_t, CmdFrame*) { View_AlignToVector(App_MainWindow()); }

void Cmd_OnViewAlignByCoordSys(int32_t, CmdFrame*) { View_AlignToCsys(App_MainWindow()); }

void Cmd_OnViewCenter(int32_t, CmdFrame*) { View_Center(App_MainWindow()); }

void Cmd_OnViewAlignByWorkplane(int32_t, CmdFrame*) { View_AlignToWorkplane(); }

void Cmd_OnViewRotateUseRotationCenter(int32_t, CmdFrame*) { View_ToggleRotationCenter(View_AllViews()); }

// Uses the window the command came with, not the main window.
void Cmd_OnShowIcons(int32_t, CmdFrame* frame) { App_ShowIconWindows(frame->window); }

void Cmd_OnViewAdvancedPostAnimation(int32_t, CmdFrame* frame) { Anim_ControlDialog(frame->window); }

// The flag gives the wanted state, true for docked. The command below passes false.
void Cmd_OnMessagesDockUndock(int32_t, CmdFrame*) { Msg_DockWindow(true); }

void Cmd_OnUndockTheMessagesWindow(int32_t, CmdFrame*) { Msg_DockWindow(false); }

// Reads the setting that Cmd_OnViewAllViews toggles, so the same command covers one view or all of
// them.
void Cmd_OnViewRedraw(int32_t, CmdFrame*) { View_Redraw(0, Cmd_AllViews(), false); }

void Cmd_OnViewRegenerate(int32_t, CmdFrame*) { View_Regenerate(0, Cmd_AllViews()); }

void Cmd_OnViewAllViews(int32_t, CmdFrame*) { Cmd_ToggleAllViews(); }

void Cmd_OnPopupOk(int32_t, CmdFrame*)
{
    // The popup's OK is passed to whichever window is active, as if its own OK button had been
    // pressed. It is sent, not posted, so that window has handled it before this returns. With no
    // active window it is dropped.
    HWND active = Win_GetActiveWindow();
    if (active != 0) Win_SendMessage(active, WM_COMMAND, IDOK, 0);
}

void Cmd_OnPopupCancel(int32_t, CmdFrame*)
{
    // The counterpart of Cmd_OnPopupOk, with the same rules but IDCANCEL.
    HWND active = Win_GetActiveWindow();
    if (active != 0) Win_SendMessage(active, WM_COMMAND, IDCANCEL, 0);
}

void Cmd_OnPopupPrevious(int32_t, CmdFrame*)
{
    // The focus moves to the main window before the keys are replayed, because the replay is aimed
    // at that window's menu.
    Win_SetFocus(App_MainWindow());
    Cmd_ReplayMenuKeys(App_MainWindow(), true);
}

void Cmd_OnToolbarActivateASolid(int32_t, CmdFrame*)
{
    // The toolbar button stands for a menu command. Posting its ID runs it as a command of its own
    // once this one has returned, so the work stays in one handler. The buttons for load set,
    // constraint set, group and output set do the same.
    Win_PostMessage(App_MainWindow(), WM_COMMAND, CMD_MODEL_PROPERTY, 0);
}

void Cmd_OnToolbarCopyPicture(int32_t, CmdFrame* frame) { Pic_CopyToClipboard(frame->window); }

void Cmd_OnToolbarPrint(int32_t, CmdFrame* frame) { Pic_PrintDialog(frame->window); }

void Cmd_OnToolbarZoomStep(int32_t id, CmdFrame* frame)
{
    // The upper half of the command's w word holds the notification code, the lower half the ID. A
    // w of 0x00030456 gives 3. The mask drops whatever lies above 32 bits.
    View_ToolbarZoom(id, static_cast<int32_t>((frame->w >> 16) & 0xFFFF));
}

void Cmd_OnToolbarZoom(int32_t, CmdFrame*)
{
    // The toolbar zoom's corner picks must not become area picks of an open selection dialog.
    const uint8_t selecting = Sel_State().open;
    Sel_State().open = 0;
    // The dialog's result is not used: unlike the menu's Zoom, this one does not chain to another
    // view dialog.
    View_ZoomDialog(App_MainWindow(), true);
    // Puts back the saved value, not a fixed 1, so the flag stays 0 when no selection dialog was
    // open.
    Sel_State().open = selecting;
}

void Cmd_OnToolbarDynamicRotation(int32_t, CmdFrame*) { View_DynamicDisplayDialog(App_MainWindow()); }

// Passes a fixed false, so the all-views setting has no effect on this button, unlike the menu's
// Unzoom.
void Cmd_OnToolbarUnzoom(int32_t, CmdFrame*) { View_UnZoom(false); }

void Cmd_OnToolbarCenter(int32_t, CmdFrame*) { View_Center(App_MainWindow()); }

void Cmd_OnToolbarRotate(int32_t id, CmdFrame* frame)
{
    // Besides the notification code it passes whether l is set. In a WM_COMMAND message that word
    // is nonzero when a control sent it and zero for a menu or an accelerator.
    View_ToolbarRotate(id, static_cast<int32_t>((frame->w >> 16) & 0xFFFF), frame->l != 0);
}

void Cmd_OnToolbarPan(int32_t id, CmdFrame* frame)
{
    View_ToolbarPan(id, static_cast<int32_t>((frame->w >> 16) & 0xFFFF));
}

void Cmd_OnToolbarActivateALoadSet(int32_t, CmdFrame*)
{
    // Posted for the same reason as in Cmd_OnToolbarActivateASolid.
    Win_PostMessage(App_MainWindow(), WM_COMMAND, CMD_MODEL_LOAD_SET, 0);
}

void Cmd_OnToolbarActivateAConstraintSet(int32_t, CmdFrame*)
{
    Win_PostMessage(App_MainWindow(), WM_COMMAND, CMD_MODEL_CONSTRAINT_SET, 0);
}

void Cmd_OnToolbarActivateAGroup(int32_t, CmdFrame*)
{
    Win_PostMessage(App_MainWindow(), WM_COMMAND, CMD_GROUP_SET, 0);
}

void Cmd_OnToolbarActivateAnOutputSet(int32_t, CmdFrame*)
{
    Win_PostMessage(App_MainWindow(), WM_COMMAND, CMD_MODEL_OUTPUT_SET, 0);
}

void Cmd_OnPickAllInside(int32_t, CmdFrame*) { Pick_TogglePickInside(); }

// graphic picking: the pick mode; Query and Front drop the highlight of the active view
void Cmd_OnPopupPickNormal(int32_t, CmdFrame*) { Pick_SetMode(PICK_NORMAL); }

void Cmd_OnPickQueryOrFront(int32_t id, CmdFrame*)
{
    // Two commands share this handler. Any ID other than the Query one selects Front, so a third
    // command must not be routed here without a test of its own.
    Pick_SetMode(id == CMD_POPUP_PICK_QUERY ? PICK_QUERY : PICK_FRONT);
    Pick_HighlightUnderCursor(View_ActiveWindow(), 0, 0, 0, true);
}

void Cmd_OnMessagesLines(int32_t, CmdFrame*) { Msg_SetHeightCmd(); }

void Cmd_OnPopupWorkplane(int32_t, CmdFrame*) { Pick_WorkplaneCmd(App_MainWindow(), 0); }

void Cmd_OnPopupSnap(int32_t id, CmdFrame*)
{
    // The snap IDs must be consecutive and in the order of the snap modes: the screen command
    // gives 0, the one after it 1.
    Pick_SetSnapMode(static_cast<int16_t>(id - CMD_POPUP_SNAP_TO_SCREEN), true);
}

void Cmd_OnToolbarSnap(int32_t id, CmdFrame*)
{
    // The toolbar has its own block of IDs, hence the other base. Both blocks must keep the same
    // order so that a button and its popup entry give the same mode.
    Pick_SetSnapMode(static_cast<int16_t>(id - CMD_TOOLBAR_SNAP_TO_SCREEN), true);
}

// The arguments stand for X, Y and Z. Each of these commands passes all three, so it replaces the
// former choice instead of adding to it: Z after X leaves Z alone, and ZX needs its own command
// with 1, 0, 1.
void Cmd_OnPopupSelectAll(int32_t, CmdFrame*) { Pick_SetCoordLocks(1, 1, 1); }

void Cmd_OnPopupSelectX(int32_t, CmdFrame*) { Pick_SetCoordLocks(1, 0, 0); }

void Cmd_OnPopupSelectY(int32_t, CmdFrame*) { Pick_SetCoordLocks(0, 1, 0); }

void Cmd_OnPopupSelectZ(int32_t, CmdFrame*) { Pick_SetCoordLocks(0, 0, 1); }

void Cmd_OnPopupSelectXy(int32_t, CmdFrame*) { Pick_SetCoordLocks(1, 1, 0); }

void Cmd_OnPopupSelectYz(int32_t, CmdFrame*) { Pick_SetCoordLocks(0, 1, 1); }

void Cmd_OnPopupSelectZx(int32_t, CmdFrame*) { Pick_SetCoordLocks(1, 0, 1); }

// The focus is read before the editor opens and can take it, so the editor is given the control
// the user was in.
void Cmd_OnPopupEquations(int32_t, CmdFrame*) { App_ShowEquationEditor(Win_GetFocus()); }

void Cmd_OnPopupPosition(int32_t, CmdFrame*) { Pick_ShowCursorDialog(App_MainWindow()); }

// The style commands pass named constants instead of computing a number from the ID, so they do
// not depend on the order of their command IDs.
void Cmd_OnViewStyleWireframe(int32_t, CmdFrame*) { View_QuickStyle(VIEW_QUICK_WIREFRAME); }

void Cmd_OnViewStyleHidden(int32_t, CmdFrame*) { View_QuickStyle(VIEW_QUICK_HIDDEN); }

void Cmd_OnViewStyleSolid(int32_t, CmdFrame*) { View_QuickStyle(VIEW_QUICK_SOLID); }

void Cmd_OnViewStyleRender(int32_t, CmdFrame*) { View_QuickStyle(VIEW_QUICK_RENDER); }

void Cmd_OnViewStyleFill(int32_t, CmdFrame*) { View_QuickStyle(VIEW_QUICK_FILL); }

void Cmd_OnViewStyleShading(int32_t, CmdFrame*) { View_QuickStyle(VIEW_QUICK_SHADING); }

void Cmd_OnViewStyleShrink(int32_t, CmdFrame*) { View_QuickStyle(VIEW_QUICK_SHRINK); }

void Cmd_OnViewStyleOffsets(int32_t, CmdFrame*) { View_QuickStyle(VIEW_QUICK_OFFSETS); }

void Cmd_OnViewStyleOrientation(int32_t, CmdFrame*) { View_QuickStyle(VIEW_QUICK_ORIENTATION); }

void Cmd_OnViewStyleRenderedSolid(int32_t, CmdFrame*) { View_QuickStyle(VIEW_QUICK_RENDERED_SOLID); }

void Cmd_OnViewStyleMeshSize(int32_t, CmdFrame*) { View_QuickStyle(VIEW_QUICK_MESH_SIZE); }

void Cmd_OnPostUndeformed(int32_t, CmdFrame*) { View_ToggleUndeformed(); }

void Cmd_OnPostScaleDeformation(int32_t, CmdFrame*) { View_SetDeformScale(); }

void Cmd_OnPostActualDeformation(int32_t, CmdFrame*) { View_ToggleActualDeform(); }

void Cmd_OnPostAnimationFrames(int32_t, CmdFrame*) { View_SetAnimationFrames(); }

void Cmd_OnPostAnimationPositiveOnly(int32_t, CmdFrame*) { View_AnimPositiveOnly(); }

void Cmd_OnPostAnimationLoadAndUnload(int32_t, CmdFrame*) { View_AnimLoadUnload(); }

void Cmd_OnPostAnimateContours(int32_t, CmdFrame*) { View_ToggleAnimateContours(); }

void Cmd_OnPostFilledContours(int32_t, CmdFrame*) { View_ToggleFilledContours(); }

void Cmd_OnPostContourOptions(int32_t, CmdFrame*) { View_ContourOptionsDialog(); }

void Cmd_OnPostMoreOptions(int32_t, CmdFrame*)
{
    // The category has to be chosen before the dialog opens, since the dialog call returns only
    // when the user is done with it.
    View_OptionsSelectCategory(2);
    View_OptionsDialog(App_MainWindow());
}

void Cmd_OnToolbarViewQuickOptions(int32_t, CmdFrame*) { View_QuickOptionsDialog(App_MainWindow()); }

void Cmd_OnToolbarViewSelect(int32_t, CmdFrame*) { View_SelectDialog(App_MainWindow()); }

void Cmd_OnPostFreebody(int32_t, CmdFrame*) { View_FreebodyDialog(App_MainWindow()); }

void Cmd_OnPopupPostData(int32_t, CmdFrame*)
{
    // Starts as false, so a dialog that does not report a change leaves a defined value for the
    // regeneration below.
    bool changed = false;
    // Views are regenerated only when the dialog returns true. The flags are positional and differ
    // between the three data commands; here the fourth is what the dialog reported.
    if (View_PostDataDialog(App_MainWindow(), true, &changed))
        View_Regenerate(0, View_AllViews(), false, changed, true, false, true, true);
}

void Cmd_OnPopupXyData(int32_t, CmdFrame*)
{
    // The same pattern as the post data command, but with most flags off and no change report from
    // the dialog.
    if (View_XyDataDialog(App_MainWindow(), true))
        View_Regenerate(0, View_AllViews(), false, false, true, false, false, false);
}

void Cmd_OnPopupModelData(int32_t, CmdFrame*)
{
    // Model data turns on all the flags that the other two data commands pass selectively, so this
    // is the widest regeneration of the three.
    if (View_ModelDataDialog(App_MainWindow(), true))
        View_Regenerate(0, View_AllViews(), true, true, true, true, true, true);
}

// Opens the same dialog as the menu's Layers command; the separate handler just serves the
// toolbar's command.
void Cmd_OnToolbarViewLayers(int32_t, CmdFrame*) { View_LayersDialog(App_MainWindow()); }

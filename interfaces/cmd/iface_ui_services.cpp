// The user-interface services of the interfaces' model side; see iface_ui_services.h.
#include "interfaces/cmd/iface_ui_services.h"

#include "input/entity_dialogs.h"
#include "input/file_dialog.h"
#include "input/select_entities.h"
#include "interfaces/abaqus/cmd/abq_write_dialogs.h"
#include "interfaces/adina/adina_writer.h"
#include "interfaces/adina/cmd/adina_dialogs.h"
#include "interfaces/algor/algor_writer.h"
#include "interfaces/algor/cmd/algor_dialogs.h"
#include "interfaces/cad_files/vrml_export.h"
#include "interfaces/ansys/cmd/ans_write_dialogs.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/nastran/cmd/nas_psd_dlg.h"
#include "interfaces/nastran/nastran_writer.h"
#include "interfaces/neutral/cmd/neu_dialogs.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neutral_file.h"
#include "interfaces/vandor/cmd/vnd_write_dialogs.h"
#include "interfaces/vandor/vandor_writer.h"
#include "interfaces/pondrel/cmd/pnd_dialogs.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/brantor/cmd/brt_dialogs.h"
#include "interfaces/pondrel/pondrel_writer.h"
#include "interfaces/unv/cmd/unv_options_dialog.h"
#include "interfaces/unv/unv_messages.h"
#include "interfaces/olmid/cmd/olm_dialogs.h"
#include "interfaces/olmid/olmid_writer.h"
#include "interfaces/sap4/cmd/sap_dialogs.h"
#include "interfaces/links/cmd/hrn_options_dialog.h"
#include "interfaces/links/links.h"
#include "interfaces/lsdyna/cmd/lsdyna_write_dialog.h"
#include "interfaces/lsdyna/lsdyna_writer.h"
#include "interfaces/marc/cmd/marc_write_dialogs.h"
#include "interfaces/marc/marc_writer.h"
#include "interfaces/sap4/sap_writer.h"
#include "interfaces/tovel/cmd/tvl_dialogs.h"
#include "interfaces/tovel/tovel_writer.h"
#include "platform/win/win_defs.h"
#include "results/cmd/solver_messages_cmd.h"
#include "views/color_palette.h"
#include "views/view_draw_state.h"
#include "views/view_caches.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "core/link_anchor.h"

// Connects the interfaces' model side to the dialogs and the view functions by filling hook
// tables. Iface_InstallUiServices builds four tables and hands each to its installer; a static
// object calls it while the program's statics are constructed. From then on a writer's request for
// a dialog arrives at RunWriterDialog as a dialog ID, which picks the function to run, and the
// VRML writer's questions about a drawing state go through small adapters that read its fields.
// The compile-time checks keep the flag values of both sides equal, because the file dialog is
// installed directly and nothing translates them.
static_assert(static_cast<int>(IFACE_FILE_OPEN) == static_cast<int>(DLG_FILE_OPEN),
              "the interfaces pass the file dialog's own flags");
static_assert(static_cast<int>(IFACE_FILE_SAVE) == static_cast<int>(DLG_FILE_SAVE),
              "the interfaces pass the file dialog's own flags");
static_assert(static_cast<int>(IFACE_FILE_WRITE) == static_cast<int>(DLG_FILE_WRITE),
              "the interfaces pass the file dialog's own flags");
static_assert(static_cast<int>(IFACE_FILE_NEW_MODEL) == static_cast<int>(DLG_FILE_NEW_MODEL),
              "the interfaces pass the file dialog's own flags");
static_assert(static_cast<int>(IFACE_FILE_MUST_EXIST) == static_cast<int>(DLG_FILE_MUST_EXIST),
              "the interfaces pass the file dialog's own flags");
// Flags also arrive combined: Deck_ChooseFile passes IFACE_FILE_WRITE | IFACE_FILE_APPEND in one
// argument. Each value therefore has to agree by itself, or the dialog would read a different
// request out of the sum. The casts compare the constants as plain integers, whatever types the
// two headers give them.
static_assert(static_cast<int>(IFACE_FILE_APPEND) == static_cast<int>(DLG_FILE_APPEND),
              "the interfaces pass the file dialog's own flags");
static_assert(static_cast<int>(IFACE_FILE_QUIET) == static_cast<int>(DLG_FILE_QUIET),
              "the interfaces pass the file dialog's own flags");
// Dlg_SelectEntities is installed without an adapter, so the mode a caller passes reaches it
// unchanged; if the two constants drifted apart the build stops here.
static_assert(IFACE_SELECT_IDS == SEL_MODE_IDS, "the interfaces pass the selection dialog's own mode");

namespace {

// One hook serves the option dialogs of all these writers: the ID chooses the function and its
// result goes back unchanged. A new writer dialog needs a case here, since an ID without one never
// opens anything.
intptr_t RunWriterDialog(HWND owner, int32_t dialogId)
{
    switch (dialogId) {
    case NAS_IDD_PSD_FACTORS: return Nas_PsdFactorsDialog(owner);
    case ANS_IDD_OPTIONS: return Ans_OptionsDialog(owner);
    case ANS_IDD_DYNAMIC: return Ans_DynamicOptionsDialog(owner);
    case ANS_IDD_RANDOM_OUTPUT: return Ans_RandomOutputDialog(owner);
    case ABQ_IDD_OPTIONS: return Abq_OptionsDialog(owner);
    case ABQ_IDD_ELEMENT_OPTIONS: return Abq_ElementOptionsDialog(owner);
    case ABQ_IDD_STEP: return Abq_StepDialog(owner);
    case VND_IDD_OPTIONS: return Vnd_OptionsDialog(owner);
    case VND_IDD_HEAT_OPTIONS: return Vnd_HeatOptionsDialog(owner);
    case PND_IDD_OPTIONS: return Pnd_OptionsDialog(owner);
    case BRT_IDD_OPTIONS: return Brt_OptionsDialog(owner);
    case UNV_IDD_OPTIONS: return Unv_OptionsDialog(owner);
    case SAP_IDD_OPTIONS: return Sap_OptionsDialog(owner);
    case SAP_IDD_LOAD_CASES: return Sap_LoadCaseDialog(owner);
    case SAP_IDD_DYNAMIC: return Sap_DynamicDialog(owner);
    case ALGOR_IDD_OPTIONS: return Algor_OptionsDialog(owner);
    case ADINA_IDD_OPTIONS: return Adina_OptionsDialog(owner);
    case DYNA_IDD_OPTIONS: return Dyna_OptionsDialog(owner);
    case HRN_IDD_OPTIONS: return Hrn_OptionsDialog(owner);
    case MARC_IDD_OPTIONS: return Marc_OptionsDialog(owner);
    case MARC_IDD_STEP: return Marc_StepDialog(owner);
    case OLM_IDD_OPTIONS: return Olm_OptionsDialog(owner);
    case OLM_IDD_MODAL: return Olm_ModalDialog(owner);
    case OLM_IDD_ITERATION: return Olm_IterationDialog(owner);
    // Both IDs lead to the same function, which also receives dialogId so that it can tell which
    // of the two was asked for.
    case TVL_IDD_OPTIONS:
    case TVL_IDD_SPRINT_OPTIONS: return Tvl_OptionsDialog(owner, dialogId);
    case TVL_IDD_SYSTEM: return Tvl_SystemDialog(owner);
    case TVL_IDD_DYNAMIC: return Tvl_DynamicDialog(owner);
    // An ID without a case looks to the caller exactly as if the user had pressed Cancel, and no
    // message is shown.
    default: return IDCANCEL;
    }
}

// The conversion takes two steps: the colour word becomes a device colour for this state's device
// kind and palette, and that is looked up in the same palette as RGB.
bool DrawStateRgb(const ViewDrawState* ds, uint16_t word, uint32_t* rgb)
{
    // Without a palette there is nothing to look up; *rgb is left untouched, so a caller may use
    // it only when the result is true.
    if (!ds->palette) return false;
    *rgb = Color_ToRgb(ds->palette, Color_ToDevice(ds->deviceKind, ds->palette, word));
    return true;
}

// Hands out the pointer the drawing state itself holds, not a copy, so it is good only as long as
// the view behind it.
const ViewRecord* DrawStateView(const ViewDrawState* ds) { return ds->view; }
int32_t DrawStateViewId(const ViewDrawState* ds) { return ds->viewId; }

// The constructor does the installing, so it runs during static initialization, before main. At
// that point other files' statics may not exist yet, so the work it starts must not rely on them.
struct IfaceUiServicesInstaller {
    IfaceUiServicesInstaller() { Iface_InstallUiServices(); }
} s_ifaceUiServicesInstaller;

}  // namespace

void Iface_InstallUiServices()
{
    // The braces set each member to zero first, so a hook added to the struct but not assigned
    // below is null rather than garbage. The three tables further down are started the same way.
    IfacePromptHooks prompts{};
    prompts.chooseFile = Dlg_ChooseFile;
    prompts.enterReal = Dlg_EnterReal;
    prompts.selectEntity = Dlg_SelectEntity;
    prompts.selectEntities = Dlg_SelectEntities;
    prompts.runDialog = RunWriterDialog;
    prompts.reviewSolverMessages = Out_ReviewMessagesCmd;
    IfacePrompt_InstallHooks(prompts);

    NeuDialogHooks neutral{};
    neutral.chooseReadFile = Neu_ChooseReadFile;
    neutral.chooseWriteFile = Neu_ChooseWriteFile;
    neutral.readOptions = Neu_ReadOptionsDialog;
    neutral.writeOptions = Neu_WriteOptionsDialog;
    Neu_InstallDialogHooks(neutral);

    NeuViewHooks views{};
    views.initDefault = View_InitDefault;
    Neu_InstallViewHooks(views);

    VrmlViewHooks vrml{};
    vrml.rgb = DrawStateRgb;
    vrml.deformedPosition = View_DeformedPosition;
    vrml.view = DrawStateView;
    vrml.viewId = DrawStateViewId;
    Vrml_InstallViewHooks(vrml);
}

TARKO_LINK_ANCHOR(IfaceUiServices)

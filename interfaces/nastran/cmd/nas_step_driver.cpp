// The step-by-step path of the NASTRAN writer: the method dialog or the random load-set selection,
// the executive control, the case control (with nonlinear control for heat transfer) and the bulk
// data dialog, in this order, on the deck the writer opened.
#include <cstdint>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/load_set_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/group_codes.h"
#include "input/dialog_runner.h"
#include "input/select_entities.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/cmd/nas_step_dlg.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

constexpr int32_t STR_SELECT_LOAD_SETS = 28188;  // " - Select Load Sets to Analyze"
constexpr int32_t STEP_CATEGORY_PLAIN = 23;

bool MethodDialog(HWND owner)
{
    const int32_t id = Nas_State()->programCode == PROG_GENESIS ? NAS_IDD_METHOD_GENESIS : NAS_IDD_METHOD;
    return Dlg_Modal(owner, id, Nas_MethodDlgProc) == IDOK;
}

// Random analysis: the load sets to analyze. One set clears the lists; several stay for the case
// control. False when none was selected.
bool SelectRandomLoadSets(HWND owner)
{
    NastranWriterState* s = Nas_State();
    const int32_t count =
        Dlg_SelectEntities(owner, SEL_MODE_IDS, GRULE_NONE, STEP_CATEGORY_PLAIN, DBT_LOAD_SET, STR_SELECT_LOAD_SETS,
                           DBT_ID_RANGES, SET_MAIN, 1, DBT_ID_BITS, SET_MAIN, 1, 1);
    if (count < 1) return false;
    const int32_t first = IdList_Next(DBT_ID_BITS, SET_MAIN, -1);
    if (!Id_IsValid(first)) return false;
    s->dynLoadSetId = first;
    if (count == 1) {
        Db_DeleteSet(DBT_ID_BITS, SET_MAIN);
        Db_DeleteSet(DBT_ID_RANGES, SET_MAIN);
    }
    LoadSetRecord ls{};
    int32_t key = first;
    if (Db_Read(key, &ls)) s->dynMethod = ls.dynFormulation;
    return s->dynMethod != 2 || MethodDialog(owner);
}

bool GenesisHasSolids()
{
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p;
        int32_t key = id;
        if (!Db_Read(key, &p)) continue;
        const int32_t type = p.propType & 0xFF;
        if (type == 25 || type == 26) return true;
    }
    return false;
}

}  // namespace

bool Nas_RunStepDialogs(HWND owner)
{
    NastranWriterState* s = Nas_State();
    const int32_t at = s->analysisType, code = s->programCode;
    if (at == ATYPE_MODES || at == ATYPE_TRANSIENT || at == ATYPE_FREQUENCY || at == ATYPE_RESPONSE_SPECTRUM ||
        at == ATYPE_BUCKLING) {
        if (!MethodDialog(owner)) return false;
    } else if (at == ATYPE_RANDOM) {
        if (!SelectRandomLoadSets(owner)) return false;
    }
    if (Dlg_Modal(owner, NAS_IDD_EXEC, Nas_ExecDlgProc) == IDCANCEL) return false;
    if (at == ATYPE_MODES) Nas_Printf("METHOD = %ld\n", static_cast<long>(s->methodId));
    if (OutFile_Error() != 0) return false;
    if (code == PROG_GENESIS) s->genesisHasSolids = GenesisHasSolids() ? 1 : 0;
    Nas_AskRandomForm(owner);
    const int32_t caseDialog = s->heatTransfer ? NAS_IDD_CASE_HEAT : NAS_IDD_CASE;
    if (Dlg_Modal(owner, caseDialog, Nas_CaseControlDlgProc) == IDCANCEL) return false;
    if (s->heatTransfer && Dlg_Modal(owner, NAS_IDD_NONLINEAR, Nas_NonlinearDlgProc) != IDOK) return false;
    if (OutFile_Error() != 0) return false;
    const int32_t bulkDialog = code == PROG_GENESIS          ? NAS_IDD_BULK_GENESIS
                               : code == PROG_COSMIC_NASTRAN ? NAS_IDD_BULK_COSMIC
                                                             : NAS_IDD_BULK;
    return Dlg_Modal(owner, bulkDialog, Nas_BulkOptionsDlgProc) != IDCANCEL;
}

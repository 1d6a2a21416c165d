// Random response cards of the bulk data: the RANDPS pairs of the power spectral density
// correlation (SID 200) and the TABRND1 tables of the PSD functions they name. Several random load
// sets are correlated in dialog 301 (cmd/nas_psd_dlg.cpp), whose OK writes the pairs.
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

constexpr int32_t NAS_RANDPS_SID = 200;
constexpr int32_t NAS_TABLE_PSD = 8;

bool ReadRandomLoadSet(int32_t id, LoadSetRecord* out)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, out);
}

void WriteRandps(int32_t j, int32_t k, double x, double y, int32_t table)
{
    NasCard c;
    NasCard_Begin(&c, "RANDPS", DBT_LOAD_SET, j);
    NasCard_Int(&c, NAS_RANDPS_SID);
    NasCard_Int(&c, j);
    NasCard_Int(&c, k);
    NasCard_Real(&c, x);
    NasCard_Real(&c, y);
    NasCard_Int(&c, table);
    NasCard_Write(&c);
}

}  // namespace

void Nas_WriteRandpsPair(int32_t j, int32_t k, double realFactor, int32_t realFunc, double imagFactor, int32_t imagFunc,
                         int32_t excitedSet, int32_t appliedSet)
{
    int32_t axis = 0;
    if (realFunc != 0) {
        WriteRandps(j, k, realFactor, imagFunc == realFunc ? imagFactor : 0.0, realFunc);
        LoadSetRecord ls{};
        if (ReadRandomLoadSet(excitedSet, &ls)) axis = ls.psdInterpolation;
        // The table writer writes each function once per deck.
        Nas_WriteFunctionTable(realFunc, NAS_TABLE_PSD, nullptr, axis);
    } else if (j == k) {
        Msg_Print(MSGF_ERROR, MSG_NO_PSD_SELECTED, Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(excitedSet));
    }
    if (imagFunc != 0 && imagFunc != realFunc) {
        WriteRandps(j, k, 0.0, imagFactor, imagFunc);
        LoadSetRecord ls{};
        if (ReadRandomLoadSet(appliedSet, &ls)) axis = ls.psdInterpolation;
        Nas_WriteFunctionTable(imagFunc, NAS_TABLE_PSD, nullptr, axis);
    }
}

bool Nas_WriteRandomPsd()
{
    NastranWriterState* s = Nas_State();
    if (!s) return true;
    Nas_SetFieldMode(NAS_CLASS_LOAD);
    const int32_t first = IdList_Next(DBT_ID_BITS, SET_MAIN, -1);
    if (Id_IsValid(first)) {
        // Several load sets: their correlation table in dialog 301, whose OK writes the pairs.
        return IfacePrompt_RunDialog(Shell_MainWindow(), NAS_IDD_PSD_FACTORS) == IDOK;
    }
    LoadSetRecord ls{};
    if (ReadRandomLoadSet(s->dynLoadSetId, &ls))
        Nas_WriteRandpsPair(1, 1, 1.0, ls.psdFunction, 0.0, 0, s->dynLoadSetId, s->dynLoadSetId);
    return true;
}

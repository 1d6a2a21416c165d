// The output commands reached from their menu rows.
#include "results/cmd/output_menu.h"

#include "results/output_combine.h"
#include "results/cmd/output_combine_cmd.h"
#include "results/output_compare.h"
#include "results/cmd/output_compare_cmd.h"
#include "results/cmd/output_commands.h"
#include "results/output_format.h"
#include "results/cmd/output_format_cmd.h"
#include "results/output_listings.h"
#include "results/cmd/output_listings_cmd.h"
#include "results/output_report.h"
#include "results/cmd/output_report_cmd.h"

bool Out_RunMenuCommand(int32_t id, HWND owner)
{
    switch (id) {
    case 1237: Out_DefineVectorCmd(); return true;
    case 1238: Out_CalculateCmd(); return true;
    case 1239: Out_ConvertVectorCmd(); return true;
    case 1240: Out_CombineCmd(OUT_COMBINE_COPY); return true;
    case 1241: Out_CombineCmd(OUT_COMBINE_LINEAR); return true;
    case 1242: Out_CalculateSetsCmd(); return true;
    case 1243: Out_CombineCmd(OUT_COMBINE_ENVELOPE); return true;
    case 1244: Out_ErrorEstimateCmd(owner); return true;
    case 1245: Out_FromLoadsCmd(owner); return true;
    case 1246: Out_TransformCmd(owner); return true;
    case 1247: Out_CornerOutputCmd(0); return true;
    case 1255: Out_ConvertComplexCmd(owner); return true;
    case 1256: Out_ExpandComplexCmd(owner); return true;
    case 1718: Out_CompareCmd(); return true;
    case 1566: Lst_UnformattedOutputCmd(); return true;
    case 1578: Lst_ForceBalanceCmd(); return true;
    case 1565: Lst_OutputQueryCmd(); return true;
    case 1569: Lst_OutputFormatsCmd(); return true;
    case 1567: Lst_FormattedOutputCmd(0); return true;
    case 1568: Lst_FormattedOutputCmd(1); return true;
    default: return false;
    }
}

// Tools > Convert Units: dialog 83 on a table of its own, then the model converted on OK.
#include "entities/units/cmd/units_convert_cmd.h"

#include "entities/units/cmd/units_factors_dlg.h"
#include "entities/units/units_factors.h"

bool Units_ConvertCmd(HWND window)
{
    UnitFactorTable table;
    Units_Reset(&table);
    if (!Units_FactorsDialog(window, &table)) return false;
    Units_Convert(&table);
    return true;
}

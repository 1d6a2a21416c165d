// The model-file chooser over the program's file dialog.
#include "app/model_chooser.h"

#include "core/shell.h"
#include "input/file_dialog.h"

bool App_ChooseModelFile(char* path, int32_t* filterOut, int32_t titleId, int32_t filterListId, int32_t options)
{
    return Dlg_ChooseFile(Shell_MainWindow(), path, "*.MOD", titleId, 0, filterListId, static_cast<uint32_t>(options),
                          filterOut, nullptr);
}

// The questions of the part-file and translator imports and exports, forwarded to the entries the
// solid commands installed.
#include "solids/xlate_dialog_hooks.h"

namespace {
XlateDialogHooks s_xlateDialogs{};
}  // namespace

void Xlate_InstallDialogHooks(const XlateDialogHooks& hooks)
{
    if (hooks.chooseFile) s_xlateDialogs.chooseFile = hooks.chooseFile;
    if (hooks.editOptions) s_xlateDialogs.editOptions = hooks.editOptions;
    if (hooks.selectSolids) s_xlateDialogs.selectSolids = hooks.selectSolids;
}

bool Xlate_ChooseFile(HWND owner, char* path, const char* pattern, int32_t titleId, int32_t suffixId, int32_t filterId,
                      bool save)
{
    return s_xlateDialogs.chooseFile != nullptr &&
           s_xlateDialogs.chooseFile(owner, path, pattern, titleId, suffixId, filterId, save);
}

bool Xlate_EditOptions(int32_t dialog, void* record)
{
    return s_xlateDialogs.editOptions != nullptr && s_xlateDialogs.editOptions(dialog, record);
}

int32_t Xlate_SelectSolids(HWND owner, int32_t titleId, int32_t listSet, bool solidFilter)
{
    return s_xlateDialogs.selectSolids != nullptr ? s_xlateDialogs.selectSolids(owner, titleId, listSet, solidFilter)
                                                  : 0;
}

// The dialogs of the neutral file's interactive read and write; see neutral_file.h.
#include "interfaces/neutral/neutral_file.h"

namespace {
NeuDialogHooks g_neuDialogs{};
}  // namespace

void Neu_InstallDialogHooks(const NeuDialogHooks& hooks)
{
    if (hooks.chooseReadFile) g_neuDialogs.chooseReadFile = hooks.chooseReadFile;
    if (hooks.chooseWriteFile) g_neuDialogs.chooseWriteFile = hooks.chooseWriteFile;
    if (hooks.readOptions) g_neuDialogs.readOptions = hooks.readOptions;
    if (hooks.writeOptions) g_neuDialogs.writeOptions = hooks.writeOptions;
}

const NeuDialogHooks& Neu_DialogHooks() { return g_neuDialogs; }

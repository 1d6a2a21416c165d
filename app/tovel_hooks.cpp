// Installs what the Tovel 2 / SPRINT writer asks of the shell: the comment preference and the
// model notes.
#include "app/tovel_hooks.h"

#include "app/model_notes.h"
#include "app/preferences.h"
#include "interfaces/tovel/tovel_writer.h"

void App_InstallTovelHooks()
{
    TvlWriterHooks hooks{};
    hooks.skipComments = [] { return Pref_Record().SkipCom != 0; };
    hooks.writeModelNotes = App_WriteModelNotesLines;
    Tvl_InstallWriterHooks(hooks);
}

// Installs what the Pondrel command-file writer asks of the shell: the comment preference and the
// model notes.
#include "app/pondrel_hooks.h"

#include "app/model_notes.h"
#include "app/preferences.h"
#include "interfaces/pondrel/pondrel_writer.h"

void App_InstallPondrelHooks()
{
    PndWriterHooks hooks{};
    hooks.skipComments = [] { return Pref_Record().SkipCom != 0; };
    hooks.writeModelNotes = App_WriteModelNotesLines;
    Pnd_InstallWriterHooks(hooks);
}

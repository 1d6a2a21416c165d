// Installs what the Vandor command-file writer asks of the shell: the comment preference and the
// model notes.
#include "app/vandor_hooks.h"

#include "app/model_notes.h"
#include "app/preferences.h"
#include "interfaces/vandor/vandor_writer.h"

void App_InstallVandorHooks()
{
    VndWriterHooks hooks{};
    hooks.skipComments = [] { return Pref_Record().SkipCom != 0; };
    hooks.writeModelNotes = App_WriteModelNotesLines;
    Vnd_InstallWriterHooks(hooks);
}

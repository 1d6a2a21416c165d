// Installs what the MARC deck writer asks of the shell; see marc_hooks.h.
#include "app/marc_hooks.h"

#include "app/model_notes.h"
#include "app/preferences.h"
#include "interfaces/marc/marc_writer.h"

void App_InstallMarcHooks()
{
    MarcWriterHooks hooks{};
    hooks.skipComments = [] { return Pref_Record().SkipCom != 0; };
    hooks.writeModelNotes = [](void (*line)(const char*)) { App_WriteModelNotesLines(line); };
    Marc_InstallHooks(hooks);
}

// The user-interface side of entity deletion: the selection of Delete by entity type and the
// closing of the window of a deleted view, installed into the model's deletion hooks.
#pragma once

// Installs the selection and window hooks of Del_DeleteSelected; the shell calls it at start-up and
// the Delete menu before each of its commands.
void Del_InstallCommandHooks();

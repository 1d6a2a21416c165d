// The user-interface services the interfaces' model side reaches through its hooks: the dialogs
// that answer its questions (iface_prompts.h, the neutral file's choosers and options), what the
// views answer the neutral file (a view record's defaults) and the VRML writer (a drawing state's
// colours, deformation and view), and the drawing layer's builder of free-edge and free-face
// tables (iface_free_tables.h). Linking this file installs them; the shell also installs them at
// start-up.
#pragma once

// Installs the services; calling it again changes nothing.
void Iface_InstallUiServices();

// The dialogs that answer the interfaces' questions (iface_prompts.h, and the neutral file's
// choosers and options): the program's file, entity and selection dialogs and the writers' option
// dialogs; with them what the views answer the neutral file (a view record's defaults) and the
// VRML writer (a drawing state's colours, deformation and view), and the drawing layer's builder
// of free-edge and free-face tables. Linking this file installs them; the shell also installs
// them at start-up.
#pragma once

// Installs the dialogs; calling it again changes nothing.
void IfacePrompt_InstallDialogs();

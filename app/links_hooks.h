// The shell's side of the neutral-file links: the profile file that names CAEFEM's folder, the
// edition switch and the completion message of a run, installed once at start-up.
#pragma once

void App_InstallLinkHooks();

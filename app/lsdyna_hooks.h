// The shell's side of the LS-DYNA deck writer: the comment switch, the model notes written into
// decks and the completion message of a solver run, installed once at start-up.
#pragma once

void App_InstallDynaHooks();

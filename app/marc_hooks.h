// The shell's side of the MARC deck writer: the comment switch and the model notes written into
// decks, installed once at start-up.
#pragma once

void App_InstallMarcHooks();

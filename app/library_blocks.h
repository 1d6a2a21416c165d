// The entity kinds whose library entries are neutral-file blocks: materials (with their function
// record), properties and functions, read and written through the neutral file's block functions.
// Installs them into the library files; owns no state.
#pragma once

void App_InstallLibraryBlocks();

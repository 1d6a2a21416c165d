// The view library: block 409 entries behind the library dialog, and the Quick Options dialog's
// Load View and Save View through them.
#pragma once

void App_InstallViewLibraryHooks();

// The whole program's state back to its start: every module's reset, in one call (tests, and
// anything that must start the session again).
#pragma once

void App_ResetSession();

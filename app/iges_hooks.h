// The IGES reader's link to the arc and B-spline approximation library the program carries.
#pragma once

void App_InstallIgesHooks();

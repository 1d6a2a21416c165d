// Tools > Check > Coincident Loads: the load sets chosen by the user, then the check over them.
#pragma once

void Load_CoincidentLoadsCmd();

// The Transform command of the output menu and the plate orientation question it installs into
// the transform of plate output.
#pragma once

// Installs the orientation dialog as the question of Output_TransformPlate; the shell calls it at
// start-up and the Transform command before it runs.
void Out_InstallTransformHooks();

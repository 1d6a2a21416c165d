// The topology of solid geometry for group rules: curves of solid faces, points of solid edges,
// and the curves and faces of solids, asked of the engines.
#pragma once

// Installs the answers into group evaluation (the shell at start-up).
void Kernel_InstallGroupTopology();

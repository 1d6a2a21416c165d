// The STL export command (File, Export, Geometry for STL): asks for the file and the elements and
// writes them through Stl_WriteFile.
#pragma once

// False when the file dialog was cancelled or the file cannot be opened.
bool Stl_Export();

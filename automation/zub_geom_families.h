// The install functions of the geometry-building families, one per source file.
#pragma once

void Geom_InstallLines();     // zub_PointCreate and the zub_Line functions
void Geom_InstallArcs();      // the zub_Arc functions
void Geom_InstallCircles();   // the zub_Circle functions
void Geom_InstallCoords();    // the zub_Coord, zub_CSys and zub_Xform functions
void Geom_InstallSplines();   // the zub_Spline functions
void Geom_InstallSurfaces();  // zub_SuppNextEntity and the zub_Surf functions
void Geom_InstallCurves();    // the zub_Curve functions
void Geom_InstallSolids();    // the zub_Solid functions

// The exchange front ends' side of the part file: shapes read by an exchange reader become bodies
// of a part file, and a part file's bodies become shapes for an exchange writer. Over the engines'
// part-file code (the file layer's header around the geometry library layer's container), so the front ends
// read what the program and its engines write, and there is one part-file reader and writer.
#pragma once
#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The bodies of a translated shape by class (compounds opened, faces and shells as sheets,
// wires and edges as wireframe).
struct FeShapeClasses {
    std::vector<TopoDS_Shape> solids, sheets, wires;
};
void Fe_ClassifyShape(const TopoDS_Shape& shape, FeShapeClasses* out);

// The engines' length unit is the metre; VDA-FS files are in millimetres.
constexpr double FE_MM_PER_ENGINE_UNIT = 1000.0;
// Makes the kit's STEP and IGES translators give and take shapes in the engines' unit (each
// file's own unit is converted on reading; writing converts to the writer's unit). Call after the
// translator's controller is initialised; false when the kit refused the setting.
bool Fe_UseEngineUnit();
// Every shape scaled by factor about the origin, its geometry rewritten (no scaled locations).
// False, with the shapes unchanged, when a shape could not be scaled.
bool Fe_ScaleShapes(std::vector<TopoDS_Shape>* shapes, double factor);

// Whether the kit's checker finds the shape valid (false when the check itself fails).
bool Fe_ShapeValid(const TopoDS_Shape& shape);

// Writes the shapes as bodies of a part file at finalPath, through a temporary name beside it:
// nothing appears there unless the whole file was written. False with no bodies.
bool Fe_WritePartFile(const std::vector<TopoDS_Shape>& shapes, const char* finalPath);
// The same for bodies already in the geometry library layer; a OCC_* code (OCC_RECEIVE_IO when the file
// cannot be made or put in place).
int32_t Fe_WritePartBodies(const std::vector<int32_t>& bodies, const char* finalPath);
// Reads every body of a part file, with or without the file header (the container checked, its
// shape section read apart);
// false, with shapes empty, on an unreadable or damaged file or one without bodies.
bool Fe_ReadPartFile(const char* path, std::vector<TopoDS_Shape>* shapes);

// The printf-style log lines of a front end (to the log file when one is open).
void Fe_SetLog(std::FILE* log);
void Fe_Log(const char* form, ...) __attribute__((format(printf, 1, 2)));

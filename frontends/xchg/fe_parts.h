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

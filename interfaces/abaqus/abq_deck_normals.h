// The shell normals an ABAQUS deck gives at element nodes (*NORMAL), kept in the model file (notes
// set NOTES_SET_ABAQUS_NORMALS) for every later export of the same model: the reader adds them,
// the writer gives them back after the element cards for the elements and nodes that still exist.
#pragma once
#include <cstdint>
#include <vector>

struct AbqNormal {
    int32_t element;
    int32_t node;
    double n[3];
};

// Adds normals to those the model holds (a later one for the same element node replaces it).
// False when the model file cannot take them.
bool Abq_KeepNormals(const std::vector<AbqNormal>& normals);
// The normals the model holds, in element and node order; empty when it holds none.
std::vector<AbqNormal> Abq_StoredNormals();

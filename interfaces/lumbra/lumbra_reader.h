// The Lumbra neutral file reader: the packets of the writer's format and the wider set the
// outside pre/post-processor writes, read into the open model (nodes, elements, materials,
// properties, coordinate frames, loads, temperatures and zero displacements as constraints).
#pragma once
#include <cstdint>

// File Import of code 8; path null or empty asks with the file dialog. The result is ignored.
int32_t Lmb_ReadModel(const char* path);
// One file read without a dialog: false when it could not be opened or reading stopped.
bool Lmb_ReadModelFile(const char* path);
// The answer to "OK to Store Zero Displacements as Constraints ?" for the next reads (1 Yes, 0 No,
// -1 ask); tests and the fuzz target set it.
void Lmb_PresetZeroDisplacementAnswer(int32_t answer);

struct LmbElementKind {
    int32_t elemType;  // 0: none is created
    int32_t topology;
};
// The element type and topology of a packet's shape, node count and configuration.
LmbElementKind Lmb_ShapeToType(int32_t shape, int32_t nodeCount, int32_t configuration);

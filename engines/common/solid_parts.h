// Body files and body streams, one code for both engines: a part file or a stream of the model
// storage holds the geometry library layer's body container behind the file layer's header; files from
// outside are read in isolation, the model's own streams rely on their checksum.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/occ/occ.h"

struct CfbStorage;

// Reads the part named by key (a file, or a stream of storage when it is not null) into new
// bodies; a OCC_* code (OCC_RECEIVE_IO when it cannot be opened or read).
int32_t SolidParts_Read(const char* key, CfbStorage* storage, std::vector<int32_t>* bodies);
// Writes one body, or an assembly of bodies, as one part under key, in the kit's binary or text
// form; version is the kernel version asked for (0 the running one). A OCC_* code.
int32_t SolidParts_Write(const char* key, CfbStorage* storage, const int32_t* bodies, int32_t count, bool assembly,
                         bool binary, double version);
// A copy of a body with the given attributes removed from it and all its parts, or 0.
int32_t SolidParts_StrippedCopy(int32_t body, std::initializer_list<OccAttr> attrs);

// What the main program hands an engine library at registration (Solid_IO), kept once for the
// library; both engines carry this file and export Solid_IO and Solid_Version from it.
#pragma once
#include <cstdint>

#include "engines/common/solid_engine.h"

struct SolidRegistration {
    SolidTextPrinter text = nullptr;
    SolidMessagePrinter message = nullptr;
    SolidRecordCallback record = nullptr;
    const void* header = nullptr;  // the program's ModelHeader, read only
    char stem[260] = "";           // path stem of the engine's scratch files
};
SolidRegistration& Solid_Registration();

// The loadable form of the stand-in engine of fake_engine.h (one library per variant).
#define FAKE_ENGINE_LIBRARY
#include "tests/support/fake_engine.h"

extern "C" {
__attribute__((visibility("default"))) LibEntryTable Lib_EntryTable = {SOLID_ENTRY_COUNT, fake_library::Entries()};
}

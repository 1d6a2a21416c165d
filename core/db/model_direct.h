// The model file worked on in place, without a scratch copy: create, open, save and close the
// current model. The model file lifecycle with its scratch copy builds on these steps.
#pragma once
#include <cstdint>

#include "core/db/db.h"

// Starts the database on the open storage: reads the header of an existing model, starts the
// cache, allocates the directory and reads it for an existing model.
bool Db_Start(bool newModel);

// A new, empty model file at path (an existing file is replaced), with a new model's header.
bool ModelDirect_Create(const char* path, const DbCacheSettings* settings);
// Opens an existing model file of this version; refuses anything else with a message.
bool ModelDirect_Open(const char* path, const DbCacheSettings* settings);
// Writes the cache, the directory and the header, so that the file holds the whole model.
// Opens a model file of exactly that version, whose record sizes the caller has registered: the
// converters of older layouts.
bool ModelDirect_OpenVersion(const char* path, const DbCacheSettings* settings, double version);
bool ModelDirect_Save();
// Closes the current model, saving first when asked and modified; false when that save failed.
bool ModelDirect_Close(bool saveFirst);
bool ModelDirect_IsOpen();
void ModelDirect_Reset();  // tests: closes without saving and resets the database

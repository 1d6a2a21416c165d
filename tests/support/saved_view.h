// The first view window's record and the model extents of a model file a run of the program
// saved, read straight from the file: for tests of what the program did to the views.
#pragma once
#include <string>

#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/view_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/scratch_model.h"

inline bool SavedView_ReadFront(const std::string& path, ViewRecord* v, double box[6])
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    if (!ModelDirect_Open(path.c_str(), &s)) return false;
    const int32_t id = Db_Header()->windowViews[0];
    for (int32_t k = 0; k < 6; k++) box[k] = Db_Header()->extents[k];
    const bool ok = ScratchModelTest::Get(DBT_VIEW, SET_MAIN, id, v);
    ModelDirect_Reset();
    Cfb_Reset();
    return ok;
}

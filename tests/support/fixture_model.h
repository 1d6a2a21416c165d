// Test models from fixture text (tools/fixture_format.md): one call builds a model file from a
// text or from a committed fixture under tests/fixtures/models/, by running the built dbtool.
#pragma once
#include <cstdio>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/material_record.h"
#include "editing/update/update_internal.h"
#include "platform/cfb/cfb.h"
#include "tests/support/tarko_child.h"

// Path of a committed fixture, e.g. FixtureModelPath("plate_4x4.txt").
inline std::string FixtureModelPath(const std::string& name) { return std::string(TARKO_FIXTURES) + "/models/" + name; }

// Builds the model file mod from the fixture file. Gives "" on success, else what went wrong
// (dbtool's exit status and standard error).
inline std::string BuildModelFromFixtureFile(const std::string& fixture, const std::string& mod)
{
    const std::string folder = mod.find('/') == std::string::npos ? "." : mod.substr(0, mod.rfind('/'));
    const TarkoRun run =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", folder, {"load", mod, fixture});
    if (run.status == 0) return "";
    return "dbtool load exited with " + std::to_string(run.status) + ": " + run.err;
}

// The same from fixture text held by the test.
inline std::string BuildModelFromText(const std::string& text, const std::string& mod)
{
    const std::string fixture = mod + ".fixture.txt";
    FILE* f = std::fopen(fixture.c_str(), "wb");
    if (f == nullptr) return "cannot write " + fixture;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !written) return "cannot write " + fixture;
    std::string result = BuildModelFromFixtureFile(fixture, mod);
    std::remove(fixture.c_str());
    return result;
}

// The reference counters of the open model recounted from its records as Update Database counts
// them: a fixture that writes records directly (an element without raising its nodes' counters)
// saves exact counters, as every writer of the program does, so that the open of the file finds
// no damage in them.
inline void Fixture_RecountReferences()
{
    Update_ClearCounters();
    Update_CountReferences();
}

// The same, then the model opened directly for the records the fixture form does not carry: edit
// runs while it is open and gives false on a failed read or write; the counters are then recounted
// (exactCounters false keeps them as the edit left them: a test of damaged counters). "" on success.
template <typename Edit>
inline std::string BuildModelFromTextAndEdit(const std::string& text, const std::string& mod, Edit edit,
                                             bool exactCounters = true)
{
    const std::string made = BuildModelFromText(text, mod);
    if (!made.empty()) return made;
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Open(mod.c_str(), &settings)) return "cannot open " + mod;
    const bool edited = edit();
    if (edited && exactCounters) Fixture_RecountReferences();
    const bool closed = ModelDirect_Close(true);
    ModelDirect_Reset();
    Cfb_Reset();
    return edited && closed ? "" : "cannot add the records of " + mod;
}

// The same from a committed fixture by name.
inline std::string BuildModelFromFixture(const std::string& name, const std::string& mod)
{
    return BuildModelFromFixtureFile(FixtureModelPath(name), mod);
}

// A model outside the form: two plates over eight nodes that name property 1, which no record
// defines (it is deleted behind them, its material's counter lowered with it, so that the model
// is no damaged file but one read from a deck that never gave the property). Gives "" on
// success, else what went wrong.
inline std::string BuildModelWithDanglingProperty(const std::string& mod)
{
    std::string text = "material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n";
    for (int i = 1; i <= 8; ++i) text += "node " + std::to_string(i) + " " + std::to_string(i) + " 0 0\n";
    text += "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLATE Quad4 1 2 3 4 5\n";
    const std::string made = BuildModelFromText(text, mod);
    if (!made.empty()) return made;
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Open(mod.c_str(), &settings)) return "cannot open " + mod;
    const bool deleted = Db_DeleteFromAllSets(DBT_PROPERTY, 1);
    MaterialRecord m{};
    bool lowered = Db_Read(1, &m);
    if (lowered) {
        --m.refCount;
        lowered = Db_Write(1, &m);
    }
    const bool closed = ModelDirect_Close(true);
    ModelDirect_Reset();
    return deleted && lowered && closed ? "" : "cannot delete the property of " + mod;
}

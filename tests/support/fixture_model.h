// Test models from fixture text (tools/fixture_format.md): one call builds a model file from a
// text or from a committed fixture under tests/fixtures/models/, by running the built dbtool.
#pragma once
#include <cstdio>
#include <string>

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

// The same from a committed fixture by name.
inline std::string BuildModelFromFixture(const std::string& name, const std::string& mod)
{
    return BuildModelFromFixtureFile(FixtureModelPath(name), mod);
}

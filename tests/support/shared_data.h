// The outside data and judges kept beside the checkout in ../shared (the NASTRAN-95 solver and its
// demonstration decks, results files other solvers wrote, the CalculiX test decks): where a test
// finds them, and the one line a test that needs them skips with when they are not there. Every
// such line starts "needs ../shared/", which tools/test.sh counts at the end of a run.
// TARKO_SHARED names another folder to take their place; CI points it at an empty one to run these
// tests as a clone with nothing beside it runs them.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string Shared_Root()
{
    const char* other = std::getenv("TARKO_SHARED");
    if (other != nullptr && other[0] != '\0') return other;
    return std::string(TARKO_SOURCE_DIR) + "/../shared";
}

// REL (a path under ../shared, such as "judges/nastran95/run") where this run finds it.
inline std::string Shared_Path(const std::string& rel) { return Shared_Root() + "/" + rel; }

// The files NASTRAN-95 needs to solve anything: its start script, its program and the folder of
// its rigid formats (without which every run stops at its first rigid format).
inline constexpr const char* SHARED_NASTRAN95_PARTS[] = {"judges/nastran95/run", "judges/nastran95/nastrn.exe",
                                                         "judges/nastran95/rf"};

inline bool Shared_Has(const std::string& rel)
{
    std::error_code ec;
    if (!std::filesystem::exists(Shared_Path(rel), ec)) return false;
    // A test that asks for the solver needs all of it: a partial copy of ../shared skips as none.
    bool solver = false;
    for (const char* part : SHARED_NASTRAN95_PARTS) solver = solver || rel == part;
    if (solver)
        for (const char* part : SHARED_NASTRAN95_PARTS)
            if (!std::filesystem::exists(Shared_Path(part), ec)) return false;
    return true;
}

// The skip line of a test that needs REL: what it is (WHAT) and where it was looked for.
inline std::string Shared_Needs(const std::string& given, const std::string& what)
{
    // Of the solver's files, the one that is missing.
    std::string rel = given;
    std::error_code ec;
    for (const char* part : SHARED_NASTRAN95_PARTS)
        if (given == part)
            for (const char* other : SHARED_NASTRAN95_PARTS)
                if (!std::filesystem::exists(Shared_Path(other), ec)) {
                    rel = other;
                    break;
                }
    return "needs ../shared/" + rel + " (" + what + "), not found at " + Shared_Path(rel);
}

// The paths a NASTRAN-95 test takes from ../shared: the solver's start script and its program.
inline constexpr const char* SHARED_NASTRAN95_RUN = "judges/nastran95/run";
inline constexpr const char* SHARED_NASTRAN95_EXE = "judges/nastran95/nastrn.exe";
inline constexpr const char* SHARED_NASTRAN95 = "NASTRAN-95, the COSMIC-dialect solver";

// Skips the test, with its one line, unless REL is there.
#define SHARED_SKIP_UNLESS(rel, what)                                   \
    do {                                                                \
        if (!Shared_Has(rel)) GTEST_SKIP() << Shared_Needs(rel, what); \
    } while (0)

// Deck reading speed: a gmsh-written deck of parabolic tetrahedra (about 1,000,000 CTETRA cards with
// ten grids each) read by Nas_ReadBulk into a scratch model, and the same deck read by gmsh
// ("gmsh deck.bdf -0") in the same run. The last line compares the two: gmsh_ratio is gmsh's time
// over the reader's (1 or more: the reader is no slower; the goal is 3). An optional argument scales the mesh
// size (2.2 gives about a tenth of the elements) for a quick run; a second names a deck to read
// instead of meshing. The model's cache is sized as for a large model: a quarter of the memory,
// and a page index over ten million IDs.
// Then, as whole processes, a gmsh-written deck of first-order hexahedra (a structured 100 x 100 x 100
// CHEXA mesh of the same box, 100 / scale divisions a side) imported by the program itself
// (build/tarko, headless, File Import from a program file, the model not saved) against gmsh reading
// the same deck. The last line's added fields give both times and their ratio (gmsh over ours).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/util/line_reader.h"
#include "interfaces/nastran/nas_read_bulk.h"
#include "platform/cfb/cfb.h"
#include "platform/proc/process.h"

namespace {

bool Run(const char* const* argv)
{
    ProcId id;
    int32_t code = -1;
    return Proc_Start(argv, &id) == 0 && Proc_Wait(id, &code) && code == 0;
}

double Since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

long long CountCards(const std::string& path, const char* name)
{
    std::ifstream in(path);
    std::string line;
    long long n = 0;
    const size_t len = std::string(name).size();
    while (std::getline(in, line))
        if (line.compare(0, len, name) == 0) ++n;
    return n;
}

// The count the program's import reports for a kind ("N Element(s) Translated."), or -1.
long long TranslatedCount(const std::string& log, const char* kind)
{
    std::ifstream in(log);
    std::string line;
    const std::string tail = std::string(" ") + kind + "(s) Translated.";
    long long n = -1;
    while (std::getline(in, line))
        if (line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
            n = std::atoll(line.c_str());
    return n;
}

// A whole run of command in folder, its output to log; the seconds it took, or -1 on a failure.
double TimedRun(const std::string& command, const std::string& folder, const std::string& log)
{
    const std::string script = "exec \"$@\" >'" + log + "' 2>&1";
    // The command's words after "sh -c script sh": the shell passes them on unchanged.
    std::vector<std::string> words{"/bin/sh", "-c", script, "sh"};
    for (size_t at = 0; at < command.size();) {
        const size_t end = command.find('\n', at);
        words.push_back(command.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? command.size() : end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    ProcId id;
    int32_t code = -1;
    const auto t = std::chrono::steady_clock::now();
    if (Proc_StartIn(argv.data(), folder.c_str(), &id) != 0 || !Proc_Wait(id, &code) || code != 0) return -1;
    return Since(t);
}

long long CountRecords(int32_t type)
{
    long long n = 0;
    n += Db_CountRecords(type);
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
    const char* givenDeck = argc > 2 ? argv[2] : nullptr;
    char dir[] = "/tmp/tarko_bulk_read_XXXXXX";
    if (mkdtemp(dir) == nullptr) return 1;
    const std::string folder = dir, geo = folder + "/box.geo", model = folder + "/box.mod";
    const std::string deck = givenDeck ? std::string(givenDeck) : folder + "/box.bdf";
    {
        // A 1 x 2 x 3 box at this size gives about 1,000,000 tetrahedra (scale 2.2: about 100,000).
        std::ofstream g(geo);
        g << "SetFactory(\"OpenCASCADE\");\nBox(1)={0,0,0,1,2,3};\nMesh.MeshSizeMax=" << 0.030 * scale
          << ";\nMesh.MeshSizeMin=" << 0.030 * scale << ";\nPhysical Volume(1)={1};\n";
    }
    if (givenDeck == nullptr) std::printf("meshing with gmsh...\n");
    std::fflush(stdout);
    // Small fields with blank continuation marks: gmsh's labelled form overruns its labels past
    // 999,999 elements.
    const std::string threads = "4";
    const char* mesh[] = {
        "gmsh", "-3",  "-order",        "2",  geo.c_str(),  "-format", "bdf", "-setnumber", "Mesh.BdfFieldFormat",
        "2",    "-nt", threads.c_str(), "-o", deck.c_str(), "-v",      "0",   nullptr};
    if (givenDeck == nullptr && !Run(mesh)) {
        std::printf("gmsh could not make the deck\n");
        return 1;
    }
    const long long cards = CountCards(deck, "CTETRA");

    Msg_SetConsoleEcho(false);
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    settings.maxCachePages = -25;
    settings.maxCacheLabel = 10000000;
    if (!ModelDirect_Create(model.c_str(), &settings)) return 1;
    // gmsh names property 1 without writing it: the model holds it already.
    PropertyRecord solid;
    Ent_InitRecord(DBT_PROPERTY, &solid);
    solid.propType = ELEM_SOLID;
    int32_t key = 1;
    Db_Write(key, &solid);
    auto t = std::chrono::steady_clock::now();
    // The deck is read as a program file would give it: no questions, no display.
    Nas_ReadBulk(0, deck.c_str());
    const double readerSeconds = Since(t);
    const long long elements = CountRecords(DBT_ELEMENT);
    ModelDirect_Close(false);

    t = std::chrono::steady_clock::now();
    const std::string unrolled = folder + "/unrolled.geo_unrolled";
    const char* load[] = {"gmsh", deck.c_str(), "-0", "-o", unrolled.c_str(), "-v", "0", nullptr};
    const bool gmshOk = Run(load);
    const double gmshSeconds = Since(t);

    std::printf("bulk_read ctetra_cards=%lld elements_read=%lld reader_s=%.2f gmsh_s=%.2f%s\n", cards, elements,
                readerSeconds, gmshSeconds, gmshOk ? "" : " (gmsh failed)");

    // The hexahedral deck, read by the program as a whole process and by gmsh.
    const int32_t divisions = std::max(2, static_cast<int32_t>(std::lround(100.0 / scale)));
    const std::string hexGeo = folder + "/hex.geo", hexDeck = folder + "/hex.bdf", hexModel = folder + "/hex.mod";
    {
        std::ofstream g(hexGeo);
        g << "SetFactory(\"OpenCASCADE\");\nBox(1)={0,0,0,1,2,3};\nTransfinite Curve{:}=" << divisions + 1
          << ";\nTransfinite Surface{:};\nRecombine Surface{:};\nTransfinite Volume{:};\nPhysical Volume(1)={1};\n";
    }
    const char* hexMesh[] = {"gmsh", "-3",         hexGeo.c_str(), "-format", "bdf", "-setnumber", "Mesh.BdfFieldFormat",
                             "2",    "-nt",        threads.c_str(), "-o",     hexDeck.c_str(), "-v", "0", nullptr};
    if (!Run(hexMesh)) {
        std::printf("gmsh could not make the hexahedral deck\n");
        return 1;
    }
    const long long hexCards = CountCards(hexDeck, "CHEXA");
    // The model the program opens: empty but for property 1, which gmsh names without writing.
    if (!ModelDirect_Create(hexModel.c_str(), nullptr)) return 1;
    key = 1;
    Db_Write(key, &solid);
    if (!ModelDirect_Close(true)) return 1;
    const std::string program = folder + "/import.prg";
    std::ofstream(program) << "#DELAY(1)\n{FIM}<OK>hex.bdf<OK>#OPT(Y)\n";
    char self[4096];
    if (!Proc_ProgramPath(self, sizeof self)) return 1;
    const std::string tarko = std::filesystem::path(self).parent_path().string() + "/tarko";
    setenv("TARKO_HEADLESS", "1", 1);
    setenv("TEMP", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
    const std::string importLog = folder + "/import.log";
    const double hexOurs = TimedRun(tarko + "\nhex.mod\n-P\nimport.prg", folder, importLog);
    const long long hexElements = TranslatedCount(importLog, "Element");
    const double hexGmsh =
        TimedRun("gmsh\nhex.bdf\n-0\n-o\nhex.geo_unrolled\n-v\n0", folder, folder + "/gmsh.log");
    std::printf("bulk_read chexa_cards=%lld elements_imported=%lld process_s=%.2f gmsh_s=%.2f%s\n", hexCards,
                hexElements, hexOurs, hexGmsh, hexOurs < 0 || hexGmsh < 0 ? " (a run failed)" : "");

    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    const double hexRatio = hexOurs > 0 && hexGmsh > 0 ? hexGmsh / hexOurs : 0.0;
    std::printf("bulk_read gmsh_ratio=%.2f hex_process_ratio=%.2f (goal: gmsh_ratio >= 3, hex_process_ratio >= 1.5)\n",
                readerSeconds > 0 ? gmshSeconds / readerSeconds : 0.0, hexRatio);
    return elements == cards && hexElements == hexCards ? 0 : 1;
}

// The writes a user makes from the menus, as program files: each writes the file named where the
// program holds "@" (an "@" after "<" is a control's number). The failed-write, FIFO and full-file-
// system tests run them all onto what may stand at that name.
#pragma once
#include <string>

// The program that writes to out: the command, its file dialog, the question whether to replace
// the existing file (#OPT answers it when it is up), then the dialogs that follow.
struct FailedWriteCase {
    const char* name;
    std::string program;  // with @ where the output's name goes
};

inline const FailedWriteCase kFailedWrites[] = {
    {"File Export Analysis Model, NASTRAN", "{FTM}<@14001><SP><@19000>V<OK>\n@<OK>\n#OPT(Y)\n<OK>\n<OK>\n<OK>\n"},
    {"File Export Analysis Model, ABAQUS",
     "{FTM}<@14016><SP><OK>\n@<OK>\n#OPT(Y)\n<@12002><PUSH><@14003><SP><OK><OK>\n<@14302><SP><OK>\n<Esc>\n"},
    {"File Export TARKO Neutral", "{~1039}@<OK>\n#OPT(Y)\n<OK>\n"},
    {"File Messages Save", "{~1014}@<OK>\n#OPT(Y)\n"},
    {"File Picture Save", "{~1010}@<OK>\n#OPT(Y)\n#OPT(N)\n"},
    // A universal file is larger than the output's buffer: its writer names the failed write, and
    // the close that fails again is not named a second time.
    {"File Export Analysis Model, universal file", "{FTM}<@14021><SP><OK>\n@<OK>\n#OPT(Y)\n<OK>\n"},
    {"File Export Geometry, STL", "{FTG}<@14003><SP><OK>@<OK>#OPT(Y)\n<@12503><SP><OK>\n"},
    {"File Export Geometry, VRML", "{FTG}<@14004><SP><OK><@14002><SP><OK>@<OK>#OPT(Y)\n"},
    {"List Destination File, then a listing", "{~1573}<@13003><ON><@12001><PUSH>@<OK>#OPT(Y)\n<OK>\n"
                                              "{~1558}<@12503><PUSH><OK>\n<OK>\n"},
    // The other analysis programs' decks, each through its own writer's close.
    {"File Export Analysis Model, KZW/TOVEL 2", "{FTM}<@14002><SP><OK>\n<OK>\n@<OK>\n#OPT(Y)\n<OK>\n"},
    {"File Export Analysis Model, BRANTOR", "{FTM}<@14003><SP><OK>\n@<OK>\n#OPT(Y)\n<@13017><SP><OK>\n<@12503><SP><OK>\n"},
    {"File Export Analysis Model, ANSYS", "{FTM}<@14004><SP><OK>\n<@14002><SP><OK>\n#OPT(Y)\n@<OK>\n#OPT(Y)\n#OPT(N)\n"
                                          "#OPT(N)\n#OPT(N)\n<OK>\n<@12503><SP><OK>\n#OPT(N)\n"},
    {"File Export Analysis Model, ALGOR", "{FTM}<@14006><SP><OK>\n#OPT(N)\n@<OK>\n#OPT(Y)\n<OK>\n<@12503><SP><OK>\n"},
    {"File Export Analysis Model, VANDOR", "{FTM}<@14007><SP><OK>\n@<OK>\n#OPT(Y)\n<OK>\n<@12503><SP><OK>\n"},
    {"File Export Analysis Model, LUMBRA", "{FTM}<@14008><SP><OK>\n@<OK>\n#OPT(Y)\n#OPT(PUSH)\n"},
    {"File Export Analysis Model, PONDREL", "{FTM}<@14015><SP><OK>\n@<OK>\n#OPT(Y)\n<OK>\n<OK>\n<@12503><SP><OK>\n"},
    {"File Export Analysis Model, OLMID", "{FTM}<@14017><SP><OK>\n@<OK>\n#OPT(Y)\n<OK>\n<OK>\n<OK>\n"},
    {"File Export Analysis Model, TESSMAR*STRESS", "{FTM}<@14018><SP><OK>\n#OPT(N)\n@<OK>\n#OPT(Y)\n<OK>\n<OK>\n<Esc>\n"},
    {"File Export Analysis Model, GENESIS", "{FTM}<@14024><SP><OK>\n@<OK>\n#OPT(Y)\n<OK>\n<OK>\n<OK>\n"},
    {"File Export Analysis Model, LS-DYNA3D", "{FTM}<@14031><SP><OK>\n@<OK>\n#OPT(Y)\n<OK>\n<OK>\n<OK>\n"},
    {"File Export Analysis Model, MARC", "{FTM}<@14032><SP><OK>\n@<OK>\n#OPT(Y)\n<OK>\n<OK>\n<Esc>\n"},
};

inline std::string FailedWriteProgram(std::string program, const std::string& name)
{
    for (size_t at = program.find('@'); at != std::string::npos;) {
        if (at == 0 || program[at - 1] != '<') {
            program.replace(at, 1, name);
            at = program.find('@', at + name.size());
        } else {
            at = program.find('@', at + 1);
        }
    }
    return program;
}

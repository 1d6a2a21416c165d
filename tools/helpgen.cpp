// Writes the two help topic files of the main program from its string tables: the program help
// (one topic per command, addressed by command ID, from the command's one-line help 5000 + ID,
// with the contents, keyboard and mouse topics) and the help on the analysis programs.
// helpgen <program help file> <analysis help file>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/res/res.h"

namespace {

constexpr int CMD_HELP_BASE = 5000, CMD_FIRST = 801, CMD_LAST = 2999;

struct Topic {
    int context;
    std::string title, text;
};

bool Write(const char* path, const std::vector<Topic>& topics)
{
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    std::fputs("TARKO HELP 1\n", f);
    for (const Topic& t : topics) std::fprintf(f, "#TOPIC %d %s\n%s\n", t.context, t.title.c_str(), t.text.c_str());
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: helpgen <program help file> <analysis help file>\n");
        return 1;
    }
    std::vector<Topic> commands;
    std::string contents = "Commands:\n";
    char help[512];
    for (int id = CMD_FIRST; id <= CMD_LAST; ++id) {
        if (Res_LoadString(CMD_HELP_BASE + id, help, sizeof help) <= 0) continue;
        commands.push_back({id, help, std::string(help) + ".\nCommand " + std::to_string(id) + "."});
        contents += "  " + std::to_string(id) + "  " + help + "\n";
    }
    std::vector<Topic> program;
    program.push_back({0, "Contents", contents});
    program.push_back({100, "Keyboard",
                       "F1 shows the help of the highlighted menu command or of the dialog's command.\n"
                       "Ctrl+E in a numeric field opens the Equation Editor.\n"
                       "In the messages window the arrow keys, Page Up, Page Down, Home and End scroll;\n"
                       "with Ctrl they scroll the other way round."});
    program.push_back({200, "Mouse",
                       "The left button picks and selects; the right button opens the window's menu.\n"
                       "In the messages window dragging selects lines; a double click docks or floats it."});
    program.push_back(
        {3001, "Dialogs", "Every numeric field accepts an expression. F1 shows the help of the dialog's command."});
    program.insert(program.end(), commands.begin(), commands.end());
    std::vector<Topic> analysis;
    analysis.push_back({0, "Analysis Programs",
                        "Models are written for an analysis program with File, Export, Analysis Model,\n"
                        "and its results read back with File, Import, Analysis Results."});
    if (!Write(argv[1], program) || !Write(argv[2], analysis)) {
        std::fprintf(stderr, "helpgen: cannot write the help files\n");
        return 1;
    }
    return 0;
}

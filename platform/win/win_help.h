// The help viewer: help files are plain-text topic files, each topic addressed by a context
// number; the viewer shows one topic in a read-only window (without a display: a line on
// standard output naming the file and context). Owns the viewer window.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_defs.h"

// Viewer commands, with their usual values.
constexpr UINT HELP_CONTEXT = 0x0001, HELP_QUIT = 0x0002, HELP_CONTENTS = 0x0003, HELP_HELPONHELP = 0x0004,
               HELP_PARTIALKEY = 0x0105, HELP_FINDER = 0x000B;

// A topic file:
//   TARKO HELP 1
//   #TOPIC <context> <title>
//   text lines
// The topic of context 0 is the contents. Line ends LF or CR LF.
struct HelpTopic {
    int32_t context;
    std::string title;
    std::string text;
};
constexpr size_t HELP_MAX_TOPICS = 65536;
constexpr size_t HELP_MAX_LINE = 4096;

// Parses a topic file; false for anything that is not one (a wrong first line, a topic line
// without a context, a line longer than HELP_MAX_LINE, text before the first topic, too many
// topics). topics is left empty on failure.
bool Help_ParseTopics(const char* data, size_t size, std::vector<HelpTopic>* topics);
bool Help_ReadTopicFile(const char* path, std::vector<HelpTopic>* topics);

// Runs the viewer: nonzero on success, 0 when the file is missing or damaged. HELP_QUIT closes it.
// A context that has no topic shows the contents; HELP_HELPONHELP without a file shows how to
// use the viewer.
int32_t Win_Help(HWND owner, const char* file, UINT command, uintptr_t data);
HWND Win_HelpWindow();
void Win_HelpReset();

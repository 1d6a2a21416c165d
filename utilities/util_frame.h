// The frame the file utilities share: the banner, the input and output paths from the arguments
// or from prompts, the files opened and created, the copy through a buffer and the exit codes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

constexpr int UTIL_EXIT_OK = 0;
constexpr int UTIL_EXIT_FAILED = 99;    // a file could not be opened, created or written, or no answer
constexpr size_t UTIL_WORD_MAX = 4095;  // the longest word a prompt takes

// The program's title line and the system's line under it.
void Util_PrintBanner(const char* title);
// Prints the prompt and reads one blank-free word from standard input. False (after a line saying
// why) at the end of input or for a word longer than UTIL_WORD_MAX.
bool Util_PromptWord(const char* prompt, std::string* word);
// The input path from the first argument or the prompt "Original File : ", the output path from
// the second or "Output File : ". False (after a line) when a prompt got no answer.
bool Util_GetPaths(int argc, char** argv, std::string* input, std::string* output);
// Opens the input for reading ("\nUnable to open file %s\n" when it cannot be).
std::FILE* Util_OpenInput(const std::string& path);
// True when both paths name one existing file; says so ("\nThe output file %s is the input\n").
bool Util_SameFile(const std::string& input, const std::string& output);
// Creates or truncates the output, readable and writable by its owner ("\nUnable to create file
// %s\n" when it cannot be).
std::FILE* Util_CreateOutput(const std::string& path);
// Rewrites the input into the output byte by byte through a buffer: rule appends to out what one
// input byte becomes. False (after "\nUnable to read file %s\n" or "\nUnable to write file %s\n")
// when a read or a write failed.
template <class Rule>
bool Util_Copy(std::FILE* in, std::FILE* out, const std::string& inPath, const std::string& outPath, Rule rule)
{
    static unsigned char buffer[1 << 16];
    std::string converted;
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, in);
        converted.clear();
        for (size_t i = 0; i < got; i++) rule(buffer[i], &converted);
        if (!converted.empty() && std::fwrite(converted.data(), 1, converted.size(), out) != converted.size()) {
            std::printf("\nUnable to write file %s\n", outPath.c_str());
            return false;
        }
        if (got < sizeof buffer) break;
    }
    if (std::ferror(in)) {
        std::printf("\nUnable to read file %s\n", inPath.c_str());
        return false;
    }
    return true;
}
// Closes the output; false (after "\nUnable to write file %s\n") when its last bytes failed.
bool Util_CloseOutput(std::FILE* out, const std::string& path);

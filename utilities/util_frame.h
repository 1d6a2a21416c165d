// The frame the file utilities share: the banner, the input and output paths from the arguments
// or from prompts, the files opened and created, the copy through a buffer and the exit codes.
#pragma once
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/util/file_output.h"

constexpr int UTIL_EXIT_OK = 0;
constexpr int UTIL_EXIT_FAILED = 99;    // a file could not be opened, created or written, or no answer
constexpr int UTIL_EXIT_NOT_TEXT = 2;   // the input holds a NUL byte: it is no text, and nothing is written
constexpr size_t UTIL_WORD_MAX = 4095;  // the longest word a prompt takes

// The program's title line and the system's line under it.
void Util_PrintBanner(const char* title);
// Prints the prompt and reads one blank-free word from standard input. False (after a line saying
// why) at the end of input or for a word longer than UTIL_WORD_MAX.
bool Util_PromptWord(const char* prompt, std::string* word);
// The input path from the first argument or the prompt "Original File : ", the output path from
// the second or "Output File : ". False (after a line) when a prompt got no answer. Once the output
// is named, the temporary files killed runs left in its folder are removed.
bool Util_GetPaths(int argc, char** argv, std::string* input, std::string* output);
// The largest input the programs convert: 1 GiB. They rewrite text files (listings, decks, record
// files) of at most a few hundred megabytes, and each output may be twice its input; a larger input
// is no such text, and converting it would only fill the disk.
constexpr int64_t UTIL_INPUT_MAX = int64_t(1) << 30;

// Opens the input for reading ("\nUnable to open file %s\n" and the reason when it cannot be). A
// folder, FIFO or device is refused at once without being opened, and so is a file larger than
// UTIL_INPUT_MAX.
std::FILE* Util_OpenInput(const std::string& path);
// True when both paths name one existing file; says so ("\nThe output file %s is the input\n").
bool Util_SameFile(const std::string& input, const std::string& output);
// Starts the output under the output rule (core/util/file_output.h): a new file, readable and
// writable by its owner, under a temporary name until it is closed; a device or FIFO written in
// place; a folder refused. False after "\nUnable to create file %s\n" and the reason.
bool Util_CreateOutput(const std::string& path, FileOutput* out);
// Rewrites the input into the output byte by byte through a buffer: rule appends to out what one
// input byte becomes. UTIL_EXIT_OK when done; UTIL_EXIT_FAILED (after "\nUnable to read file %s\n",
// "\nUnable to write file %s\n" or the size limit's line) when a read or a write failed or the
// input passed UTIL_INPUT_MAX; UTIL_EXIT_NOT_TEXT (after the line that says so) at the first block
// that holds a NUL byte, before that block is written: text holds none, and a binary or
// zero-filled file taken for text would only fill the disk with its copy.
void Util_SayTooLarge(const std::string& path, int64_t limit = UTIL_INPUT_MAX);
void Util_SayWriteFailed(const std::string& path, int err);
void Util_SayNotText(const std::string& path, int64_t offset);
template <class Rule>
int Util_Copy(std::FILE* in, FileOutput* out, const std::string& inPath, const std::string& outPath, Rule rule)
{
    static unsigned char buffer[1 << 16];
    std::string converted;
    int64_t total = 0;
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, in);
        if (const void* nul = std::memchr(buffer, 0, got)) {
            Util_SayNotText(inPath, total + (static_cast<const unsigned char*>(nul) - buffer));
            return UTIL_EXIT_NOT_TEXT;
        }
        total += static_cast<int64_t>(got);
        if (total > UTIL_INPUT_MAX) {
            Util_SayTooLarge(inPath);
            return UTIL_EXIT_FAILED;
        }
        converted.clear();
        for (size_t i = 0; i < got; i++) rule(buffer[i], &converted);
        if (!converted.empty() && std::fwrite(converted.data(), 1, converted.size(), out->stream) != converted.size()) {
            Util_SayWriteFailed(outPath, errno);
            return UTIL_EXIT_FAILED;
        }
        if (got < sizeof buffer) break;
    }
    if (std::ferror(in)) {
        std::printf("\nUnable to read file %s\n", inPath.c_str());
        return UTIL_EXIT_FAILED;
    }
    return UTIL_EXIT_OK;
}
// Closes the output and puts it in place; false (after "\nUnable to write file %s\n" and the
// reason) when its last bytes, the close or the rename failed: nothing of it is left then.
bool Util_CloseOutput(FileOutput* out, const std::string& path);
// Drops an output that is not whole: its temporary file is removed, the target left as it was.
void Util_DropOutput(FileOutput* out);

// The file utilities' shared frame (see the header).
#include "utilities/util_frame.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "core/util/file_util.h"

// Prints the banner, takes the two paths from the arguments or from prompts, and opens, checks and
// closes the files between which a utility converts. Refusals and failures are printed here, so a
// caller only has to turn a false or a null into its exit code. An output begun by
// Util_CreateOutput is ended by Util_CloseOutput when it is whole, or by Util_DropOutput when it
// is not.
void Util_PrintBanner(const char* title)
{
    std::printf("%s\n", title);
    std::printf("TARKO Finite Element Pre- and Post-Processing\n");
}

bool Util_PromptWord(const char* prompt, std::string* word)
{
    std::printf("%s", prompt);
    std::fflush(stdout);
    word->clear();
    int c = std::getchar();
    while (c != EOF && std::isspace(c)) c = std::getchar();
    // The blank that ends the word is consumed with it, so the next prompt starts reading just
    // behind it.
    while (c != EOF && !std::isspace(c)) {
        // Tested before the append: a word of exactly 4095 characters passes, the 4096th refuses
        // it.
        if (word->size() == UTIL_WORD_MAX) {
            std::printf("\nThe answer is longer than %zu characters\n", UTIL_WORD_MAX);
            return false;
        }
        word->push_back(static_cast<char>(c));
        c = std::getchar();
    }
    if (word->empty()) {
        std::printf("\nNo answer was given\n");
        return false;
    }
    return true;
}

bool Util_GetPaths(int argc, char** argv, std::string* input, std::string* output)
{
    // The working folder's temporary outputs of killed runs go first, whatever this run is given.
    FileOut_RemoveDeadTemporaries(".");
    if (argc > 1) *input = argv[1];
    else if (!Util_PromptWord("Original File : ", input)) return false;
    if (argc > 2) *output = argv[2];
    else if (!Util_PromptWord("Output File : ", output)) return false;
    // What killed runs of any utility left in the output's folder goes now, whatever becomes of
    // this run's input.
    const size_t slash = output->rfind('/');
    // The folder is what stands before the last slash: "out.txt" gives ".", "/out.txt" gives "/",
    // "a/b/out.txt" gives "a/b". The substring is a temporary that lives until the call returns,
    // so its pointer must not be kept.
    FileOut_RemoveDeadTemporaries(slash == std::string::npos ? "." : slash == 0 ? "/" : output->substr(0, slash).c_str());
    return true;
}

std::FILE* Util_OpenInput(const std::string& path)
{
    char why[128] = "";
    if (!File_CheckInput(path.c_str(), why, sizeof why)) {
        std::printf("\nUnable to open file %s\n%s %s\n", path.c_str(), path.c_str(), why);
        return nullptr;
    }
    int64_t size = 0;
    // A size that cannot be had is no refusal here; the open below then decides. A file of exactly
    // UTIL_INPUT_MAX bytes passes, and Util_Copy counts again while it reads.
    if (File_Size(path.c_str(), &size) >= 0 && size > UTIL_INPUT_MAX) {
        Util_SayTooLarge(path);
        return nullptr;
    }
    std::FILE* f = std::fopen(path.c_str(), "rbe");
    if (f == nullptr) std::printf("\nUnable to open file %s\n%s\n", path.c_str(), std::strerror(errno));
    return f;
}

bool Util_SameFile(const std::string& input, const std::string& output)
{
    struct stat a {
    }, b{};
    // Device and inode are compared, not spellings, so "a", "./a" and a link to a all count as one
    // file. An output that does not exist yet fails its stat and is therefore a different file.
    if (::stat(input.c_str(), &a) != 0 || ::stat(output.c_str(), &b) != 0) return false;
    if (a.st_dev != b.st_dev || a.st_ino != b.st_ino) return false;
    std::printf("\nThe output file %s is the input\n", output.c_str());
    return true;
}

bool Util_CreateOutput(const std::string& path, FileOutput* out)
{
    char why[128] = "";
    if (FileOut_Begin(out, path.c_str(), FILEOUT_STREAM, nullptr, why, sizeof why)) return true;
    std::printf("\nUnable to create file %s\n%s %s\n", path.c_str(), path.c_str(), why);
    return false;
}

void Util_SayTooLarge(const std::string& path, int64_t limit)
{
    std::printf("\nThe file %s is larger than %lld bytes: it is not converted\n", path.c_str(),
                static_cast<long long>(limit));
}

void Util_SayNotText(const std::string& path, int64_t offset)
{
    std::printf("\nThe file %s is not text (a NUL byte at offset %lld): it is not converted\n", path.c_str(),
                static_cast<long long>(offset));
}

void Util_SayWriteFailed(const std::string& path, int err)
{
    // An error number of 0 would print as success, so it is reported as a general I/O error.
    std::printf("\nUnable to write file %s\n%s\n", path.c_str(), std::strerror(err != 0 ? err : EIO));
}

bool Util_CloseOutput(FileOutput* out, const std::string& path)
{
    int32_t err = 0;
    if (FileOut_Finish(out, &err)) return true;
    Util_SayWriteFailed(path, err);
    return false;
}

void Util_DropOutput(FileOutput* out) { FileOut_Abandon(out); }

// The file utilities' shared frame (see the header).
#include "utilities/util_frame.h"

#include <cctype>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    while (c != EOF && !std::isspace(c)) {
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
    if (argc > 1) *input = argv[1];
    else if (!Util_PromptWord("Original File : ", input)) return false;
    if (argc > 2) *output = argv[2];
    else if (!Util_PromptWord("Output File : ", output)) return false;
    return true;
}

std::FILE* Util_OpenInput(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) std::printf("\nUnable to open file %s\n", path.c_str());
    return f;
}

bool Util_SameFile(const std::string& input, const std::string& output)
{
    struct stat a {
    }, b{};
    if (::stat(input.c_str(), &a) != 0 || ::stat(output.c_str(), &b) != 0) return false;
    if (a.st_dev != b.st_dev || a.st_ino != b.st_ino) return false;
    std::printf("\nThe output file %s is the input\n", output.c_str());
    return true;
}

std::FILE* Util_CreateOutput(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (f == nullptr) {
        if (fd >= 0) ::close(fd);
        std::printf("\nUnable to create file %s\n", path.c_str());
    }
    return f;
}

bool Util_CloseOutput(std::FILE* out, const std::string& path)
{
    if (std::fclose(out) == 0) return true;
    std::printf("\nUnable to write file %s\n", path.c_str());
    return false;
}

// Reading back what a test run wrote, and the records of a fixture file: a file's text without its
// carriage returns, the lines of the message history, and a fixture file's lines split at white
// space, in file order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/msg/message_output.h"

// A file's text with every carriage return dropped; "" when it cannot be read.
inline std::string ReadTextFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string out;
    for (char c : ss.str())
        if (c != '\r') out += c;
    return out;
}

// The lines of the message history, each ended by a line feed.
inline std::string MessageHistoryText()
{
    std::string out;
    char buf[MSG_HISTORY_RECORD_SIZE];
    for (int32_t n = 1; n <= Msg_LineCount(); ++n)
        if (Msg_ReadHistoryLine(n, buf)) out += std::string(buf) + "\n";
    return out;
}

// One line of a fixture file, split at white space: Word(0) is its keyword ("node", "element").
struct FixtureLineWords {
    std::vector<std::string> words;
    // The i-th word, or "" past the line's end.
    const std::string& Word(size_t i) const
    {
        static const std::string none;
        return i < words.size() ? words[i] : none;
    }
};

// Every line of a fixture file, in file order.
inline std::vector<FixtureLineWords> ReadFixtureLines(const std::string& path)
{
    std::ifstream f(path);
    std::vector<FixtureLineWords> lines;
    std::string line;
    while (std::getline(f, line)) {
        std::istringstream in(line);
        FixtureLineWords w;
        for (std::string word; in >> word;) w.words.push_back(word);
        lines.push_back(std::move(w));
    }
    return lines;
}

// Reading back what a test run wrote, and the records of a fixture file: a file's text without its
// carriage returns, and a fixture file's lines split at white space, in file order.
#pragma once
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

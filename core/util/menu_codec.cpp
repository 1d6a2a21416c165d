// The obscured byte form of user menu files (see the header).
#include "core/util/menu_codec.h"

#include <cctype>

namespace {
const uint8_t MENU_KEY[5] = {0x5A, 0x3C, 0x91, 0x0F, 0xE7};
constexpr uint8_t MENU_SHIFT = 10;
}  // namespace

void Menu_ObscureBytes(uint8_t* body, size_t size)
{
    for (size_t i = 0; i < size; i++) body[i] = static_cast<uint8_t>((body[i] + MENU_SHIFT) ^ MENU_KEY[i % 5]);
}

void Menu_RestoreBytes(uint8_t* body, size_t size)
{
    for (size_t i = 0; i < size; i++) body[i] = static_cast<uint8_t>((body[i] ^ MENU_KEY[i % 5]) - MENU_SHIFT);
}

std::string Menu_Trimmed(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) a++;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) b--;
    return s.substr(a, b - a);
}

bool Menu_Quoted(const std::string& s, size_t from, int32_t n, std::string* out)
{
    size_t pos = from;
    for (int32_t i = 0; i <= n; i++) {
        const size_t open = s.find('"', pos);
        if (open == std::string::npos) return false;
        const size_t close = s.find('"', open + 1);
        if (close == std::string::npos) return false;
        if (i == n) {
            *out = s.substr(open + 1, close - open - 1);
            return true;
        }
        pos = close + 1;
    }
    return false;
}

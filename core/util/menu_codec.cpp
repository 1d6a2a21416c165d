// The obscured byte form of user menu files (see the header).
#include "core/util/menu_codec.h"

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

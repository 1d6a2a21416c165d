// Shared by the copy operations of the file utilities and the line reader only.
#pragma once
#include <cstddef>
#include <cstdint>

// One copy buffer of a quarter of the file (30,000 to 10,000,000 bytes), shrunk tenfold while memory
// is short; null below 1,000 bytes. Freed with ::operator delete.
unsigned char* File_CopyBufferFor(int64_t size, size_t* got);
// Prints message msgId (10004, 10010 or 10011) as an error with a box: the name and the reason.
void File_ReportError(int32_t msgId, const char* name, const char* reason);

// The last error of a text file refused because its first block is not text (no system error has
// that number): Txt_SystemErrorText says "Not a text file".
constexpr int32_t FILE_ERR_NOT_TEXT = 0x7E00;

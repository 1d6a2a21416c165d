// The splash window: its picture sources, painting and timer.
#include "app/splash.h"

#include <cstdio>
#include <vector>

#include "app/app_entry.h"
#include "core/util/file_util.h"
#include "platform/gdi/dib.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"

namespace {

// Shows the start-up picture on a topmost popup and takes it away again. Splash_Create makes the
// window, paints it at once and starts its timer; the window procedure repaints it, and destroys
// it on the timer or a click. The shared state is s_splash.window: WM_DESTROY clears it, which
// tells the other functions that the window has gone, even when painting destroyed it for want of
// a picture.
constexpr const char* SPLASH_CLASS = "TARKO_Splash";
constexpr const char* SPLASH_FILE = "zubsplsh.bmp";
constexpr int32_t SPLASH_RESOURCE_TRUE_COLOUR = 623;
constexpr int64_t SPLASH_FILE_MAX = 16 * 1024 * 1024;

struct SplashState {
    HWND window = 0;
};
SplashState s_splash;

// Splash_Paint draws at the fixed size without scaling, so both loaders refuse a picture whose
// dimensions or pixel count differ.
bool Right(const DibPicture& pic)
{
    return pic.width == SPLASH_WIDTH && pic.height == SPLASH_HEIGHT &&
           pic.px.size() == static_cast<size_t>(SPLASH_WIDTH) * SPLASH_HEIGHT;
}

}  // namespace

bool Splash_LoadBitmapFile(DibPicture* out)
{
    char path[FILE_MAX_PATH] = "";
    if (!File_FindOnPath(SPLASH_FILE, path) || path[0] == '\0') return false;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    size_t n = 0;
    // The limit is tested before a block is added, so the buffer passes 16 MB by at most one 64 KB
    // block; the test after the loop then rejects the file.
    while ((n = std::fread(block, 1, sizeof block, f)) > 0 && static_cast<int64_t>(bytes.size()) <= SPLASH_FILE_MAX)
        bytes.insert(bytes.end(), block, block + n);
    std::fclose(f);
    if (static_cast<int64_t>(bytes.size()) > SPLASH_FILE_MAX) return false;
    DibPicture pic;
    if (!Dib_ReadBmp(bytes.data(), bytes.size(), &pic) || !Right(pic)) return false;
    *out = std::move(pic);
    return true;
}

bool Splash_LoadBitmapResource(int32_t id, DibPicture* out)
{
    const ResBitmap* res = Res_FindBitmap(id);
    if (res == nullptr || res->bytes == nullptr || res->size <= 0) return false;
    DibPicture pic;
    if (!Dib_ReadBmp(res->bytes, static_cast<size_t>(res->size), &pic) || !Right(pic)) return false;
    *out = std::move(pic);
    return true;
}

int32_t Splash_PaletteFromDib(const void* header)
{
    if (header == nullptr) return 0;
    const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(header);
    // A 4-bit header gives 1 << 4 = 16 entries and an 8-bit one 256; 24 bits gives 0.
    return h->biBitCount >= 1 && h->biBitCount <= 8 ? 1 << h->biBitCount : 0;
}

void Splash_Paint(HWND h)
{
    DibPicture pic;
    // Our displays are true colour: the file, else the picture for displays without a palette.
    const bool have = Splash_LoadBitmapFile(&pic) || Splash_LoadBitmapResource(SPLASH_RESOURCE_TRUE_COLOUR, &pic);
    if (have) {
        HDC dc = Win_GetDC(h);
        Dib_Draw(dc, 0, 0, SPLASH_WIDTH, SPLASH_HEIGHT, pic, 0, 0, SPLASH_WIDTH, SPLASH_HEIGHT, SRCCOPY);
    }
    // The drawing went through Win_GetDC, which leaves the window invalid; without this, WM_PAINT
    // would keep coming.
    Win_ValidateRect(h, nullptr);
    if (!have) {
        Win_KillTimer(h, SPLASH_TIMER);
        Win_DestroyWindow(h);
    }
}

void Splash_Create()
{
    s_splash.window = 0;
    const int32_t x = (Win_GetSystemMetrics(SM_CXSCREEN) - SPLASH_WIDTH) / 2;
    const int32_t y = (Win_GetSystemMetrics(SM_CYSCREEN) - SPLASH_HEIGHT) / 2;
    HWND h = Win_CreateWindow(0, SPLASH_CLASS, "", WS_POPUP | WS_VISIBLE, x, y, SPLASH_WIDTH, SPLASH_HEIGHT,
                              App_MainWindow(), 0, nullptr);
    if (h == 0) return;
    s_splash.window = h;
    Win_SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    Splash_Paint(h);
    // Without a picture Splash_Paint has destroyed the window and WM_DESTROY has set this to 0, so
    // no timer is set on a dead handle.
    if (s_splash.window != 0) Win_SetTimer(h, SPLASH_TIMER, SPLASH_SHOW_MS, nullptr);
}

void Splash_Close(bool immediately)
{
    if (s_splash.window == 0 || !Win_IsWindow(s_splash.window)) return;
    // Otherwise the same timer ID is set again, which restarts it: a call 2 seconds after creation
    // closes the window at about 5 seconds, not 10.
    if (immediately) Win_DestroyWindow(s_splash.window);
    else Win_SetTimer(s_splash.window, SPLASH_TIMER, SPLASH_AFTER_START_MS, nullptr);
}

LRESULT Splash_WndProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_DESTROY:
        if (s_splash.window == h) s_splash.window = 0;
        return 0;
    case WM_PAINT: Splash_Paint(h); return 0;
    case WM_TIMER:
    case WM_LBUTTONDOWN:
        Win_KillTimer(h, SPLASH_TIMER);
        Win_DestroyWindow(h);
        return 0;
    default: return Win_DefWindowProc(h, msg, w, l);
    }
}

HWND Splash_Window() { return s_splash.window; }
void Splash_Reset() { s_splash = SplashState{}; }

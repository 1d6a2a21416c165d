// The Picture commands: Save (bitmap, metafile, placeable metafile, JPEG; for an animating
// window an animation bitmap file, a bitmap series or an AVI video), Save Desktop, Copy to the
// clipboard and Replay with the outside viewer.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/app_services.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "core/msg/msg_common.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "core/msg/message_ask.h"
#include "input/input_messages.h"
#include "platform/avi/avi_writer.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/jpeg_io.h"
#include "platform/proc/process.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_paint.h"
#include "views/anim_store.h"
#include "views/color_palette.h"
#include "views/pic_export.h"
#include "views/pic_messages.h"
#include "views/view_draw.h"
#include "views/view_redraw.h"
#include "views/view_settings.h"
#include "views/view_windows.h"

namespace {

enum PicFormat { PIC_BMP, PIC_WMF, PIC_PLACEABLE, PIC_JPEG, PIC_ANIMATION, PIC_SERIES, PIC_AVI };

bool DrawnThroughGl(HWND window)
{
    const int32_t slot = View_SlotOfWindow(window);
    int32_t key = slot >= 0 ? View_IdOfSlot(slot) : 0;
    ViewRecord record;
    if (key <= 0 || !Db_Read(key, &record)) return false;
    return record.render_mode == 1;
}

void SaveFailed() { Msg_Print(MSGF_ERROR | MSGF_BOX, PIC_MSG_SAVE_FAILED); }

// The DIB of one animation frame, with the two frame colours for monochrome frames.
bool FrameDib(const PicFrames& f, int32_t i, bool compress, PicDib* dib)
{
    if (!Pic_BitmapToDib(f.frames[i], 0, compress && !f.monochrome, dib)) return false;
    if (f.monochrome && dib->size() >= sizeof(BITMAPINFOHEADER) + 8) {
        RGBQUAD* t = reinterpret_cast<RGBQUAD*>(dib->data() + sizeof(BITMAPINFOHEADER));
        for (int32_t k = 0; k < 2; k++) {
            const uint32_t c = f.monoColors[k];
            t[k] = RGBQUAD{static_cast<BYTE>((c >> 16) & 0xFF), static_cast<BYTE>((c >> 8) & 0xFF),
                           static_cast<BYTE>(c & 0xFF), 0};
        }
    }
    return true;
}

bool SaveAvi(HWND parent, HWND window, const char* path)
{
    PicFrames f{};
    if (!Anim_GetFrames(window, &f) || f.count <= 0) return false;
    PicDib first;
    if (!FrameDib(f, 0, false, &first)) return false;
    first.clear();
    View_SetPaintState(window, 1);  // frame 0 was read: the window's picture is kept
    const int32_t mode = Pic_AskAviCompression(parent);
    if (mode < 0) return false;
    return Pic_WriteAvi(path, f, mode);
}

bool SaveFrames(HWND window, const char* path, PicFormat format)
{
    PicFrames f{};
    if (!Anim_GetFrames(window, &f)) return false;
    return Pic_WriteFrames(path, f, format == PIC_SERIES);
}

bool SaveBitmap(HWND window, bool desktop, const char* path, bool jpeg, bool compress)
{
    if (!desktop && View_PaintState(window) == 0) View_PaintAnimated(window);
    HBITMAP bmp = Pic_CaptureClient(window, desktop);
    PicDib dib;
    const bool made = bmp != 0 && Pic_BitmapToDib(bmp, 0, compress, &dib);
    if (bmp) DeleteObject(bmp);
    if (!made) {
        SaveFailed();
        return false;
    }
    const ListingSettings& ls = List_Settings();
    Pic_AdjustDibColors(&dib, ls.swapBlackWhite, ls.monochrome);
    if (!jpeg) {
        if (Pic_WriteDib(path, dib, 0, 0, nullptr)) return true;
        SaveFailed();
        return false;
    }
    char temp[APP_MAX_PATH];
    if (App_TempFileName("", "BMP", 0, temp) == 0) {
        SaveFailed();
        return false;
    }
    const bool ok = Pic_WriteDib(temp, dib, 0, 0, nullptr) && Pic_BitmapFileToJpeg(temp, path);
    File_Delete(temp);
    if (!ok) SaveFailed();  // the old file, or the device, at path is as it was
    return ok;
}

// The metafile is drawn into a temporary file and put in place of path only once written whole, so
// that a failed save leaves the old file (or the device) at path as it was.
bool SaveMetafile(HWND window, const char* path, HPALETTE palette, bool placeable)
{
    char temp[APP_MAX_PATH] = "";
    if (App_TempFileName("", "MF", 0, temp) == 0) {
        SaveFailed();
        return false;
    }
    HDC dc = Pic_CreateMetafile(window, temp);
    if (dc == 0) {
        File_Delete(temp);
        SaveFailed();
        return false;
    }
    View_DrawWindow(window, dc, 0, palette, false, 0);
    HMETAFILE mf = static_cast<HMETAFILE>(Pic_CloseMetafile(dc, true));
    if (mf == nullptr) {
        File_Delete(temp);
        SaveFailed();
        return false;
    }
    DeleteMetaFile(mf);
    if (!placeable) return Pic_WritePlainMetafile(path, temp);
    RECT rc{0, 0, 0, 0};
    Win_GetClientRect(window, &rc);
    return Pic_WritePlaceableMetafile(Pic_PlaceableHeader(rc.right - rc.left, rc.bottom - rc.top), path, temp);
}

bool WindowAnimates(HWND window)
{
    PicFrames f{};
    return window != 0 && Anim_GetFrames(window, &f) && f.count > 0;
}

intptr_t CompressionProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Win_CheckRadioButton(dlg, PIC_IDC_FULL_FRAMES, PIC_IDC_MJPEG, PIC_IDC_FULL_FRAMES);
        return 1;
    case WM_COMMAND:
        if (LOWORD(w) == IDOK) {
            Win_EndDialog(dlg, Win_IsDlgButtonChecked(dlg, PIC_IDC_MJPEG) ? PIC_IDC_MJPEG : PIC_IDC_FULL_FRAMES);
            return 1;
        }
        if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
            return 1;
        }
        return 0;
    default: return 0;
    }
}

bool Shown(HWND h) { return h != 0 && (Win_GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) != 0; }

// h's shown owned windows (above it), then h.
void StackOwned(HWND h, const std::vector<HWND>& order, std::vector<HWND>* out, std::vector<HWND>* done)
{
    if (std::find(done->begin(), done->end(), h) != done->end()) return;
    done->push_back(h);
    for (HWND o : order)
        if (o != h && Win_GetWindow(o, GW_OWNER) == h) StackOwned(o, order, out, done);
    out->push_back(h);
}

// The shown top-level windows from the top of the screen down, as the display stacks them:
// topmost windows first, owned windows above their owners, the rest in the windows' order.
void DesktopStack(std::vector<HWND>* stack)
{
    std::vector<HWND> order, done;
    const HWND main = Shell_MainWindow();
    for (HWND t = main != 0 ? Win_GetWindow(main, GW_HWNDFIRST) : 0; t != 0; t = Win_GetWindow(t, GW_HWNDNEXT))
        if (Shown(t)) order.push_back(t);
    for (int pass = 0; pass < 2; pass++)
        for (HWND t : order) {
            const bool topmost = (Win_GetWindowLong(t, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
            if (topmost != (pass == 0)) continue;
            const HWND owner = Win_GetWindow(t, GW_OWNER);
            if (owner != 0 && Shown(owner) && !topmost) continue;  // stacked with its owner
            StackOwned(t, order, stack, &done);
        }
}

}  // namespace

HBITMAP Pic_CaptureClient(HWND window, bool desktop)
{
    int32_t w = 0, h = 0;
    HDC src = 0;
    if (desktop) {
        w = Win_GetSystemMetrics(SM_CXSCREEN);
        h = Win_GetSystemMetrics(SM_CYSCREEN);
    } else {
        RECT rc{0, 0, 0, 0};
        Win_GetClientRect(window, &rc);
        w = rc.right - rc.left;
        h = rc.bottom - rc.top;
        src = View_WindowDC(window);
        if (src == 0) return 0;
    }
    if (w <= 0 || h <= 0) return 0;
    HDC mem = CreateCompatibleDC(src);
    // The desktop has no context of its own to be compatible with: a new memory context holds a
    // one-bit bitmap, and the screen's colours need the full depth.
    HBITMAP bmp = src ? CreateCompatibleBitmap(src, w, h) : CreateBitmap(w, h, 1, 32, nullptr);
    if (mem == 0 || bmp == 0) {
        if (bmp) DeleteObject(bmp);
        if (mem) DeleteDC(mem);
        return 0;
    }
    HGDIOBJ old = SelectObject(mem, bmp);
    if (desktop) {
        PatBlt(mem, 0, 0, w, h, WHITENESS);
        // Every shown top-level window as the screen stacks them, the bottom one first: the main
        // window, then the view windows, toolbars and dialogs over it; each with its frame.
        std::vector<HWND> stack;
        DesktopStack(&stack);
        for (auto t = stack.rbegin(); t != stack.rend(); ++t) {
            RECT wr{0, 0, 0, 0};
            if (Win_IsIconic(*t) || !Win_GetWindowRect(*t, &wr)) continue;
            const WinFrame f = Win_GetFrame(*t);
            Win_RenderWindow(*t, mem, wr.left - f.left, wr.top - f.top);
        }
    } else {
        BitBlt(mem, 0, 0, w, h, src, 0, 0, SRCCOPY);
    }
    SelectObject(mem, old);
    DeleteDC(mem);
    return bmp;
}

bool Pic_WriteAvi(const char* path, const PicFrames& f, int32_t mode)
{
    PicDib first;
    if (f.count <= 0 || !FrameDib(f, 0, false, &first)) return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, first.data(), sizeof h);
    std::vector<uint8_t> format(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(sizeof h) +
                                                   Pic_DibColorTableSize(first.data()));
    if (mode == 1) {
        // Motion JPEG pictures are 24-bit colour; the format keeps the frame's size.
        h.biBitCount = 24;
        h.biCompression = AVI_FOURCC_MJPG;
        h.biSizeImage = static_cast<DWORD>(h.biWidth * (h.biHeight < 0 ? -h.biHeight : h.biHeight) * 3);
        h.biClrUsed = 0;
        format.assign(reinterpret_cast<const uint8_t*>(&h), reinterpret_cast<const uint8_t*>(&h) + sizeof h);
    }
    // Under the output rule: the movie is positioned in (a FIFO is refused) and replaces an old file
    // only once written whole.
    FileOutput out;
    char why[FILEOUT_PATH_CHARS + 40] = "";
    if (!FileOut_Begin(&out, path, FILEOUT_SEEKABLE, nullptr, why, sizeof why)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, why);
        return false;
    }
    AviFile* avi = Avi_Create(out.written, format.data(), format.size(), mode == 1 ? AVI_FOURCC_MJPG : 0, 15, h.biSizeImage);
    if (avi == nullptr) {
        FileOut_Abandon(&out);
        Msg_Print(MSGF_ERROR | MSGF_BOX, mode == 1 ? PIC_MSG_AVI_FORMAT : PIC_MSG_SAVE_FAILED);
        return false;
    }
    const int32_t prev = Win_SetCursor(IDC_WAIT);
    bool result = false;
    const int32_t samples = f.fullCycle ? 2 * f.count - 1 : f.count;
    for (int32_t s = 0; s < samples; s++) {
        const int32_t frame = s < f.count ? s : 2 * f.count - 2 - s;
        PicDib dib;
        bool ok = FrameDib(f, frame, false, &dib);
        if (ok && mode == 1) {
            DibPicture pic;
            std::vector<uint8_t> jpeg;
            ok = Dib_DecodePacked(dib.data(), dib.size(), 0, &pic) &&
                 Jpeg_Encode(pic.px.data(), pic.width, pic.height, 90, &jpeg) &&
                 Avi_WriteSample(avi, s, jpeg.data(), jpeg.size());
        } else if (ok) {
            ok = Pic_WriteDib(nullptr, dib, s + 1, samples, avi);
        }
        if (!ok) {
            SaveFailed();
            break;
        }
        result = true;
    }
    const bool closed = Avi_Close(avi);
    if (result && closed) {
        result = FileOut_Finish(&out, nullptr);  // a failure is noted for the command's report
    } else {
        if (result) FileOut_NoteFailure(path, errno);
        FileOut_Abandon(&out);
        result = false;
    }
    Win_SetCursor(prev);
    return result;
}

bool Pic_WriteFrames(const char* path, const PicFrames& f, bool series)
{
    bool result = false;
    for (int32_t i = 0; i < f.count; i++) {
        PicDib dib;
        if (!FrameDib(f, i, !series, &dib)) break;
        bool ok;
        if (series) {
            char name[FILE_MAX_PATH];
            if (!Pic_SeriesFileName(path, i, f.count, name, sizeof name)) break;
            Msg_Print(MSGF_HILITE, MSG_OPENING_FILE, name);
            ok = Pic_WriteDib(name, dib, 0, 0, nullptr);
        } else {
            ok = Pic_WriteDib(path, dib, i + 1, f.count, nullptr);
        }
        if (!ok) {
            SaveFailed();
            break;
        }
        result = true;
    }
    return result;
}

int32_t Pic_AskAviCompression(HWND parent)
{
    const intptr_t r = Dlg_Modal(parent, PIC_DLG_COMPRESSION, CompressionProc);
    return r == PIC_IDC_MJPEG ? 1 : r == PIC_IDC_FULL_FRAMES ? 0 : -1;
}

bool Pic_Save(HWND parent, bool desktop)
{
    // Without a display the views are drawn on demand: the picture shows the model as it stands.
    Win_PaintOnDemandWindows();
    HWND window = View_ActiveWindow();
    if (!desktop && window == 0) return false;
    const bool animates = !desktop && WindowAnimates(window);
    const bool bitmapsOnly = desktop || (!animates && DrawnThroughGl(window));
    const int32_t types = animates ? PIC_STR_TYPES_ANIMATION : bitmapsOnly ? PIC_STR_TYPES_DESKTOP : PIC_STR_TYPES_ALL;
    char path[FILE_MAX_PATH] = "";
    int32_t type = 1;
    if (!Dlg_ChooseFile(parent, path, "*.BMP", PIC_STR_SAVE_TITLE, 0, types, DLG_FILE_SAVE, &type, nullptr))
        return false;
    PicFormat format = PIC_BMP;
    if (animates) format = type == 2 ? PIC_SERIES : type == 3 ? PIC_AVI : PIC_ANIMATION;
    else if (bitmapsOnly) format = type == 2 ? PIC_JPEG : PIC_BMP;
    else format = type == 2 ? PIC_WMF : type == 3 ? PIC_PLACEABLE : type == 4 ? PIC_JPEG : PIC_BMP;

    const int32_t prev = Win_SetCursor(IDC_WAIT);
    HPALETTE palette = Pic_CopyPalette(Color_Palette());
    if (palette == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, PIC_MSG_NO_MEMORY);
        Win_SetCursor(prev);
        return false;
    }
    bool result = false;
    switch (format) {
    case PIC_WMF: result = SaveMetafile(window, path, palette, false); break;
    case PIC_PLACEABLE: result = SaveMetafile(window, path, palette, true); break;
    case PIC_AVI: result = SaveAvi(parent, window, path); break;
    case PIC_ANIMATION:
    case PIC_SERIES: result = SaveFrames(window, path, format); break;
    case PIC_BMP:
    case PIC_JPEG: {
        bool compress = false;
        if (format == PIC_BMP)
            compress = Msg_Ask(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, PIC_MSG_ASK_COMPRESS) == 1;
        result = SaveBitmap(window, desktop, path, format == PIC_JPEG, compress);
        break;
    }
    }
    DeleteObject(palette);
    Win_SetCursor(prev);
    return result;
}

void Pic_CopyToClipboard(HWND)
{
    Win_PaintOnDemandWindows();
    const int32_t prev = Win_SetCursor(IDC_WAIT);
    HWND window = View_ActiveWindow();
    if (window == 0 || !Win_OpenClipboard(window)) {
        Win_SetCursor(prev);
        return;
    }
    Win_EmptyClipboard();
    const ViewSettings& vs = View_Settings();
    if (vs.ClipBoardBitmap || vs.ClipBoardDIB || vs.ClipBoardMeta) {
        const UINT n = Color_Palette() ? GetPaletteEntries(Color_Palette(), 0, 0, nullptr) : 0;
        std::vector<uint8_t> block(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY), 0);
        LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = static_cast<WORD>(n);
        if (n) GetPaletteEntries(Color_Palette(), 0, n, lp->palPalEntry);
        Win_SetClipboardData(CF_PALETTE, block.data(), static_cast<int32_t>(block.size()));
    }
    if (vs.ClipBoardBitmap || vs.ClipBoardDIB) {
        if (View_PaintState(window) == 0) View_PaintAnimated(window);
        HBITMAP bmp = Pic_CaptureClient(window, false);
        if (bmp != 0) {
            if (vs.ClipBoardDIB) {
                PicDib dib;
                if (Pic_BitmapToDib(bmp, 0, true, &dib)) {
                    Pic_AdjustDibColors(&dib, List_Settings().swapBlackWhite, List_Settings().monochrome);
                    Win_SetClipboardData(CF_DIB, dib.data(), static_cast<int32_t>(dib.size()));
                }
            }
            if (vs.ClipBoardBitmap) {
                // The layer's clipboard holds bytes: the bitmap goes as its uncompressed DIB.
                PicDib plain;
                if (Pic_BitmapToDibDepth(bmp, 0, false, 24, &plain))
                    Win_SetClipboardData(CF_BITMAP, plain.data(), static_cast<int32_t>(plain.size()));
            }
            DeleteObject(bmp);
        }
    }
    if (vs.ClipBoardMeta && !DrawnThroughGl(window)) {
        HDC dc = Pic_CreateMetafile(window, nullptr);
        if (dc != 0) {
            View_DrawWindow(window, dc, 0, Color_Palette(), true, 0);
            HENHMETAFILE mf = static_cast<HENHMETAFILE>(Pic_CloseMetafile(dc, false));
            if (mf != nullptr) {
                const UINT size = GetEnhMetaFileBits(mf, 0, nullptr);
                std::vector<BYTE> bytes(size);
                if (size && GetEnhMetaFileBits(mf, size, bytes.data()) == size)
                    Win_SetClipboardData(CF_ENHMETAFILE, bytes.data(), static_cast<int32_t>(size));
                DeleteEnhMetaFile(mf);
            }
        }
    }
    Win_CloseClipboard();
    Win_SetCursor(prev);
}

bool Pic_Replay(HWND parent)
{
    char path[FILE_MAX_PATH] = "";
    int32_t type = 1;
    if (!Dlg_ChooseFile(parent, path, "*.BMP", PIC_STR_REPLAY_TITLE, 0, PIC_STR_TYPES_REPLAY,
                        DLG_FILE_OPEN | DLG_FILE_MUST_EXIST, &type, nullptr))
        return true;
    char program[FILE_MAX_PATH];
    int32_t code = 2;  // the program file was not found
    if (Proc_FindProgram("replay", program, sizeof program)) {
        char handle[24];
        std::snprintf(handle, sizeof handle, "%ld", static_cast<long>(Shell_MainWindow()));
        const char* argv[] = {program, "-p", handle, path, nullptr};
        ProcId id = PROC_NONE;
        const int32_t err = Proc_Start(argv, &id);
        if (err == 0) {
            Proc_Detach(id);
            return true;
        }
        code = err == 12 ? 0 : 2;  // out of memory, or the program could not be loaded
    }
    Msg_Print(MSGF_ERROR | MSGF_BOX, code == 0 ? PIC_MSG_REPLAY_MEMORY : PIC_MSG_REPLAY_MISSING, code);
    return false;
}

bool Pic_SaveViewPicture(HWND window, const char* path, int32_t kind)
{
    if (window == 0 || path == nullptr || *path == '\0' || kind < 1 || kind > 4) return false;
    Win_PaintOnDemandWindows();
    if ((kind == 2 || kind == 3) && DrawnThroughGl(window)) return false;
    if (kind == 1 || kind == 4) return SaveBitmap(window, false, path, kind == 4, false);
    HPALETTE palette = Pic_CopyPalette(Color_Palette());
    if (palette == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, PIC_MSG_NO_MEMORY);
        return false;
    }
    const bool result = SaveMetafile(window, path, palette, kind == 3);
    DeleteObject(palette);
    return result;
}

// Drawing of the cross-section sketch.
#include "entities/sections/sect_sketch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Draws a section outline scaled to fit a picture, with plain GDI calls. The drawing bounds the
// used points, derives one scale and offset from them, then paints the loops, the axes, the
// centroid mark and the chosen points in that order, so later items cover earlier ones. Outline,
// selection, orientation and, except for shape 15, the centroid are read from the SectionWork, so
// these must be in place before the call. The arrow helper paints with whatever pen and brush are
// selected at the time.
constexpr COLORREF BLACK = RGB(0, 0, 0), WHITE = RGB(255, 255, 255), GREY = RGB(128, 128, 128);
constexpr COLORREF LIGHT_GREY = RGB(192, 192, 192);

bool Circular(int32_t shape) { return shape == SHAPE_CIRC_BAR || shape == SHAPE_CIRC_TUBE; }

}  // namespace

// The head is a fifteenth of |dx| + |dy| long, at least 5 pixels, and two thirds as wide as long.
// From (0, 0) to (150, 0) it is 10 long, giving the corners (150, 0), (140, 3) and (140, -3).
void Section_SketchArrow(HDC dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    const double dx = x1 - x0, dy = y1 - y0;
    const double len = std::hypot(dx, dy);
    // Without a length there is no direction, and the divisions below would yield NaN corners.
    if (!(len > 0)) return;
    const double quotient = (std::fabs(dx) + std::fabs(dy)) / 15;
    const double head = quotient > 4 ? std::max(5.0, quotient) : 5.0, half = head / 3;
    const double ux = dx / len, uy = dy / len;
    const double bx = x1 - ux * head, by = y1 - uy * head;
    POINT tri[3] = {{x1, y1},
                    {static_cast<LONG>(std::lround(bx - uy * half)), static_cast<LONG>(std::lround(by + ux * half))},
                    {static_cast<LONG>(std::lround(bx + uy * half)), static_cast<LONG>(std::lround(by - ux * half))}};
    Polygon(dc, tri, 3);
}

void Section_SketchLabel(HDC dc, int32_t x, int32_t y, int32_t offset, const char* text, bool rightAligned)
{
    // Font, background mode and alignment are saved here and put back at the end, so the caller's
    // device context keeps its text settings.
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const UINT oldAlign = SetTextAlign(dc, rightAligned ? (TA_RIGHT | TA_TOP) : (TA_LEFT | TA_BOTTOM));
    TextOut(dc, x + offset - 1, y - (offset - 1), text, static_cast<int>(strlen(text)));
    SetTextAlign(dc, oldAlign);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void Section_DrawSketch(HDC dc, int32_t width, int32_t height, const SectionWork* w, int32_t shape, bool valid)
{
    // Painted before any test, so an outline that cannot be drawn still leaves a white picture.
    Dc_FillSolid(dc, 0, 0, width, height, WHITE);
    const int32_t n = std::min<int32_t>(w->count, static_cast<int32_t>(w->points.size()));
    // Inverted extremes: with no used point the differences below stay negative and the drawing
    // stops.
    double xmin = 9.99e30, xmax = -9.99e30, ymin = 9.99e30, ymax = -9.99e30;
    for (int32_t i = 0; i < n; i++) {
        const SectionPoint& p = w->points[static_cast<size_t>(i)];
        if (p.kind == SPT_UNUSED) continue;
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    // A flat outline would divide by zero in the scale. Leaving here comes before any GDI object
    // is created, so nothing has to be released.
    if (!(xmax - xmin >= 1e-15) || !(ymax - ymin >= 1e-15)) return;
    // The tighter direction fills three quarters of the picture. An outline 2 wide and 1 high in
    // 400 x 300 pixels gets 0.75 * min(300, 200) = 150 pixels per unit.
    const double scale = 0.75 * std::min(height / (ymax - ymin), width / (xmax - xmin));
    // Puts the middle of the extents at the middle of the picture; the sign differs for y because
    // pixel rows grow downwards.
    const double ox = width / 2.0 - scale * (xmin + xmax) / 2, oy = height / 2.0 + scale * (ymin + ymax) / 2;
    auto px = [&](double x) { return static_cast<LONG>(std::lround(ox + scale * x)); };
    auto py = [&](double y) { return static_cast<LONG>(std::lround(oy - scale * y)); };

    HPEN pen = CreatePen(PS_SOLID, 1, valid ? BLACK : GREY);
    HBRUSH fill = CreateSolidBrush(valid ? LIGHT_GREY : WHITE);
    HBRUSH white = CreateSolidBrush(WHITE);
    HBRUSH heads = CreateSolidBrush(valid ? BLACK : WHITE);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, fill);

    // Loops: the first filled, the later ones (holes) white.
    std::vector<POINT> loop;
    bool first = true;
    for (int32_t i = 0; i < n; i++) {
        const SectionPoint& p = w->points[static_cast<size_t>(i)];
        // Any other kind ends the loops. Points gathered since the last loop end are then not
        // painted, as painting happens at a loop end.
        if (p.kind != SPT_VERTEX && p.kind != SPT_LOOP_START && p.kind != SPT_LOOP_END) break;
        loop.push_back({px(p.x), py(p.y)});
        if (p.kind != SPT_LOOP_END) continue;
        // A circle is kept as four outline points, so their bounding box gives the ellipse; as a
        // polygon they would show a diamond.
        if (Circular(shape) && loop.size() == 4) {
            const LONG l = std::min({loop[0].x, loop[1].x, loop[2].x, loop[3].x});
            const LONG r = std::max({loop[0].x, loop[1].x, loop[2].x, loop[3].x});
            const LONG t = std::min({loop[0].y, loop[1].y, loop[2].y, loop[3].y});
            const LONG b = std::max({loop[0].y, loop[1].y, loop[2].y, loop[3].y});
            Ellipse(dc, l, t, r, b);
        } else if (loop.size() >= 3) {
            Polygon(dc, loop.data(), static_cast<int>(loop.size()));
        }
        loop.clear();
        if (first) SelectObject(dc, white);
        first = false;
    }

    // Element axes from the centroid: y along the orientation, z a quarter turn counter-clockwise.
    const double cx = shape == SHAPE_GENERAL ? 0 : w->result[SR_CY], cy = shape == SHAPE_GENERAL ? 0 : w->result[SR_CZ];
    const LONG x0 = px(cx), y0 = py(cy);
    const double len = 0.45 * std::min(width, height);
    static const int32_t dir[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    // The mask keeps the index inside the table for any stored orientation. With 3, y points down
    // and z wraps round to entry 0, right.
    const int32_t o = w->orientation & 3;
    SelectObject(dc, heads);
    const char* names[2] = {"y", "z"};
    for (int32_t axis = 0; axis < 2; axis++) {
        const int32_t* d = dir[(o + axis) & 3];
        LONG tx = static_cast<LONG>(std::lround(x0 + d[0] * len)), ty = static_cast<LONG>(std::lround(y0 - d[1] * len));
        // Holds the tip within the middle 80 percent of the width when the centroid lies far to
        // one side.
        tx = std::clamp<LONG>(tx, static_cast<LONG>(0.1 * width), static_cast<LONG>(0.9 * width));
        Section_SketchArrow(dc, x0, y0, tx, ty);
        if (valid) Section_SketchLabel(dc, tx, ty, 4, names[axis], false);
    }
    SelectObject(dc, white);
    // Drawn after the arrows so that the mark covers their tails.
    Ellipse(dc, x0 - 5, y0 - 5, x0 + 5, y0 + 5);

    // Chosen recovery points and the reference point.
    SelectObject(dc, heads);
    for (int32_t k = 0; k < 5; k++) {
        const int32_t sel = w->selected[k];
        // Selections are 1-based, so 0 (none) and numbers beyond the outline are skipped.
        if (sel < 1 || sel > n) continue;
        const SectionPoint& p = w->points[static_cast<size_t>(sel - 1)];
        const LONG x = px(p.x), y = py(p.y);
        Ellipse(dc, x - 3, y - 3, x + 3, y + 3);
        if (!valid) continue;
        const char label[2] = {k == 4 ? 'R' : static_cast<char>('1' + k), 0};
        // R hangs below and left of its point while the digits stand above and right, so both stay
        // readable when the reference point is also a recovery point.
        Section_SketchLabel(dc, x, y, 3, label, k == 4);
    }
    // The old objects go back first, because GDI does not delete a pen or brush properly while it
    // is selected in a device context.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    DeleteObject(fill);
    DeleteObject(white);
    DeleteObject(heads);
}

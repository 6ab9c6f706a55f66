// The frame-rate overlay that the hack and the page share: "N кадр/с" in a bitmap
// font of our own, drawn straight into the frame's pixels so that every display
// shows the same bits. Owns Overlay. Main thread only.
#include "render/host_link.h"
#include "render/overlay.h"

OverlayState Overlay;

namespace {

// Each glyph is 5 x 9 dots (the bottom two rows for descenders), drawn at twice
// that size so that it reads like the Windows overlay's system font; a cell adds a
// dot of space on the right and a dot of margin above and below.
constexpr int GlyphW = 5, GlyphH = 9, Scale = 2;
constexpr int32_t CellW = (GlyphW + 1) * Scale, CellH = (GlyphH + 2) * Scale;
constexpr uint32_t TextPixel = 0x00FFFFFFu, BoxPixel = 0u;

struct Glyph {
    uint32_t code;  // the Unicode code point
    const char* rows[GlyphH];
};

const Glyph Glyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###.", ".....", "....."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###.", ".....", "....."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####", ".....", "....."}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###.", ".....", "....."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#.", ".....", "....."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###.", ".....", "....."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###.", ".....", "....."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#...", ".....", "....."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###.", ".....", "....."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##..", ".....", "....."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#....", ".....", "....."}},
    {0x043A, {".....", ".....", "#..#.", "#.#..", "##...", "#.#..", "#..#.", ".....", "....."}},  // к
    {0x0430, {".....", ".....", ".###.", "....#", ".####", "#...#", ".####", ".....", "....."}},  // а
    {0x0434, {".....", ".....", "..##.", ".#.#.", ".#.#.", ".#.#.", "#####", "#...#", "....."}},  // д
    {0x0440, {".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},  // р
    {0x0441, {".....", ".....", ".###.", "#....", "#....", "#....", ".###.", ".....", "....."}},  // с
};


const Glyph* FindGlyph(uint32_t code)
{
    for (const Glyph& g : Glyphs)
        if (g.code == code)
            return &g;
    return nullptr;  // a blank
}

// The next code point of UTF-8 text (one or two bytes: all the overlay uses).
uint32_t NextCode(const char*& text)
{
    const unsigned char c = static_cast<unsigned char>(*text++);
    if (c < 0x80 || (c & 0xE0) != 0xC0 || *text == '\0')
        return c;
    return (static_cast<uint32_t>(c & 0x1F) << 6) | (static_cast<unsigned char>(*text++) & 0x3Fu);
}

void DrawGlyph(const PixelBuffer& buffer, const Glyph& g, int32_t left, int32_t top)
{
    for (int row = 0; row < GlyphH; ++row)
        for (int col = 0; col < GlyphW; ++col)
            if (g.rows[row][col] == '#') {
                const Rect dot = {left + col * Scale, top + row * Scale, left + (col + 1) * Scale,
                                  top + (row + 1) * Scale};
                FillPixels(buffer, dot, TextPixel | Host.PixelBits);
            }
}

Rect Union(const Rect& a, const Rect& b)
{
    if (a.left >= a.right || a.top >= a.bottom)
        return b;
    return Rect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

}  // namespace

Rect DrawFpsOverlay(const PixelBuffer& buffer, const char* text)
{
    int32_t cells = 0;
    for (const char* t = text; *t != '\0'; NextCode(t))
        ++cells;
    // A shorter text than the last one (100 down to 99) leaves nothing of it behind.
    const Rect box = Union(Overlay.LastBox, Rect{OverlayLeft, OverlayTop, OverlayLeft + cells * CellW,
                                         OverlayTop + CellH});
    FillPixels(buffer, box, BoxPixel | Host.PixelBits);
    int32_t left = OverlayLeft;
    for (const char* t = text; *t != '\0'; left += CellW)
        if (const Glyph* g = FindGlyph(NextCode(t)))
            DrawGlyph(buffer, *g, left, OverlayTop + Scale);
    Overlay.LastBox = box;
    return box;
}

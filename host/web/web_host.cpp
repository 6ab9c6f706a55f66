// The browser host: the core's frame contract behind a few plain C entry points that
// the page's script calls, a clock the script sets, and a canvas-ready buffer that
// the core draws into, with the core's frame-rate overlay. Owns the buffer, the tick,
// the last frame's changes and its lit parts. The page's one thread.
#include <cstdint>
#include <vector>

#include <emscripten/emscripten.h>

#include "render/copy_count.h"
#include "render/frame.h"
#include "render/overlay.h"
#include "render/pixels.h"
#include "types/state.h"

namespace {

// A canvas pixel is the bytes red, green, blue, alpha: the core's 0x00rrggbb with
// red and blue in each other's place, which for the greys and the black that it
// draws is the same pixel, and with the opaque alpha that it sets on top.
constexpr uint32_t Opaque = 0xff000000u;

std::vector<uint32_t> Pixels;
int32_t Width = 0, Height = 0;
uint32_t Tick = 0;
FramePacing Pacing;
// The last frame's copy, and the copies counted for the page's figures.
FrameCopy Copy = {false, 0, nullptr};
CopyCount Copied;
double CopyStats[4] = {};
// The last frame's changes, flat for the script: everything (0 or 1), the count,
// then left, top, right, bottom of each rectangle that the core says to copy.
constexpr int MaxChanges = MaxChangedPieces > 3 ? MaxChangedPieces : 3;
int32_t Changes[2 + 4 * MaxChanges] = {};
// Where the buffer may be lit after the last frame, flat for the script: left, top,
// right, bottom of the cloud's part, then of the overlay's (LitAfterFrame).
int32_t Lit[8] = {};

uint32_t PageTickCount()
{
    return Tick;
}

}  // namespace

extern "C" {

// The saver's start: settings flags in Settings order (1 = on), the generator's
// seed, the preview's small points, and the create handler at the given tick.
EMSCRIPTEN_KEEPALIVE void WebStart(uint32_t flags, uint32_t seed, int preview, uint32_t tick)
{
    Shared = SharedState{};
    for (int i = 0; i < SettingCount; ++i)
        *Settings[i].flag = static_cast<uint8_t>((flags >> i) & 1u);
    Shared.PreviewMode = preview != 0;
    Tick = tick;
    Pacing = FramePacing{};
    Copied = CopyCount{};
    StartSaver(SaverStart{Shared, seed, PageTickCount, Opaque});
}

// A new size of the canvas: a new buffer, the view and the frame tick.
EMSCRIPTEN_KEEPALIVE void WebResize(int32_t w, int32_t h, uint32_t tick)
{
    Width = w > 0 ? w : 0;
    Height = h > 0 ? h : 0;
    Pixels.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), 0u);
    Tick = tick;
    ResizeSaver(PixelBuffer{Pixels.data(), Width, Height, Width});
}

// Whether a frame is due at the given tick, by the saver's pacing: at most one frame
// per period, as the Windows frame timer draws them, on screens that refresh faster.
// A due answer counts the frame that follows as started.
EMSCRIPTEN_KEEPALIVE int WebFrameDue(uint32_t tick)
{
    return FrameWait(Pacing, tick, FramePeriodMs) == 0 ? 1 : 0;
}

}  // extern "C"

namespace {

// A copy as the script reads it (see Changes).
const int32_t* ChangesOf(const FrameCopy& copy)
{
    Copy = copy;
    Changes[0] = Copy.everything ? 1 : 0;
    Changes[1] = Copy.count;
    for (int i = 0; i < Copy.count; ++i) {
        Changes[2 + 4 * i] = Copy.rects[i].left;
        Changes[3 + 4 * i] = Copy.rects[i].top;
        Changes[4 + 4 * i] = Copy.rects[i].right;
        Changes[5 + 4 * i] = Copy.rects[i].bottom;
    }
    return Changes;
}

}  // namespace

extern "C" {

// One frame at the given tick, with the overlay under the points as on Windows;
// returns the changes (see Changes).
EMSCRIPTEN_KEEPALIVE const int32_t* WebFrame(uint32_t tick)
{
    Tick = tick;
    return ChangesOf(SaverFrame(DrawFpsOverlay));
}

// The last frame again, into the buffer as it is now (after a WebResize while
// nothing animates), without a step; returns the changes, which are everything.
EMSCRIPTEN_KEEPALIVE const int32_t* WebRedraw()
{
    return ChangesOf(RedrawFrame(DrawFpsOverlay));
}

// The last frame's copy counted, once the page has put it; returns the counts so far:
// the frames put, those that put everything, the pixels of the others and the most
// of one.
EMSCRIPTEN_KEEPALIVE const double* WebCountCopy()
{
    CountCopy(Copied, Copy);
    CopyStats[0] = static_cast<double>(Copied.frames + Copied.whole);
    CopyStats[1] = static_cast<double>(Copied.whole);
    CopyStats[2] = static_cast<double>(Copied.pixels);
    CopyStats[3] = static_cast<double>(Copied.most);
    return CopyStats;
}

// The canvas may have lost the picture (shown again after a full-screen switch).
EMSCRIPTEN_KEEPALIVE void WebViewLost()
{
    MarkViewLost();
}

// Where the buffer may be other than black after the last frame (see Lit); the page
// shows only these parts over its black ground.
EMSCRIPTEN_KEEPALIVE const int32_t* WebLit()
{
    const LitParts parts = LitAfterFrame();
    const Rect* rects[] = {&parts.cloud, &parts.overlay};
    for (int i = 0; i < 2; ++i) {
        Lit[4 * i] = rects[i]->left;
        Lit[4 * i + 1] = rects[i]->top;
        Lit[4 * i + 2] = rects[i]->right;
        Lit[4 * i + 3] = rects[i]->bottom;
    }
    return Lit;
}

// The most rectangles that WebFrame's changes hold.
EMSCRIPTEN_KEEPALIVE int WebMaxChanges()
{
    return MaxChanges;
}

EMSCRIPTEN_KEEPALIVE const uint32_t* WebPixels()
{
    return Pixels.data();
}

// Setting i of the table (in Settings order) on or off; takes effect as on Windows:
// the overlay and the depth at once, the shuffle with the next figure.
EMSCRIPTEN_KEEPALIVE void WebSetSetting(int i, int on)
{
    if (i >= 0 && i < SettingCount)
        *Settings[i].flag = on ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int WebSetting(int i)
{
    return i >= 0 && i < SettingCount ? *Settings[i].flag : 0;
}

// The setting's name (its registry value name), the id of its check box on the page.
EMSCRIPTEN_KEEPALIVE const char* WebSettingName(int i)
{
    return i >= 0 && i < SettingCount ? Settings[i].name : "";
}

// The text beside that check box.
EMSCRIPTEN_KEEPALIVE const char* WebSettingLabel(int i)
{
    return i >= 0 && i < SettingCount ? Settings[i].pageLabel : "";
}

EMSCRIPTEN_KEEPALIVE int WebSettingCount()
{
    return SettingCount;
}

// The overlay's text at the last frame's tick, "N кадр/с" in UTF-8, or empty in the
// first millisecond.
EMSCRIPTEN_KEEPALIVE const char* WebOverlayText()
{
    static char text[OverlayTextSize];
    FpsText(text);
    return text;
}

// Whether an input ends the saver (InputKind: 0 key down, 1 key up, 2 button down,
// 3 button up, 4 wheel, 5 movement), with the button's number (1 left, 2 middle, 3
// right) and whether the key is a system key. The page leaves full screen on it.
EMSCRIPTEN_KEEPALIVE int WebInputEnds(int kind, int button, int systemKey)
{
    if (kind < static_cast<int>(InputKind::KeyDown) || kind > static_cast<int>(InputKind::Move))
        return 0;
    return EventEndsSaver(HostInput{static_cast<InputKind>(kind), button, systemKey != 0}) ? 1 : 0;
}

// Full screen starts: motions count from none again.
EMSCRIPTEN_KEEPALIVE void WebResetMotion()
{
    Shared.MouseMoveCount = 0;
}

}  // extern "C"

// The browser host: the core's frame contract behind a few plain C entry points that
// the page's script calls, a clock the script sets, and a canvas-ready buffer that
// the core draws into, with the core's frame-rate overlay. Owns the buffer, the tick
// and the last frame's changes. The page's one thread.
#include <cstdint>
#include <vector>

#include <emscripten/emscripten.h>

#include "types/decimal.h"
#include "render/frame.h"
#include "render/overlay.h"
#include "render/pixels.h"
#include "types/random.h"
#include "types/state.h"

namespace {

// A canvas pixel is the bytes red, green, blue, alpha: the core's 0x00rrggbb with
// red and blue in each other's place, which for the greys and the black that it
// draws is the same pixel, and with the opaque alpha that it sets on top.
constexpr uint32_t Opaque = 0xff000000u;

std::vector<uint32_t> Pixels;
int32_t Width = 0, Height = 0;
uint32_t Tick = 0;
// The last frame's changes, flat for the script: everything (0 or 1), the count,
// then left, top, right, bottom of each rectangle that the core says to copy.
constexpr int MaxChanges = MaxChangedPieces > 3 ? MaxChangedPieces : 3;
int32_t Changes[2 + 4 * MaxChanges] = {};

PixelBuffer Buffer()
{
    return PixelBuffer{Pixels.data(), Width, Height, Width};
}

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
    ResetCore();
    for (int i = 0; i < SettingCount; ++i)
        *Settings[i].flag = static_cast<uint8_t>((flags >> i) & 1u);
    Shared.PreviewMode = preview != 0;
    RandomSeed(seed);
    Tick = tick;
    Host.TickCount = PageTickCount;
    Host.PixelBits = Opaque;
    StartAnimation();
}

// A new size of the canvas: the buffer all black, the view and the frame tick.
EMSCRIPTEN_KEEPALIVE void WebResize(int32_t w, int32_t h, uint32_t tick)
{
    Width = w > 0 ? w : 0;
    Height = h > 0 ? h : 0;
    Pixels.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), Opaque);
    Tick = tick;
    Host.BackBuffer = Buffer();
    ResizeView(Width, Height);
}

// One frame at the given tick, with the overlay under the points as on Windows;
// returns the changes (see Changes).
EMSCRIPTEN_KEEPALIVE const int32_t* WebFrame(uint32_t tick)
{
    Tick = tick;
    BeginFrame();
    if (Shared.ShowFPS != 0) {
        const Rect box = DrawFpsOverlay(Buffer());
        // The same text in the same box is the same pixels: nothing to upload.
        if (OverlayChanged())
            SetOverlayBox(box);
    }
    DrawFrame();
    const FrameChanges c = TakeFrameChanges();
    const Rect* rects = nullptr;
    const int count = ChangedRects(c, rects);
    Changes[0] = c.everything ? 1 : 0;
    Changes[1] = count;
    for (int i = 0; i < count; ++i) {
        Changes[2 + 4 * i] = rects[i].left;
        Changes[3 + 4 * i] = rects[i].top;
        Changes[4 + 4 * i] = rects[i].right;
        Changes[5 + 4 * i] = rects[i].bottom;
    }
    return Changes;
}

// The saver's frame period: the page draws at most one frame per period, as the
// Windows frame timer does, on screens that refresh faster.
EMSCRIPTEN_KEEPALIVE uint32_t WebFramePeriod()
{
    return FramePeriodMs;
}

// The canvas may have lost the picture (shown again after a full-screen switch).
EMSCRIPTEN_KEEPALIVE void WebViewLost()
{
    MarkViewLost();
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

// The overlay's text at the given tick, "N кадр/с" in UTF-8, or empty in the first
// millisecond.
EMSCRIPTEN_KEEPALIVE const char* WebFpsText(uint32_t tick)
{
    static char text[DecimalTextSize + 16];
    Tick = tick;
    int length = FpsDigits(text);
    if (length > 0)
        for (const char* s = FpsSuffixUtf8; *s != '\0'; ++s)
            text[length++] = *s;
    text[length] = '\0';
    return text;
}

// Whether an input ends the saver: 0 key, 1 button, 2 wheel, 3 motion (which counts
// towards the fifth with mouse sensitivity on). The page leaves full screen on it.
EMSCRIPTEN_KEEPALIVE int WebInputEnds(int kind)
{
    if (kind < 0 || kind > 3)
        return 0;
    return InputEndsSaver(static_cast<SaverInput>(kind)) ? 1 : 0;
}

// Full screen starts: motions count from none again.
EMSCRIPTEN_KEEPALIVE void WebResetMotion()
{
    Shared.MouseMoveCount = 0;
}

}  // extern "C"

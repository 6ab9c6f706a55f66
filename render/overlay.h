// The frame-rate overlay of the hack and the page: "N кадр/с" in a bitmap font of
// our own, drawn straight into the frame's pixels so that every display shows the
// same bits (Zentrix.scr draws its own with GDI text). Owns Overlay. Main thread
// only.
#pragma once

#include <cstdint>

#include "render/pixels.h"
#include "types/types.h"

// Where the overlay's box starts, as on Windows.
constexpr int32_t OverlayLeft = 10, OverlayTop = 10;

// Draws the overlay's text (FpsText's) at (OverlayLeft, OverlayTop) in white on an
// opaque black box that also covers the last overlay's box, and returns the box: the
// overlay hook of the hosts that draw into their buffer (SaverFrame).
Rect DrawFpsOverlay(const PixelBuffer& buffer, const char* text);
// The overlay's state; its member initialiser is the start value (ResetCore).
struct OverlayState {
    // The last overlay's box, which the next one covers too.
    Rect LastBox = {0, 0, 0, 0};
};
extern OverlayState Overlay;

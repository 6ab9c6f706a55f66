// The frame-rate overlay of the hack and the page: "N кадр/с" in a bitmap font of
// our own, drawn straight into the frame's pixels so that every display shows the
// same bits (Zentrix.scr draws its own with GDI text). Owns Overlay. Main thread
// only.
#pragma once

#include <cstdint>

#include "render/pixels.h"
#include "types/decimal.h"
#include "types/types.h"

// Where the overlay's box starts, as on Windows.
constexpr int32_t OverlayLeft = 10, OverlayTop = 10;

// Draws the frame-rate text ("N кадр/с", from FpsDigits) at (OverlayLeft,
// OverlayTop) in white on an opaque black box that also covers the last overlay's
// box, and returns the box. Call between BeginFrame and DrawFrame, so that the
// points are drawn over the box as on Windows.
Rect DrawFpsOverlay(const PixelBuffer& buffer);
// Whether the last DrawFpsOverlay drew another text or box than the call before
// it. The same text over the same box leaves the box as the window shows it, but
// where squares were erased, which the frame's changes copy anyway: a host need not
// copy the box again.
bool OverlayChanged();
// The overlay's state; its member initialiser is the start value (ResetCore).
struct OverlayState {
    // The last overlay's box, which the next one covers too.
    Rect LastBox = {0, 0, 0, 0};
    // The last overlay's text, and whether that call changed the text or the box.
    char LastText[DecimalTextSize + 16] = "";
    bool Changed = false;
};
extern OverlayState Overlay;

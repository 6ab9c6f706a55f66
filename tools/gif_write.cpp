// The animated GIF writer over giflib's streaming interface. State: the open
// GifFileType and the last frame's grey levels, from BeginGif to EndGif.
#include "tools/gif_write.h"

#include <gif_lib.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "render/run.h"

namespace {

GifFileType* Gif = nullptr;
std::vector<GifByteType> LastFrame;  // the picture so far, one grey level a pixel
int WriteErrno = 0;

int WriteBytes(GifFileType* gif, const GifByteType* bytes, int count)
{
    FILE* file = static_cast<FILE*>(gif->UserData);
    const size_t written = std::fwrite(bytes, 1, static_cast<size_t>(count), file);
    if (written != static_cast<size_t>(count) && WriteErrno == 0)
        WriteErrno = errno != 0 ? errno : EIO;
    return static_cast<int>(written);
}

// Ends the GIF after a failure and says why.
bool Fail(const char* what, std::string& error)
{
    if (WriteErrno != 0)
        error = std::strerror(WriteErrno);
    else if (Gif != nullptr)
        error = std::string(what) + ": " + GifErrorString(Gif->Error);
    else
        error = what;
    if (Gif != nullptr) {
        int ignored = 0;
        EGifCloseFile(Gif, &ignored);
        Gif = nullptr;
    }
    LastFrame.clear();
    return false;
}

// Each pixel's grey level (its red, green and blue all the same); false for a colour.
bool GreyLevels(std::vector<GifByteType>& grey)
{
    grey.resize(SoftRun.Pixels.size());
    for (size_t k = 0; k < SoftRun.Pixels.size(); ++k) {
        const uint32_t p = SoftRun.Pixels[k];  // 0x00rrggbb
        const uint32_t b = p & 0xffu;
        if (((p >> 8) & 0xffu) != b || ((p >> 16) & 0xffu) != b)
            return false;
        grey[k] = static_cast<GifByteType>(b);
    }
    return true;
}

uint64_t HundredthsHalfEven(uint64_t ms)
{
    const uint64_t q = ms / 10, r = ms % 10;
    return q + (r > 5 || (r == 5 && (q & 1) != 0) ? 1 : 0);
}

}  // namespace

uint32_t GifDelay(uint64_t startMs, uint64_t endMs)
{
    return static_cast<uint32_t>(HundredthsHalfEven(endMs) - HundredthsHalfEven(startMs));
}

bool BeginGif(FILE* file, std::string& error)
{
    WriteErrno = 0;
    int code = 0;
    Gif = EGifOpen(file, WriteBytes, &code);
    if (Gif == nullptr)
        return Fail(GifErrorString(code), error);
    EGifSetGifVersion(Gif, true);
    GifColorType greys[256];
    for (int k = 0; k < 256; ++k)
        greys[k] = GifColorType{static_cast<GifByteType>(k), static_cast<GifByteType>(k),
                                static_cast<GifByteType>(k)};
    ColorMapObject* map = GifMakeMapObject(256, greys);
    if (map == nullptr)
        return Fail("no memory for the palette", error);
    const int put = EGifPutScreenDesc(Gif, SoftRun.Width, SoftRun.Height, 8, 0, map);
    GifFreeMapObject(map);
    if (put == GIF_ERROR)
        return Fail("screen descriptor", error);
    // The application extension that makes players loop for ever (count 0).
    static const GifByteType App[] = "NETSCAPE2.0";
    static const GifByteType Loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(Gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(Gif, 11, App) == GIF_ERROR || EGifPutExtensionBlock(Gif, 3, Loop) == GIF_ERROR ||
        EGifPutExtensionTrailer(Gif) == GIF_ERROR)
        return Fail("loop extension", error);
    LastFrame.clear();
    return true;
}

bool AddGifFrame(uint32_t delay, std::string& error)
{
    std::vector<GifByteType> grey;
    if (!GreyLevels(grey))
        return Fail("the frame is not grey", error);
    // The rectangle of the pixels that differ from the picture so far; the whole
    // frame the first time, one pixel when nothing changed (a frame must have one).
    int32_t left = 0, top = 0, right = SoftRun.Width, bottom = SoftRun.Height;
    if (!LastFrame.empty()) {
        left = SoftRun.Width, top = SoftRun.Height, right = 0, bottom = 0;
        for (int32_t y = 0; y < SoftRun.Height; ++y)
            for (int32_t x = 0; x < SoftRun.Width; ++x) {
                const size_t k = static_cast<size_t>(y) * SoftRun.Width + x;
                if (grey[k] == LastFrame[k])
                    continue;
                left = x < left ? x : left;
                right = x + 1 > right ? x + 1 : right;
                top = y < top ? y : top;
                bottom = y + 1;
            }
        if (right <= left)
            left = 0, top = 0, right = 1, bottom = 1;
    }
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, static_cast<int>(delay), NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(Gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR ||
        EGifPutImageDesc(Gif, left, top, right - left, bottom - top, false, nullptr) == GIF_ERROR)
        return Fail("frame header", error);
    for (int32_t y = top; y < bottom; ++y)
        if (EGifPutLine(Gif, &grey[static_cast<size_t>(y) * SoftRun.Width + left], right - left) == GIF_ERROR)
            return Fail("frame", error);
    LastFrame.swap(grey);
    return true;
}

bool EndGif(std::string& error)
{
    int code = 0;
    const int closed = EGifCloseFile(Gif, &code);
    Gif = nullptr;
    LastFrame.clear();
    if (closed == GIF_ERROR || WriteErrno != 0) {
        error = WriteErrno != 0 ? std::strerror(WriteErrno) : GifErrorString(code);
        return false;
    }
    return true;
}

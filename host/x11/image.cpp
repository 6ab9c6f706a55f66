// The frame's image: an XImage in the window's pixel format, in a shared-memory
// segment when the server can attach it (else plain memory and XPutImage; for fills
// plain memory in huge pages), and for visuals whose pixels are not 0x00rrggbb a
// buffer that is converted on the way.
// Owns the image, its segment, FrameBuffer, the fills' graphics contexts, the count
// of copies put and the frames put since the last wait for the server. Main thread
// only.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include "host/x11/x11.h"

PixelBuffer FrameBuffer = {nullptr, 0, 0, 0};
CopyCount PartialPuts;

namespace {

ImageTarget Target = {};
GC CopyGC = nullptr;
XImage* Image = nullptr;
XShmSegmentInfo Segment = {};
bool HaveSegment = false;
// Converted visuals only: the frame as the core draws it.
bool Direct = true;
uint32_t* Converted = nullptr;  // ImageMemory's

int ShmMajorOpcode = -1;
// Frames put since the last wait for the server.
int FramesSinceSync = 0;
// The fills' graphics contexts, one for each low byte of a buffer pixel (a grey's
// byte) with the pixel that it fills now, and black; made on first use.
struct FillContext {
    GC gc = nullptr;
    uint32_t pixel = 0;
};
FillContext FillContexts[256];
GC BlackContext = nullptr;
XRectangle FillRects[CloudSize];
bool AttachFailed = false;

int TrapAttachError(Display*, XErrorEvent* error)
{
    // Only the attach request runs while this handler is in place.
    if (error->request_code == ShmMajorOpcode)
        AttachFailed = true;
    return 0;
}

bool HostIsLittleEndian()
{
    const uint32_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// The pixels of the core are the visual's own: 8 bits each of red, green and blue
// in a 32-bit word, in the byte order of this machine.
bool TakesPixelsAsTheyAre(const XImage* image)
{
    const Visual* v = Target.visual;
    return v->red_mask == 0xFF0000ul && v->green_mask == 0xFF00ul && v->blue_mask == 0xFFul &&
           image->bits_per_pixel == 32 && image->byte_order == (HostIsLittleEndian() ? LSBFirst : MSBFirst);
}

void FreeFrameImage()
{
    if (Image == nullptr)
        return;
    if (HaveSegment) {
        XShmDetach(Target.display, &Segment);
        XSync(Target.display, False);
        shmdt(Segment.shmaddr);
        Image->data = nullptr;
        HaveSegment = false;
    }
    XDestroyImage(Image);
    Image = nullptr;
    std::free(Converted);
    Converted = nullptr;
    FrameBuffer = PixelBuffer{nullptr, 0, 0, 0};
}

XImage* MakeShmImage(int32_t w, int32_t h)
{
    int event, error;
    if (Target.noShm || !XQueryExtension(Target.display, "MIT-SHM", &ShmMajorOpcode, &event, &error) ||
        !XShmQueryExtension(Target.display))
        return nullptr;
    XImage* image = XShmCreateImage(Target.display, Target.visual, static_cast<unsigned>(Target.depth),
                                    ZPixmap, nullptr, &Segment, static_cast<unsigned>(w),
                                    static_cast<unsigned>(h));
    if (image == nullptr)
        return nullptr;
    // The segment is marked for removal as soon as this process has it attached,
    // before the server hears of it: Linux still lets the server attach a marked
    // segment, and the kernel frees it once the last attachment goes, however
    // either side ends. What no signal mask covers (SIGKILL) can still land between
    // shmget and that mark, two system calls apart with no round trip between them;
    // every other signal waits until the mark is made.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    Segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height,
                           IPC_CREAT | 0600);
    Segment.shmaddr = reinterpret_cast<char*>(-1);
    if (Segment.shmid >= 0) {
        Segment.shmaddr = static_cast<char*>(shmat(Segment.shmid, nullptr, 0));
        shmctl(Segment.shmid, IPC_RMID, nullptr);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    bool attached = false;
    if (Segment.shmaddr != reinterpret_cast<char*>(-1)) {
        Segment.readOnly = False;
        AttachFailed = false;
        // Errors of the requests before the attach still go to the fatal handler.
        XSync(Target.display, False);
        XErrorHandler fatal = XSetErrorHandler(TrapAttachError);
        XShmAttach(Target.display, &Segment);
        XSync(Target.display, False);
        XSetErrorHandler(fatal);
        attached = !AttachFailed;
        if (!attached)
            shmdt(Segment.shmaddr);
    }
    if (!attached) {
        XDestroyImage(image);
        return nullptr;
    }
    image->data = Segment.shmaddr;
    HaveSegment = true;
    return image;
}

// Memory for a frame's image of bytes: for fills in huge pages where the kernel
// grants them (the squares' rows, a page apart, then share a few pages), all zero.
char* ImageMemory(size_t bytes)
{
    if (!Target.fills)
        return static_cast<char*>(std::calloc(bytes, 1));
    constexpr size_t HugePage = size_t(2) << 20;
    const size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    char* memory = static_cast<char*>(std::aligned_alloc(HugePage, rounded));
    if (memory != nullptr) {
        madvise(memory, rounded, MADV_HUGEPAGE);
        std::memset(memory, 0, bytes);
    }
    return memory;
}

XImage* MakePlainImage(int32_t w, int32_t h)
{
    XImage* image = XCreateImage(Target.display, Target.visual, static_cast<unsigned>(Target.depth), ZPixmap,
                                 0, nullptr, static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
    if (image == nullptr)
        return nullptr;
    // XPutImage swaps the bytes where the server wants the other order.
    image->byte_order = HostIsLittleEndian() ? LSBFirst : MSBFirst;
    image->data = ImageMemory(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(h));
    if (image->data == nullptr) {
        XDestroyImage(image);
        return nullptr;
    }
    return image;
}

// The part of a mask's channel that an 8-bit value fills: shift and width.
struct Channel {
    int shift, bits;
};

Channel ChannelOf(unsigned long mask)
{
    Channel c = {0, 0};
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++c.shift;
    }
    while ((mask & 1u) != 0) {
        mask >>= 1;
        ++c.bits;
    }
    return c;
}

unsigned long Scaled(uint32_t value8, const Channel& c)
{
    const unsigned long max = (1ul << c.bits) - 1;
    return ((value8 * max + 127) / 255) << c.shift;
}

// The window's pixel for a pixel of the core's.
unsigned long WindowPixel(uint32_t p)
{
    if (Direct)
        return p;
    const Channel red = ChannelOf(Target.visual->red_mask), green = ChannelOf(Target.visual->green_mask),
                  blue = ChannelOf(Target.visual->blue_mask);
    return Scaled((p >> 16) & 0xFFu, red) | Scaled((p >> 8) & 0xFFu, green) | Scaled(p & 0xFFu, blue);
}

void Convert(const Rect& r)
{
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            XPutPixel(Image, x, y, WindowPixel(Converted[static_cast<size_t>(y) * FrameBuffer.width + x]));
}

GC ContextFor(uint32_t pixel)
{
    FillContext& c = FillContexts[pixel & 0xFFu];
    if (c.gc == nullptr) {
        XGCValues values = {};
        values.foreground = WindowPixel(pixel);
        c.gc = XCreateGC(Target.display, Target.window, GCForeground, &values);
        c.pixel = pixel;
    } else if (c.pixel != pixel) {
        XSetForeground(Target.display, c.gc, WindowPixel(pixel));
        c.pixel = pixel;
    }
    return c.gc;
}

XRectangle ToX(const Rect& r)
{
    return XRectangle{static_cast<short>(r.left), static_cast<short>(r.top), static_cast<unsigned short>(r.right - r.left),
                      static_cast<unsigned short>(r.bottom - r.top)};
}

// The form Fills: the erased squares in black, then each run of one pixel.
void FillSquares(const FrameCopy& copy)
{
    if (copy.erasedCount > 0) {
        if (BlackContext == nullptr) {
            XGCValues values = {};
            values.foreground = WindowPixel(0);
            BlackContext = XCreateGC(Target.display, Target.window, GCForeground, &values);
        }
        for (int i = 0; i < copy.erasedCount; ++i)
            FillRects[i] = ToX(copy.erased[i]);
        XFillRectangles(Target.display, Target.window, BlackContext, FillRects, copy.erasedCount);
    }
    for (int i = 0; i < copy.drawnCount;) {
        const uint32_t pixel = copy.pixels[i];
        int n = 0;
        for (; i < copy.drawnCount && copy.pixels[i] == pixel; ++i)
            FillRects[n++] = ToX(copy.drawn[i]);
        XFillRectangles(Target.display, Target.window, ContextFor(pixel), FillRects, n);
    }
}

void Put(const Rect& r)
{
    if (!Direct)
        Convert(r);
    const unsigned w = static_cast<unsigned>(r.right - r.left), h = static_cast<unsigned>(r.bottom - r.top);
    if (HaveSegment)
        XShmPutImage(Target.display, Target.window, CopyGC, Image, r.left, r.top, r.left, r.top, w, h, False);
    else
        XPutImage(Target.display, Target.window, CopyGC, Image, r.left, r.top, r.left, r.top, w, h);
}

}  // namespace

bool CanShowFrame(const ImageTarget& target)
{
    const Visual* v = target.visual;
    if (v->c_class != TrueColor) {
        std::fprintf(stderr, "zentrix: the window's visual is not TrueColor (class %d, depth %d); cannot draw\n",
                     v->c_class, target.depth);
        return false;
    }
    return true;
}

void MakeFrameImage(const ImageTarget& target, int32_t w, int32_t h)
{
    FreeFrameImage();
    Target = target;
    if (CopyGC == nullptr)
        CopyGC = XCreateGC(Target.display, Target.window, 0, nullptr);
    Image = Target.fills ? nullptr : MakeShmImage(w, h);
    if (Image == nullptr)
        Image = MakePlainImage(w, h);
    if (Image == nullptr) {
        std::fprintf(stderr, "zentrix: cannot make a %dx%d image\n", w, h);
        std::exit(1);
    }
    Direct = TakesPixelsAsTheyAre(Image);
    if (Direct) {
        FrameBuffer = PixelBuffer{reinterpret_cast<uint32_t*>(Image->data), w, h, Image->bytes_per_line / 4};
    } else {
        Converted = reinterpret_cast<uint32_t*>(ImageMemory(static_cast<size_t>(w) * static_cast<size_t>(h) * 4));
        if (Converted == nullptr) {
            std::fprintf(stderr, "zentrix: no memory for a %dx%d frame\n", w, h);
            std::exit(1);
        }
        FrameBuffer = PixelBuffer{Converted, w, h, w};
    }
}

bool PutsFromSharedMemory()
{
    return HaveSegment;
}

void PutCopy(const FrameCopy& copy)
{
    if (copy.everything)
        Put(Rect{0, 0, FrameBuffer.width, FrameBuffer.height});
    FillSquares(copy);
    for (int i = 0; i < copy.count; ++i)
        Put(copy.rects[i]);
    CountCopy(PartialPuts, copy);
    // No round trip a frame: the server reads a shared segment when it comes to
    // the put, so a put of this frame may show pixels of the next one; but every
    // pixel that a later frame changes is put again by that frame, so once the
    // server has caught up the window holds the buffer's picture exactly. All but
    // the overlay's box: drawn again every frame, it is put only when it changed,
    // and a put of it that the server read while the next frame redrew it would
    // stay half drawn. So after a frame that put the box (or everything) from the
    // segment, the server is waited for before the next frame draws.
    const bool boxPut = copy.everything || Frame.OverlayBox.right > Frame.OverlayBox.left;
    if (Target.syncEach || (HaveSegment && boxPut) || ++FramesSinceSync >= FramesPerSync) {
        XSync(Target.display, False);
        FramesSinceSync = 0;
    }
}

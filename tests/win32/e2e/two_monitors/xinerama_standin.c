/* A stand-in for libXinerama.so.1, built 32-bit and put first on Wine's library
 * path by tools/with-two-monitors.sh: it reports heads side by side, which Wine
 * turns into monitors, on an X server whose own layout (Xvfb without RANDR) has
 * only one screen. The heads come from ZX_HEADS ("WxH+X+Y,WxH+X+Y,...", at
 * most eight), or 800x600+0+0,640x480+800+0. No state; any thread. */
#include <stdio.h>
#include <stdlib.h>

typedef struct {
    int screen_number;
    short x_org, y_org, width, height;
} XineramaScreenInfo;

typedef int Bool;
typedef struct _XDisplay Display;

static const char DefaultHeads[] = "800x600+0+0,640x480+800+0";
enum { MaxHeads = 8 };

Bool XineramaQueryExtension(Display* display, int* event_base, int* error_base)
{
    (void)display;
    *event_base = 0;
    *error_base = 0;
    return 1;
}

int XineramaQueryVersion(Display* display, int* major, int* minor)
{
    (void)display;
    *major = 1;
    *minor = 1;
    return 1;
}

Bool XineramaIsActive(Display* display)
{
    (void)display;
    return 1;
}

/* The caller frees the list with XFree, which is free. */
XineramaScreenInfo* XineramaQueryScreens(Display* display, int* number)
{
    const char* text = getenv("ZX_HEADS");
    XineramaScreenInfo* heads = calloc(MaxHeads, sizeof *heads);
    int count = 0, used = 0, w, h, x, y;
    (void)display;
    if (text == NULL || *text == '\0')
        text = DefaultHeads;
    while (heads != NULL && count < MaxHeads &&
           sscanf(text, "%dx%d+%d+%d%n", &w, &h, &x, &y, &used) == 4) {
        heads[count].screen_number = count;
        heads[count].x_org = (short)x;
        heads[count].y_org = (short)y;
        heads[count].width = (short)w;
        heads[count].height = (short)h;
        ++count;
        text += used;
        if (*text != ',')
            break;
        ++text;
    }
    *number = count;
    return heads;
}

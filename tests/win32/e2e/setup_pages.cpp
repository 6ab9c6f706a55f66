// The release's setup test drives the setup program's pages with keys (xdotool);
// this program tells it when a page is there to take them. One run, one wait, on
// its main thread.
//   setup_pages.exe shows TITLE TEXT   waits until a visible window titled TITLE shows
//                                      a visible control TEXT (both without '&' and
//                                      trailing blanks), brings
//                                      it to the front; 1 with what it saw after a minute
//   setup_pages.exe gone TITLE         waits until no window titled TITLE is left
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD Limit = 60000;
constexpr DWORD Poll = 50;

std::wstring Widen(const char* text)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1)
        MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), n);
    return wide;
}

// The text as shown: without the '&' of the keys, and without the blank that the
// setup's last page leaves after its title.
std::wstring TextOf(HWND window)
{
    wchar_t buffer[1024] = {};
    GetWindowTextW(window, buffer, 1024);
    std::wstring text;
    for (const wchar_t* c = buffer; *c; ++c)
        if (*c != L'&')
            text += *c;
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    return text;
}

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK FindTop(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    if (IsWindowVisible(window) && TextOf(window) == search->title) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND TopWindow(const std::wstring& title)
{
    Search search{title};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK CollectText(HWND window, LPARAM data)
{
    if (IsWindowVisible(window))
        reinterpret_cast<std::vector<std::wstring>*>(data)->push_back(TextOf(window));
    return TRUE;
}

std::vector<std::wstring> ControlTexts(HWND top)
{
    std::vector<std::wstring> texts;
    EnumChildWindows(top, CollectText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

BOOL CALLBACK PrintTitle(HWND window, LPARAM)
{
    if (IsWindowVisible(window))
        std::fwprintf(stderr, L"  \"%ls\"\n", TextOf(window).c_str());
    return TRUE;
}

int Shows(const std::wstring& title, const std::wstring& text)
{
    DWORD start = GetTickCount();
    std::vector<std::wstring> seen;
    do {
        if (HWND top = TopWindow(title)) {
            seen = ControlTexts(top);
            for (const std::wstring& t : seen)
                if (t == text) {
                    SetForegroundWindow(top);
                    return 0;
                }
        }
        Sleep(Poll);
    } while (GetTickCount() - start < Limit);
    std::fwprintf(stderr, L"setup_pages: no \"%ls\" in \"%ls\" after %lu ms; it showed:\n", text.c_str(),
                  title.c_str(), Limit);
    for (const std::wstring& t : seen)
        std::fwprintf(stderr, L"  \"%ls\"\n", t.c_str());
    if (seen.empty())
        std::fwprintf(stderr, L"  (no such window; the windows are:)\n");
    if (seen.empty())
        EnumWindows(PrintTitle, 0);
    return 1;
}

int Gone(const std::wstring& title)
{
    DWORD start = GetTickCount();
    do {
        if (!TopWindow(title))
            return 0;
        Sleep(Poll);
    } while (GetTickCount() - start < Limit);
    std::fwprintf(stderr, L"setup_pages: \"%ls\" still open after %lu ms\n", title.c_str(), Limit);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "shows" && argc == 4)
        return Shows(Widen(argv[2]), Widen(argv[3]));
    if (verb == "gone" && argc == 3)
        return Gone(Widen(argv[2]));
    std::fputs("usage: setup_pages.exe shows TITLE TEXT | gone TITLE\n", stderr);
    return 2;
}

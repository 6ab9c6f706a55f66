// The settings dialog: its template as stored in the module, its Russian texts as
// the running dialog shows them, and SettingsDialogProc run modally and driven from a
// second thread (check boxes, OK, Cancel, Escape, the close box, the two links).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/win32/contact.h"
#include "host/win32/host.h"
#include "tests/win32/unit/settings_key.h"
#include "tests/win32/unit/support.h"

namespace {

const char* const Key = SettingsKey;
const char* const Names[] = {"ShowFPS", "UnSortPoints", "MouseSens", "Move3D"};
const int Boxes[] = {256, 257, 258, 259};

std::wstring FromUtf8(const char* text)
{
    wchar_t wide[512] = {};
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 512);
    return wide;
}

std::string ToUtf8(const std::wstring& text)
{
    char narrow[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
}

const std::wstring Caption = L"Zentrix Screen Saver v1.7";

struct ControlRow {
    int id;  // -1 is stored as 0xFFFF
    WORD classAtom;
    std::wstring text;
    DWORD style;
    short x, y, cx, cy;
};

std::vector<ControlRow> ExpectedControls()
{
    return {
        {1, 0x80, L"OK", 0x50010001, 25, 142, 50, 14},
        {2, 0x80, L"Отмена", 0x50010000, 85, 142, 50, 14},
        {-1, 0x80, L"Параметры", 0x50000007, 8, 3, 149, 62},
        {256, 0x80, L"Показывать FPS", 0x50010003, 15, 14, 73, 10},
        {257, 0x80, L"Перемешать точки", 0x50010003, 15, 27, 80, 10},
        {258, 0x80, L"Выход при перемещении мышки", 0x50010003, 15, 40, 136, 8},
        {259, 0x80, L"Перемещение в 3D-пространстве", 0x50010003, 15, 52, 136, 8},
        {260, 0x80, FromUtf8(ZX_CONTACT_EMAIL), 0x50010000, 39, 98, 88, 10},
        {261, 0x80, FromUtf8(ZX_WEB_CAPTION), 0x50010000, 39, 121, 88, 11},
        {-1, 0x80, L"О программе", 0x50000007, 8, 69, 149, 69},
        {-1, 0x82, Caption + L"\n" + FromUtf8(ZX_RIGHTS_LINE), 0x50020001, 23, 78, 121, 17},
        {-1, 0x82, L"Сайт программы:", 0x50020001, 43, 110, 79, 8},
    };
}

// Reads a template string (or 0xFFFF and an ordinal, returned as "#n").
std::wstring ReadSzOrOrd(const WORD*& p)
{
    if (*p == 0xFFFF) {
        const WORD ordinal = p[1];
        p += 2;
        return L"#" + std::to_wstring(ordinal);
    }
    std::wstring text;
    while (*p != 0)
        text += static_cast<wchar_t>(*p++);
    ++p;
    return text;
}

const WORD* AlignDword(const WORD* p)
{
    return reinterpret_cast<const WORD*>((reinterpret_cast<uintptr_t>(p) + 3) & ~uintptr_t(3));
}

class SettingsDialog : public SettingsKeyTest {
protected:
    // Runs the dialog as settings mode does: from the resource "About", no owner,
    // through the wide entry point (through the ANSI one the system would turn the
    // Russian captions into the ANSI code page, question marks where that is not 1251).
    INT_PTR Run(const std::function<void(HWND)>& drive)
    {
        INT_PTR result = -2;
        DriveModalDialog(
            [&] {
                result = DialogBoxParamW(GetModuleHandleW(nullptr), L"About", nullptr,
                                         SettingsDialogProc, 0);
            },
            drive);
        return result;
    }
};

std::vector<int> CheckStates(HWND dialog)
{
    std::vector<int> states;
    for (int id : Boxes)
        states.push_back(static_cast<int>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0)));
    return states;
}

std::vector<int> Flags() { return {Shared.ShowFPS, Shared.UnSortPoints, Shared.MouseSens, Shared.Move3D}; }

// Every value under the settings key, for "nothing was written".
std::vector<RegistryValue> Stored()
{
    return SaveKeyState(HKEY_LOCAL_MACHINE, Key).values;
}

bool SameValues(const std::vector<RegistryValue>& a, const std::vector<RegistryValue>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].bytes != b[i].bytes)
            return false;
    return true;
}

}  // namespace

namespace {

// Zentrix.scr as Wine sees it: the host's root is drive Z.
std::wstring ProductPath()
{
    std::wstring path = FromUtf8("Z:" ZX_SCR_PATH);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

// The template ABOUT of the module, field by field against the table above.
void ExpectSettingsTemplate(HMODULE module)
{
    HRSRC resource = FindResourceExW(module, MAKEINTRESOURCEW(5), L"ABOUT",
                                     MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT));
    ASSERT_NE(resource, nullptr);
    const WORD* p = static_cast<const WORD*>(LockResource(LoadResource(module, resource)));
    ASSERT_NE(p, nullptr);
    const DLGTEMPLATE* head = reinterpret_cast<const DLGTEMPLATE*>(p);
    ASSERT_NE(p[1], 0xFFFF) << "an extended template";
    EXPECT_EQ(head->style, 0x84C808C0u);
    EXPECT_EQ(head->dwExtendedStyle, 0u);
    EXPECT_EQ(head->x, 0);
    EXPECT_EQ(head->y, 0);
    EXPECT_EQ(head->cx, 164);
    EXPECT_EQ(head->cy, 162);
    const std::vector<ControlRow> rows = ExpectedControls();
    ASSERT_EQ(head->cdit, rows.size());
    p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + 18);
    EXPECT_EQ(ReadSzOrOrd(p), L"");  // no menu
    EXPECT_EQ(ReadSzOrOrd(p), L"");  // the system's dialog class
    EXPECT_EQ(ReadSzOrOrd(p), Caption);
    EXPECT_EQ(*p++, 8);  // point size
    EXPECT_EQ(ReadSzOrOrd(p), L"MS Sans Serif");

    for (const ControlRow& row : rows) {
        p = AlignDword(p);
        const DLGITEMTEMPLATE* item = reinterpret_cast<const DLGITEMTEMPLATE*>(p);
        SCOPED_TRACE(testing::Message() << "control " << row.id << " at " << row.x << ","
                                        << row.y);
        EXPECT_EQ(item->style, row.style);
        EXPECT_EQ(item->dwExtendedStyle, 0u);
        EXPECT_EQ(item->x, row.x);
        EXPECT_EQ(item->y, row.y);
        EXPECT_EQ(item->cx, row.cx);
        EXPECT_EQ(item->cy, row.cy);
        EXPECT_EQ(item->id, static_cast<WORD>(row.id));
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + 18);
        EXPECT_EQ(ReadSzOrOrd(p), L"#" + std::to_wstring(row.classAtom));
        EXPECT_EQ(ReadSzOrOrd(p), row.text);
        const WORD extra = *p++;
        EXPECT_EQ(extra, 0);
    }
}

}  // namespace

// This program's copy, and the one linked into Zentrix.scr, which the settings mode
// shows.
TEST(SettingsDialogTemplate, IsTheStandardRussianTemplateWithEveryControl)
{
    {
        SCOPED_TRACE("this test program's copy");
        ExpectSettingsTemplate(nullptr);
    }
    SCOPED_TRACE("Zentrix.scr");
    HMODULE product = LoadLibraryExW(ProductPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(product, nullptr);
    ExpectSettingsTemplate(product);
    FreeLibrary(product);
}

TEST_F(SettingsDialog, ShowsTheRussianTextsAsUtf16)
{
    std::wstring caption;
    std::vector<std::wstring> texts;
    Run([&](HWND dialog) {
        ASSERT_NE(dialog, nullptr);
        caption = WindowTextW(dialog);
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT))
            texts.push_back(WindowTextW(child));
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(caption, Caption);
    const std::vector<ControlRow> rows = ExpectedControls();
    ASSERT_EQ(texts.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(texts[i], rows[i].text) << "control " << i;
}

// The texts that the build gives the dialog, each measured in the dialog's font on its
// control's device context. A push button's text is centred and cut at the control's
// edges, and runs over the frame's edge and the focus rectangle inside it before that;
// the rights line has a line of the centred static to itself, which breaks a longer one
// onto a third line that its height cuts off.
TEST_F(SettingsDialog, EveryTextOfTheBuildFitsItsControl)
{
    struct Fit {
        const char* option;
        std::wstring text;
        int room;   // pixels
        int width;  // of the text
    };
    std::vector<Fit> fits;
    Run([&](HWND dialog) {
        ASSERT_NE(dialog, nullptr);
        HWND rights = nullptr;
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT))
            if (WindowTextW(child).find(L"\n") != std::wstring::npos)
                rights = child;
        ASSERT_NE(rights, nullptr);
        const int buttonMargin = 2 * (GetSystemMetrics(SM_CXEDGE) + 1);
        const struct {
            const char* option;
            HWND control;
            std::wstring text;
            int margin;
        } texts[] = {
            {"ZX_CONTACT_EMAIL", GetDlgItem(dialog, 260), FromUtf8(ZX_CONTACT_EMAIL), buttonMargin},
            {"ZX_WEB_CAPTION", GetDlgItem(dialog, 261), FromUtf8(ZX_WEB_CAPTION), buttonMargin},
            {"ZX_RIGHTS_LINE", rights, FromUtf8(ZX_RIGHTS_LINE), 0},
        };
        for (const auto& t : texts) {
            RECT client;
            GetClientRect(t.control, &client);
            HDC dc = GetDC(t.control);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(t.control, WM_GETFONT, 0, 0)));
            SIZE extent = {};
            GetTextExtentPoint32W(dc, t.text.c_str(), static_cast<int>(t.text.size()), &extent);
            SelectObject(dc, old);
            ReleaseDC(t.control, dc);
            fits.push_back({t.option, t.text, client.right - t.margin, extent.cx});
        }
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_EQ(fits.size(), 3u);
    for (const Fit& f : fits)
        EXPECT_LE(f.width, f.room)
            << f.option << " is cut in the settings dialog: \"" << ToUtf8(f.text) << "\" takes "
            << f.width << " pixels of the " << f.room << " its control has; choose a shorter text"
            << (std::string(f.option) == "ZX_WEB_CAPTION" ? " (ZX_WEB_CAPTION sets the button's own)" : "");
}

TEST_F(SettingsDialog, ShowsTheLoadedSettings)
{
    struct Case {
        const char* name;
        const char* stored[4];  // nullptr: not stored
        std::vector<int> checks;
    };
    const Case cases[] = {
        {"nothing stored", {nullptr, nullptr, nullptr, nullptr}, {0, 0, 1, 1}},
        {"all switched", {"1", "1", "0", "0"}, {1, 1, 0, 0}},
        {"mixed", {"1", "0", "0", "1"}, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(DeleteKeyTree(HKEY_LOCAL_MACHINE, Key));
        for (int i = 0; i < 4; ++i)
            if (c.stored[i] != nullptr) {
                ASSERT_TRUE(WriteRawValue(HKEY_LOCAL_MACHINE, Key, Names[i], REG_SZ, c.stored[i]));
            }
        ResetCore();
        LoadSettings();
        std::vector<int> checks;
        const INT_PTR result = Run([&](HWND dialog) {
            ASSERT_NE(dialog, nullptr);
            checks = CheckStates(dialog);
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(result, 1) << c.name;
        EXPECT_EQ(checks, c.checks) << c.name;
    }
}

TEST_F(SettingsDialog, OkSavesAllFourBoxes)
{
    struct Case {
        const char* name;
        std::vector<int> clicks;  // boxes clicked before OK
        const char* saved;        // the four digits afterwards
    };
    const Case cases[] = {
        {"no change", {}, "0011"},
        {"every box", {256, 257, 258, 259}, "1100"},
        {"two boxes", {257, 258}, "0101"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(DeleteKeyTree(HKEY_LOCAL_MACHINE, Key));
        ResetCore();
        LoadSettings();
        const INT_PTR result = Run([&](HWND dialog) {
            ASSERT_NE(dialog, nullptr);
            for (int id : c.clicks)
                SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0);
            SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
        });
        EXPECT_EQ(result, 1) << c.name;
        for (int i = 0; i < 4; ++i) {
            DWORD type = 0;
            std::string bytes;
            ASSERT_TRUE(ReadRawValue(HKEY_LOCAL_MACHINE, Key, Names[i], &type, &bytes))
                << c.name << ": " << Names[i];
            EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
            EXPECT_EQ(bytes, std::string(1, c.saved[i])) << c.name << ": " << Names[i];
            EXPECT_EQ(Flags()[i], c.saved[i] - '0') << c.name << ": " << Names[i];
        }
    }
}

TEST_F(SettingsDialog, CancelEscapeAndTheCloseBoxWriteNothing)
{
    struct Closer {
        const char* name;
        void (*close)(HWND);
    };
    const Closer closers[] = {
        {"Cancel button", [](HWND d) { SendDlgItemMessageA(d, IDCANCEL, BM_CLICK, 0, 0); }},
        {"Escape key",
         [](HWND d) {
             PostMessageA(d, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
             PostMessageA(d, WM_KEYUP, VK_ESCAPE, 0xC0010001);
         }},
        {"close box", [](HWND d) { PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (bool stored : {false, true}) {
        for (const Closer& c : closers) {
            ASSERT_TRUE(DeleteKeyTree(HKEY_LOCAL_MACHINE, Key));
            if (stored) {
                ASSERT_TRUE(WriteRawValue(HKEY_LOCAL_MACHINE, Key, "ShowFPS", REG_SZ, "1"));
            }
            ResetCore();
            LoadSettings();
            const std::vector<RegistryValue> before = Stored();
            const std::vector<int> flagsBefore = Flags();
            bool closed = false;
            const INT_PTR result = Run([&](HWND dialog) {
                ASSERT_NE(dialog, nullptr);
                for (int id : Boxes)
                    SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0);
                c.close(dialog);
                for (int i = 0; i < 200 && IsWindow(dialog); ++i)
                    Sleep(10);
                closed = !IsWindow(dialog);
            });
            EXPECT_TRUE(closed) << c.name;
            EXPECT_EQ(result, 1) << c.name;
            EXPECT_TRUE(SameValues(Stored(), before)) << c.name << (stored ? ", stored" : "");
            EXPECT_EQ(Flags(), flagsBefore) << c.name;
        }
    }
}

TEST_F(SettingsDialog, CommandsWithANotificationCodeDoNothing)
{
    bool stillOpen = false;
    Run([&](HWND dialog) {
        ASSERT_NE(dialog, nullptr);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, 1), 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 1), 0);
        stillOpen = IsWindow(dialog) && IsWindowVisible(dialog);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(Stored().empty());
}

namespace {

const char LinksKey[] = "Software\\ZentrixTest\\Links";
const char* const Protocols[] = {"mailto", "https"};

// The mail and web links open through the shell; here both protocols are handed to
// the link recorder, which notes the command line it was started with.
class SettingsDialogLinks : public SettingsDialog {
protected:
    std::vector<KeyState> savedHandlers;
    KeyState savedLinks;
    void SetUp() override
    {
        SettingsDialog::SetUp();
        savedLinks = SaveKeyState(HKEY_CURRENT_USER, "Software\\ZentrixTest");
        DeleteKeyTree(HKEY_CURRENT_USER, LinksKey);
        const std::wstring recorder = ProgramFolder() + L"zx_link_recorder.exe";
        const std::string command = "\"" + std::string(recorder.begin(), recorder.end()) + "\" \"%1\"";
        for (const char* protocol : Protocols) {
            const std::string key = std::string(protocol) + "\\shell\\open\\command";
            savedHandlers.push_back(SaveKeyState(HKEY_CLASSES_ROOT, key));
            ASSERT_TRUE(WriteRawValue(HKEY_CLASSES_ROOT, key, "", REG_SZ,
                                      command + std::string(1, '\0')));
        }
    }
    void TearDown() override
    {
        for (const KeyState& k : savedHandlers)
            RestoreKeyState(k);
        RestoreKeyState(savedLinks);
        SettingsDialog::TearDown();
    }
};

// The recorder's last command line, waited for up to five seconds.
std::wstring WaitForLink()
{
    for (int i = 0; i < 500; ++i) {
        wchar_t line[1024] = {};
        DWORD size = sizeof line - sizeof(wchar_t);
        if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\ZentrixTest\\Links", L"Last",
                         RRF_RT_REG_SZ, nullptr, line, &size) == ERROR_SUCCESS) {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\ZentrixTest\\Links", L"Last");
            return line;
        }
        Sleep(10);
    }
    return L"";
}

}  // namespace

TEST_F(SettingsDialogLinks, LinkButtonsOpenTheirTargetAndLeaveTheDialogAsItWas)
{
    struct Link {
        int button;
        std::wstring target;
    };
    const Link links[] = {
        {260, L"mailto:" + FromUtf8(ZX_CONTACT_EMAIL)},
        {261, FromUtf8(ZX_WEB_ADDRESS)},
    };
    LoadSettings();
    const INT_PTR result = Run([&](HWND dialog) {
        ASSERT_NE(dialog, nullptr);
        SendDlgItemMessageA(dialog, 256, BM_CLICK, 0, 0);
        SendDlgItemMessageA(dialog, 259, BM_CLICK, 0, 0);
        const std::vector<int> states = CheckStates(dialog);
        ASSERT_EQ(states, (std::vector<int>{1, 0, 1, 0}));
        for (const Link& l : links) {
            SendDlgItemMessageA(dialog, l.button, BM_CLICK, 0, 0);
            const std::wstring line = WaitForLink();
            EXPECT_NE(line.find(L"\"" + l.target + L"\""), std::wstring::npos)
                << "button " << l.button << " started: " << std::string(line.begin(), line.end());
            EXPECT_TRUE(IsWindow(dialog) && IsWindowVisible(dialog)) << "button " << l.button;
            EXPECT_EQ(CheckStates(dialog), states) << "button " << l.button;
        }
        SendDlgItemMessageA(dialog, IDCANCEL, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(Flags(), (std::vector<int>{0, 0, 1, 1}));
}

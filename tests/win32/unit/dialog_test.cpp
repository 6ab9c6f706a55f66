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
#include "types/dialog_ids.h"
#include "types/version.h"

namespace {

const char* const Key = SettingsKey;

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

const std::wstring Caption = L"Zentrix Screen Saver v" ZX_VERSION_SHORT;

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

// The settings' boxes in the table's order, each 1 when checked.
std::vector<uint8_t> CheckStates(HWND dialog)
{
    std::vector<uint8_t> states;
    for (int i = 0; i < SettingCount; ++i)
        states.push_back(SendDlgItemMessageA(dialog, ZX_SETTING_BOX(i), BM_GETCHECK, 0, 0) == BST_CHECKED);
    return states;
}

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

struct Template {
    const DLGTEMPLATE* head = nullptr;
    std::wstring menu, windowClass, caption, font;
    WORD pointSize = 0;
    std::vector<ControlRow> controls;
    std::vector<WORD> extras;  // each control's count of creation bytes
};

// The template ABOUT of the module, read field by field.
void ReadSettingsTemplate(HMODULE module, Template* t)
{
    HRSRC resource = FindResourceExW(module, MAKEINTRESOURCEW(5), L"ABOUT",
                                     MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT));
    ASSERT_NE(resource, nullptr);
    const WORD* p = static_cast<const WORD*>(LockResource(LoadResource(module, resource)));
    ASSERT_NE(p, nullptr);
    t->head = reinterpret_cast<const DLGTEMPLATE*>(p);
    ASSERT_NE(p[1], 0xFFFF) << "an extended template";
    p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + 18);
    t->menu = ReadSzOrOrd(p);
    t->windowClass = ReadSzOrOrd(p);
    t->caption = ReadSzOrOrd(p);
    t->pointSize = *p++;
    t->font = ReadSzOrOrd(p);
    for (int i = 0; i < t->head->cdit; ++i) {
        p = AlignDword(p);
        const DLGITEMTEMPLATE* item = reinterpret_cast<const DLGITEMTEMPLATE*>(p);
        ASSERT_EQ(item->dwExtendedStyle, 0u) << "control " << i;
        ControlRow row = {item->id == 0xFFFF ? -1 : item->id, 0, L"", item->style, item->x, item->y, item->cx,
                          item->cy};
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + 18);
        const std::wstring windowClass = ReadSzOrOrd(p);
        ASSERT_EQ(windowClass[0], L'#') << "control " << i << " of class " << std::string(windowClass.begin(), windowClass.end());
        row.classAtom = static_cast<WORD>(std::stoi(windowClass.substr(1)));
        row.text = ReadSzOrOrd(p);
        t->extras.push_back(*p++);
        t->controls.push_back(row);
    }
}

// The template ABOUT of the module against the table above.
void ExpectSettingsTemplate(HMODULE module)
{
    Template t;
    ASSERT_NO_FATAL_FAILURE(ReadSettingsTemplate(module, &t));
    EXPECT_EQ(t.head->style, 0x84C808C0u);
    EXPECT_EQ(t.head->dwExtendedStyle, 0u);
    EXPECT_EQ(t.head->x, 0);
    EXPECT_EQ(t.head->y, 0);
    EXPECT_EQ(t.head->cx, 164);
    EXPECT_EQ(t.head->cy, 162);
    EXPECT_EQ(t.menu, L"");         // no menu
    EXPECT_EQ(t.windowClass, L"");  // the system's dialog class
    EXPECT_EQ(t.caption, Caption);
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.font, L"MS Sans Serif");

    const std::vector<ControlRow> rows = ExpectedControls();
    ASSERT_EQ(t.controls.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const ControlRow& row = rows[i];
        const ControlRow& item = t.controls[i];
        SCOPED_TRACE(testing::Message() << "control " << row.id << " at " << row.x << "," << row.y);
        EXPECT_EQ(item.style, row.style);
        EXPECT_EQ(item.x, row.x);
        EXPECT_EQ(item.y, row.y);
        EXPECT_EQ(item.cx, row.cx);
        EXPECT_EQ(item.cy, row.cy);
        EXPECT_EQ(item.id, row.id);
        EXPECT_EQ(item.classAtom, row.classAtom);
        EXPECT_EQ(item.text, row.text);
        EXPECT_EQ(t.extras[i], 0);
    }
}

// An automatic check box, visible and a tab stop, for every row of the settings
// table: a setting without its box would be saved as off on every OK.
void ExpectABoxForEverySetting(HMODULE module)
{
    Template t;
    ASSERT_NO_FATAL_FAILURE(ReadSettingsTemplate(module, &t));
    for (int i = 0; i < SettingCount; ++i) {
        int boxes = 0;
        for (const ControlRow& c : t.controls)
            if (c.id == ZX_SETTING_BOX(i)) {
                ++boxes;
                EXPECT_EQ(c.classAtom, 0x80) << Settings[i].name << ": not a button";
                EXPECT_EQ(c.style & BS_TYPEMASK, static_cast<DWORD>(BS_AUTOCHECKBOX)) << Settings[i].name;
                EXPECT_EQ(c.style & (WS_VISIBLE | WS_TABSTOP), static_cast<DWORD>(WS_VISIBLE | WS_TABSTOP))
                    << Settings[i].name;
            }
        EXPECT_EQ(boxes, 1) << Settings[i].name << ": control " << ZX_SETTING_BOX(i);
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

TEST(SettingsDialogTemplate, HasACheckBoxForEverySetting)
{
    {
        SCOPED_TRACE("this test program's copy");
        ExpectABoxForEverySetting(nullptr);
    }
    SCOPED_TRACE("Zentrix.scr");
    HMODULE product = LoadLibraryExW(ProductPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(product, nullptr);
    ExpectABoxForEverySetting(product);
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
    // Nothing stored, then each pattern stored as digits: a stored digit is what the
    // flag becomes, whichever way the setting starts.
    std::vector<const FlagPattern*> cases = {nullptr};
    for (const FlagPattern& p : FlagPatterns)
        cases.push_back(&p);
    for (const FlagPattern* p : cases) {
        const char* name = p != nullptr ? p->name : "nothing stored";
        ASSERT_TRUE(DeleteKeyTree(HKEY_LOCAL_MACHINE, Key));
        std::vector<uint8_t> expected = StartValues();
        for (int i = 0; p != nullptr && i < SettingCount; ++i) {
            ASSERT_TRUE(WriteRawValue(HKEY_LOCAL_MACHINE, Key, Settings[i].name, REG_SZ,
                                      std::string(1, p->flag(i) ? '1' : '0')));
            expected[i] = p->flag(i);
        }
        ResetCore();
        LoadSettings();
        std::vector<uint8_t> checks;
        const INT_PTR result = Run([&](HWND dialog) {
            ASSERT_NE(dialog, nullptr);
            checks = CheckStates(dialog);
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(result, 1) << name;
        EXPECT_EQ(checks, expected) << name;
    }
}

TEST_F(SettingsDialog, OkSavesEveryBox)
{
    // The boxes of a pattern's rows are clicked before OK, from the start values.
    for (const FlagPattern& p : FlagPatterns) {
        ASSERT_TRUE(DeleteKeyTree(HKEY_LOCAL_MACHINE, Key));
        ResetCore();
        LoadSettings();
        std::vector<uint8_t> saved = StartValues();
        for (int i = 0; i < SettingCount; ++i)
            saved[i] ^= p.flag(i);
        const INT_PTR result = Run([&](HWND dialog) {
            ASSERT_NE(dialog, nullptr);
            for (int i = 0; i < SettingCount; ++i)
                if (p.flag(i))
                    SendDlgItemMessageA(dialog, ZX_SETTING_BOX(i), BM_CLICK, 0, 0);
            SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
        });
        EXPECT_EQ(result, 1) << p.name;
        for (int i = 0; i < SettingCount; ++i) {
            DWORD type = 0;
            std::string bytes;
            ASSERT_TRUE(ReadRawValue(HKEY_LOCAL_MACHINE, Key, Settings[i].name, &type, &bytes))
                << p.name << ": " << Settings[i].name;
            EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
            EXPECT_EQ(bytes, std::string(1, saved[i] ? '1' : '0')) << p.name << ": " << Settings[i].name;
        }
        EXPECT_EQ(Flags(), saved) << p.name;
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
            const std::vector<uint8_t> flagsBefore = Flags();
            bool closed = false;
            const INT_PTR result = Run([&](HWND dialog) {
                ASSERT_NE(dialog, nullptr);
                for (int i = 0; i < SettingCount; ++i)
                    SendDlgItemMessageA(dialog, ZX_SETTING_BOX(i), BM_CLICK, 0, 0);
                c.close(dialog);
                for (int i = 0; i < 3000 && IsWindow(dialog); ++i)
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

// The recorder's last command line, waited for up to half a minute (a fault only).
std::wstring WaitForLink()
{
    for (int i = 0; i < 3000; ++i) {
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
        {ZX_MAIL_BUTTON, L"mailto:" + FromUtf8(ZX_CONTACT_EMAIL)},
        {ZX_WEB_BUTTON, FromUtf8(ZX_WEB_ADDRESS)},
    };
    LoadSettings();
    const INT_PTR result = Run([&](HWND dialog) {
        ASSERT_NE(dialog, nullptr);
        // The first and the last box changed, which the links must leave as they are.
        std::vector<uint8_t> states = StartValues();
        for (int i : {0, SettingCount - 1}) {
            SendDlgItemMessageA(dialog, ZX_SETTING_BOX(i), BM_CLICK, 0, 0);
            states[i] ^= 1;
        }
        ASSERT_EQ(CheckStates(dialog), states);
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
    EXPECT_EQ(Flags(), StartValues());
}

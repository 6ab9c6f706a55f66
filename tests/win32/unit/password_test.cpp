// CheckPassword and ChangePassword under Wine, with the test password module in the
// prefix's system directory and the real registry switch.
#include <gtest/gtest.h>

#include <cstring>

#include "extended/x87.h"
#include "host/win32/host.h"
#include "render/frame.h"
#include "tests/win32/unit/support.h"

namespace {

const char DesktopKey[] = "Control Panel\\Desktop";
const char SwitchName[] = "ScreenSaveUsePassword";

int CursorCount()
{
    const int shown = ShowCursor(TRUE);
    ShowCursor(FALSE);
    return shown - 1;
}

// What the saver looked like while the prompt was up (the module sends the owner a
// message from inside VerifyScreenSavePwd).
struct PromptView {
    int messages;
    bool paintEnabled;
    int cursorCount;
};
PromptView Prompt{};
UINT PromptMessage = 0;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == PromptMessage && PromptMessage != 0) {
        ++Prompt.messages;
        Prompt.paintEnabled = Saver.PaintEnabled;
        Prompt.cursorCount = CursorCount();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool SameFile(const std::string& a, const std::wstring& b)
{
    return lstrcmpiA(a.c_str(), std::string(b.begin(), b.end()).c_str()) == 0;
}

class PasswordCheck : public ::testing::Test {
protected:
    bool switchExisted = false;
    DWORD switchType = 0;
    std::string switchBytes;
    KeyState savedModuleKey;
    FloatEnvironment ownArithmetic;
    std::wstring backup;
    std::wstring beside;

    void SetUp() override
    {
        switchExisted = ReadRawValue(HKEY_CURRENT_USER, DesktopKey, SwitchName, &switchType,
                                     &switchBytes);
        savedModuleKey = SaveKeyState(HKEY_CURRENT_USER, "Software\\ZentrixTest");
        backup = ProgramFolder() + L"PASSWORD.CPL.saved";
        beside = ProgramFolder() + L"PASSWORD.CPL";
        DeleteFileW(beside.c_str());  // left by a run that was cut short
        ASSERT_TRUE(SaveFile(SystemPasswordModule(), backup))
            << "the test module is not installed in the system directory";
        ClearPasswordRecord();
        SetPasswordAnswer(true);

        ResetCore();
        ResetHost();
        PromptMessage = RegisterWindowMessageA(ZX_PASSWORD_PROMPT_MESSAGE);
        Prompt = PromptView{};
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZentrixPasswordOwner";
        RegisterClassA(&wc);
        Saver.Window = CreateWindowA("ZentrixPasswordOwner", "owner", WS_POPUP, 0, 0, 10, 10,
                                    nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(Saver.Window, nullptr);
        // A running saver: painting on, some movement counted.
        Saver.PaintEnabled = true;
        Shared.MouseMoveCount = 3;
        ownArithmetic = SaveFloatEnvironment();
    }

    void TearDown() override
    {
        RestoreFloatEnvironment(ownArithmetic);  // whatever a failed case left
        DestroyWindow(Saver.Window);
        DeleteFileW(beside.c_str());
        EXPECT_TRUE(RestoreFile(SystemPasswordModule(), backup));
        if (switchExisted)
            WriteRawValue(HKEY_CURRENT_USER, DesktopKey, SwitchName, switchType, switchBytes);
        else
            RegDeleteKeyValueA(HKEY_CURRENT_USER, DesktopKey, SwitchName);
        RestoreKeyState(savedModuleKey);
        ResetCore();
        ResetHost();
    }

    void SwitchOn() { ASSERT_TRUE(WriteDwordValue(HKEY_CURRENT_USER, DesktopKey, SwitchName, 1)); }

    // The state a check that never reached the prompt leaves: nothing touched.
    void ExpectUntouched(const char* name)
    {
        EXPECT_TRUE(Saver.PaintEnabled) << name;
        EXPECT_EQ(Shared.MouseMoveCount, 3) << name;
        EXPECT_EQ(ReadPasswordRecord().loads, 0u) << name << ": the module was loaded";
        EXPECT_EQ(ReadPasswordRecord().calls, 0u) << name;
    }
};

}  // namespace

TEST_F(PasswordCheck, PreviewNeverAsks)
{
    SwitchOn();
    SetPasswordAnswer(false);
    Shared.PreviewMode = true;
    EXPECT_TRUE(CheckPassword());
    ExpectUntouched("preview");
}

TEST_F(PasswordCheck, TheSwitchDecidesWhetherToAsk)
{
    struct Case {
        const char* name;
        bool stored;
        DWORD type;
        std::string bytes;
        bool asks;
    };
    const Case cases[] = {
        {"missing", false, REG_DWORD, "", false},
        {"DWORD 0", true, REG_DWORD, std::string("\0\0\0\0", 4), false},
        {"DWORD 1", true, REG_DWORD, std::string("\x01\0\0\0", 4), true},
        {"one byte 1", true, REG_BINARY, std::string("\x01", 1), true},
        {"one zero byte", true, REG_BINARY, std::string("\0", 1), false},
        {"text 1", true, REG_SZ, std::string("1\0", 2), true},  // the type is not looked at
        {"five bytes", true, REG_BINARY, std::string("\x01\x01\x01\x01\x01", 5), false},
        {"text 1234", true, REG_SZ, std::string("1234\0", 5), false},
    };
    for (const Case& c : cases) {
        RegDeleteKeyValueA(HKEY_CURRENT_USER, DesktopKey, SwitchName);
        if (c.stored) {
            ASSERT_TRUE(WriteRawValue(HKEY_CURRENT_USER, DesktopKey, SwitchName, c.type, c.bytes));
        }
        ClearPasswordRecord();
        SetPasswordAnswer(false);
        Saver.PaintEnabled = true;
        Shared.MouseMoveCount = 3;
        EXPECT_EQ(CheckPassword(), !c.asks) << c.name;
        EXPECT_EQ(ReadPasswordRecord().calls, c.asks ? 1u : 0u) << c.name;
        if (!c.asks)
            ExpectUntouched(c.name);
    }
}

TEST_F(PasswordCheck, TheAnswerFollowsThePrompt)
{
    SwitchOn();
    const int cursorBefore = CursorCount();
    for (bool accept : {false, true, false}) {
        ClearPasswordRecord();
        SetPasswordAnswer(accept);
        Saver.PaintEnabled = true;
        Shared.MouseMoveCount = 3;
        Prompt = PromptView{};
        EXPECT_EQ(CheckPassword(), accept);

        const PasswordRecord record = ReadPasswordRecord();
        EXPECT_EQ(record.calls, 1u);
        EXPECT_EQ(record.owner, static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(Saver.Window)));
        EXPECT_TRUE(SameFile(record.loadedFrom, SystemPasswordModule())) << record.loadedFrom;
        // While the prompt was up: cursor shown, no painting.
        EXPECT_EQ(Prompt.messages, 1);
        EXPECT_FALSE(Prompt.paintEnabled);
        EXPECT_EQ(Prompt.cursorCount, cursorBefore + 1);
        // Afterwards: cursor hidden again, painting back, a fresh movement allowance,
        // and the module released.
        EXPECT_EQ(CursorCount(), cursorBefore);
        EXPECT_TRUE(Saver.PaintEnabled);
        EXPECT_EQ(Shared.MouseMoveCount, 0);
        EXPECT_EQ(GetModuleHandleW(SystemPasswordModule().c_str()), nullptr);
    }
}

// What a module may leave in the floating-point units when it returns: traps
// unmasked, another precision and rounding, denormals flushed. The saver goes on
// with its own settings and flags, whatever the answer.
TEST_F(PasswordCheck, TheSaversFloatingPointSettingsComeBackAfterThePrompt)
{
    const struct {
        DWORD x87Control, sseControl;
    } leaves[] = {
        {0x035F, LeaveAlone},  // x87 inexact results trap
        {0x0000, 0x6000},      // everything traps; 24 bits, SSE toward zero
        {0x0F7F, 0x9FC0},      // x87 toward zero; SSE flushes denormals
    };
    SwitchOn();
    const uint16_t x87 = ReadX87Control();
    const uint32_t sse = ReadSseControl();
    for (const auto& leave : leaves)
        for (bool accept : {false, true}) {
            SetPasswordAnswer(accept);
            SetPasswordLeaves(leave.x87Control, leave.sseControl);
            const bool answer = CheckPassword();
            // Read before anything else can trap.
            const uint16_t x87After = ReadX87Control();
            const uint32_t sseAfter = ReadSseControl();
            RestoreFloatEnvironment(ownArithmetic);
            EXPECT_EQ(answer, accept);
            EXPECT_EQ(x87After, x87) << std::hex << leave.x87Control << " " << accept;
            EXPECT_EQ(sseAfter, sse) << std::hex << leave.sseControl << " " << accept;
        }
    EXPECT_EQ(ReadPasswordRecord().calls, 6u);
}

TEST_F(PasswordCheck, AModuleWithoutTheFunctionLetsTheSaverClose)
{
    SwitchOn();
    SetPasswordAnswer(false);
    ASSERT_TRUE(CopyFileW((ProgramFolder() + L"zx_password_noexport.cpl").c_str(),
                          SystemPasswordModule().c_str(), FALSE));
    const int cursorBefore = CursorCount();
    EXPECT_TRUE(CheckPassword());
    EXPECT_EQ(ReadPasswordRecord().loads, 1u);
    EXPECT_EQ(ReadPasswordRecord().calls, 0u);
    EXPECT_EQ(CursorCount(), cursorBefore);
    EXPECT_TRUE(Saver.PaintEnabled);
    EXPECT_EQ(Shared.MouseMoveCount, 0);
}

TEST_F(PasswordCheck, NoModuleInTheSystemDirectoryLetsTheSaverClose)
{
    SwitchOn();
    SetPasswordAnswer(false);
    ASSERT_TRUE(DeleteFileW(SystemPasswordModule().c_str()));
    EXPECT_TRUE(CheckPassword());
    ExpectUntouched("no module");
}

TEST_F(PasswordCheck, AModuleBesideTheProgramIsNeverLoaded)
{
    SwitchOn();
    SetPasswordAnswer(false);
    ASSERT_TRUE(CopyFileW((ProgramFolder() + L"zx_password_test.cpl").c_str(), beside.c_str(),
                          FALSE));
    // With none in the system directory, the planted one is not taken instead.
    ASSERT_TRUE(DeleteFileW(SystemPasswordModule().c_str()));
    EXPECT_TRUE(CheckPassword());
    ExpectUntouched("planted only");

    // With both, the system directory's copy asks.
    ASSERT_TRUE(CopyFileW(backup.c_str(), SystemPasswordModule().c_str(), FALSE));
    EXPECT_FALSE(CheckPassword());
    const PasswordRecord record = ReadPasswordRecord();
    EXPECT_EQ(record.loads, 1u);
    EXPECT_TRUE(SameFile(record.loadedFrom, SystemPasswordModule())) << record.loadedFrom;
}

// ---- ChangePassword -----------------------------------------------------------

namespace {

struct ChangeCall {
    int calls;
    std::string provider;
    HWND owner;
    DWORD reserved1, reserved2;
};
ChangeCall Change{};

DWORD WINAPI RecordChange(LPCSTR provider, HWND owner, DWORD reserved1, DWORD reserved2)
{
    ++Change.calls;
    Change.provider = provider != nullptr ? provider : "(null)";
    Change.owner = owner;
    Change.reserved1 = reserved1;
    Change.reserved2 = reserved2;
    // A change dialog that leaves the floating-point units trapping everything.
    const uint16_t x87 = 0x0000;
    const uint32_t sse = 0x0000;
    __asm__ volatile("ldmxcsr %0\n\tfnclex\n\tfldcw %1" : : "m"(sse), "m"(x87) : "memory");
    return 0;
}

// Sends the system MPR.DLL's PwdChangePasswordA to RecordChange (a jump over its
// first five bytes), so the call the saver makes through the real library and the
// real lookup lands here. The library stays loaded while the test holds it.
struct Detour {
    HMODULE library;
    BYTE* target;
    BYTE original[5];
};

bool InstallDetour(Detour* d)
{
    const std::wstring path = SystemFolder() + L"MPR.DLL";
    d->library = LoadLibraryW(path.c_str());
    if (d->library == nullptr)
        return false;
    d->target = reinterpret_cast<BYTE*>(GetProcAddress(d->library, "PwdChangePasswordA"));
    if (d->target == nullptr)
        return false;
    DWORD old = 0;
    if (!VirtualProtect(d->target, 5, PAGE_EXECUTE_READWRITE, &old))
        return false;
    std::memcpy(d->original, d->target, 5);
    const BYTE* to = reinterpret_cast<const BYTE*>(&RecordChange);
    const int32_t offset = static_cast<int32_t>(to - (d->target + 5));
    d->target[0] = 0xE9;
    std::memcpy(d->target + 1, &offset, 4);
    FlushInstructionCache(GetCurrentProcess(), d->target, 5);
    return true;
}

void RemoveDetour(Detour* d)
{
    if (d->target != nullptr) {
        std::memcpy(d->target, d->original, 5);
        FlushInstructionCache(GetCurrentProcess(), d->target, 5);
    }
    if (d->library != nullptr)
        FreeLibrary(d->library);
}

}  // namespace

TEST(ChangePassword, CallsTheSystemChangeDialogWithTheHandleFromTheCommandLine)
{
    Detour detour{};
    ASSERT_TRUE(InstallDetour(&detour)) << "the system MPR.DLL has no PwdChangePasswordA";
    struct Case {
        const char* line;
        HWND owner;
    };
    const Case cases[] = {
        {"Zentrix.scr /a 1234", reinterpret_cast<HWND>(1234)},
        {"Zentrix.scr /a", nullptr},
        {"Zentrix.scr /A 12a", reinterpret_cast<HWND>(169)},
    };
    const FloatEnvironment own = SaveFloatEnvironment();
    for (const Case& c : cases) {
        ResetHost();
        Saver.Arguments = SplitCommandLine(c.line);
        Change = ChangeCall{};
        ChangePassword();
        // The saver's own settings, whatever the dialog left.
        const uint16_t x87After = ReadX87Control();
        const uint32_t sseAfter = ReadSseControl();
        RestoreFloatEnvironment(own);
        EXPECT_EQ(x87After, ReadX87Control()) << c.line;
        EXPECT_EQ(sseAfter, ReadSseControl()) << c.line;
        EXPECT_EQ(Change.calls, 1);
        EXPECT_EQ(Change.provider, "SCRSAVE");
        EXPECT_EQ(Change.owner, c.owner);
        EXPECT_EQ(Change.reserved1, 0u);
        EXPECT_EQ(Change.reserved2, 0u);
    }
    RemoveDetour(&detour);
    ResetHost();
}

// ---- ChangePassword without the library or without the function ----------------
// The system's own MPR.DLL is always there in this process, so these cases run in a
// child copy of this program that Wine tells to take MPR.DLL only as a file from
// the system directory (a per-program library override): either the placeholder
// file that is there (it cannot be loaded), or the stand-in module without exports.

namespace {

const char ChildVariable[] = "ZX_CHANGE_PASSWORD_CHILD";

std::string ProgramName()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string full(path);
    return full.substr(full.find_last_of('\\') + 1);
}

// Runs this program's ChangePasswordChild test in a child process with the given
// setting; its exit code.
int RunChild(const char* setting)
{
    SetEnvironmentVariableA(ChildVariable, setting);
    const int code = RunProcess(ProgramPath(),
                                L"\"" + ProgramPath() + L"\" --gtest_filter=ChangePasswordChild.*",
                                30000);
    SetEnvironmentVariableA(ChildVariable, nullptr);
    return code;
}

class ChangePasswordMissing : public ::testing::Test {
protected:
    std::string overrides;
    KeyState savedOverrides;
    KeyState savedModuleKey;
    std::wstring systemMpr, backup;

    void SetUp() override
    {
        overrides = "Software\\Wine\\AppDefaults\\" + ProgramName() + "\\DllOverrides";
        savedOverrides = SaveKeyState(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\" + ProgramName());
        savedModuleKey = SaveKeyState(HKEY_CURRENT_USER, "Software\\ZentrixTest");
        systemMpr = SystemFolder() + L"MPR.DLL";
        backup = ProgramFolder() + L"MPR.DLL.saved";
        ASSERT_TRUE(SaveFile(systemMpr, backup));
        ASSERT_TRUE(WriteRawValue(HKEY_CURRENT_USER, overrides, "mpr", REG_SZ,
                                  std::string("native\0", 7)));
        ClearPasswordRecord();
    }
    void TearDown() override
    {
        EXPECT_TRUE(RestoreFile(systemMpr, backup));
        RestoreKeyState(savedOverrides);
        RestoreKeyState(savedModuleKey);
    }
};

}  // namespace

TEST(ChangePasswordChild, Run)
{
    char setting[32] = {};
    if (GetEnvironmentVariableA(ChildVariable, setting, sizeof setting) == 0)
        GTEST_SKIP() << "runs only as the child of ChangePasswordMissing";
    // The setting is what the parent prepared; check that it holds here.
    HMODULE mpr = LoadLibraryW((SystemFolder() + L"MPR.DLL").c_str());
    if (std::string(setting) == "no library") {
        ASSERT_EQ(mpr, nullptr);
    } else {
        ASSERT_NE(mpr, nullptr);
        ASSERT_EQ(GetProcAddress(mpr, "PwdChangePasswordA"), nullptr);
        FreeLibrary(mpr);
    }
    Saver.Arguments = SplitCommandLine("Zentrix.scr /a 1234");
    ChangePassword();
    ResetHost();
}

TEST_F(ChangePasswordMissing, NoLibraryDoesNothing)
{
    // The system directory holds only a placeholder, which cannot be loaded as a file.
    EXPECT_EQ(RunChild("no library"), 0);
}

TEST_F(ChangePasswordMissing, NoFunctionDoesNothing)
{
    ASSERT_TRUE(CopyFileW((ProgramFolder() + L"zx_password_noexport.cpl").c_str(),
                          systemMpr.c_str(), FALSE));
    EXPECT_EQ(RunChild("no function"), 0);
    const PasswordRecord record = ReadPasswordRecord();
    EXPECT_EQ(record.loads, 2u) << "the stand-in MPR.DLL was not loaded by the child";
    EXPECT_TRUE(SameFile(record.loadedFrom, systemMpr)) << record.loadedFrom;
}

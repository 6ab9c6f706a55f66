// Helpers for the Windows tests under Wine. No state; the calling thread, except the
// dialog driver, which runs its callback on a thread of its own.
#include "tests/win32/unit/support.h"

#include <atomic>
#include <thread>

namespace {

// Returns null when the key is missing or the access is refused; otherwise the caller owns the
// handle and must close it.
HKEY OpenKey(HKEY root, const std::string& path, REGSAM access)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, access, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// Opens the key if it exists and otherwise creates it with any missing parent keys, so writers
// need no set-up of their own. The caller closes the handle.
HKEY CreateKey(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// An empty folder stays empty; adding the backslash there would turn it into the root of the
// current drive.
std::wstring WithSlash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

}  // namespace

// Takes a recursive copy of the key in memory for RestoreKeyState. An absent key comes back with
// existed false, which later means that whatever the test created there is deleted.
KeyState SaveKeyState(HKEY root, const std::string& path)
{
    KeyState state{root, path, false, {}, {}};
    HKEY key = OpenKey(root, path, KEY_READ);
    if (key == nullptr)
        return state;
    state.existed = true;
    for (DWORD i = 0;; ++i) {
        char name[16384];
        DWORD nameLength = sizeof name;
        DWORD type = 0, size = 0;
        // Asks with no data buffer, so that only the size of the value's data comes back and the
        // string can be made to fit.
        if (RegEnumValueA(key, i, name, &nameLength, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS)
            break;
        std::string bytes(size, '\0');
        // The first call replaced the buffer size with the length of the name, so it has to be set
        // again before the second.
        nameLength = sizeof name;
        RegEnumValueA(key, i, name, &nameLength, nullptr, &type,
                      reinterpret_cast<BYTE*>(&bytes[0]), &size);
        bytes.resize(size);
        state.values.push_back({std::string(name, nameLength), type, bytes});
    }
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameLength = sizeof name;
        if (RegEnumKeyExA(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        state.subkeys.push_back(SaveKeyState(root, path + "\\" + std::string(name, nameLength)));
    }
    RegCloseKey(key);
    return state;
}

// Success is judged by whether the key can still be opened, not by the results of the two
// deletions, so a key that was never there counts as deleted.
bool DeleteKeyTree(HKEY root, const std::string& path)
{
    RegDeleteTreeA(root, path.c_str());
    RegDeleteKeyA(root, path.c_str());
    HKEY key = OpenKey(root, path, KEY_READ);
    if (key == nullptr)
        return true;
    RegCloseKey(key);
    return false;
}

// Deletes first, so that values and subkeys added since the snapshot do not survive beside the
// restored ones.
void RestoreKeyState(const KeyState& state)
{
    DeleteKeyTree(state.root, state.path);
    if (!state.existed)
        return;
    HKEY key = CreateKey(state.root, state.path);
    if (key == nullptr)
        return;
    for (const RegistryValue& v : state.values)
        RegSetValueExA(key, v.name.c_str(), 0, v.type,
                       reinterpret_cast<const BYTE*>(v.bytes.data()),
                       static_cast<DWORD>(v.bytes.size()));
    RegCloseKey(key);
    // Each subkey's state carries its full path from the root, so the recursion needs no handle of
    // the parent.
    for (const KeyState& sub : state.subkeys)
        RestoreKeyState(sub);
}

bool WriteRawValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                   const std::string& bytes)
{
    HKEY key = CreateKey(root, path);
    if (key == nullptr)
        return false;
    // A string value given through the ANSI interface gets a terminating zero added
    // when a zero byte directly follows the counted bytes; a byte other than zero
    // there keeps the value at exactly the bytes given.
    std::string data = bytes + 'x';
    // Counts bytes.size(), not data.size(): for the one byte "1" the buffer holds "1x" and one
    // byte is stored.
    const bool ok = RegSetValueExA(key, name.c_str(), 0, type,
                                   reinterpret_cast<const BYTE*>(data.data()),
                                   static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

bool ReadRawValue(HKEY root, const std::string& path, const std::string& name, DWORD* type,
                  std::string* bytes)
{
    HKEY key = OpenKey(root, path, KEY_READ);
    if (key == nullptr)
        return false;
    DWORD size = 0;
    // The first query only fetches the size; the second fills a string of that length. Bytes are
    // returned as stored, including any terminating zero.
    bool ok = RegQueryValueExA(key, name.c_str(), nullptr, type, nullptr, &size) == ERROR_SUCCESS;
    if (ok) {
        bytes->assign(size, '\0');
        ok = RegQueryValueExA(key, name.c_str(), nullptr, type,
                              reinterpret_cast<BYTE*>(&(*bytes)[0]), &size) == ERROR_SUCCESS;
        bytes->resize(size);
    }
    RegCloseKey(key);
    return ok;
}

bool ValueExists(HKEY root, const std::string& path, const std::string& name)
{
    DWORD type = 0;
    std::string bytes;
    return ReadRawValue(root, path, name, &type, &bytes);
}

bool WriteDwordValue(HKEY root, const std::string& path, const std::string& name, DWORD value)
{
    return WriteRawValue(root, path, name, REG_DWORD,
                         std::string(reinterpret_cast<const char*>(&value), sizeof value));
}

// Only the length is checked, not the type: four bytes of any type are read as a number, while a
// missing value or another length gives the fallback.
DWORD ReadDwordValue(HKEY root, const std::string& path, const std::string& name, DWORD fallback)
{
    DWORD type = 0;
    std::string bytes;
    if (!ReadRawValue(root, path, name, &type, &bytes) || bytes.size() != sizeof(DWORD))
        return fallback;
    DWORD value = 0;
    memcpy(&value, bytes.data(), sizeof value);
    return value;
}

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // Keeps the last backslash, so callers append a file name directly: C:\t\a.exe gives C:\t\.
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::wstring ProgramPath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Returns the child's exit code, or -1 when it could not be started or ran past the timeout. The
// child inherits this process's environment, which is how RunChild's variable reaches it.
int RunProcess(const std::wstring& path, const std::wstring& commandLine, DWORD timeoutMs)
{
    std::wstring line = commandLine;  // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return -1;
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        TerminateProcess(process.hProcess, static_cast<UINT>(-1));
        // Gone for good before the caller puts back files the child had open.
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

std::wstring SystemFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetSystemDirectoryW(path, MAX_PATH);
    return WithSlash(path);
}

// Tries up to 50 times, 100 ms apart, because a file still loaded by a process cannot be
// overwritten. The backup is deleted only after a successful copy, so a failed restore can be
// repeated from it.
bool RestoreFile(const std::wstring& file, const std::wstring& backup)
{
    for (int i = 0; i < 50; ++i) {
        if (CopyFileW(backup.c_str(), file.c_str(), FALSE))
            return DeleteFileW(backup.c_str()) != 0;
        Sleep(100);
    }
    return false;
}

bool SaveFile(const std::wstring& file, const std::wstring& backup)
{
    // A backup already present comes from a run that never restored it and holds the original
    // file. It is put back first; otherwise the test's replacement would be saved as the original.
    if (GetFileAttributesW(backup.c_str()) != INVALID_FILE_ATTRIBUTES && !RestoreFile(file, backup))
        return false;
    return CopyFileW(file.c_str(), backup.c_str(), TRUE) != 0;
}

std::wstring SystemPasswordModule() { return SystemFolder() + L"PASSWORD.CPL"; }

void SetPasswordAnswer(bool accept)
{
    WriteDwordValue(HKEY_CURRENT_USER, ZX_PASSWORD_MODULE_KEY, ZX_PASSWORD_ANSWER, accept ? 1 : 0);
}

void SetPasswordLeaves(DWORD x87Control, DWORD sseControl)
{
    const struct {
        const char* name;
        DWORD value;
    } leaves[] = {{ZX_PASSWORD_LEAVE_X87, x87Control}, {ZX_PASSWORD_LEAVE_SSE, sseControl}};
    for (const auto& leave : leaves) {
        // The module takes a missing value as a request to leave that register alone, so the value
        // is deleted, which also clears a setting from an earlier case.
        if (leave.value == LeaveAlone)
            RegDeleteKeyValueA(HKEY_CURRENT_USER, ZX_PASSWORD_MODULE_KEY, leave.name);
        else
            WriteDwordValue(HKEY_CURRENT_USER, ZX_PASSWORD_MODULE_KEY, leave.name, leave.value);
    }
}

PasswordRecord ReadPasswordRecord()
{
    PasswordRecord r{};
    r.calls = ReadDwordValue(HKEY_CURRENT_USER, ZX_PASSWORD_MODULE_KEY, ZX_PASSWORD_CALLS, 0);
    r.owner = ReadDwordValue(HKEY_CURRENT_USER, ZX_PASSWORD_MODULE_KEY, ZX_PASSWORD_OWNER, 0);
    r.loads = ReadDwordValue(HKEY_CURRENT_USER, ZX_PASSWORD_MODULE_KEY, ZX_PASSWORD_LOADS, 0);
    DWORD type = 0;
    std::string path;
    // The module stores the path with its terminating zero; going through c_str() drops it from
    // the result.
    if (ReadRawValue(HKEY_CURRENT_USER, ZX_PASSWORD_MODULE_KEY, ZX_PASSWORD_LOADED_FROM, &type,
                     &path))
        r.loadedFrom = path.c_str();
    return r;
}

// Removes only what the module records. The answer and the control words to leave are kept, and
// the counters read as 0 until the next load or call.
void ClearPasswordRecord()
{
    HKEY key = OpenKey(HKEY_CURRENT_USER, ZX_PASSWORD_MODULE_KEY, KEY_ALL_ACCESS);
    if (key == nullptr)
        return;
    for (const char* name :
         {ZX_PASSWORD_CALLS, ZX_PASSWORD_OWNER, ZX_PASSWORD_LOADS, ZX_PASSWORD_LOADED_FROM})
        RegDeleteValueA(key, name);
    RegCloseKey(key);
}

namespace {

struct DialogSearch {
    HWND found;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM data)
{
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    // "#32770" is the system's window class for dialogs. A dialog exists before it is shown, so
    // the visibility test keeps the driver from acting on one still being set up.
    if (lstrcmpA(className, "#32770") == 0 && IsWindowVisible(window)) {
        reinterpret_cast<DialogSearch*>(data)->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// Looks at least once, so a timeout of 0 is a single check without waiting.
HWND WaitForDialog(DWORD threadId, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        DialogSearch search{nullptr};
        EnumThreadWindows(threadId, FindDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr)
            return search.found;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        if (GetTickCount() - start >= timeoutMs)
            return nullptr;
        Sleep(10);
    }
}

// Calls run on the calling thread, where it blocks in the dialog's modal loop, while drive works
// on the dialog from a second thread. If no dialog appears within 30 seconds, drive is given null
// and must cope with it.
void DriveModalDialog(const std::function<void()>& run, const std::function<void(HWND)>& drive)
{
    // Taken here because inside the lambda it would be the driver's own thread, which owns no
    // dialog.
    const DWORD threadId = GetCurrentThreadId();
    std::atomic<bool> finished{false};
    std::thread driver([&] {
        HWND dialog = WaitForDialog(threadId, 30000);
        drive(dialog);
        // Whatever the driver left open is closed, so that `run` returns.
        const DWORD start = GetTickCount();
        // Looks again every 50 ms for up to 20 seconds, since closing one dialog may uncover or
        // open another. It ends early once run has returned.
        while (!finished && GetTickCount() - start < 20000) {
            HWND open = WaitForDialog(threadId, 0);
            if (open != nullptr)
                PostMessageA(open, WM_CLOSE, 0, 0);
            Sleep(50);
        }
    });
    run();
    finished = true;
    // The lambda holds references to this function's locals and parameters, so the thread must end
    // before they go.
    driver.join();
}

// Text beyond 511 characters is cut off. For a window of this process the text is fetched by a
// message, so the window's thread must be handling messages.
std::wstring WindowTextW(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

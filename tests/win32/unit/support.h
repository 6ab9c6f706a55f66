// Helpers for the Windows tests that run under Wine: registry values written and read
// as raw bytes, a key's state saved and put back, the test password module's
// controls and records, and a modal dialog driven from a second thread.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/win32/unit/password_module.h"

// ---- Registry ---------------------------------------------------------------

struct RegistryValue {
    std::string name;
    DWORD type;
    std::string bytes;
};

// Everything under one key (values and subkeys, recursively), to put back later.
struct KeyState {
    HKEY root;
    std::string path;
    bool existed;
    std::vector<RegistryValue> values;
    std::vector<KeyState> subkeys;
};

KeyState SaveKeyState(HKEY root, const std::string& path);
// Deletes the key and rebuilds it as saved (or leaves it deleted if it did not exist).
void RestoreKeyState(const KeyState& state);
// Deletes a key with everything under it; true if it is gone afterwards.
bool DeleteKeyTree(HKEY root, const std::string& path);

// Writes the bytes through the ANSI interface with the given type; read back through
// that interface they are exactly these bytes, nothing added.
bool WriteRawValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                   const std::string& bytes);
// Reads a value's type and bytes through the ANSI interface; false when missing.
bool ReadRawValue(HKEY root, const std::string& path, const std::string& name, DWORD* type,
                  std::string* bytes);
bool ValueExists(HKEY root, const std::string& path, const std::string& name);
bool WriteDwordValue(HKEY root, const std::string& path, const std::string& name, DWORD value);
// The value as a DWORD, or `fallback` when it is missing or not 4 bytes.
DWORD ReadDwordValue(HKEY root, const std::string& path, const std::string& name, DWORD fallback);

// ---- Files ------------------------------------------------------------------

// The folder of the running test program, with a trailing backslash.
std::wstring ProgramFolder();
// The system directory, with a trailing backslash.
std::wstring SystemFolder();

// Swapping a system file for a test: SaveFile copies `file` to `backup`, first putting
// back a backup that a run cut short left behind; RestoreFile copies it back (trying
// for up to five seconds, while a process that had the file open goes away) and
// removes the backup only once the file is back. Both true on success.
bool SaveFile(const std::wstring& file, const std::wstring& backup);
bool RestoreFile(const std::wstring& file, const std::wstring& backup);

// ---- Processes ----------------------------------------------------------------

// Starts `path` with the whole command line `commandLine` (program name included) and
// waits up to `timeoutMs`; its exit code, or -1 when it did not start or was ended
// because time ran out. The child inherits the environment.
int RunProcess(const std::wstring& path, const std::wstring& commandLine, DWORD timeoutMs);
// The running program's full path.
std::wstring ProgramPath();

// ---- The test password module -------------------------------------------------

// Installed in the system directory as PASSWORD.CPL before the tests run; the copy
// without VerifyScreenSavePwd sits beside the test programs as zx_password_noexport.cpl.
std::wstring SystemPasswordModule();
// What the module's next VerifyScreenSavePwd returns.
void SetPasswordAnswer(bool accept);
// What the module's VerifyScreenSavePwd leaves in the x87 control word and in the
// SSE control register when it returns; LeaveAlone (the start) leaves either as it is.
constexpr DWORD LeaveAlone = 0xFFFFFFFF;
void SetPasswordLeaves(DWORD x87Control, DWORD sseControl);
// The module's records: calls, last owner, loads, last path loaded from.
struct PasswordRecord {
    DWORD calls;
    DWORD owner;
    DWORD loads;
    std::string loadedFrom;
};
PasswordRecord ReadPasswordRecord();
// Clears the records (the answer stays).
void ClearPasswordRecord();

// ---- Dialogs ----------------------------------------------------------------

// The first visible dialog window (class #32770) that belongs to the thread, or 0
// once `timeoutMs` has passed.
HWND WaitForDialog(DWORD threadId, DWORD timeoutMs);

// Runs `run` (which shows a modal dialog) on the calling thread while `drive` runs on
// a second thread with the dialog's handle once it is up (0 if it never came). When
// `drive` returns and the dialog is still open it is ended with WM_CLOSE; so that
// nothing hangs, a dialog still up 20 seconds after opening is closed as well.
void DriveModalDialog(const std::function<void()>& run, const std::function<void(HWND)>& drive);

// A control's text, read as UTF-16.
std::wstring WindowTextW(HWND window);

// What the test password module (installed as the system's PASSWORD.CPL) and the
// tests agree on. The module reads its answer from, and records each load and call
// under, HKEY_CURRENT_USER\Software\ZentrixTest\PasswordModule.
#pragma once

#define ZX_PASSWORD_MODULE_KEY "Software\\ZentrixTest\\PasswordModule"
// DWORD, read at every call: what VerifyScreenSavePwd returns (missing: 1, accept).
#define ZX_PASSWORD_ANSWER "Answer"
// DWORDs, read at every call: when present, VerifyScreenSavePwd leaves the x87
// control word and the SSE control register (MXCSR) set to them when it returns,
// as a module that sets its own and never puts the caller's back.
#define ZX_PASSWORD_LEAVE_X87 "LeaveX87Control"
#define ZX_PASSWORD_LEAVE_SSE "LeaveSseControl"
// DWORD, counted up at every call.
#define ZX_PASSWORD_CALLS "Calls"
// DWORD, the owner window handle of the last call.
#define ZX_PASSWORD_OWNER "Owner"
// DWORD, counted up each time a copy of the module is loaded into a process.
#define ZX_PASSWORD_LOADS "Loads"
// REG_SZ, the full path of the copy that was loaded last.
#define ZX_PASSWORD_LOADED_FROM "LoadedFrom"
// During a call the module sends this registered message to the owner window (when
// it is one), so a test can look at the saver's state while the prompt is up.
#define ZX_PASSWORD_PROMPT_MESSAGE "ZentrixTestPasswordPrompt"

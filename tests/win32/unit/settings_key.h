// The fixture of the tests that use the saver's settings key: each test starts with
// no key and the flags at their start values, and the key is put back as it was
// afterwards. Main thread of the test program.
#pragma once

#include <gtest/gtest.h>

#include "host/win32/host.h"
#include "render/frame.h"
#include "tests/win32/unit/support.h"

inline const char SettingsKey[] = "Software\\Zentrix";

class SettingsKeyTest : public ::testing::Test {
protected:
    KeyState savedSettings;
    void SetUp() override
    {
        savedSettings = SaveKeyState(HKEY_LOCAL_MACHINE, SettingsKey);
        ASSERT_TRUE(DeleteKeyTree(HKEY_LOCAL_MACHINE, SettingsKey));
        ResetCore();
    }
    void TearDown() override
    {
        RestoreKeyState(savedSettings);
        ResetCore();
    }
};

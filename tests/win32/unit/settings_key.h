// The fixture of the tests that use the saver's settings key: each test starts with
// no key and the flags at their start values, and the key is put back as it was
// afterwards; the flags read in the table's order, and patterns of them. Main thread
// of the test program.
#pragma once

#include <gtest/gtest.h>

#include <vector>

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

// The flags as they are, in the table's order.
inline std::vector<uint8_t> Flags()
{
    std::vector<uint8_t> flags;
    for (const SettingInfo& s : Settings)
        flags.push_back(*s.flag);
    return flags;
}

// The start values as the table gives them (the types tests hold the table to the
// documented ones).
inline std::vector<uint8_t> StartValues()
{
    std::vector<uint8_t> values;
    for (const SettingInfo& s : Settings)
        values.push_back(s.onByDefault);
    return values;
}

// Flags over the table's rows, whatever their number.
struct FlagPattern {
    const char* name;
    uint8_t (*flag)(int row);
};
inline const FlagPattern FlagPatterns[] = {
    {"all off", [](int) -> uint8_t { return 0; }},
    {"all on", [](int) -> uint8_t { return 1; }},
    {"even rows on", [](int row) -> uint8_t { return row % 2 == 0; }},
    {"odd rows on", [](int row) -> uint8_t { return row % 2 == 1; }},
};

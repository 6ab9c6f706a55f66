// LoadSettings and SaveSettings against the real registry: values stored by other
// means in every shape, and what the saver itself leaves there.
#include <gtest/gtest.h>

#include "host/win32/host.h"
#include "tests/win32/unit/settings_key.h"
#include "tests/win32/unit/support.h"

namespace {

const char* const Key = SettingsKey;
const char* const Names[] = {"ShowFPS", "UnSortPoints", "MouseSens", "Move3D"};

uint8_t* const Flags[] = {&Shared.ShowFPS, &Shared.UnSortPoints, &Shared.MouseSens, &Shared.Move3D};

class SettingsStore : public SettingsKeyTest {};

std::string Bytes(const char* text, size_t length) { return std::string(text, length); }

}  // namespace

TEST_F(SettingsStore, NoKeyOrNoValuesKeepsTheDefaults)
{
    LoadSettings();
    EXPECT_EQ(Shared.ShowFPS, 0);
    EXPECT_EQ(Shared.UnSortPoints, 0);
    EXPECT_EQ(Shared.MouseSens, 1);
    EXPECT_EQ(Shared.Move3D, 1);

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, Key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    LoadSettings();
    EXPECT_EQ(Shared.ShowFPS, 0);
    EXPECT_EQ(Shared.UnSortPoints, 0);
    EXPECT_EQ(Shared.MouseSens, 1);
    EXPECT_EQ(Shared.Move3D, 1);
}

TEST_F(SettingsStore, LoadReadsEveryStoredShapeByTheRule)
{
    struct Shape {
        const char* name;
        DWORD type;
        std::string bytes;
        uint8_t offFlag;  // ShowFPS and UnSortPoints afterwards
        uint8_t onFlag;   // MouseSens and Move3D afterwards
    };
    const Shape shapes[] = {
        {"1 alone", REG_SZ, "1", 1, 1},
        {"1 and a zero", REG_SZ, Bytes("1\0", 2), 1, 1},
        {"0 alone", REG_SZ, "0", 0, 0},
        {"0 and a zero", REG_SZ, Bytes("0\0", 2), 0, 0},
        {"yes", REG_SZ, Bytes("yes\0", 4), 0, 1},
        {"no", REG_SZ, Bytes("no\0", 3), 0, 1},
        {"2", REG_SZ, Bytes("2\0", 2), 0, 1},
        {"10", REG_SZ, Bytes("10\0", 3), 0, 1},
        {"00", REG_SZ, Bytes("00\0", 3), 0, 1},
        {"blank then 1", REG_SZ, Bytes(" 1\0", 3), 0, 1},
        {"empty", REG_SZ, "", 0, 1},
        {"DWORD 1", REG_DWORD, Bytes("\x01\0\0\0", 4), 0, 1},
        {"DWORD 0", REG_DWORD, Bytes("\0\0\0\0", 4), 0, 1},
        {"binary 1", REG_BINARY, "1", 1, 1},  // the type is not looked at
        {"127 bytes: 1 then zeros", REG_SZ, "1" + std::string(126, '\0'), 1, 1},
        {"127 bytes: 0 then zeros", REG_SZ, "0" + std::string(126, '\0'), 0, 0},
        {"127 bytes of text", REG_SZ, std::string(127, '1'), 0, 1},
        {"128 bytes: 1 then zeros", REG_SZ, "1" + std::string(127, '\0'), 0, 1},
        {"128 bytes: 0 then zeros", REG_SZ, "0" + std::string(127, '\0'), 0, 1},
    };
    for (const Shape& s : shapes) {
        ResetCore();
        ASSERT_TRUE(DeleteKeyTree(HKEY_LOCAL_MACHINE, Key));
        for (const char* name : Names)
            ASSERT_TRUE(WriteRawValue(HKEY_LOCAL_MACHINE, Key, name, s.type, s.bytes)) << s.name;
        // The bytes are stored as given, with no zero added.
        DWORD type = 0;
        std::string back;
        ASSERT_TRUE(ReadRawValue(HKEY_LOCAL_MACHINE, Key, "ShowFPS", &type, &back));
        ASSERT_EQ(back, s.bytes) << s.name;

        LoadSettings();
        EXPECT_EQ(Shared.ShowFPS, s.offFlag) << s.name;
        EXPECT_EQ(Shared.UnSortPoints, s.offFlag) << s.name;
        EXPECT_EQ(Shared.MouseSens, s.onFlag) << s.name;
        EXPECT_EQ(Shared.Move3D, s.onFlag) << s.name;
    }
}

TEST_F(SettingsStore, LoadReadsEachValueByItsOwnBytes)
{
    // One buffer serves all four reads: a one-byte "1" or "0" after a longer value must
    // not be read together with what the longer one left behind.
    struct Mix {
        const char* name;
        std::string showFps, unSortPoints, mouseSens, move3D;
        uint8_t flags[4];
    };
    const Mix mixes[] = {
        {"long then short", Bytes("10\0", 3), "1", Bytes("00\0", 3), "0", {0, 1, 1, 0}},
        {"short then long", "1", Bytes("1\0", 2), "0", Bytes("0\0", 2), {1, 1, 0, 0}},
        {"text then missing", Bytes("yes\0", 4), "", Bytes("no\0", 3), "", {0, 0, 1, 1}},
    };
    for (const Mix& m : mixes) {
        ResetCore();
        ASSERT_TRUE(DeleteKeyTree(HKEY_LOCAL_MACHINE, Key));
        const std::string* values[] = {&m.showFps, &m.unSortPoints, &m.mouseSens, &m.move3D};
        for (int i = 0; i < 4; ++i)
            if (!values[i]->empty()) {  // empty stands for a missing value here
                ASSERT_TRUE(WriteRawValue(HKEY_LOCAL_MACHINE, Key, Names[i], REG_SZ, *values[i]));
            }
        LoadSettings();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(*Flags[i], m.flags[i]) << m.name << ": " << Names[i];
    }
}

TEST_F(SettingsStore, SaveWritesFourOneByteDigits)
{
    const uint8_t combinations[][4] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}};
    for (const auto& flags : combinations) {
        for (int i = 0; i < 4; ++i)
            *Flags[i] = flags[i];
        SaveSettings();
        for (int i = 0; i < 4; ++i) {
            DWORD type = 0;
            std::string bytes;
            ASSERT_TRUE(ReadRawValue(HKEY_LOCAL_MACHINE, Key, Names[i], &type, &bytes)) << Names[i];
            EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << Names[i];
            EXPECT_EQ(bytes, std::string(1, flags[i] ? '1' : '0')) << Names[i];
        }
        // And what was saved is what the next start loads.
        ResetCore();
        LoadSettings();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(*Flags[i], flags[i]) << Names[i];
    }
}

TEST_F(SettingsStore, SaveOverwritesValuesOfOtherShapes)
{
    for (const char* name : Names)
        ASSERT_TRUE(WriteRawValue(HKEY_LOCAL_MACHINE, Key, name, REG_DWORD, Bytes("\x07\0\0\0", 4)));
    ASSERT_TRUE(WriteRawValue(HKEY_LOCAL_MACHINE, Key, "Other", REG_SZ, Bytes("kept\0", 5)));
    SaveSettings();
    for (int i = 0; i < 4; ++i) {
        DWORD type = 0;
        std::string bytes;
        ASSERT_TRUE(ReadRawValue(HKEY_LOCAL_MACHINE, Key, Names[i], &type, &bytes));
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(bytes, std::string(1, *Flags[i] ? '1' : '0'));
    }
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, Key, "Other"));
}

// LoadSettings and SaveSettings against the real registry: values stored by other
// means in every shape, and what the saver itself leaves there.
#include <gtest/gtest.h>

#include <vector>

#include "host/win32/host.h"
#include "tests/core/stored_values.h"
#include "tests/win32/unit/settings_key.h"
#include "tests/win32/unit/support.h"

namespace {

const char* const Key = SettingsKey;

class SettingsStore : public SettingsKeyTest {};

std::string Bytes(const char* text, size_t length) { return std::string(text, length); }

// The flag that a setting with this start value has after the value; null: missing.
uint8_t FlagAfter(uint8_t startValue, const StoredValue* v)
{
    if (v == nullptr)
        return startValue;
    return startValue != 0 ? v->onFlag : v->offFlag;
}

const StoredValue* Stored(const char* name)
{
    for (const StoredValue& v : StoredValues)
        if (name != nullptr && v.name == std::string(name))
            return &v;
    return nullptr;
}

}  // namespace

TEST_F(SettingsStore, NoKeyOrNoValuesKeepsTheDefaults)
{
    LoadSettings();
    EXPECT_EQ(Flags(), StartValues()) << "no key";

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, Key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    LoadSettings();
    EXPECT_EQ(Flags(), StartValues()) << "an empty key";
}

TEST_F(SettingsStore, LoadReadsEveryStoredShapeByTheRule)
{
    for (const StoredValue& v : StoredValues) {
        ResetCore();
        ASSERT_TRUE(DeleteKeyTree(HKEY_LOCAL_MACHINE, Key));
        std::vector<uint8_t> expected;
        for (const SettingInfo& s : Settings) {
            ASSERT_TRUE(WriteRawValue(HKEY_LOCAL_MACHINE, Key, s.name, static_cast<DWORD>(v.type), v.bytes))
                << v.name;
            expected.push_back(FlagAfter(s.onByDefault, &v));
        }
        // The bytes are stored as given, with no zero added.
        DWORD type = 0;
        std::string back;
        ASSERT_TRUE(ReadRawValue(HKEY_LOCAL_MACHINE, Key, Settings[0].name, &type, &back));
        ASSERT_EQ(back, v.bytes) << v.name;
        ASSERT_EQ(type, static_cast<DWORD>(v.type)) << v.name;

        LoadSettings();
        EXPECT_EQ(Flags(), expected) << v.name;
    }
}

TEST_F(SettingsStore, LoadReadsEachValueByItsOwnBytes)
{
    // One buffer serves every read: a value must not be read together with what a
    // longer one before it left behind. The rows take the two values in turn, so each
    // follows the other; null stands for a missing value. The system ends what it
    // returns of a text with a zero where there is room, but not a binary value.
    const std::pair<const char*, const char*> mixes[] = {
        {"127 bytes of text", "binary 1"},
        {"10", "1 alone"},
        {"00", "0 alone"},
        {"127 bytes of text", "0 alone"},
        {"1 alone", "1 and a zero"},
        {"yes", nullptr},
    };
    for (const auto& [first, second] : mixes) {
        ResetCore();
        ASSERT_TRUE(DeleteKeyTree(HKEY_LOCAL_MACHINE, Key));
        std::vector<uint8_t> expected;
        for (int i = 0; i < SettingCount; ++i) {
            const StoredValue* v = Stored(i % 2 == 0 ? first : second);
            if (v != nullptr) {
                ASSERT_TRUE(
                    WriteRawValue(HKEY_LOCAL_MACHINE, Key, Settings[i].name, static_cast<DWORD>(v->type), v->bytes));
            }
            expected.push_back(FlagAfter(Settings[i].onByDefault, v));
        }
        LoadSettings();
        EXPECT_EQ(Flags(), expected) << first << ", then " << (second != nullptr ? second : "missing");
    }
}

TEST_F(SettingsStore, SaveWritesOneByteDigits)
{
    for (const FlagPattern& p : FlagPatterns) {
        for (int i = 0; i < SettingCount; ++i)
            *Settings[i].flag = p.flag(i);
        SaveSettings();
        for (int i = 0; i < SettingCount; ++i) {
            DWORD type = 0;
            std::string bytes;
            ASSERT_TRUE(ReadRawValue(HKEY_LOCAL_MACHINE, Key, Settings[i].name, &type, &bytes))
                << p.name << ": " << Settings[i].name;
            EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << Settings[i].name;
            EXPECT_EQ(bytes, std::string(1, p.flag(i) ? '1' : '0')) << p.name << ": " << Settings[i].name;
        }
        // And what was saved is what the next start loads.
        ResetCore();
        LoadSettings();
        for (int i = 0; i < SettingCount; ++i)
            EXPECT_EQ(*Settings[i].flag, p.flag(i)) << p.name << ": " << Settings[i].name;
    }
}

TEST_F(SettingsStore, SaveOverwritesValuesOfOtherShapes)
{
    for (const SettingInfo& s : Settings)
        ASSERT_TRUE(WriteRawValue(HKEY_LOCAL_MACHINE, Key, s.name, REG_DWORD, Bytes("\x07\0\0\0", 4)));
    ASSERT_TRUE(WriteRawValue(HKEY_LOCAL_MACHINE, Key, "Other", REG_SZ, Bytes("kept\0", 5)));
    SaveSettings();
    for (const SettingInfo& s : Settings) {
        DWORD type = 0;
        std::string bytes;
        ASSERT_TRUE(ReadRawValue(HKEY_LOCAL_MACHINE, Key, s.name, &type, &bytes));
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << s.name;
        EXPECT_EQ(bytes, std::string(1, *s.flag ? '1' : '0')) << s.name;
    }
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, Key, "Other"));
}

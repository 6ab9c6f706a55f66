// The rule from stored settings bytes to a flag, over the shapes a value can have in
// the registry: written by the saver, by hand, or by other programs.
#include <gtest/gtest.h>

#include <string>

#include "types/settings_rule.h"

namespace {

struct StoredShape {
    const char* name;
    bool found;        // what the query answered
    std::string bytes; // what it returned
    uint8_t offFlag;   // a flag that starts off (ShowFPS, UnSortPoints) afterwards
    uint8_t onFlag;    // a flag that starts on (MouseSens, Move3D) afterwards
};

uint8_t Apply(uint8_t flag, bool onByDefault, const StoredShape& s)
{
    return ApplyStoredSetting(flag, onByDefault, s.found,
                              reinterpret_cast<const uint8_t*>(s.bytes.data()), s.bytes.size());
}

std::string Bytes(const char* text, size_t length) { return std::string(text, length); }

}  // namespace

TEST(ApplyStoredSetting, FollowsTheTextUpToTheFirstZero)
{
    const std::string ones127 = "1" + std::string(SettingsQuerySize - 1, '\0');
    const StoredShape shapes[] = {
        {"missing", false, "", 0, 1},
        {"1 alone", true, "1", 1, 1},
        {"1 and a zero", true, Bytes("1\0", 2), 1, 1},
        {"0 alone", true, "0", 0, 0},
        {"0 and a zero", true, Bytes("0\0", 2), 0, 0},
        {"yes", true, Bytes("yes\0", 4), 0, 1},
        {"no", true, Bytes("no\0", 3), 0, 1},
        {"2", true, Bytes("2\0", 2), 0, 1},
        {"10", true, Bytes("10\0", 3), 0, 1},
        {"00", true, Bytes("00\0", 3), 0, 1},
        {"blank then 1", true, Bytes(" 1\0", 3), 0, 1},
        {"blank then 0", true, Bytes(" 0\0", 3), 0, 1},
        {"empty, no bytes", true, "", 0, 1},
        {"empty, one zero", true, Bytes("\0", 1), 0, 1},
        {"DWORD 1", true, Bytes("\x01\0\0\0", 4), 0, 1},
        {"DWORD 0", true, Bytes("\0\0\0\0", 4), 0, 1},
        {"DWORD 0x31", true, Bytes("1\0\0\0", 4), 1, 1},  // the same bytes as the text "1"
        {"1, zero, more text", true, Bytes("1\0xy", 4), 1, 1},
        {"0, zero, more text", true, Bytes("0\0xy", 4), 0, 0},
        {"127 bytes of text", true, std::string(SettingsQuerySize, '1'), 0, 1},
        {"127 bytes, 1 then zeros", true, ones127, 1, 1},
        {"128 bytes: the query fails", false, "", 0, 1},
    };
    for (const StoredShape& s : shapes) {
        EXPECT_EQ(Apply(0, false, s), s.offFlag) << s.name;
        EXPECT_EQ(Apply(1, true, s), s.onFlag) << s.name;
    }
}

TEST(ApplyStoredSetting, IgnoresBytesBeyondWhatTheQueryReturned)
{
    // One buffer serves all four values; after "10\0" a one-byte "1" leaves "10\0".
    const uint8_t buffer[SettingsBufferSize] = {'1', '0', 0};
    EXPECT_EQ(ApplyStoredSetting(0, false, true, buffer, 1), 1);
    const uint8_t zero[SettingsBufferSize] = {'0', '0', 0};
    EXPECT_EQ(ApplyStoredSetting(1, true, true, zero, 1), 0);
}

TEST(ApplyStoredSetting, OtherTextLeavesTheFlagAsItWas)
{
    // Only one direction per flag: "0" never clears an off-default flag that is on,
    // "1" never sets an on-default flag that is off.
    const uint8_t zero[] = {'0'};
    const uint8_t one[] = {'1'};
    EXPECT_EQ(ApplyStoredSetting(1, false, true, zero, 1), 1);
    EXPECT_EQ(ApplyStoredSetting(0, true, true, one, 1), 0);
    EXPECT_EQ(ApplyStoredSetting(1, false, false, nullptr, 0), 1);
    EXPECT_EQ(ApplyStoredSetting(0, true, false, nullptr, 0), 0);
}

// The settings table against the documented settings, and the rule from stored
// settings bytes to a flag over the shapes a value can have in the registry.
#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "tests/core/stored_values.h"
#include "types/settings_rule.h"
#include "types/state.h"

namespace {

// The query's answer for a stored value, or for none.
uint8_t Apply(uint8_t flag, bool onByDefault, const StoredValue* v)
{
    if (v == nullptr || !v->Fits())
        return ApplyStoredSetting(flag, onByDefault, false, nullptr, 0);
    return ApplyStoredSetting(flag, onByDefault, true, reinterpret_cast<const uint8_t*>(v->bytes.data()),
                              v->bytes.size());
}

}  // namespace

TEST(SettingsTable, HoldsTheStatedSettingsInOrder)
{
    ASSERT_EQ(SettingCount, static_cast<int>(std::size(StatedSettings)));
    Shared = SharedState{};
    std::set<const uint8_t*> flags;
    for (int i = 0; i < SettingCount; ++i) {
        const StatedSetting& stated = StatedSettings[i];
        EXPECT_STREQ(Settings[i].name, stated.name) << i;
        EXPECT_EQ(Settings[i].onByDefault, stated.startValue) << stated.name;
        EXPECT_EQ(*Settings[i].flag, stated.startValue) << stated.name;
        EXPECT_TRUE(flags.insert(Settings[i].flag).second) << stated.name << " shares its flag";
    }
}

TEST(ApplyStoredSetting, FollowsTheTextUpToTheFirstZero)
{
    EXPECT_EQ(Apply(0, false, nullptr), 0) << "missing";
    EXPECT_EQ(Apply(1, true, nullptr), 1) << "missing";
    for (const StoredValue& v : StoredValues) {
        EXPECT_EQ(Apply(0, false, &v), v.offFlag) << v.name;
        EXPECT_EQ(Apply(1, true, &v), v.onFlag) << v.name;
    }
}

TEST(ApplyStoredSetting, IgnoresBytesBeyondWhatTheQueryReturned)
{
    // One buffer serves every value; after "10\0" a one-byte "1" leaves "10\0".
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

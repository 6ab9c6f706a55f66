// How a stored settings value turns into a flag: the one rule between the registry's
// bytes and the one-byte settings. No state; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

// The settings are read into one 128-byte buffer, and each query is offered one byte
// less, so the buffer always ends in a zero whatever the query wrote.
constexpr size_t SettingsBufferSize = 128;
constexpr size_t SettingsQuerySize = SettingsBufferSize - 1;

// The flag after one stored value has been looked at. `found` is false when the
// query failed (value missing, or longer than SettingsQuerySize); otherwise `data`
// and `length` are the bytes the query returned, and the value's text is those bytes
// up to the first zero among them. A flag that starts off is switched on only by the
// text "1", a flag that starts on is switched off only by the text "0"; anything
// else, whatever its type, leaves `flag` as it was.
uint8_t ApplyStoredSetting(uint8_t flag, bool onByDefault, bool found, const uint8_t* data,
                           size_t length);

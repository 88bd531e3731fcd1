// The registration of the speech engine's French and Universal phone converters in the settings store.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class SettingsStore;
}

namespace fenwoll {

/// The settings key that stands for the speech engine's phone-converter tokens.
inline constexpr std::string_view kPhoneConvertersKey = "SpeechPhoneConverters";

/// One value of a converter key; an empty name is the key's default value.
struct ConverterValue {
    std::string_view name;
    std::string_view value;
};

/// One of the four converter keys, with the values written when it is created.
struct ConverterKey {
    std::string_view path; ///< section of the store: "French", "French/Attributes", ...
    std::vector<ConverterValue> values;
};

/// The entry name under which a key's default (unnamed) value is kept.
inline constexpr std::string_view kDefaultValueName = "Default";

/// The four keys in the order they are handled.
const std::vector<ConverterKey>& PhoneConverterKeys();

/// Registers the converters: each key that already holds a value is left untouched; each missing one is
/// written with its values. A store that cannot be written leaves things as they are, silently. Returns how
/// many keys were written.
int RegisterPhoneConverters(platform::SettingsStore& store);

/// The same on the suite's own store (kPhoneConvertersKey).
int RegisterPhoneConverters();

} // namespace fenwoll

#pragma once

#include "core/settingsfile/ConfigValue.h"

#include <map>
#include <string>
#include <vector>

namespace quillmere {

class Preferences;

// The bridge between a settings file's carried preferences and the live
// settings: every carried key names the property stored under that same
// defaults key.
namespace ConfigSettings {

using Values = std::map<std::string, ConfigValue>;

// The carried preferences, each passed through its rule as an incoming
// file's value would be.
Values read(const Preferences& preferences);

// The same values as they are stored, without the rules: what a backup
// must hold to put them back exactly.
Values readAsStored(const Preferences& preferences);

// Sets every property whose value is given with the right kind and differs;
// other keys and kinds are skipped.
void write(const Values& values, Preferences& preferences);

// The rule keys no table binds, in rule order; empty by construction.
std::vector<std::string> unmapped();

} // namespace ConfigSettings
} // namespace quillmere

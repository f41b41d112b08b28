#pragma once

#include "core/settingsfile/ConfigGroup.h"

#include <QString>

#include <vector>

namespace quillmere::configgroup {

// The groups this application offers in settings files: all of them, in order.
const std::vector<ConfigGroup>& available();

// The group's title in the interface language.
QString title(ConfigGroup group);

} // namespace quillmere::configgroup

#pragma once

#include <QString>

#include <string>

namespace quillmere {

class Localization;

// Han characters take Chinese or Japanese shapes depending on the face that
// draws them, and the system's fallback order may put the Japanese face
// first. This puts the face of the interface language first for every family
// the app draws with, Chinese text included: Simplified Chinese for zh-Hans,
// Japanese for ja. Other languages keep the system's order.
namespace HanFaces {

// The face that draws Han characters in that language; empty for the
// system's choice, and when the face is not installed.
QString preferred(const std::string& language);

// Puts the language's face first (or none) from now on; text already laid
// out is drawn again with it.
void use(const std::string& language);

// Uses the language `localization` shows, now and after every change.
void follow(Localization& localization);

} // namespace HanFaces
} // namespace quillmere

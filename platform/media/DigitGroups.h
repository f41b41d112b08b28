#pragma once

#include "platform/media/TextRecognizer.h"

#include <vector>

namespace quillmere::media {

// Tesseract reads some grouped numbers as one word: in faces whose digits
// are narrow with wide side bearings (a "1" in DejaVu Sans), the space between
// "1111 1111" is barely wider than the room around each digit, and the
// groups of a card number come back run together. This splits a word
// between two digits whose gap is clearly wider than the word's usual gap
// between digits, and as wide as a space, so the groups keep their spaces.
// Words without such a gap come back as they are.
std::vector<TextRecognizer::Word> splitDigitGroups(TextRecognizer::Word word);

} // namespace quillmere::media

#include "platform/desktop/live/ChordGrabs.h"

#include <algorithm>

namespace quillmere::desktop::live {

std::optional<ChordGrabs::Chord> ChordGrabs::chordFor(const KeyMap& map, int keyCode, ModifierFlags modifiers,
                                                      std::uint8_t keyboardMode)
{
    const auto keycode = map.xKeycode(keyCode);
    const auto xModifiers = map.xModifiers(modifiers & modifier::chordMask);
    if (!keycode || !xModifiers)
        return std::nullopt;
    return Chord{keyCode, modifiers, KeyGrab{*keycode, *xModifiers, map.lockMasks(), keyboardMode}};
}

bool ChordGrabs::addHotKey(const KeyMap& map, std::uint32_t signature, std::uint32_t id, int keyCode,
                           ModifierFlags modifiers)
{
    const auto chord = chordFor(map, keyCode, modifiers, XCB_GRAB_MODE_ASYNC);
    if (!chord)
        return false;
    const auto sameKeys = [&](const KeyGrab& grab) {
        return grab.keycode == chord->grab.keycode && grab.modifiers == chord->grab.modifiers;
    };
    for (const HotKey& hotKey : hotKeys_)
        if ((hotKey.id.signature == signature && hotKey.id.id == id) || sameKeys(hotKey.chord.grab))
            return false;
    for (const Held& held : held_)
        if (sameKeys(held.chord.grab))
            return false;
    if (!grabKey(connection_, chord->grab))
        return false;
    hotKeys_.push_back({*chord, {signature, id}});
    return true;
}

void ChordGrabs::removeHotKey(std::uint32_t signature, std::uint32_t id)
{
    const auto found = std::find_if(hotKeys_.begin(), hotKeys_.end(),
        [&](const HotKey& hotKey) { return hotKey.id.signature == signature && hotKey.id.id == id; });
    if (found == hotKeys_.end())
        return;
    ungrabKey(connection_, found->chord.grab);
    hotKeys_.erase(found);
}

bool ChordGrabs::hold(const KeyMap& map, int keyCode, ModifierFlags modifiers)
{
    const auto chord = chordFor(map, keyCode, modifiers, XCB_GRAB_MODE_SYNC);
    if (!chord)
        return false;
    for (Held& held : held_) {
        if (held.chord.grab == chord->grab) {
            ++held.holders;
            return true;
        }
    }
    if (!grabKey(connection_, chord->grab))
        return false;
    held_.push_back({*chord});
    return true;
}

void ChordGrabs::stopHolding(int keyCode, ModifierFlags modifiers)
{
    const auto found = std::find_if(held_.begin(), held_.end(), [&](const Held& held) {
        return held.chord.keyCode == keyCode && held.chord.modifiers == modifiers;
    });
    if (found == held_.end() || --found->holders > 0)
        return;
    ungrabKey(connection_, found->chord.grab);
    held_.erase(found);
}

bool ChordGrabs::isHeld(std::uint8_t keycode, std::uint16_t chordState) const
{
    return std::any_of(held_.begin(), held_.end(), [&](const Held& held) {
        return held.chord.grab.keycode == keycode && held.chord.grab.modifiers == chordState;
    });
}

std::optional<ChordGrabs::HotKeyId> ChordGrabs::keyPressed(std::uint8_t keycode, std::uint16_t chordState)
{
    for (HotKey& hotKey : hotKeys_) {
        if (hotKey.chord.grab.keycode != keycode || hotKey.chord.grab.modifiers != chordState)
            continue;
        // Held keys repeat as presses without releases: once per press.
        if (hotKey.down)
            return std::nullopt;
        hotKey.down = true;
        return hotKey.id;
    }
    return std::nullopt;
}

void ChordGrabs::keyReleased(std::uint8_t keycode)
{
    // The modifiers may be let go first: the key alone ends the press.
    for (HotKey& hotKey : hotKeys_)
        if (hotKey.chord.grab.keycode == keycode)
            hotKey.down = false;
}

void ChordGrabs::regrab(const KeyMap& map)
{
    // A new keyboard (the XTest device's first key, another layout) mostly
    // leaves a chord on the keys it had: its grab stays, since letting go
    // even for a moment loses a press made meanwhile. A chord that moved is
    // grabbed at its new place before the old one is let go.
    const auto again = [&](Chord& chord) {
        const auto moved = chordFor(map, chord.keyCode, chord.modifiers, chord.grab.keyboardMode);
        if (!moved) {
            ungrabKey(connection_, chord.grab);
            return;
        }
        if (moved->grab == chord.grab)
            return;
        moveGrab(connection_, chord.grab, moved->grab);
        chord.grab = moved->grab;
    };
    for (HotKey& hotKey : hotKeys_)
        again(hotKey.chord);
    for (Held& held : held_)
        again(held.chord);
}

} // namespace quillmere::desktop::live

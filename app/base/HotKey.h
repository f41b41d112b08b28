#pragma once

#include "app/base/Shortcut.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace quillmere {

// One registered global hot key; it unregisters its chord when it goes.
class HotKey {
public:
    // The four-character signature of the app's hot keys ("MRLD").
    static constexpr std::uint32_t signature = 0x4D524C44;

    // Registers the chord; null when the system refuses it (taken by another
    // application, or a key code or mask out of range). Every call uses up
    // one id, refused or not.
    static std::unique_ptr<HotKey> create(const Shortcut& shortcut, std::function<void()> action);

    // The press time of the hot key whose action is running, for activating
    // a window with it; 0 outside an action or where the session has none.
    static std::uint32_t pressTime();

    ~HotKey();
    HotKey(const HotKey&) = delete;
    HotKey& operator=(const HotKey&) = delete;

    std::uint32_t id() const { return id_; }

private:
    explicit HotKey(std::uint32_t id) : id_(id) {}

    std::uint32_t id_;
};

} // namespace quillmere

#pragma once

#include <stdexcept>
#include <string>

namespace quillmere::desktop {

// Why a login item could not be registered or unregistered.
class LoginItemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether the app starts when the user logs in. On X11 desktops this is an
// XDG autostart entry; the simulated desktop keeps it in memory.
class LoginItems {
public:
    virtual ~LoginItems() = default;

    static LoginItems& shared();

    // Registered for this very program, not hidden.
    virtual bool enabled() const = 0;
    // Both throw LoginItemError and leave the registration as it was.
    virtual void registerApp() = 0;
    virtual void unregisterApp() = 0;
};

} // namespace quillmere::desktop

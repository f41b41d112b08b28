#pragma once

namespace quillmere::desktop {

// Which desktop the stand-ins talk to: the simulated one (tests, headless
// runs under the offscreen platform) or the real X11 session.
enum class Backend { sim, live };

// Decided once per process from QT_QPA_PLATFORM: "offscreen…" is sim.
Backend backend();

} // namespace quillmere::desktop

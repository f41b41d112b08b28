#include "platform/desktop/LoginItems.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/live/AutostartEntry.h"
#include "platform/desktop/sim/SimLoginItems.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"

namespace quillmere::desktop {

LoginItems& LoginItems::shared()
{
    if (backend() == Backend::sim)
        return SimLoginItems::shared();
    static AutostartEntry live = [] {
        const Bundle bundle = Bundle::main();
        return AutostartEntry(paths::configHome().value_or(std::filesystem::path()),
                              bundle.identifier().value_or("app.quillmere.Quillmere"),
                              bundle.infoString("CFBundleName").value_or("Quillmere"),
                              paths::executable().value_or(std::filesystem::path()));
    }();
    return live;
}

} // namespace quillmere::desktop

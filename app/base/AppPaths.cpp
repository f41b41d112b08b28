#include "app/base/AppPaths.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"

#include <stdexcept>

namespace quillmere::AppPaths {

std::filesystem::path dataFolder()
{
    const auto support = paths::applicationSupport();
    if (!support)
        throw std::runtime_error("The account has no home folder.");
    const auto name = Bundle::main().infoString("CFBundleName");
    return *support / (name && !name->empty() ? *name : "Quillmere");
}

} // namespace quillmere::AppPaths

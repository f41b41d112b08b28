#include "app/base/StandardDefaults.h"

#include "platform/foundation/Bundle.h"

namespace quillmere {

UserDefaults& standardUserDefaults()
{
    static UserDefaults defaults(Bundle::main().identifier().value_or(kApplicationIdentifier));
    return defaults;
}

} // namespace quillmere

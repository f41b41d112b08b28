#include "app/settings/Activation.h"

#include "platform/desktop/Workspace.h"

#include <memory>

namespace quillmere {

void whenAppBecomesActive(QObject* context, std::function<void()> then)
{
    auto& workspace = desktop::Workspace::shared();
    // The front application changes often; only becoming front counts.
    auto wasFront = std::make_shared<bool>(workspace.isSelfFront());
    QObject::connect(&workspace, &desktop::Workspace::frontApplicationChanged, context,
        [&workspace, wasFront, then = std::move(then)] {
            const bool front = workspace.isSelfFront();
            const bool became = front && !*wasFront;
            *wasFront = front;
            if (became)
                then();
        });
}

} // namespace quillmere

#pragma once

#include "app/feedback/FeedbackForm.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimServices.h"
#include "platform/foundation/PropertyList.h"
#include "tests/app/base/ShellFixture.h"

#include <fstream>

namespace quillmere::testing {

// A bundle of the test's own whose information names the feedback
// addresses, the built string tables, and sample device details.
struct FeedbackFixture : ShellFixture {
    TempDir bundleDir;
    PropertyValue::Dictionary info{
        {"CFBundleShortVersionString", "0.3.0"},
        {"CFBundleVersion", "86"},
        {"QuillmereFeedbackAPIURL", "https://feedback.example.com/api/feedback"},
        {"QuillmereFeedbackURL", "mailto:feedback@example.com"},
    };

    FeedbackFixture()
    {
        desktop::SimDesktop::shared().reset();
        writeInfo();
    }

    static Feedback::Diagnostics sample()
    {
        return {"0.3.0", 86, "15.2.0", "MacBookPro18,3", 2, "en"};
    }

    // Rewrites Info.plist after `info` changed.
    void writeInfo()
    {
        std::ofstream(bundleDir.path() / "Info.plist", std::ios::binary | std::ios::trunc)
            << propertylist::encode(PropertyValue(info), propertylist::Format::xml);
    }

    Bundle bundle() const { return *Bundle::open(bundleDir.path()); }

    FeedbackForm::Services services(Feedback::Timeouts timeouts = {})
    {
        FeedbackForm::Services made;
        made.localization = localization.get();
        made.workspace = &desktop::SimDesktop::shared().workspace();
        made.pasteboard = &desktop::SimDesktop::shared().pasteboard();
        made.bundle = [dir = bundleDir.path()] { return *Bundle::open(dir); };
        made.diagnostics = [] { return sample(); };
        made.timeouts = timeouts;
        return made;
    }
};

} // namespace quillmere::testing

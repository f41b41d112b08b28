#include "platform/desktop/SymbolImages.h"

#include <gtest/gtest.h>

namespace quillmere::desktop {
namespace {

TEST(SystemSymbol, KnownNamesHaveAPictureOthersNone)
{
    for (const char* name : {"checkmark", "checkmark.circle.fill", "exclamationmark.triangle", "qrcode",
             "text.viewfinder", "doc.on.doc", "pin.fill", "eye.slash", "folder", "trash"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(systemSymbol(name).isNull());
        EXPECT_FALSE(systemSymbol(name).pixmap(QSize(16, 16)).isNull());
    }
    EXPECT_TRUE(systemSymbol("no.such.symbol").isNull());
    EXPECT_TRUE(systemSymbol("").isNull());
}

} // namespace
} // namespace quillmere::desktop

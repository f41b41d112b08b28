#include "platform/desktop/SymbolImages.h"

#include <QApplication>
#include <QStyle>

#include <array>

namespace quillmere::desktop {

namespace {

struct SymbolRow {
    std::string_view name;
    const char* themeIcon;
    QStyle::StandardPixmap fallback;
};

// The symbols the app shows, by the closest freedesktop icon and the
// style's own picture for sessions without an icon theme.
constexpr std::array symbols = {
    SymbolRow{"checkmark", "object-select", QStyle::SP_DialogApplyButton},
    SymbolRow{"checkmark.circle", "object-select", QStyle::SP_DialogApplyButton},
    SymbolRow{"checkmark.circle.fill", "object-select", QStyle::SP_DialogApplyButton},
    SymbolRow{"exclamationmark.triangle", "dialog-warning", QStyle::SP_MessageBoxWarning},
    SymbolRow{"exclamationmark.triangle.fill", "dialog-warning", QStyle::SP_MessageBoxWarning},
    SymbolRow{"exclamationmark.circle", "dialog-error", QStyle::SP_MessageBoxCritical},
    SymbolRow{"xmark", "window-close", QStyle::SP_DialogCloseButton},
    SymbolRow{"xmark.circle.fill", "dialog-cancel", QStyle::SP_DialogCancelButton},
    SymbolRow{"minus.circle", "list-remove", QStyle::SP_DialogCancelButton},
    SymbolRow{"trash", "user-trash", QStyle::SP_TrashIcon},
    SymbolRow{"folder", "folder", QStyle::SP_DirIcon},
    SymbolRow{"folder.badge.questionmark", "folder", QStyle::SP_DirIcon},
    SymbolRow{"doc.on.doc", "edit-copy", QStyle::SP_FileIcon},
    SymbolRow{"doc.on.clipboard", "edit-paste", QStyle::SP_FileIcon},
    SymbolRow{"photo", "image-x-generic", QStyle::SP_FileIcon},
    SymbolRow{"photo.stack", "image-x-generic", QStyle::SP_FileIcon},
    SymbolRow{"photo.artframe", "image-x-generic", QStyle::SP_FileIcon},
    SymbolRow{"qrcode", "view-barcode-qr", QStyle::SP_FileDialogContentsView},
    SymbolRow{"text.viewfinder", "edit-find", QStyle::SP_FileDialogContentsView},
    SymbolRow{"text.magnifyingglass", "edit-find", QStyle::SP_FileDialogContentsView},
    SymbolRow{"magnifyingglass", "edit-find", QStyle::SP_FileDialogContentsView},
    SymbolRow{"tablecells", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
    SymbolRow{"list.number", "format-list-ordered", QStyle::SP_FileDialogListView},
    SymbolRow{"link", "insert-link", QStyle::SP_DriveNetIcon},
    SymbolRow{"globe", "applications-internet", QStyle::SP_DriveNetIcon},
    SymbolRow{"pin", "view-pin", QStyle::SP_TitleBarShadeButton},
    SymbolRow{"pin.fill", "view-pin", QStyle::SP_TitleBarShadeButton},
    SymbolRow{"eye.slash", "view-hidden", QStyle::SP_MessageBoxInformation},
    SymbolRow{"hand.tap", "input-mouse", QStyle::SP_MessageBoxInformation},
    SymbolRow{"hand.raised", "dialog-information", QStyle::SP_MessageBoxInformation},
    SymbolRow{"play.fill", "media-playback-start", QStyle::SP_MediaPlay},
    SymbolRow{"pause.fill", "media-playback-pause", QStyle::SP_MediaPause},
    SymbolRow{"pause.circle.fill", "media-playback-pause", QStyle::SP_MediaPause},
    SymbolRow{"stop.fill", "media-playback-stop", QStyle::SP_MediaStop},
    SymbolRow{"record.circle", "media-record", QStyle::SP_MediaPlay},
    SymbolRow{"timer", "chronometer", QStyle::SP_BrowserReload},
    SymbolRow{"chevron.left", "go-previous", QStyle::SP_ArrowLeft},
    SymbolRow{"chevron.right", "go-next", QStyle::SP_ArrowRight},
    SymbolRow{"chevron.up", "go-up", QStyle::SP_ArrowUp},
    SymbolRow{"chevron.down", "go-down", QStyle::SP_ArrowDown},
    SymbolRow{"arrow.right.to.line", "go-last", QStyle::SP_MediaSkipForward},
    SymbolRow{"gearshape", "preferences-system", QStyle::SP_ComputerIcon},
};

} // namespace

QIcon systemSymbol(std::string_view name)
{
    for (const SymbolRow& row : symbols) {
        if (row.name != name)
            continue;
        const QIcon themed = QIcon::fromTheme(row.themeIcon);
        if (!themed.isNull() || !qApp)
            return themed;
        return QApplication::style()->standardIcon(row.fallback);
    }
    return {};
}

} // namespace quillmere::desktop

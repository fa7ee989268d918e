#pragma once

#include "core/settings/PlayerSettings.h"
#include "core/settings/SectionHolder.h"
#include "model/server/MusicServerType.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppRouter;
class UserTipsBloc;

// The one-time hint that Jellyfin and Emby list genres only once a library
// partition is chosen. It follows the user-tips holder: entering the genre
// list with such a server, before the user has acknowledged the hint, asks
// the shell to show it. QML: `pageShell.genreHint`, signal `hintRequested`;
// the genres page calls `genresEntered()`; both buttons call `acknowledge()`
// and close the dialog, "Go to Settings" then `openLibrarySettings()`.
class GenrePartitionHint : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
public:
    struct CurrentServer {
        MusicServerType type;
        // The id of the current library's settings.
        QString libraryId;
    };
    using CurrentServerReader = std::function<std::optional<CurrentServer>()>;

    explicit GenrePartitionHint(AppRouter& router, QObject* parent = nullptr);

    // `player` keeps the acknowledged hints (the player settings' tip flags).
    void attach(UserTipsBloc& tips, CurrentServerReader currentServer, SectionHolder<PlayerSettings>& player);

    // The genre list was entered: tells the user-tips holder, whose answer
    // brings the hint when it applies.
    Q_INVOKABLE void genresEntered();
    // Remembers the hint in the player settings, so it never comes again.
    Q_INVOKABLE void acknowledge();
    // The current library's settings page (an empty id without a server).
    Q_INVOKABLE void openLibrarySettings();

signals:
    void hintRequested();

private:
    void onEnterGenre();

    AppRouter& m_router;
    CurrentServerReader m_currentServer;
    SectionHolder<PlayerSettings>* m_player = nullptr;
    QMetaObject::Connection m_listening;
    QPointer<UserTipsBloc> m_tips;
};

} // namespace vantelo

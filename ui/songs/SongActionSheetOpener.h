#pragma once

#include "core/async/Lifetime.h"
#include "core/shell/SharedUiState.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/dialogs/QmlSongListDialogs.h"
#include "ui/songs/SongActionSheetModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <memory>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class SongActions;

// Opens the action sheet of the song playing now (the now-playing page's
// "more" button): the song's library row with its local state is looked up
// by its row key; when it is there, `sheet` becomes a new sheet for it and
// `sheetWanted` asks the page to show it. No current song, or none stored:
// nothing. The sheet's download, artist and album cells act here; its timer,
// speed and close wants are the page's (they open the page's own dialogs).
// The sheet lives until the next one opens or the opener goes.
class SongActionSheetOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::NowPlayingServices* services READ services WRITE setServices NOTIFY availableChanged)
    Q_PROPERTY(vantelo::QmlSongListDialogs* dialogs READ dialogs WRITE setDialogs NOTIFY availableChanged)
    Q_PROPERTY(vantelo::AppRouter* router READ router WRITE setRouter NOTIFY availableChanged)
    Q_PROPERTY(vantelo::SharedUiState* uiState READ uiState WRITE setUiState NOTIFY availableChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(vantelo::SongActionSheetModel* sheet READ sheet NOTIFY sheetChanged)
public:
    explicit SongActionSheetOpener(QObject* parent = nullptr);
    ~SongActionSheetOpener() override;

    NowPlayingServices* services() const { return m_services; }
    void setServices(NowPlayingServices* services);
    QmlSongListDialogs* dialogs() const { return m_dialogs; }
    void setDialogs(QmlSongListDialogs* dialogs);
    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);
    SharedUiState* uiState() const { return m_uiState; }
    void setUiState(SharedUiState* uiState);
    bool available() const { return m_actions != nullptr; }
    SongActionSheetModel* sheet() const { return m_sheet; }

    Q_INVOKABLE void openForCurrentSong();
    QCoro::Task<> openForCurrentSongTask();

signals:
    void availableChanged();
    void sheetChanged();
    void sheetWanted();

private:
    void rebuildActions();
    void show(const SongEntity& song);
    void runAction(SongMenuAction action, const SongEntity& song);

    QPointer<NowPlayingServices> m_services;
    QPointer<QmlSongListDialogs> m_dialogs;
    QPointer<AppRouter> m_router;
    QPointer<SharedUiState> m_uiState;
    std::unique_ptr<SongActions> m_actions;
    QPointer<SongActionSheetModel> m_sheet;
    Lifetime m_lifetime;
};

} // namespace vantelo

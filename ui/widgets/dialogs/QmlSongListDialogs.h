#pragma once

#include "ui/widgets/dialogs/DownloadSettingsModel.h"
#include "ui/widgets/dialogs/AddToPlaylistModel.h"
#include "ui/widgets/dialogs/DeleteLocalFilesModel.h"
#include "ui/widgets/dialogs/SongListDialogs.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class PanelResult;

// The song lists' dialogs in the window: each ask publishes what its dialog
// shows and announces itself (`confirmWanted`, `addToPlaylistWanted`,
// `deleteFilesWanted`, `downloadWanted`); the dialog host in QML shows it in the shell's panel
// and hands the panel's result back through `watch`. One ask is open at a
// time: a new one answers the open one as dismissed. QML: `pageShell.songListDialogs`.
class QmlSongListDialogs : public QObject, public SongListDialogs {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
    Q_PROPERTY(QString title READ title NOTIFY askChanged)
    Q_PROPERTY(QString message READ message NOTIFY askChanged)
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY askChanged)
    Q_PROPERTY(QString cancelLabel READ cancelLabel NOTIFY askChanged)
    Q_PROPERTY(QStringList songIds READ songIds NOTIFY askChanged)
    Q_PROPERTY(vantelo::DeleteLocalFilesModel* deletion READ deletion NOTIFY askChanged)
    Q_PROPERTY(vantelo::AddToPlaylistModel* addition READ addition NOTIFY askChanged)
    Q_PROPERTY(vantelo::DownloadSettingsModel* download READ download NOTIFY askChanged)
public:
    // Makes the delete-local-files dialog's model for the songs (owned by the caller of the factory).
    using DeletionFactory = std::function<DeleteLocalFilesModel*(QList<SongEntity>, QObject* parent)>;

    using QObject::QObject;
    void setDeletionFactory(DeletionFactory factory) { m_deletionFactory = std::move(factory); }
    // Makes the add-to-playlist dialog's model for the song ids (owned by the caller of the factory).
    using AdditionFactory = std::function<AddToPlaylistModel*(QStringList, QObject* parent)>;
    void setAdditionFactory(AdditionFactory factory) { m_additionFactory = std::move(factory); }
    // Makes the download settings dialog's model for the songs (owned by the caller of the factory).
    using DownloadFactory = std::function<DownloadSettingsModel*(QList<SongEntity>, QObject* parent)>;
    void setDownloadFactory(DownloadFactory factory) { m_downloadFactory = std::move(factory); }

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QString confirmLabel() const { return m_confirmLabel; }
    QString cancelLabel() const { return m_cancelLabel; }
    QStringList songIds() const { return m_songIds; }
    DeleteLocalFilesModel* deletion() const { return m_deletion; }
    AddToPlaylistModel* addition() const { return m_addition; }
    DownloadSettingsModel* download() const { return m_download; }

    QCoro::Task<bool> confirmWarning(QString title, QString message, QString confirmLabel,
                                     QString cancelLabel) override;
    QCoro::Task<> addToPlaylist(QStringList songIds) override;
    QCoro::Task<> deleteLocalFiles(QList<SongEntity> songs) override;
    QCoro::Task<> downloadSongs(QList<SongEntity> songs) override;

    // The shown dialog's panel: its result answers the open ask.
    Q_INVOKABLE void watch(vantelo::PanelResult* result);
    // Ends the open ask as dismissed without a dialog.
    Q_INVOKABLE void dismiss() { answer({}); }

signals:
    void askChanged();
    void confirmWanted();
    void addToPlaylistWanted();
    void deleteFilesWanted();
    void downloadWanted();
    // Internal: the open ask's answer, invalid when dismissed.
    void answered(const QVariant& answer);

private:
    QCoro::Task<QVariant> ask(void (QmlSongListDialogs::*wanted)());
    void answer(const QVariant& value);

    QString m_title;
    QString m_message;
    QString m_confirmLabel;
    QString m_cancelLabel;
    QStringList m_songIds;
    QPointer<DeleteLocalFilesModel> m_deletion;
    DeletionFactory m_deletionFactory;
    QPointer<AddToPlaylistModel> m_addition;
    AdditionFactory m_additionFactory;
    QPointer<DownloadSettingsModel> m_download;
    DownloadFactory m_downloadFactory;
    bool m_open = false;
};

} // namespace vantelo

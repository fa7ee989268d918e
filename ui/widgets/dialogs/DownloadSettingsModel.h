#pragma once

#include "core/async/Lifetime.h"
#include "library/downloads/DownloadSettingsDialog.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class DownloadScreenServices;

// The download settings dialog for QML, made by a song list with the songs
// to queue and its callback: the folder shown, the quality options and the
// "Change" and "Start Download" actions. The folder chooser is the dialog's
// own FolderDialog: the model asks for it (folderChooserRequested) and the
// QML answers with folderChosen, an empty address when cancelled.
class DownloadSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the song list that opens the dialog")
    Q_PROPERTY(QString location READ location NOTIFY changed)
    // Each option: { label, checked }.
    Q_PROPERTY(QVariantList qualities READ qualities NOTIFY changed)
public:
    DownloadSettingsModel(DownloadScreenServices& services, QList<SongEntity> songs, std::function<void()> onStart,
                          QObject* parent = nullptr);
    ~DownloadSettingsModel() override;

    QString location() const { return m_dialog.location(); }
    QVariantList qualities() const;

    Q_INVOKABLE void chooseQuality(int index);
    Q_INVOKABLE void changeLocation();
    Q_INVOKABLE void folderChosen(const QUrl& folder);
    // Queues the songs; `started` follows once they are queued.
    Q_INVOKABLE void startDownload();

signals:
    void changed();
    void folderChooserRequested(const QString& title, const QUrl& startFolder);
    void folderAnswered(const QString& folder);
    void started(int count);

private:
    QCoro::Task<std::optional<QString>> askForFolder(QString title, QString startFolder);
    QCoro::Task<> changeLocationTask();
    QCoro::Task<> startDownloadTask();

    DownloadScreenServices& m_services;
    DownloadSettingsDialog m_dialog;
    Lifetime m_lifetime;
};

} // namespace vantelo

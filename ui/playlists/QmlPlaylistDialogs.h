#pragma once

#include "library/playlists/PlaylistDialogs.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class PanelResult;

// The playlist file flows' dialogs in the window: the message dialog in the
// shell's panel, the file dialogs of Qt Quick Dialogs. Each ask publishes its
// texts and announces itself (`infoWanted`, `openFileWanted`,
// `saveFileWanted`); the dialog host in QML shows the dialog and hands the
// user's answer back. One ask is open at a time: a new one answers the open
// one with none. QML: `pageShell.playlistDialogs`.
class QmlPlaylistDialogs : public QObject, public PlaylistDialogs {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
    Q_PROPERTY(QString title READ title NOTIFY askChanged)
    Q_PROPERTY(QString message READ message NOTIFY askChanged)
    Q_PROPERTY(QString confirmText READ confirmText NOTIFY askChanged)
    Q_PROPERTY(QString cancelText READ cancelText NOTIFY askChanged)
    Q_PROPERTY(QString suggestedName READ suggestedName NOTIFY askChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters NOTIFY askChanged)
    Q_PROPERTY(QString defaultSuffix READ defaultSuffix NOTIFY askChanged)
public:
    using QObject::QObject;

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QString confirmText() const { return m_confirmText; }
    QString cancelText() const { return m_cancelText; }
    QString suggestedName() const { return m_suggestedName; }
    // One filter of the allowed extensions, as file dialogs take them.
    QStringList nameFilters() const { return m_nameFilters; }
    // The first allowed extension, added to a saved name typed without one.
    QString defaultSuffix() const { return m_extensions.value(0); }

    QCoro::Task<std::optional<bool>> askInfo(QString title, QString message, QString confirmText,
                                             QString cancelText) override;
    QCoro::Task<std::optional<ChosenFile>> openFile(QString title, QStringList extensions) override;
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName, QStringList extensions) override;

    // Where the file dialogs start: the documents folder (the home folder
    // when there is none); the save dialog with the suggested name there.
    Q_INVOKABLE QUrl startFolderUrl() const;
    Q_INVOKABLE QUrl suggestedSaveUrl() const;
    // The message dialog's panel: a true or false result answers the ask,
    // a dismissed panel (no result) answers none.
    Q_INVOKABLE void watchInfo(vantelo::PanelResult* result);
    // The chosen file; its content is read here. An unreadable file answers none.
    Q_INVOKABLE void fileChosen(const QUrl& file);
    // The chosen path to save to.
    Q_INVOKABLE void savePathChosen(const QUrl& file);
    // The open dialog was closed without a choice.
    Q_INVOKABLE void dismiss();

signals:
    void askChanged();
    void infoWanted();
    void openFileWanted();
    void saveFileWanted();
    // Internal: the open ask's answer, invalid for none.
    void answered(const QVariant& answer);

private:
    // Answers an open ask with none, publishes the new texts, announces the
    // ask with `wanted` and waits for its answer.
    QCoro::Task<QVariant> ask(QString title, QStringList extensions, void (QmlPlaylistDialogs::*wanted)());
    void answer(const QVariant& value);

    QString m_title;
    QString m_message;
    QString m_confirmText;
    QString m_cancelText;
    QString m_suggestedName;
    QStringList m_extensions;
    QStringList m_nameFilters;
    bool m_open = false;
};

} // namespace vantelo

#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantelo {

// A file the user chose to open: its name and its content.
struct ChosenFile {
    QString name;
    QByteArray content;
};

// The dialogs the playlist file flows ask the user through: the message
// dialog and the platform file dialogs (Qt Quick Dialogs in the application,
// a scripted fake in tests). Each answers none when the user closes it.
class PlaylistDialogs {
public:
    virtual ~PlaylistDialogs() = default;
    // An info message with two buttons: true for the confirm button, false for the cancel button.
    virtual QCoro::Task<std::optional<bool>> askInfo(QString title, QString message, QString confirmText,
                                                     QString cancelText) = 0;
    // One file of the given extensions.
    virtual QCoro::Task<std::optional<ChosenFile>> openFile(QString title, QStringList extensions) = 0;
    // The path to save to, starting from the suggested file name.
    virtual QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName,
                                                         QStringList extensions) = 0;
};

} // namespace vantelo

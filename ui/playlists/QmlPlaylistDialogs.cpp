/*
 * Turns dialogs shown by QML into calls that C++ can await. A question stores its texts in shared
 * fields and goes through ask, which signals QML to open the dialog and waits for answered. QML
 * reports back through watchInfo, fileChosen, savePathChosen or dismiss, and these all lead to
 * answer. There is one set of fields, so one question is open at a time and a new one ends the
 * older with an empty answer.
 */
#include "ui/playlists/QmlPlaylistDialogs.h"

#include "core/logging/Log.h"
#include "ui/widgets/panel/PanelResult.h"

#include <QCoroSignal>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantelo {

namespace {

// The extensions "m3u" and "m3u8" give the single filter "M3U (*.m3u *.m3u8)"; an empty list gives
// no filter.
QStringList nameFiltersOf(const QStringList& extensions)
{
    if (extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    // Named after the first extension: the dialog's filter box is narrow.
    return {extensions.first().toUpper() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')')};
}

} // namespace

QCoro::Task<QVariant> QmlPlaylistDialogs::ask(QString title, QStringList extensions, void (QmlPlaylistDialogs::*wanted)())
{
    // Ends a question that is still open, so that its caller does not wait for an answer meant for
    // this one.
    answer({});
    m_title = std::move(title);
    m_extensions = std::move(extensions);
    m_nameFilters = nameFiltersOf(m_extensions);
    m_open = true;
    // Sent before the dialog is asked for, so that it opens with the new title and filters.
    emit askChanged();
    emit(this->*wanted)();
    // Waiting begins after the signal above has returned, so its handler should only open the
    // dialog and let the answer come later.
    const QVariant value = co_await qCoro(this, &QmlPlaylistDialogs::answered);
    co_return value;
}

void QmlPlaylistDialogs::answer(const QVariant& value)
{
    // A second report for the same question, such as a dismissal after a choice, ends here. The
    // flag is cleared before the signal so that a handler calling back cannot answer twice.
    if (!m_open)
        return;
    m_open = false;
    emit answered(value);
}

QCoro::Task<std::optional<bool>> QmlPlaylistDialogs::askInfo(QString title, QString message, QString confirmText,
                                                             QString cancelText)
{
    // Stored before ask, whose askChanged signal makes QML read these texts.
    m_message = std::move(message);
    m_confirmText = std::move(confirmText);
    m_cancelText = std::move(cancelText);
    const QVariant value = co_await ask(std::move(title), {}, &QmlPlaylistDialogs::infoWanted);
    // Keeps a dismissed dialog (no value) apart from a button that answered false.
    if (value.typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return value.toBool();
}

QCoro::Task<std::optional<ChosenFile>> QmlPlaylistDialogs::openFile(QString title, QStringList extensions)
{
    const QVariant value = co_await ask(std::move(title), std::move(extensions), &QmlPlaylistDialogs::openFileWanted);
    if (!value.canConvert<ChosenFile>())
        co_return std::nullopt;
    co_return value.value<ChosenFile>();
}

QCoro::Task<std::optional<QString>> QmlPlaylistDialogs::saveFile(QString title, QString suggestedName,
                                                                 QStringList extensions)
{
    m_suggestedName = std::move(suggestedName);
    const QVariant value = co_await ask(std::move(title), std::move(extensions), &QmlPlaylistDialogs::saveFileWanted);
    if (value.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return value.toString();
}

QUrl QmlPlaylistDialogs::startFolderUrl() const
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may be unknown or not exist on disk; the home folder then takes its
    // place.
    return QUrl::fromLocalFile(!documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath());
}

QUrl QmlPlaylistDialogs::suggestedSaveUrl() const
{
    return QUrl::fromLocalFile(QDir(startFolderUrl().toLocalFile()).filePath(m_suggestedName));
}

void QmlPlaylistDialogs::watchInfo(PanelResult* result)
{
    if (!result)
        return;
    connect(result, &PanelResult::finished, this, [this](const QVariant& value) {
        // Anything but a bool counts as dismissed.
        answer(value.typeId() == QMetaType::Bool ? value : QVariant());
    });
}

void QmlPlaylistDialogs::fileChosen(const QUrl& file)
{
    QFile chosen(file.toLocalFile());
    // A remote URL or an unreadable file still has to answer, or openFile would wait on; its
    // caller gets no value, as after a dismissal.
    if (!file.isLocalFile() || !chosen.open(QIODevice::ReadOnly)) {
        logWarning(QStringLiteral("无法读取文件：") + file.toString());
        answer({});
        return;
    }
    // Passes the bare file name without its folder, and the whole content read into memory.
    answer(QVariant::fromValue(ChosenFile{QFileInfo(chosen).fileName(), chosen.readAll()}));
}

void QmlPlaylistDialogs::savePathChosen(const QUrl& file)
{
    // Only the path is handed over, and nothing is written here; a URL that is not a local file
    // counts as dismissed.
    answer(file.isLocalFile() ? QVariant(file.toLocalFile()) : QVariant());
}

void QmlPlaylistDialogs::dismiss() { answer({}); }

} // namespace vantelo

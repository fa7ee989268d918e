/*
 * Turns each dialog request into a coroutine that announces itself to QML and sleeps until the
 * shared answered signal wakes it. A request first calls answer({}) to end the earlier ask, before
 * its own wait begins, so it can't take that dismissal for its own answer. Then it stores its
 * texts or model and calls ask().
 */
#include "ui/widgets/dialogs/QmlSongListDialogs.h"

#include "ui/widgets/panel/PanelResult.h"
#include "ui/widgets/dialogs/DeleteLocalFilesModel.h"

#include <QCoroSignal>

namespace vantelo {

QCoro::Task<QVariant> QmlSongListDialogs::ask(void (QmlSongListDialogs::*wanted)())
{
    m_open = true;
    // The properties are announced before the dialog is, so QML reads this ask's data when it
    // opens.
    emit askChanged();
    emit(this->*wanted)();
    const QVariant value = co_await qCoro(this, &QmlSongListDialogs::answered);
    co_return value;
}

void QmlSongListDialogs::answer(const QVariant& value)
{
    if (!m_open)
        return;
    // Cleared before the signal goes out, so a second result for the same ask is ignored.
    m_open = false;
    emit answered(value);
}

void QmlSongListDialogs::watch(PanelResult* result)
{
    if (!result)
        return;
    connect(result, &PanelResult::finished, this, [this](const QVariant& value) { answer(value); });
}

QCoro::Task<bool> QmlSongListDialogs::confirmWarning(QString title, QString message, QString confirmLabel,
                                                     QString cancelLabel)
{
    answer({});
    m_title = std::move(title);
    m_message = std::move(message);
    m_confirmLabel = std::move(confirmLabel);
    m_cancelLabel = std::move(cancelLabel);
    const QVariant value = co_await ask(&QmlSongListDialogs::confirmWanted);
    // Only a real bool counts: the number 1 would convert to true but is refused, as is the
    // invalid value of a dismissal.
    co_return value.typeId() == QMetaType::Bool && value.toBool();
}

QCoro::Task<> QmlSongListDialogs::addToPlaylist(QStringList songIds)
{
    answer({});
    if (!m_additionFactory)
        co_return;
    if (m_addition)
        m_addition->deleteLater();
    // Copied first, because the next line moves the ids away.
    m_songIds = songIds;
    m_addition = m_additionFactory(std::move(songIds), this);
    co_await ask(&QmlSongListDialogs::addToPlaylistWanted);
}

QCoro::Task<> QmlSongListDialogs::deleteLocalFiles(QList<SongEntity> songs)
{
    answer({});
    if (!m_deletionFactory)
        co_return;
    if (m_deletion)
        m_deletion->deleteLater();
    m_deletion = m_deletionFactory(std::move(songs), this);
    co_await ask(&QmlSongListDialogs::deleteFilesWanted);
}

QCoro::Task<> QmlSongListDialogs::downloadSongs(QList<SongEntity> songs)
{
    answer({});
    if (!m_downloadFactory)
        co_return;
    if (m_download)
        m_download->deleteLater();
    m_download = m_downloadFactory(std::move(songs), this);
    co_await ask(&QmlSongListDialogs::downloadWanted);
}

} // namespace vantelo

/*
 * Stands in for the playlist dialogs so that code which asks the user can run unattended. Each
 * call first appends one line to `asked`, its parts joined by '|', and then finishes with the
 * preset answer, which stays set for later calls until the test changes it.
 */
#pragma once

#include "library/playlists/PlaylistDialogs.h"

namespace vantelo::test {

// Answers each dialog as the test scripted it and records what was asked.
class ScriptedDialogs : public PlaylistDialogs {
public:
    std::optional<bool> infoAnswer = true;
    std::optional<ChosenFile> file;
    std::optional<QString> savePath;
    QStringList asked;

    QCoro::Task<std::optional<bool>> askInfo(QString title, QString message, QString confirmText,
                                             QString cancelText) override
    {
        // The message is not recorded, so a test can check the title and both button texts through
        // `asked`, but not the message.
        asked << title + QLatin1Char('|') + confirmText + QLatin1Char('|') + cancelText;
        (void)message;
        const std::optional<bool> answer = infoAnswer;  // co_return moves from what it is given
        co_return answer;
    }
    QCoro::Task<std::optional<ChosenFile>> openFile(QString title, QStringList extensions) override
    {
        asked << title + QLatin1Char('|') + extensions.join(QLatin1Char(','));
        const std::optional<ChosenFile> answer = file;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName, QStringList extensions) override
    {
        asked << title + QLatin1Char('|') + suggestedName + QLatin1Char('|') + extensions.join(QLatin1Char(','));
        const std::optional<QString> answer = savePath;
        co_return answer;
    }
};

} // namespace vantelo::test

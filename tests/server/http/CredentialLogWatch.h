#pragma once

#include "core/logging/Log.h"

#include "TempAppDirs.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace vantelo::test {

// Gives a test its own debug-level log and, when it ends, reads every log
// line written meanwhile and fails the test when one of them holds a secret:
// a registered password or token, or an address parameter that carries
// credentials and was not masked.
class CredentialLogWatch {
public:
    CredentialLogWatch()
    {
        initLogger(true);
        m_folder = logFolderPath();
    }

    ~CredentialLogWatch()
    {
        shutdownLogger();
        const QString written = everything();
        for (const QString& secret : m_secrets) {
            EXPECT_FALSE(written.contains(secret)) << "a log line holds the secret " << secret.toStdString();
        }
        static const QRegularExpression bareParameter(
            QStringLiteral(R"re([?&](t|s|p|_sid|api_key|X-Plex-Token)=(?!\*\*\*))re"));
        const auto match = bareParameter.match(written);
        EXPECT_FALSE(match.hasMatch()) << "unmasked parameter in the log: " << match.captured(0).toStdString();
    }

    void addSecret(const QString& secret)
    {
        if (!secret.isEmpty())
            m_secrets << secret;
    }
    // Every line written so far.
    QString everything() const
    {
        flushLog();
        QString text;
        QDirIterator files(m_folder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

private:
    TempAppDirs m_dirs;
    QString m_folder;
    QStringList m_secrets;
};

} // namespace vantelo::test

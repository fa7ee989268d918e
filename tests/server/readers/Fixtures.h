#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace vantelo::test {

// The bytes of a reply fixture under tests/fixtures ("subsonic/songs.xml").
inline QByteArray fixtureBytes(const QString& relativePath)
{
    QFile file(QStringLiteral(VANTELO_FIXTURES_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << relativePath.toStdString();
    return file.readAll();
}

// A UTC date-time to the second.
inline QDateTime utcTime(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// The item of a read list whose id field equals `id`.
template <typename List, typename IdOf>
auto findItem(const List& items, const QString& id, IdOf idOf) -> decltype(&items.front())
{
    for (const auto& item : items) {
        if (idOf(item) == id)
            return &item;
    }
    ADD_FAILURE() << "no item " << id.toStdString();
    return nullptr;
}

} // namespace vantelo::test

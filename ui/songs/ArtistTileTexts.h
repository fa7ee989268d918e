#pragma once

#include <QObject>
#include <QString>

namespace vantelo {

// What an artist row shows and does beyond its bindings: the avatar's letter
// while no picture is shown, the song count line, and the long press that
// copies the name. QML: the singleton `ArtistTiles`.
class ArtistTileTexts : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static ArtistTileTexts& instance();

    // The name's first character (a surrogate pair kept whole); "#" for an empty name.
    Q_INVOKABLE static QString avatarLetter(const QString& name);
    // "12 songs" in the language in force; a negative (unknown) count reads 0.
    Q_INVOKABLE static QString songCountText(qint64 count);
    // The clipboard gets the name, then the toast "Copy Success".
    Q_INVOKABLE static void copyName(const QString& name);
};

} // namespace vantelo

#pragma once

#include "ui/settings/SettingsPageModel.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind LyricStylePage: whether empty lyric lines are skipped, the playing
// line's colour, the font size and the alignment, each written to
// "theme_settings" at once. The last three go through the theme section's
// observable values, so every open lyric view restyles itself. The preview
// shows a sample lyric with its translation held at 3 s.
class LyricStyleModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ignoreEmptyLine READ ignoreEmptyLine NOTIFY changed)
    // The stored colour when it is one of the offered ones, else 0 ("Follow Theme").
    Q_PROPERTY(qint64 lyricColor READ lyricColor NOTIFY changed)
    Q_PROPERTY(QVariantList lyricColorChoices READ lyricColorChoices NOTIFY changed)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY changed)
    Q_PROPERTY(QVariantList fontSizeChoices READ fontSizeChoices NOTIFY changed)
    Q_PROPERTY(bool centred READ centred NOTIFY changed)
    Q_PROPERTY(QVariantList alignmentChoices READ alignmentChoices NOTIFY changed)
    // The preview's lines as {main, extra} maps, and the one playing at 3 s.
    Q_PROPERTY(QVariantList previewLines READ previewLines NOTIFY changed)
    Q_PROPERTY(int previewCurrent READ previewCurrent NOTIFY changed)
public:
    // The nine colours offered after "Follow Theme", in order.
    static const QList<qint64>& offeredColors();
    static constexpr qint64 kPreviewPosition = 3000;

    explicit LyricStyleModel(QObject* parent = nullptr);

    bool ignoreEmptyLine() const;
    qint64 lyricColor() const;
    QVariantList lyricColorChoices() const;
    double fontSize() const;
    QVariantList fontSizeChoices() const;
    bool centred() const;
    QVariantList alignmentChoices() const;
    QVariantList previewLines() const;
    int previewCurrent() const;

    // Confirms with "Operation successful".
    Q_INVOKABLE void setIgnoreEmptyLine(bool value);
    // 0: "Follow Theme"; a colour not offered changes nothing.
    Q_INVOKABLE void chooseLyricColor(qint64 colour);
    // One of the offered sizes.
    Q_INVOKABLE void chooseFontSize(double size);
    Q_INVOKABLE void chooseCentred(bool centred);

private:
    bool loaded() const { return m_services && m_services->settings().theme.isLoaded(); }
    ThemeSettings theme() const;
    void save();
};

} // namespace vantelo

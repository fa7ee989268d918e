#pragma once

#include "ui/widgets/ScreenSettings.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

enum class LyricAlignment { center, left };

// How a scrolling lyric view draws its lines: the playing line, its
// translation and the other lines each at their own size, the alignment, the
// playing line's colour (none: the view's own accent) and the fixed spacing:
// the playing line sits at `bias` of the view's height, `lineGap` apart from
// its neighbours, `translationGap` above its translation.
struct LyricViewStyle {
    double currentSize = 18;
    double translationSize = 14;
    double otherSize = 16;
    LyricAlignment alignment = LyricAlignment::center;
    std::optional<QColor> currentColor;
    std::optional<QColor> secondColor;
    double bias = 0.5;
    int lineGap = 24;
    int translationGap = 5;

    bool operator==(const LyricViewStyle&) const = default;
};

// The style a lyric view draws with; sizes in pixels.
LyricViewStyle newLyricViewStyle(std::optional<QColor> currentColor, double currentSize, double translationSize,
                                 double otherSize, LyricAlignment alignment = LyricAlignment::center,
                                 std::optional<QColor> secondColor = std::nullopt);

// The style the stored lyric look asks for: the chosen size for the other
// lines, two more for the playing line and two less for its translation.
LyricViewStyle lyricViewStyleOf(const ThemeSettings& theme);

// The stored lyric style for QML, following every change of the theme
// section's size, colour and alignment:
//   LyricViewStyleSource { id: lyricStyle; settings: AppSettings }
// Without sections the defaults stand (16, centred, the view's colour).
class LyricViewStyleSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::ScreenSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(qreal currentSize READ currentSize NOTIFY styleChanged)
    Q_PROPERTY(qreal translationSize READ translationSize NOTIFY styleChanged)
    Q_PROPERTY(qreal otherSize READ otherSize NOTIFY styleChanged)
    Q_PROPERTY(bool centred READ centred NOTIFY styleChanged)
    // Whether a colour was chosen; otherwise the view draws the playing line in its own.
    Q_PROPERTY(bool hasCurrentColor READ hasCurrentColor NOTIFY styleChanged)
    Q_PROPERTY(QColor currentColor READ currentColor NOTIFY styleChanged)
    Q_PROPERTY(qreal bias READ bias CONSTANT)
    Q_PROPERTY(int lineGap READ lineGap CONSTANT)
    Q_PROPERTY(int translationGap READ translationGap CONSTANT)
public:
    explicit LyricViewStyleSource(QObject* parent = nullptr);
    ~LyricViewStyleSource() override;

    ScreenSettings* settings() const { return m_settings; }
    void setSettings(ScreenSettings* settings);

    const LyricViewStyle& style() const { return m_style; }
    qreal currentSize() const { return m_style.currentSize; }
    qreal translationSize() const { return m_style.translationSize; }
    qreal otherSize() const { return m_style.otherSize; }
    bool centred() const { return m_style.alignment == LyricAlignment::center; }
    bool hasCurrentColor() const { return m_style.currentColor.has_value(); }
    QColor currentColor() const { return m_style.currentColor.value_or(QColor()); }
    qreal bias() const { return m_style.bias; }
    int lineGap() const { return m_style.lineGap; }
    int translationGap() const { return m_style.translationGap; }

signals:
    void settingsChanged();
    void styleChanged();

private:
    void refresh();
    void stopFollowing();

    QPointer<ScreenSettings> m_settings;
    // The sections whose three lyric values are followed, and the listeners.
    SettingsSections* m_followed = nullptr;
    int m_colorListener = 0;
    int m_sizeListener = 0;
    int m_centerListener = 0;
    LyricViewStyle m_style;
};

} // namespace vantelo

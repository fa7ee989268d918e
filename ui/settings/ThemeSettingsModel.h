#pragma once

#include "ui/settings/SettingsPageModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind ThemeSettingsPage: the theme type, the seed colour, the now-playing
// cover style, the settings rows' icons and battery saving, each written to
// "theme_settings" at once. A new type or colour is applied to the running
// theme; the cover style and battery saving announce ThemeChangedEvent.
class ThemeSettingsModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int themeType READ themeType NOTIFY changed)
    Q_PROPERTY(QVariantList themeTypeChoices READ themeTypeChoices NOTIFY changed)
    // The stored colour when it is one of the offered ones, else 0 ("Default").
    Q_PROPERTY(qint64 primaryColor READ primaryColor NOTIFY changed)
    Q_PROPERTY(QVariantList primaryColorChoices READ primaryColorChoices NOTIFY changed)
    Q_PROPERTY(bool showsCustomBackground READ showsCustomBackground NOTIFY changed)
    Q_PROPERTY(int coverStyle READ coverStyle NOTIFY changed)
    Q_PROPERTY(QVariantList coverStyleChoices READ coverStyleChoices NOTIFY changed)
    Q_PROPERTY(bool showSettingIcon READ showSettingIcon NOTIFY changed)
    Q_PROPERTY(bool powerSaveMode READ powerSaveMode NOTIFY changed)
public:
    // The eleven seed colours offered, in order.
    static const QList<qint64>& offeredColors();

    explicit ThemeSettingsModel(QObject* parent = nullptr);

    int themeType() const;
    QVariantList themeTypeChoices() const;
    qint64 primaryColor() const;
    QVariantList primaryColorChoices() const;
    bool showsCustomBackground() const;
    int coverStyle() const;
    QVariantList coverStyleChoices() const;
    bool showSettingIcon() const;
    bool powerSaveMode() const;

    // The default type takes its seed colour from the background picture's palette.
    Q_INVOKABLE void applyThemeType(int type);
    // 0: "Default" (no colour of the user's).
    Q_INVOKABLE void choosePrimaryColor(qint64 colour);
    Q_INVOKABLE void chooseCoverStyle(int style);
    Q_INVOKABLE void setShowSettingIcon(bool value);
    Q_INVOKABLE void setPowerSaveMode(bool value);
    // "customBackground" or "lyricsStyle".
    Q_INVOKABLE bool open(const QString& row);

private:
    bool loaded() const { return m_services && m_services->settings().theme.isLoaded(); }
    // Writes the section and draws the application with it.
    void saveAndApply();
};

} // namespace vantelo

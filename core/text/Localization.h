#pragma once

#include "core/bus/AppEventBus.h"
#include "core/text/AppLanguage.h"
#include "core/text/AppLocalizations.h"

#include <QObject>
#include <QQmlPropertyMap>
#include <functional>

namespace vantelo {

// The catalogue in force for the whole application (what code outside the
// screens reads, and what the root window shows). It resolves the locale from
// the stored language choice and the system's preferred locales whenever
// refresh() runs: at start-up, on AppLanguageChangedEvent on the bus it
// follows and when the system's preferred languages change.
//
// QML: `L10n.texts.unknownError` (every Message by id; bindings follow a
// language change), `L10n.appTitle`, `L10n.languageCode`.
class Localization : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQmlPropertyMap* texts READ texts CONSTANT)
    Q_PROPERTY(QString appTitle READ appTitle NOTIFY languageChanged)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY languageChanged)
public:
    static Localization& instance();

    const AppLocalizations& current() const { return m_current; }
    QString appTitle() const { return m_current.appTitle(); }
    QString languageCode() const { return m_current.languageCode(); }
    QQmlPropertyMap* texts() { return &m_texts; }

    // Where the stored choice comes from (the "other" settings section);
    // system when unset.
    void setLanguageSource(std::function<AppLanguage()> source);
    // A new language choice announced on `bus` applies at once; replaces the
    // bus followed before.
    void followLanguageChanges(AppEventBus& bus);
    // Where the system's preferred locales come from; the platform's by default.
    void setPreferredLocalesSource(std::function<QList<LocaleId>()> source);
    // Resolves the locale again and switches the catalogue when it changed.
    void refresh();

signals:
    void languageChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Localization();
    void fillTexts();

    AppLocalizations m_current;
    QQmlPropertyMap m_texts;
    std::function<AppLanguage()> m_languageSource;
    std::function<QList<LocaleId>()> m_preferredSource;
    BusSubscription m_languageChanges;
};

// The catalogue in force now.
const AppLocalizations& appLocalizationsOf();

} // namespace vantelo

#pragma once

#include "ui/settings/SettingsPageModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind HelpSettingsPage: the interface language (the "language" field of
// the "other" section, stored by name) and the page's links. A new language
// is written, then announced with AppLanguageChangedEvent; the catalogue in
// force follows it and every open screen re-texts.
class HelpSettingsModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int language READ language NOTIFY changed)
    Q_PROPERTY(QVariantList languageChoices READ languageChoices NOTIFY changed)
public:
    explicit HelpSettingsModel(QObject* parent = nullptr);

    // The stored choice as an AppLanguage value; an unknown name reads as system.
    int language() const;
    QVariantList languageChoices() const;

    Q_INVOKABLE void chooseLanguage(int language);
    // The language's choices show: the window gets ready for a switch.
    Q_INVOKABLE void languageChoiceOpened();
    // "syncData", "mpv", "shortcuts", "guide" or "faq".
    Q_INVOKABLE bool open(const QString& row);
};

} // namespace vantelo

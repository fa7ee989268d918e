#pragma once

#include "ui/settings/SettingsPageModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind PersonalizationPage: the "personalization" section's switches and
// the home page's list kind. Every change writes the whole section. The list
// kind cannot be chosen while the server in use reads its lists directly and
// is a Subsonic or Jellyfin server (those lists come from the server then).
class PersonalizationModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool autoOpenPlayingPage READ autoOpenPlayingPage NOTIFY changed)
    Q_PROPERTY(bool autoKeepScreenOn READ autoKeepScreenOn NOTIFY changed)
    Q_PROPERTY(bool showTitleInControlBar READ showTitleInControlBar NOTIFY changed)
    Q_PROPERTY(bool doubleClickToPlay READ doubleClickToPlay NOTIFY changed)
    Q_PROPERTY(bool musicRoamingMode READ musicRoamingMode NOTIFY changed)
    Q_PROPERTY(int homeSuggestionType READ homeSuggestionType NOTIFY changed)
    Q_PROPERTY(QVariantList homeSuggestionChoices READ homeSuggestionChoices NOTIFY changed)
    Q_PROPERTY(bool homeSuggestionEnabled READ homeSuggestionEnabled NOTIFY changed)
public:
    explicit PersonalizationModel(QObject* parent = nullptr);

    bool autoOpenPlayingPage() const { return read().autoOpenPlayingPage; }
    bool autoKeepScreenOn() const { return read().autoKeepScreenOn; }
    bool showTitleInControlBar() const { return read().showTitleInControlBar; }
    bool doubleClickToPlay() const { return read().doubleClickToPlay; }
    bool musicRoamingMode() const { return read().musicRoamingMode; }
    int homeSuggestionType() const { return int(read().homeSuggestionType); }
    QVariantList homeSuggestionChoices() const;
    bool homeSuggestionEnabled() const;

    // "autoOpenPlayingPage", "autoKeepScreenOn", "showTitleInControlBar",
    // "doubleClickToPlay" or "musicRoamingMode".
    Q_INVOKABLE void setSwitch(const QString& key, bool value);
    Q_INVOKABLE void chooseHomeSuggestionType(int index);
    // Reads the section and the server in use again.
    Q_INVOKABLE void refresh() { emit changed(); }
    // "theme", "lyrics" or "customContent".
    Q_INVOKABLE bool open(const QString& row);

private:
    OtherSettings read() const;
};

} // namespace vantelo

#pragma once

#include "ui/settings/SettingsPageModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind LongAudioSettingsPage: from which duration a song counts as long
// audio, whether long audio is skipped, and whether its speed and progress
// are remembered; the rewind step. The page only stores; the player applies.
class LongAudioSettingsModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString storedDuration READ storedDuration NOTIFY changed)
    Q_PROPERTY(bool excludeLongAudio READ excludeLongAudio NOTIFY changed)
    Q_PROPERTY(bool rememberLongAudioSpeed READ rememberLongAudioSpeed NOTIFY changed)
    Q_PROPERTY(bool saveLongAudioProgress READ saveLongAudioProgress NOTIFY changed)
    Q_PROPERTY(int rewindSeconds READ rewindSeconds NOTIFY changed)
    Q_PROPERTY(QVariantList rewindChoices READ rewindChoices NOTIFY changed)
public:
    explicit LongAudioSettingsModel(QObject* parent = nullptr);

    // "longAudioMinDuration" as the field shows it when the page opens.
    QString storedDuration() const;
    bool excludeLongAudio() const;
    bool rememberLongAudioSpeed() const;
    bool saveLongAudioProgress() const;
    int rewindSeconds() const;
    QVariantList rewindChoices() const;

    // The duration field's text after each change: a whole number of 3 or
    // more is stored; a smaller one only brings the toast; blank does nothing.
    Q_INVOKABLE void applyLongAudioDuration(const QString& text);
    // "excludeLongAudio", "saveLongAudioProgress" (player settings) or
    // "rememberLongAudioSpeed" (personalization).
    Q_INVOKABLE void setSwitch(const QString& key, bool value);
    // 10 or 15; the observable value tells the rewind control at once.
    Q_INVOKABLE void chooseRewindSeconds(int seconds);

private:
    bool loaded() const;
};

} // namespace vantelo

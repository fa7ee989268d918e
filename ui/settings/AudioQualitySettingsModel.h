#pragma once

#include "core/settings/AudioFormat.h"
#include "model/server/MusicServerType.h"
#include "ui/settings/SettingsPageModel.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The transcoding formats a server of `type` is asked for (none: no server
// in use): MP3 always, OPUS from Navidrome only, AAC from the Subsonic-like
// and Emby/Jellyfin servers.
QList<AudioFormat> offeredTranscodeFormats(std::optional<MusicServerType> type);

// Behind AudioQualitySettingsPage: the streaming quality on Wi-Fi, the DLNA
// compatible mode and the transcoding format. Each choice writes the whole
// "transform_settings" section. A stored format the server in use is not
// offered keeps its value and shows no mark.
class AudioQualitySettingsModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    // {value, label, checked} rows, highest quality first.
    Q_PROPERTY(QVariantList qualities READ qualities NOTIFY changed)
    Q_PROPERTY(bool dlnaCompatibleMode READ dlnaCompatibleMode NOTIFY changed)
    // {value, label, description, checked} rows for the server in use.
    Q_PROPERTY(QVariantList transcodeFormats READ transcodeFormats NOTIFY changed)
public:
    explicit AudioQualitySettingsModel(QObject* parent = nullptr);

    QVariantList qualities() const;
    bool dlnaCompatibleMode() const;
    QVariantList transcodeFormats() const;

    Q_INVOKABLE void chooseWifiQuality(int quality);
    Q_INVOKABLE void setDlnaCompatibleMode(bool on);
    Q_INVOKABLE void chooseTranscodeFormat(int format);
    // Reads the server in use again.
    Q_INVOKABLE void refresh() { emit changed(); }

private:
    bool loaded() const;
};

} // namespace vantelo

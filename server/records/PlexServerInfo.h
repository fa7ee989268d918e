/*
 * Holds what a Plex server says about itself as plain values, with no behaviour of its own. The
 * members start out as false, zero or empty, so a record that was only partly filled can be read
 * without further checks, but a default cannot be told apart from the same value sent by the
 * server.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vantelo {

// Capabilities of a Plex server, filled from the server's identity reply.
struct PlexServerInfo {
    bool allowCameraUpload = false;
    bool allowChannelAccess = false;
    bool allowMediaDeletion = false;
    bool allowSharing = false;
    bool allowSync = false;
    bool backgroundProcessing = false;
    bool certificate = false;
    bool companionProxy = false;
    bool diagnostics = false;
    bool eventStream = false;
    bool hubSearch = false;
    bool multiuser = false;
    bool myPlex = false;
    bool myPlexSubscription = false;
    bool photoAutoTag = false;
    bool pluginHost = false;
    bool readOnlyLibraries = false;
    bool requestParametersInCookie = false;
    bool syncEnabled = false;
    bool transcoderAudio = false;
    bool transcoderLyrics = false;
    bool transcoderPhoto = false;
    bool transcoderSubtitles = false;
    bool transcoderVideo = false;
    bool updater = false;
    bool voiceSearch = false;

    QString friendlyName;
    QString machineIdentifier;
    QString myPlexMappingState;
    QString myPlexSigninState;
    QString myPlexUsername;
    QString platform;
    QString platformVersion;
    QString streamingBrainVersion;
    QString version;

    // These lists hold texts, so bitrates and the like have to be converted before they are
    // compared as numbers.
    QStringList ownerFeatures;
    QStringList transcoderVideoBitrates;
    QStringList transcoderVideoQualities;
    QStringList transcoderVideoResolutions;

    qint64 transcoderActiveVideoSessions = 0;
    // Invalid until it is filled, so isValid() tells whether a date was set.
    QDateTime updatedAt;
};

} // namespace vantelo

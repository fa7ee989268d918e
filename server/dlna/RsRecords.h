#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace vantelo {

// What a renderer's transport does; anything it reports beyond these counts as stopped.
enum class RsPlaybackState { paused, playing, stopped, transitioning };
// "RsPlaybackState.playing".
QString rsPlaybackStateName(RsPlaybackState state);

enum class RsMediaType { video, audio, image };
QString rsMediaTypeName(RsMediaType type);

// One item handed to a renderer, or read back from it.
struct RsMediaInfo {
    std::optional<QString> id;
    QString uri;
    QString title;
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<QString> cover;
    RsMediaType mediaType = RsMediaType::audio;
    // The stream's MIME type for the metadata; absent: any of the media type.
    std::optional<QString> mimeType;
    bool operator==(const RsMediaInfo&) const = default;
};

// A state change pushed by a renderer: the id of what it holds (absent when
// unknown) and its transport state.
struct RsRenderEvent {
    std::optional<QString> mediaId;
    RsPlaybackState state = RsPlaybackState::stopped;
    bool operator==(const RsRenderEvent&) const = default;
};

// Length and position of the item being played, whole seconds; length 0: no item.
struct RsPositionInfo {
    quint64 duration = 0;
    quint64 position = 0;
    bool operator==(const RsPositionInfo&) const = default;
};

size_t qHash(const RsMediaInfo& info, size_t seed = 0);
size_t qHash(const RsRenderEvent& event, size_t seed = 0);
size_t qHash(const RsPositionInfo& info, size_t seed = 0);

} // namespace vantelo

#pragma once

#include <QObject>
#include <functional>

namespace vantelo {

class LibraryDatabase;
class LyricsTranslators;
class NativeHttpClientHolder;
class PlayerController;
class PlayerEventStream;
class ServerRegistry;

// What the lyrics search, lyrics text and song details pages reach: the servers, the
// library, the outside-services client (custom lyrics and confirmations), the
// translators and the player. Every part lives for the whole run. QML finds
// it among the state holders by its class name.
class LyricsPageServices : public QObject {
    Q_OBJECT
public:
    LyricsPageServices(const ServerRegistry& servers, LibraryDatabase& database, NativeHttpClientHolder& http,
                       LyricsTranslators& translators, PlayerController& player,
                       const PlayerEventStream& playerEvents, QObject* parent = nullptr)
        : QObject(parent), m_servers(servers), m_database(database), m_http(http), m_translators(translators),
          m_player(player), m_playerEvents(playerEvents)
    {
    }

    const ServerRegistry& servers() const { return m_servers; }
    LibraryDatabase& database() const { return m_database; }
    NativeHttpClientHolder& http() const { return m_http; }
    LyricsTranslators& translators() const { return m_translators; }
    PlayerController& player() const { return m_player; }
    const PlayerEventStream& playerEvents() const { return m_playerEvents; }
    // Turns the hot keys off while a text field of the pages has the focus.
    void setHotkeySuspender(std::function<void(bool suspended)> suspend) { m_suspendHotkeys = std::move(suspend); }
    void suspendHotkeys(bool suspended) const
    {
        if (m_suspendHotkeys)
            m_suspendHotkeys(suspended);
    }

private:
    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    NativeHttpClientHolder& m_http;
    LyricsTranslators& m_translators;
    PlayerController& m_player;
    const PlayerEventStream& m_playerEvents;
    std::function<void(bool)> m_suspendHotkeys;
};

} // namespace vantelo

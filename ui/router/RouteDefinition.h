#pragma once

#include <QString>

namespace vantelo {

class Message;

// One entry of the route table: its name (empty for routes reached by
// location only), its path below "/" (or its own absolute path), the QML page
// it shows and that page's title.
struct RouteDefinition {
    QString name;
    QString path;
    const Message* title = nullptr;
    // A file of the module ("ui/settings/LogViewerPage.qml"); the placeholder
    // page when the screen is not built yet.
    QString page;
    // Children of "/" and "/" itself: kept alive when covered, shown without
    // a transition. The others use the platform's transition.
    bool childOfRoot = true;
    // Each distinct query gets its own page (the song lists).
    bool keyedByFullLocation = false;
    // False for a child of "/" whose page holds a session of its own (a
    // listening port, a received payload): it goes when it leaves, and
    // opening it again starts afresh.
    bool keptAlive = true;

    // "/" + path for children of "/"; the path itself otherwise.
    QString pattern() const;
};

} // namespace vantelo

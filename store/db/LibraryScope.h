#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

namespace vantelo {

// The rows of one server, narrowed to one of its sections when a section is
// given. Queries take their server condition from here so that every table is
// scoped the same way and the values line up with their placeholders.
struct LibraryScope {
    QString serverId;
    std::optional<QString> sectionId;

    // "server_id = ? and section_id = ?" (the section only when given), the
    // columns qualified by `alias` when one is given; the values are appended
    // to `arguments` in placeholder order.
    QString condition(QVariantList& arguments, QStringView alias = {}) const;
};

} // namespace vantelo

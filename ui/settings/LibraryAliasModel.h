#pragma once

#include "ui/settings/LibraryPageModel.h"

#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind LibraryAliasPage: renames a library. The alias is trimmed; a blank
// one clears it (the library is then titled by its server kind).
class LibraryAliasModel : public vantelo::LibraryPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString initialText READ initialText NOTIFY changed)
public:
    explicit LibraryAliasModel(QObject* parent = nullptr);

    // The alias the field starts with; empty when none is set.
    QString initialText() const;
    // Stores `text` as the alias, saves the servers and closes the page; false
    // (nothing done) when the id names no server.
    Q_INVOKABLE bool save(const QString& text);
};

} // namespace vantelo

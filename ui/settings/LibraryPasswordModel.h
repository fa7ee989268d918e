#pragma once

#include "ui/settings/LibraryPageModel.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind LibraryPasswordPage: replaces the password kept for the library's
// account once a trial login with it succeeds. The password is taken as
// typed (spaces kept); the trial runs on a copy of the record, which is never
// stored, and one trial runs at a time. The password only reaches the stored
// record (its secrets go to the secret store) after the server accepted it,
// and only when the account has credentials to hold it.
class LibraryPasswordModel : public vantelo::LibraryPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool trying READ trying NOTIFY changed)
public:
    explicit LibraryPasswordModel(QObject* parent = nullptr);

    bool trying() const { return m_trying; }
    Q_INVOKABLE void save(const QString& password);
    // Answers whether the password was stored.
    QCoro::Task<bool> saveTask(QString password);

private:
    bool m_trying = false;
};

} // namespace vantelo

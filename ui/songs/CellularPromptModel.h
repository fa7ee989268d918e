#pragma once

#include "ui/widgets/ScreenSettings.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The mobile-data prompt's one lasting effect: "Lift" allows streaming over
// mobile networks from now on (saved with the transcoding settings), so the
// prompt does not come again. The dialog closes itself with its answer.
//
// QML: `CellularPromptModel { settings: AppSettings }`.
class CellularPromptModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::ScreenSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
public:
    using QObject::QObject;

    ScreenSettings* settings() const { return m_settings; }
    void setSettings(ScreenSettings* settings);

    Q_INVOKABLE void liftRestriction();

signals:
    void settingsChanged();

private:
    QPointer<ScreenSettings> m_settings;
};

} // namespace vantelo

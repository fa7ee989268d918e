#pragma once

#include <QObject>

namespace vantelo {

// The mobile-data prompt's one lasting effect: "Lift" allows streaming over
// mobile networks from now on (saved with the transcoding settings), so the
// prompt does not come again. The dialog closes itself with its answer.
class CellularPromptModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void liftRestriction();
};

} // namespace vantelo

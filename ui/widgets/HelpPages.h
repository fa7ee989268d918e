#pragma once

#include <QString>
#include <QUrl>

namespace vantelo {

// The address of one of the program's help pages: "guide" (the usage guide),
// "faq", "website", "feedback" or "issues" (the issue tracker); empty for any
// other. All https.
QUrl helpPageAddress(const QString& page);

// Where feedback mail goes.
QString feedbackMailAddress();

} // namespace vantelo

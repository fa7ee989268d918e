#pragma once

#include <QString>
#include <QUrl>

namespace vantelo {

// The address of one of the pages the program opens of its own: "guide" (the
// usage guide), "faq", "website", "feedback", "issues" (the issue tracker),
// "customApiDocs" (how to write a custom interface), "translationDeveloper"
// (where a translation key is applied for) or "quoteSite" (the list-end quote
// service); empty for any other. All https.
QUrl helpPageAddress(const QString& page);

// Where feedback mail goes.
QString feedbackMailAddress();

} // namespace vantelo

/*
 * Looks up the program's own web addresses by a short page key in a constant table, and gives the
 * feedback mail address.
 */
#include "ui/widgets/HelpPages.h"

#include <QLatin1String>

namespace vantelo {

namespace {
struct OwnAddress {
    const char* page;
    const char* address;
};

// Every address the program opens of its own, in one place.
constexpr OwnAddress kOwnAddresses[] = {
    {"guide", "https://docs.vantelo.app/docs/category/guide"},
    {"faq", "https://docs.vantelo.app/docs/problems"},
    {"website", "https://vantelo.app"},
    {"feedback", "https://github.com/kestrelo/vantelo"},
    {"issues", "https://github.com/kestrelo/vantelo/issues"},
    {"customApiDocs", "https://docs.vantelo.app/docs/advanced/custom-api"},
    {"translationDeveloper", "https://fanyi-api.baidu.com"},
    {"quoteSite", "https://hitokoto.cn"},
};
} // namespace

QUrl helpPageAddress(const QString& page)
{
    // The match is exact and case-sensitive: "faq" finds the second entry, while "FAQ" runs
    // through the whole table and ends at the empty QUrl below.
    for (const OwnAddress& own : kOwnAddresses)
        if (page == QLatin1String(own.page))
            return QUrl(QString::fromLatin1(own.address));
    return {};
}

QString feedbackMailAddress() { return QStringLiteral("feedback@vantelo.app"); }

} // namespace vantelo

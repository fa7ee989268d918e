/*
 * Turns arbitrary text into a single file name part by percent-encoding, and tests by path text
 * whether one path lies below another.
 */
#include "core/storage/SafeFileName.h"

#include <QDir>
#include <QFileInfo>

namespace vantelo {

namespace {

void appendEscaped(QString& out, char16_t c)
{
    // Control characters are all below 0x100, so two hex digits suffice.
    out += u'%' + QString::number(int(c), 16).toUpper().rightJustified(2, u'0');
}

} // namespace

QString safeFileName(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool control = c < 0x20 || (c >= 0x7f && c < 0xa0);
        // Escaping "%" itself keeps names distinct: "a/b" becomes "a%2Fb", while a literal "a%2Fb"
        // becomes "a%252Fb". A dot matters only in first place, so ".." becomes "%2E.".
        if (control || c == u'/' || c == u'\\' || c == u'%' || (i == 0 && c == u'.'))
            appendEscaped(out, c);
        else
            out += QChar(c);
    }
    return out;
}

bool isInsideFolder(const QString& folder, const QString& path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The closing slash stops "/c/songs2" from passing as inside "/c/songs"; the root "/" already
    // ends with one.
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    // The length check rules out the folder itself when it is "/", where path and prefix are
    // equal.
    return target.startsWith(prefix) && target.size() > prefix.size();
}

} // namespace vantelo

// The song tools over server paths and titles: folder depths, duplicate
// title keys, the shell command that deletes a copy (which must read back as
// exactly its path) and the marked runs of a set of such commands.
#include "FuzzSupport.h"
#include "library/lists/DuplicateGroups.h"
#include "library/lists/UnorganizedSongs.h"
#include "library/tools/DuplicateDetail.h"

#include <cstdlib>

using namespace vantelo;

namespace {

// Undoes the single-quoting of `rm -- '…'`: the text between the quotes, with
// each '\'' read as one quotation mark.
QString unquotedPath(const QString& command)
{
    const QString inner = command.mid(7, command.size() - 8);
    return QString(inner).replace(QStringLiteral("'\\''"), QStringLiteral("'"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QString text = fuzz::textOf(data, size);
    const QStringList paths = text.split(u'\n');
    (void)pathDepth(text);
    (void)duplicateTitleKey(text);
    QStringList lines;
    for (const QString& path : paths) {
        DuplicateDetail detail;
        detail.path = path;
        const QString command = copyDeleteCommand(detail).value_or(QString());
        if (!command.startsWith(QStringLiteral("rm -- '")) || !command.endsWith(u'\'') || unquotedPath(command) != path)
            std::abort();
        lines << command;
    }
    const QList<CommandLineRuns> runs = commandLineRuns(lines);
    for (qsizetype k = 0; k < lines.size(); ++k)
        if (runs[k].prefixEnd > runs[k].highlightEnd || runs[k].highlightEnd > lines[k].size())
            std::abort();
    return 0;
}

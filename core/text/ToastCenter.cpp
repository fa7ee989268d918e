/*
 * Keeps the toasts as a list model and the loading overlay as a separate open flag with an
 * optional text and progress. showToast() appends a row and starts a single-shot timer; when that
 * fires, expire() finds the row by id and removes it. Changes are announced by model signals plus
 * countChanged for toasts, and by loadingChanged for the overlay. A toast without text stores
 * nothing, so messageAt() picks the default at each read and a language change can refresh it.
 */
#include "core/text/ToastCenter.h"

#include "core/text/CommonMessages.h"
#include "core/text/Localization.h"
#include "core/time/Timer.h"


namespace vantelo {

namespace {

QString toastKindName(ToastKind kind)
{
    switch (kind) {
    case ToastKind::success: return QStringLiteral("success");
    case ToastKind::warning: return QStringLiteral("warning");
    case ToastKind::error: return QStringLiteral("error");
    case ToastKind::info: break;
    }
    return QStringLiteral("info");
}

} // namespace

ToastCenter::ToastCenter()
{
    // Default texts follow the language in force when they are shown.
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] {
        // With no toasts the last row would be -1 and index() would give an invalid index.
        if (!m_toasts.isEmpty())
            emit dataChanged(index(0), index(count() - 1), {MessageRole});
        if (m_loadingOpen)
            emit loadingChanged();
    });
}

ToastCenter& ToastCenter::instance()
{
    // Allocated and never deleted, so its destructor does not run at program exit.
    static auto* center = new ToastCenter;
    return *center;
}

void ToastCenter::showToast(ToastKind kind, std::optional<QString> message)
{
    const quint64 id = m_nextId++;
    beginInsertRows({}, count(), count());
    m_toasts.append(Toast{id, kind, std::move(message)});
    endInsertRows();
    emit countChanged();
    // The id is captured rather than the row, since rows shift down when an earlier toast goes.
    Timer::singleShot(kDisplayTime, this, [this, id] { expire(id); });
}

// After clear() the timers of the removed toasts still fire; their ids match nothing, so the call
// changes nothing.
void ToastCenter::expire(quint64 id)
{
    for (int row = 0; row < count(); ++row) {
        if (m_toasts[row].id == id) {
            beginRemoveRows({}, row, row);
            m_toasts.removeAt(row);
            endRemoveRows();
            emit countChanged();
            return;
        }
    }
}

void ToastCenter::showLoading(std::optional<QString> message, std::optional<double> progress)
{
    m_loadingOpen = true;
    m_loadingMessage = std::move(message);
    m_loadingProgress = progress;
    emit loadingChanged();
}

void ToastCenter::dismissLoading()
{
    // Keeps a repeated dismissal, or clear() with no overlay open, from emitting loadingChanged.
    if (!m_loadingOpen)
        return;
    m_loadingOpen = false;
    m_loadingMessage.reset();
    m_loadingProgress.reset();
    emit loadingChanged();
}

void ToastCenter::clear()
{
    beginResetModel();
    m_toasts.clear();
    endResetModel();
    emit countChanged();
    dismissLoading();
}

QString ToastCenter::messageAt(int row) const
{
    const Toast& toast = m_toasts.at(row);
    if (toast.message)
        return *toast.message;
    return toast.kind == ToastKind::error ? msg::unknownError.text() : QString();
}

QString ToastCenter::loadingMessage() const
{
    if (!m_loadingOpen)
        return QString();
    return m_loadingMessage.value_or(msg::loading.text());
}

int ToastCenter::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ToastCenter::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    switch (role) {
    case KindRole: return toastKindName(kindAt(index.row()));
    case MessageRole:
    case Qt::DisplayRole: return messageAt(index.row());
    default: return {};
    }
}

QHash<int, QByteArray> ToastCenter::roleNames() const
{
    return {{KindRole, QByteArrayLiteral("kind")}, {MessageRole, QByteArrayLiteral("message")}};
}

} // namespace vantelo

#pragma once

#include "core/time/Clock.h"

#include <QAbstractListModel>
#include <chrono>
#include <optional>

namespace vantelo {

enum class ToastKind { success, warning, error, info };

// What the toast and loading layer of the root window shows: the open toasts
// (newest last; each closes by itself after its display time) and the one
// modal loading overlay. Screens and services never use it directly; they
// call the functions of Toasts.h.
//
// QML: `Toasts.toasts` (roles `kind` — "success", "warning", "error", "info" —
// and `message`), `Toasts.loadingVisible`, `Toasts.loadingMessage`,
// `Toasts.loadingProgress` (-1 without progress).
class ToastCenter : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(ToastCenter* toasts READ toasts CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool loadingVisible READ loadingVisible NOTIFY loadingChanged)
    Q_PROPERTY(QString loadingMessage READ loadingMessage NOTIFY loadingChanged)
    Q_PROPERTY(double loadingProgress READ loadingProgress NOTIFY loadingChanged)
public:
    static constexpr Clock::Duration kDisplayTime = std::chrono::milliseconds(2000);
    enum Role { KindRole = Qt::UserRole + 1, MessageRole };

    static ToastCenter& instance();

    // No message: the kind's default text (errors only: "Unknown Error"),
    // chosen in the language in force when the layer shows it.
    void showToast(ToastKind kind, std::optional<QString> message);
    // Opens the overlay, or replaces the message of the open one.
    void showLoading(std::optional<QString> message, std::optional<double> progress);
    void dismissLoading();
    // Closes every toast and the overlay (tests, restart).
    void clear();

    ToastCenter* toasts() { return this; }
    int count() const { return static_cast<int>(m_toasts.size()); }
    ToastKind kindAt(int row) const { return m_toasts.at(row).kind; }
    QString messageAt(int row) const;
    bool loadingVisible() const { return m_loadingOpen; }
    QString loadingMessage() const;
    double loadingProgress() const { return m_loadingProgress.value_or(-1.0); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void loadingChanged();

private:
    ToastCenter();
    void expire(quint64 id);

    struct Toast {
        quint64 id;
        ToastKind kind;
        std::optional<QString> message;
    };
    QList<Toast> m_toasts;
    quint64 m_nextId = 1;
    bool m_loadingOpen = false;
    std::optional<QString> m_loadingMessage;
    std::optional<double> m_loadingProgress;
};

} // namespace vantelo

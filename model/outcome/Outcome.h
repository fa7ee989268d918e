#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vantelo {

// What an operation ended with, for the user: nothing to say, or the
// messages (toasts) to show, in order; usually one. Operations return it
// instead of showing it: the view model that started the operation shows it
// (app/outcome/ShowOutcome.h).
class Outcome {
public:
    enum class Kind { success, warning, error, info };
    struct Notice {
        Kind kind;
        // None: the kind's default text (errors: "Unknown Error").
        std::optional<QString> message;
        friend bool operator==(const Notice&, const Notice&) = default;
    };

    // Nothing to show.
    Outcome() = default;
    static Outcome none() { return {}; }
    static Outcome success(QString message) { return Outcome(Kind::success, std::move(message)); }
    static Outcome warning(QString message) { return Outcome(Kind::warning, std::move(message)); }
    // Without a message: "Unknown Error" in the interface language.
    static Outcome error(std::optional<QString> message = std::nullopt) { return Outcome(Kind::error, std::move(message)); }
    static Outcome info(QString message) { return Outcome(Kind::info, std::move(message)); }

    // This outcome's messages, then `next`'s.
    Outcome then(const Outcome& next) const
    {
        Outcome both = *this;
        both.m_notices.append(next.m_notices);
        return both;
    }

    const QList<Notice>& notices() const { return m_notices; }
    bool isNone() const { return m_notices.isEmpty(); }
    // Some message is a warning or an error: the operation did not do all that was asked.
    bool failed() const
    {
        for (const Notice& notice : m_notices)
            if (notice.kind == Kind::warning || notice.kind == Kind::error)
                return true;
        return false;
    }

    friend bool operator==(const Outcome&, const Outcome&) = default;

private:
    Outcome(Kind kind, std::optional<QString> message) : m_notices{Notice{kind, std::move(message)}} {}
    QList<Notice> m_notices;
};

// How far a long operation of several steps got: step `done` (from 0) of
// `count` is starting. The caller that owns the loading overlay shows it.
using StepProgress = std::function<void(qsizetype done, qsizetype count)>;

// Shows that one step of an operation is under way for as long as the handle
// it returns lives: the loading overlay of the view model that started the
// operation (app/outcome/ShowOutcome.h, loadingOverlayScope). Empty: nothing.
using BusyScope = std::function<std::shared_ptr<void>()>;

// Opens `busy`'s indication (nothing when it is empty) until the handle goes.
inline std::shared_ptr<void> busyWhile(const BusyScope& busy) { return busy ? busy() : nullptr; }

// A value an operation answers together with its outcome.
template<typename T>
struct WithOutcome {
    T value;
    Outcome outcome;
};

// The outcome of an operation nothing above it started as a view model (a
// hot key, a background worker, a service): published on the application's
// event bus, where the application's one listener shows it.
struct OutcomeEvent {
    Outcome outcome;
};

} // namespace vantelo

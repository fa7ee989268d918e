#pragma once

#include "core/time/Delay.h"
#include "server/core/addresses/AccessLineRace.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace vantelo::test {

// How a scripted address answers the host check: after `after` (on the
// injectable clock), with success or a refusal.
struct LineAnswer {
    Clock::Duration after{0};
    bool ok = false;
};

inline QCoro::Task<void> answerLater(LineAnswer answer)
{
    co_await delayFor(answer.after);
    if (!answer.ok)
        throw std::runtime_error("connection refused");
}

// A host check that answers from a script (unknown addresses fail at once)
// and records the addresses it was sent to.
class ScriptedLineCheck {
public:
    explicit ScriptedLineCheck(QHash<QString, LineAnswer> answers = {})
        : m_answers(std::make_shared<QHash<QString, LineAnswer>>(std::move(answers)))
    {
    }

    void set(const QString& url, LineAnswer answer) { (*m_answers)[url] = answer; }
    const QStringList& checked() const { return *m_checked; }

    AccessLineCheck check() const
    {
        return [answers = m_answers, checked = m_checked](const QString& url) {
            checked->append(url);
            return answerLater(answers->value(url));
        };
    }

private:
    std::shared_ptr<QHash<QString, LineAnswer>> m_answers;
    std::shared_ptr<QStringList> m_checked = std::make_shared<QStringList>();
};

} // namespace vantelo::test

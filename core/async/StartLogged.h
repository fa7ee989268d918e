#pragma once

#include "core/async/Lifetime.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"

#include <QCoroTask>

namespace vantelo {

// Starts a loader nobody awaits. Its failure is logged as `name` + " error: "
// and the error; a loader whose owner went away ends quietly.
inline void startLogged(QCoro::Task<> task, const char* name)
{
    [](QCoro::Task<> running, QString what) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (const OwnerGone&) {
        } catch (...) {
            logError(what + QStringLiteral(" error: ") + errorText(std::current_exception()));
        }
    }(std::move(task), QString::fromLatin1(name));
}

} // namespace vantelo

/*
 * Gives state holders their log lines: events go out at the level chosen at construction, handler
 * failures at error level, both behind the holder's own prefix.
 */
#include "core/bloc/Bloc.h"

#include "core/logging/Log.h"

namespace vantelo {

BlocBase::BlocBase(QString logPrefix, LogLevel eventLogLevel, QObject* parent)
    : QObject(parent), m_logPrefix(std::move(logPrefix)), m_eventLogLevel(eventLogLevel)
{
}

void BlocBase::logEvent(const QString& eventText) const { logAt(m_eventLogLevel, m_logPrefix + eventText); }

bool BlocBase::eventsLogged() const { return logWanted(m_eventLogLevel); }

void BlocBase::logHandlerFailure(const QString& what) const { logError(m_logPrefix + what); }

} // namespace vantelo

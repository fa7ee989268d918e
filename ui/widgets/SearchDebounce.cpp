/*
 * Runs one timed action and signals pendingChanged when a wait begins, is cancelled or ends; a
 * restart during a wait emits nothing, since pending stays true.
 */
#include "ui/widgets/SearchDebounce.h"

namespace vantelo {

SearchDebounce::SearchDebounce(QObject* parent)
    : QObject(parent), m_action(kDelay, [this] {
          emit pendingChanged();
          emit elapsed();
      })
{
}

void SearchDebounce::restart()
{
    const bool was = pending();
    m_action();
    if (!was)
        emit pendingChanged();
}

void SearchDebounce::cancel()
{
    const bool was = pending();
    m_action.cancel();
    if (was)
        emit pendingChanged();
}

} // namespace vantelo

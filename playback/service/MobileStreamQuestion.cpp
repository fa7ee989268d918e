#include "playback/service/MobileStreamQuestion.h"

namespace vantelo {

namespace {

QCoro::Task<bool> declined()
{
    co_return false;
}

} // namespace

QCoro::Task<bool> MobileStreamQuestion::ask() const
{
    // The asker runs on its own: this object need not outlive the question.
    return m_ask ? m_ask() : declined();
}

} // namespace vantelo

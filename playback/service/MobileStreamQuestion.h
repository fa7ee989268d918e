#pragma once

#include <QCoroTask>
#include <functional>

namespace vantelo {

// The one question asked before streaming over a mobile network while that
// is not allowed. Every play request (the play service, the song lists) asks
// through it; the shell sets how it is asked once its window exists. Until
// then, or without a shell, the answer is no.
class MobileStreamQuestion {
public:
    using Ask = std::function<QCoro::Task<bool>()>;

    void setAsk(Ask ask) { m_ask = std::move(ask); }
    // True to stream.
    QCoro::Task<bool> ask() const;

private:
    Ask m_ask;
};

} // namespace vantelo

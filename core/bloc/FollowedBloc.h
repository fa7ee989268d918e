#pragma once

#include "core/bloc/Bloc.h"

#include <QObject>
#include <QPointer>
#include <utility>

namespace vantelo {

// A state holder a view model reads and redraws from, as QML hands it in:
// following another holder drops the old one's updates, and one that is not
// a `Holder` is followed as none.
template <typename Holder>
class FollowedBloc {
public:
    Holder* get() const { return m_holder; }
    Holder* operator->() const { return m_holder; }
    explicit operator bool() const { return m_holder != nullptr; }

    // Follows `holder`, calling `onChange` in `context` on each of its states;
    // false when it was followed already.
    template <typename OnChange>
    bool follow(QObject* holder, const QObject* context, OnChange onChange)
    {
        auto* typed = qobject_cast<Holder*>(holder);
        if (typed == m_holder)
            return false;
        QObject::disconnect(m_following);
        m_holder = typed;
        if (m_holder)
            m_following = QObject::connect(m_holder, &BlocBase::stateChanged, context, std::move(onChange));
        return true;
    }

private:
    QPointer<Holder> m_holder;
    QMetaObject::Connection m_following;
};

} // namespace vantelo

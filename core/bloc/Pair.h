#pragma once

#include "core/bloc/TextForm.h"

#include <QString>

namespace vantelo {

// Two values handed back together, printed "Pair{first: 1, second: a}".
template<typename First, typename Second>
struct Pair {
    First first;
    Second second;

    QString toString() const
    {
        return QStringLiteral("Pair{first: ") + printed(first) + QStringLiteral(", second: ") + printed(second)
               + u'}';
    }
    bool operator==(const Pair&) const = default;
};

} // namespace vantelo

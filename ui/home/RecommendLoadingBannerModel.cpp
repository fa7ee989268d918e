/*
 * Turns two state holders into one line of progress text. Each setter casts the given object to
 * its bloc type and passes it to follow(), which ties state changes to the single changed()
 * signal. shown() and text() cache nothing and read the holders on each call.
 */
#include "ui/home/RecommendLoadingBannerModel.h"

#include "core/text/Message.h"
#include "library/home/HomeDataBloc.h"
#include "store/sync/BackgroundTaskBloc.h"
#include "ui/widgets/BackgroundTaskText.h"

namespace vantelo {

namespace {

const Message kLoadingRecommended{"homeLoadingRecommended", "加载推荐数据 (", "加載推薦數據 (",
                                  "Cargando recomendaciones (", "Loading recommended data ("};

} // namespace

QObject* RecommendLoadingBannerModel::homeData() const { return m_homeData; }

void RecommendLoadingBannerModel::setHomeData(QObject* holder)
{
    m_homeData = qobject_cast<HomeDataBloc*>(holder);
    follow(m_homeData);
}

QObject* RecommendLoadingBannerModel::backgroundTasks() const { return m_backgroundTasks; }

void RecommendLoadingBannerModel::setBackgroundTasks(QObject* holder)
{
    m_backgroundTasks = qobject_cast<BackgroundTaskBloc*>(holder);
    follow(m_backgroundTasks);
}

void RecommendLoadingBannerModel::follow(QObject* holder)
{
    // A null holder connects nothing. UniqueConnection keeps a holder that is set twice from
    // signalling twice per state.
    if (auto* bloc = qobject_cast<BlocBase*>(holder))
        connect(bloc, &BlocBase::stateChanged, this, &RecommendLoadingBannerModel::changed, Qt::UniqueConnection);
    emit changed();
}

bool RecommendLoadingBannerModel::shown() const
{
    const bool loading = m_homeData && m_homeData->state().loadingCount() > 0;
    const bool tasks = m_backgroundTasks && !fieldsOf(m_backgroundTasks->state()).tasks.isEmpty();
    return loading || tasks;
}

QString RecommendLoadingBannerModel::text() const
{
    if (m_backgroundTasks) {
        const QList<BackgroundTask>& tasks = fieldsOf(m_backgroundTasks->state()).tasks;
        if (!tasks.isEmpty()) {
            const QString title = backgroundTaskTitle(tasks.first());
            // A first task without a title falls through to the loading count; later tasks are not
            // looked at.
            if (!title.isEmpty())
                return title;
        }
    }
    const int count = m_homeData ? m_homeData->state().loadingCount() : 0;
    // The message ends in an open bracket, so in English a count of 3 gives "Loading recommended
    // data (3)".
    return kLoadingRecommended.text() + QString::number(count) + QLatin1Char(')');
}

} // namespace vantelo

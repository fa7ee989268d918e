#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class BackgroundTaskBloc;
class HomeDataBloc;

// The one-line progress of the television frame while home data loads: the
// first background task's text, else "Loading recommended data (n)" while n
// home sections load; nothing when neither runs.
class RecommendLoadingBannerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* homeData READ homeData WRITE setHomeData NOTIFY changed)
    Q_PROPERTY(QObject* backgroundTasks READ backgroundTasks WRITE setBackgroundTasks NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
public:
    using QObject::QObject;

    QObject* homeData() const;
    void setHomeData(QObject* holder);
    QObject* backgroundTasks() const;
    void setBackgroundTasks(QObject* holder);

    bool shown() const;
    QString text() const;

signals:
    void changed();

private:
    void follow(QObject* holder);

    QPointer<HomeDataBloc> m_homeData;
    QPointer<BackgroundTaskBloc> m_backgroundTasks;
};

} // namespace vantelo

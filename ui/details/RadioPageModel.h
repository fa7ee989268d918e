#pragma once

#include "core/async/Lifetime.h"
#include "model/records/RadioStation.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QPointer>
#include <QQmlParserStatus>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class PlayServiceBloc;

// The "radio" page: the internet radio stations of the server in use, 200 a
// page by name, narrowed by the search field's keyword (a keyword of spaces
// is a keyword too). A tap plays every loaded station as a queue from the
// tapped one; a row's menu opens the station's home page or copies its
// stream address.
//
// Only http and https addresses are played or opened: a station whose stream
// is anything else is listed but left out of the queue. A new keyword starts
// again at page 1 and drops the answer of an earlier load; a failed load
// keeps the rows shown, stops the spinner and waits for retry().
class RadioPageModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(vantelo::SongsPageServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QObject* playService READ playService WRITE setPlayService NOTIFY servicesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY stateChanged)
public:
    enum Role { NameRole = Qt::UserRole + 1, StreamUrlRole, HomePageRole, PlayableRole };

    explicit RadioPageModel(QObject* parent = nullptr);
    ~RadioPageModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    void classBegin() override {}
    // Reads the first page once QML set every property.
    void componentComplete() override;

    SongsPageServices* services() const;
    void setServices(SongsPageServices* services);
    QObject* playService() const;
    void setPlayService(QObject* holder);

    bool loading() const { return m_loading; }
    bool loadFailed() const { return m_failed; }
    bool hasMore() const { return m_hasMore; }
    const QList<RadioStation>& stations() const { return m_stations; }
    int nextPage() const { return m_nextPage; }
    const std::optional<QString>& keyword() const { return m_keyword; }

    // Loads the next page: false when there is no server in use or the
    // answer came too late (a newer keyword) or failed.
    QCoro::Task<bool> loadStationPage();
    // The search field's text after its pause: the empty text clears the keyword.
    Q_INVOKABLE void searchStations(const QString& text);
    // Loads the page that failed again.
    Q_INVOKABLE void retry();
    // Plays the loaded stations as a queue from the station of `row`, in the
    // play mode of the daily recommendation.
    Q_INVOKABLE void playRadioStation(int row);
    Q_INVOKABLE void openHomePage(int row) const;
    Q_INVOKABLE void copyStreamUrl(int row) const;

signals:
    void servicesChanged();
    void stateChanged();

private:
    void startLoad();
    void setLoading(bool loading);
    const RadioStation* stationAt(int row) const;

    QPointer<SongsPageServices> m_services;
    QPointer<PlayServiceBloc> m_playService;
    QList<RadioStation> m_stations;
    std::optional<QString> m_keyword;
    int m_nextPage = 1;
    bool m_hasMore = true;
    bool m_loading = false;
    bool m_failed = false;
    bool m_complete = false;
    // Counts the restarts: a load of an earlier one is dropped.
    quint64 m_generation = 0;
    Lifetime m_lifetime;
};

} // namespace vantelo

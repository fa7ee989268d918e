#pragma once

#include "server/dlna/SsdpSearch.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <map>
#include <memory>

namespace vantelo {

class HttpClient;
class RsRender;
class SsdpNoticeListener;

using RendererMap = QMap<QString, std::shared_ptr<RsRender>>;

// The control point: finds the MediaRenderers of the local network. A search
// hands back every renderer that answered, by UDN; a renderer still held from
// an earlier search is handed back as the same object.
class RsDlna : public QObject {
    Q_OBJECT
public:
    explicit RsDlna(DlnaSearchOptions options = {}, QObject* parent = nullptr);
    ~RsDlna() override;

    // Searches for `seconds`; descriptions still on their way shortly after
    // are left out. Finding nothing is an empty map.
    QCoro::Task<RendererMap> dlnaSearch(quint32 seconds);

    // Time allowed after the search for descriptions already being fetched.
    static constexpr std::chrono::milliseconds kDescriptionGrace{300};

    // Descriptions the running search still waits for (0 when none runs).
    int pendingDescriptions() const;
    // Where leaving notices are heard; 0 before the first search.
    quint16 noticePort() const;

signals:
    // A renderer said it leaves the network (ssdp:byebye); a held one no
    // longer counts as announced.
    void rendererLeft(const QString& udn);

public:
    struct SearchRound; // what one search gathers

private:
    DlnaSearchOptions m_options;
    std::shared_ptr<SearchRound> m_round;
    std::shared_ptr<HttpClient> m_http;
    std::map<QString, std::weak_ptr<RsRender>> m_known;
    std::unique_ptr<SsdpNoticeListener> m_notices;
    void hearNotices();
};

} // namespace vantelo

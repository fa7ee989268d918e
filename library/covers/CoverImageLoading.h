#pragma once

#include "core/async/Lifetime.h"
#include "server/covers/CoverResolver.h"

#include <QObject>
#include <functional>
#include <optional>

namespace vantelo {

class CoverFileCache;
class ServerRegistry;

// The loading state of one cover widget. The widget sets `request` and calls
// load(); `changed` asks it to redraw. A load while one runs, or without a
// request, does nothing: the widget starts another when its request no longer
// matches `loadedRequest`. A failed load keeps the earlier file and is only
// written to the debug output. `onCoverLoaded` hears every outcome. The
// cache and the registry outlive the state.
class CoverImageLoad : public QObject {
    Q_OBJECT
public:
    CoverImageLoad(CoverFileCache& cache, const ServerRegistry& servers, QObject* parent = nullptr);

    std::optional<CoverRequest> request;
    std::function<void(const std::optional<QString>& coverFile)> onCoverLoaded;

    const std::optional<CoverRequest>& loadedRequest() const { return m_loadedRequest; }
    const std::optional<QString>& coverFile() const { return m_coverFile; }
    bool loadStarted() const { return m_loadStarted; }
    bool loading() const { return m_loading; }

    QCoro::Task<> load();

signals:
    void changed();

private:
    CoverFileCache& m_cache;
    const ServerRegistry& m_servers;
    std::optional<CoverRequest> m_loadedRequest;
    std::optional<QString> m_coverFile;
    bool m_loadStarted = false;
    bool m_loading = false;
    Lifetime m_lifetime;
};

} // namespace vantelo

/*
 * Decides when a widget's cover is loaded and hands on the file found. The cover and delay
 * setters, new services and componentComplete lead to decide, which does nothing, starts the delay
 * or calls startLoad. renew swaps in a new load object and so forgets the old result. No load
 * starts until the component is complete and services are set.
 */
#include "ui/widgets/covers/CoverImageState.h"

#include "core/async/StartLogged.h"
#include "library/covers/CoverImageLoading.h"
#include "ui/widgets/covers/CoverImageProvider.h"
#include "ui/widgets/covers/CoverServices.h"


namespace vantelo {

namespace {

std::optional<QString> itemIdOf(const std::optional<CoverRequest>& request)
{
    return request ? request->id : std::nullopt;
}

} // namespace

CoverImageState::CoverImageState(QObject* parent) : QObject(parent) {}

// Defined here because the header only forward-declares CoverImageLoad, and unique_ptr needs the
// full type to delete it.
CoverImageState::~CoverImageState() = default;

void CoverImageState::setCover(const QVariant& cover)
{
    const std::optional<CoverRequest> request = coverFromVariant(cover);
    // Worked out before m_request is overwritten. A missing cover counts as an empty key, so
    // gaining or losing a cover renews the state too.
    const bool newKey = m_keyedByCover && m_load
                        && (request ? coverKeyText(*request) : QString())
                               != (m_request ? coverKeyText(*m_request) : QString());
    m_cover = cover;
    m_request = request;
    emit coverChanged();
    if (newKey)
        renew();
    decide();
}

void CoverImageState::setDelayLoad(bool delay)
{
    if (m_delayLoad == delay)
        return;
    m_delayLoad = delay;
    emit delayLoadChanged();
    decide();
}

void CoverImageState::setKeyedByCover(bool keyed)
{
    if (m_keyedByCover == keyed)
        return;
    m_keyedByCover = keyed;
    emit keyedByCoverChanged();
}

QString CoverImageState::file() const
{
    return m_load && m_load->coverFile() ? *m_load->coverFile() : QString();
}

bool CoverImageState::loading() const
{
    return m_load && m_load->loading();
}

QString CoverImageState::imageSource(double radiusRatio, bool crop, bool alignTop) const
{
    const QString path = file();
    return path.isEmpty() ? QString() : coverImageSource(path, CoverPictureShape{radiusRatio, crop, alignTop});
}

void CoverImageState::setServices(CoverServices* services)
{
    if (m_services == services)
        return;
    m_services = services;
    emit servicesChanged();
    // A widget being made loads once it is complete.
    if (m_complete) {
        renew();
        decide();
    }
}

void CoverImageState::componentComplete()
{
    m_complete = true;
    renew();
    decide();
}

void CoverImageState::renew()
{
    // A delayed start meant for the old load must not fire later: startLoad uses m_load unchecked,
    // and it may be null after this.
    m_delayed.cancel();
    if (!m_services) {
        m_load.reset();
        return;
    }
    // A running load of the old state ends quietly with it.
    m_load = std::make_unique<CoverImageLoad>(m_services->cache(), m_services->servers());
    connect(m_load.get(), &CoverImageLoad::changed, this, &CoverImageState::stateChanged);
    m_load->onCoverLoaded = [this](const std::optional<QString>& file) {
        emit loaded(file ? QVariant(*file) : QVariant());
        // The cover may have changed while it loaded.
        decide();
    };
    emit stateChanged();
}

void CoverImageState::decide()
{
    // A cover set while a load runs is not queued; it waits in m_request until decide runs again.
    if (!m_complete || !m_load || m_load->loading())
        return;
    if (!m_load->loadStarted()) {
        if (!m_request)
            return;
        if (m_delayLoad)
            m_delayed.start(kDelay, this, [this] { startLoad(); });
        else
            startLoad();
        return;
    }
    // Only item ids are compared: a new title under the same id keeps the file, while going from
    // id "a" to "b", or to no cover, loads again. This reload ignores delayLoad.
    if (m_load->coverFile() && itemIdOf(m_load->loadedRequest()) != itemIdOf(m_request))
        startLoad();
}

void CoverImageState::startLoad()
{
    m_delayed.cancel();
    // The request has to be in place before load() is called; later setCover calls change
    // m_request only.
    m_load->request = m_request;
    startLogged(m_load->load(), "cover load");
}

} // namespace vantelo

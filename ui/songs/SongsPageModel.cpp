#include "ui/songs/SongsPageModel.h"

#include "core/async/StartLogged.h"
#include "core/settings/ListSourceSettings.h"
#include "core/text/Message.h"
#include "ui/songs/SongListPageController.h"
#include "ui/songs/SongListPlayback.h"
#include "ui/songs/SongsPageServices.h"

namespace vantelo {

namespace {

const Message kPlayAll{"songsPlayAll", "播放全部（共%1首）", "播放全部（共%1首）", "Reproducir todo (total %1)",
                       "Play All (Total %1)"};
// Texts of the page's own controls, read from QML as L10n.texts.<id>.
const Message kSearchHint{"songsSearchHint", "搜索歌曲", "搜尋歌曲", "Buscar canciones", "Search songs"};
const Message kFilter{"songsFilter", "筛选", "篩選", "Filtrar", "Filter"};
const Message kMore{"songsMore", "更多", "更多", "Más", "More"};
const Message kRetry{"songsRetry", "重试", "重試", "Reintentar", "Retry"};
const Message kLoadFailed{"songsLoadFailed", "加载失败", "載入失敗", "Error al cargar", "Loading failed"};
const Message kMultiSelect{"songsMultiSelect", "多选", "多選", "Selección múltiple", "Multi-select"};
const Message kSelectAll{"songsSelectAll", "全选", "全選", "Seleccionar todo", "Select All"};
const Message kSelectDone{"songsSelectDone", "完成", "完成", "Listo", "Done"};
const Message kSongList{"songsList", "歌曲列表", "歌曲列表", "Lista de canciones", "Song list"};

QMap<QString, QString> textMap(const QVariantMap& query)
{
    QMap<QString, QString> map;
    for (auto it = query.begin(); it != query.end(); ++it)
        map.insert(it.key(), it.value().toString());
    return map;
}

} // namespace

SongsPageModel::SongsPageModel(QObject* parent) : QObject(parent) {}

SongsPageModel::~SongsPageModel() = default;

QObject* SongsPageModel::services() const { return m_services; }

void SongsPageModel::setServices(QObject* services)
{
    auto* typed = qobject_cast<SongsPageServices*>(services);
    if (typed == m_services)
        return;
    m_services = typed;
    emit servicesChanged();
    build();
}

void SongsPageModel::setQuery(const QVariantMap& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    build();
}

QObject* SongsPageModel::controllerObject() const { return m_controller; }

QObject* SongsPageModel::listObject() const { return m_controller ? m_controller->songListObject() : nullptr; }

QString SongsPageModel::playAllText() const
{
    const qint64 total = m_controller ? m_controller->songList().total() : 0;
    return kPlayAll.text().arg(total);
}

// One list per page: the route's query is fixed for the page's life (its key is
// the full location), so only the first complete set of inputs builds.
void SongsPageModel::build()
{
    if (m_controller || !m_services || m_query.isEmpty())
        return;
    m_controller = new SongListPageController(m_services->servers(), m_services->database(),
                                              pageInfoFromMap(textMap(m_query)), m_services->currentQueue(),
                                              appEventBus(), this);
    connect(&m_controller->songList(), &SongListPageBase::totalChanged, this, &SongsPageModel::totalChanged);
    emit controllerChanged();
    emit totalChanged();
}

void SongsPageModel::tapRow(int row)
{
    if (!m_controller)
        return;
    SongListPageBase& list = m_controller->songList();
    if (list.multiSelect()) {
        list.toggleSelected(row);
        return;
    }
    startLogged(m_lifetime.guarded(tapSongRow(m_services->servers(), m_services->database(), list,
                                              m_services->player(), row,
                                              playModeForSource(m_controller->pageInfo().type))),
                "song row tap");
}

void SongsPageModel::playAll()
{
    if (!m_controller || m_controller->songList().multiSelect())
        return;
    startLogged(m_lifetime.guarded(playSongList(m_services->servers(), m_services->database(),
                                                m_controller->songList(), m_services->player(), std::nullopt,
                                                playModeForSource(m_controller->pageInfo().type))),
                "song list play all");
}

void SongsPageModel::setSearchFocused(bool focused)
{
    if (m_services)
        m_services->suspendHotkeys(focused);
}

} // namespace vantelo

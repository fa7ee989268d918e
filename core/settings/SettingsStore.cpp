/*
 * Keeps one settings file open and moves section JSON in and out of it as text. The open file is
 * m_values, and a null pointer there is the closed state that reads and writes check first.
 * Debounced play queue saves take a longer path: PlayQueueSaveDebounce holds the newest queue
 * until its timer fires, then passes it to saveSection like other JSON.
 */
#include "core/settings/SettingsStore.h"

#include "core/storage/AppPaths.h"
#include "core/text/NestingDepth.h"
#include "core/time/Timer.h"

#include <QDir>
#include <QObject>

namespace vantelo {

namespace {
constexpr std::chrono::seconds kPlayQueueSaveDelay{1};
} // namespace

class PlayQueueSaveDebounce : public QObject {
public:
    explicit PlayQueueSaveDebounce(SettingsStore& store) : m_timer(this)
    {
        // A repeating timer would fire again after m_queue was reset and overwrite the saved queue
        // with the text null.
        m_timer.setSingleShot(true);
        connect(&m_timer, &Timer::timeout, this, [this, &store] {
            store.saveSection(QString::fromLatin1(kSavedPlayQueueKey), m_queue);
            m_queue = Json();
        });
    }

    void request(Json queue)
    {
        m_queue = std::move(queue);
        m_timer.start(kPlayQueueSaveDelay);
    }
    void cancel()
    {
        m_timer.stop();
        m_queue = Json();
    }
    bool isPending() const { return m_timer.isActive(); }

private:
    Timer m_timer;
    Json m_queue;
};

// The helper only keeps a reference to this half-built store; it first uses it when the timer
// fires.
SettingsStore::SettingsStore() : m_queueSave(std::make_unique<PlayQueueSaveDebounce>(*this)) {}

SettingsStore::SettingsStore(const QString& filePath) : SettingsStore() { openAt(filePath); }

// Defaulted here because destroying the unique_ptr needs the complete PlayQueueSaveDebounce, which
// the header only declares.
SettingsStore::~SettingsStore() = default;

QString SettingsStore::defaultFilePath()
{
    return QDir(AppPaths::configDir()).filePath(QStringLiteral("settings.json"));
}

QCoro::Task<> SettingsStore::open()
{
    openAt(defaultFilePath());
    co_return;
}

void SettingsStore::openAt(const QString& filePath) { m_values = std::make_unique<KeyValueStore>(filePath); }

void SettingsStore::close()
{
    // Without this, a reopen within the delay would let the old queue be written into the newly
    // opened file.
    cancelPendingPlayQueueSave();
    m_values.reset();
    m_version = 0;
}

std::optional<Json> SettingsStore::readJson(const QString& key) const
{
    if (!m_values)
        return std::nullopt;
    const auto text = m_values->string(key);
    if (!text || text->isEmpty())
        return std::nullopt;
    // Must stay alive through the parse, which sees these bytes only through a string_view.
    const QByteArray utf8 = text->toUtf8();
    // Section readers copy values recursively: a section nested too deeply is unreadable.
    Json json = parseJsonWithinDepth<Json>(std::string_view(utf8.constData(), size_t(utf8.size())));
    // Valid JSON of another kind is refused too: the text [1] gives "expected a JSON object, found
    // array".
    if (!json.is_object())
        throw SettingsReadError(std::string("expected a JSON object, found ") + json.type_name());
    return json;
}

void logSettingsReadFailure(const QString& key, const std::exception& error)
{
    logError(QStringLiteral("读取配置 ") + key + QStringLiteral(" 失败: ") + QString::fromUtf8(error.what()));
}

bool SettingsStore::saveSection(const QString& key, const Json& json)
{
    if (!m_values)
        return false;
    return m_values->set(key, QString::fromStdString(json.dump()));
}

int SettingsStore::readVersion() const
{
    if (!m_values)
        return 0;
    return int(m_values->integer(QString::fromLatin1(kSettingsVersionKey)).value_or(0));
}

bool SettingsStore::writeVersion()
{
    if (!m_values)
        return false;
    return m_values->set(QString::fromLatin1(kSettingsVersionKey), qint64(m_version));
}

void SettingsStore::requestSavePlayQueue(Json queue) { m_queueSave->request(std::move(queue)); }

void SettingsStore::cancelPendingPlayQueueSave() { m_queueSave->cancel(); }

bool SettingsStore::isPlayQueueSavePending() const { return m_queueSave->isPending(); }

void SettingsStore::removeSavedPlayQueue()
{
    cancelPendingPlayQueueSave();
    if (m_values)
        m_values->remove(QString::fromLatin1(kSavedPlayQueueKey));
}

} // namespace vantelo

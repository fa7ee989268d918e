/*
 * Connects the transfer page in QML with a page model that either sends or receives.
 * componentComplete() picks the direction from the route and builds the model. From then on each
 * change of the model runs redraw(), which copies its rows into the two lists QML shows. Ticks and
 * presses go the other way, from the page to the model. Until there is a model the texts are empty
 * and the inputs do nothing.
 */
#include "ui/transfer/DataTransferViewModel.h"

#include "app/outcome/ShowOutcome.h"
#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"
#include "library/transfer/DataTransferPageModel.h"
#include "ui/router/AppRouter.h"
#include "ui/router/RouteArguments.h"
#include "ui/transfer/TransferPageServices.h"

namespace vantelo {

namespace {

RouteParameters queryOf(const QVariantMap& route)
{
    RouteParameters query;
    // A route without this entry, or with one that is not a map, gives an empty query.
    const QVariantMap map = route.value(QStringLiteral("queryParameters")).toMap();
    for (auto it = map.begin(); it != map.end(); ++it)
        query.insert(it.key(), it.value().toString());
    return query;
}

QString sectionKey(TransferSection section)
{
    // Every section other than customApi gets "network", so a further section would need its own
    // case here to have a key of its own.
    return section == TransferSection::customApi ? QStringLiteral("customApi") : QStringLiteral("network");
}

} // namespace

DataTransferViewModel::DataTransferViewModel(QObject* parent) : QObject(parent) {}

DataTransferViewModel::~DataTransferViewModel() = default;

void DataTransferViewModel::componentComplete()
{
    // QML calls this once the properties of the element are set, which is why services and route
    // are read here and not in the constructor.
    if (!m_services) {
        logWarning(QStringLiteral("DataTransferViewModel: no services"));
        return;
    }
    const DataTransferArgs args = dataTransferArgs(queryOf(m_route), m_route.value(QStringLiteral("extra")));
    // Send mode: the extra value is the scanned or typed pairing text, which
    // holds the secret and so never travels in the location.
    m_model = args.isSender
                  ? DataTransferPageModel::forSending(m_services->servers(), m_services->settings(), args.extraText, args.targetName)
                  : DataTransferPageModel::forReceiving(m_services->servers(), m_services->settings(), m_services->secrets(), m_services->appBloc(), args.extraText);
    connect(m_model.get(), &DataTransferPageModel::changed, this, &DataTransferViewModel::redraw);
    // The first rows are fetched by hand, as the model was built before the connection existed.
    redraw();
}

QString DataTransferViewModel::title() const
{
    return m_model ? m_model->title() : QString();
}

QString DataTransferViewModel::libraryListHeading() const
{
    return m_model ? m_model->libraryListHeading() : QString();
}

QString DataTransferViewModel::buttonLabel() const
{
    return m_model ? m_model->buttonLabel() : QString();
}

bool DataTransferViewModel::buttonEnabled() const
{
    // Off while a press is running, whatever the model says, so that a second one cannot begin.
    return m_model && !m_pressing && m_model->buttonEnabled();
}

void DataTransferViewModel::setSectionChecked(int row, bool checked)
{
    // The row number counts only for the list as it is now, so it is checked and then turned into
    // the section the model goes by.
    if (m_model && row >= 0 && row < m_model->sectionRows().size())
        m_model->setSectionChecked(m_model->sectionRows().at(row).section, checked);
}

void DataTransferViewModel::setServerChecked(int row, bool checked)
{
    if (m_model && row >= 0 && row < m_model->serverRows().size())
        m_model->setServerChecked(m_model->serverRows().at(row).id, checked);
}

void DataTransferViewModel::press()
{
    if (!buttonEnabled())
        return;
    // The task is kept in a member. The test above keeps a new one from replacing it while the
    // transfer is still awaited.
    m_running.emplace(runPress());
}

QCoro::Task<> DataTransferViewModel::runPress()
{
    const LifeGuard guard = m_lifetime.guard();
    // A QCoro task runs at once up to its first real wait, so the flag is already set when press()
    // returns.
    m_pressing = true;
    emit changed();
    bool close = false;
    try {
        // The overlay and the outcome are this page's; the model says when to open it.
        QCoro::Task<bool> pressing = guarded(guard, withOutcomeShown(m_model->press(loadingOverlayScope())));
        close = co_await std::move(pressing);
    } catch (const std::exception& error) {
        // After a failure `close` is still false: the page stays open and the button can be
        // pressed again.
        logError(QStringLiteral("DataTransferViewModel: ") + QString::fromUtf8(error.what()));
    }
    // Cleared before the signal, because buttonEnabled() reads it when QML asks again.
    m_pressing = false;
    emit changed();
    // Comes last, since leaving the page may end the life of this object.
    if (close)
        m_services->router().pop();
}

void DataTransferViewModel::redraw()
{
    // Both lists are built in full and handed over before `changed` is emitted, so that listeners
    // find rows and texts of the same state.
    QList<TransferRow> sections;
    for (const TransferSectionRow& row : m_model->sectionRows()) {
        sections << TransferRow{sectionKey(row.section), row.title, row.detail,
                                row.section == TransferSection::customApi ? QStringLiteral("tune")
                                                                          : QStringLiteral("link"),
                                row.checked};
    }
    QList<TransferRow> servers;
    for (const TransferServerRow& row : m_model->serverRows())
        servers << TransferRow{row.id, row.title, {}, QStringLiteral("library_music"), row.checked};
    m_sections.setRows(sections);
    m_servers.setRows(servers);
    emit changed();
}

} // namespace vantelo

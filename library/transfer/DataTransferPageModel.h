#pragma once

#include "library/transfer/ApplyReceivedData.h"
#include "library/transfer/DataTransferClient.h"
#include "model/outcome/Outcome.h"
#include "model/server/MusicServerType.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>

namespace vantelo {

class AppBloc;
class SecretStore;
class ServerRegistry;
class SettingsSections;

enum class TransferSection { customApi, network };

struct TransferSectionRow {
    TransferSection section;
    QString title;
    QString detail; // receive mode: the proxy address or the custom API hosts
    bool checked = false;
};

struct TransferServerRow {
    QString id;
    QString title; // the nickname, else the kind's name
    QString logo;
    bool checked = false;
};

// The logo asset of a server kind on the data page.
QString serverLogoAsset(MusicServerType type);

// The data page ("Send Data" / "Receive Data") without its view: which rows it
// shows, their ticks, the action button's label and whether it is enabled,
// and the action itself.
class DataTransferPageModel : public QObject {
    Q_OBJECT
public:
    // Send mode: the target as the scanner or search gave it, and its name
    // (`settings`: the sections that may be sent; they live for the run).
    static std::unique_ptr<DataTransferPageModel> forSending(ServerRegistry& registry, SettingsSections& settings,
                                                             QString targetText, QString targetName);
    // Receive mode: the received payload.
    static std::unique_ptr<DataTransferPageModel> forReceiving(ServerRegistry& registry, SettingsSections& settings,
                                                               SecretStore& secrets, AppBloc& appBloc,
                                                               QString data);

    bool isSender() const { return m_isSender; }
    QString title() const;
    const QList<TransferSectionRow>& sectionRows() const { return m_sections; }
    // The heading shows above the server rows, when there are any.
    QString libraryListHeading() const;
    const QList<TransferServerRow>& serverRows() const { return m_servers; }
    bool buttonEnabled() const;
    QString buttonLabel() const;

    void setSectionChecked(TransferSection section, bool checked);
    void setServerChecked(const QString& id, bool checked);

    // The button: the send sequence, or applying the ticked parts, under
    // `busy` (the caller's loading overlay) while the receiver is asked for a
    // code or while the parts are applied. Answers whether the page should
    // close, with the outcome for the caller to show ("Sent Success" or "Sent
    // Failed" when sending; none when saving).
    QCoro::Task<WithOutcome<bool>> press(BusyScope busy = {});

    DataTransferClient& client() { return m_client; }

signals:
    void changed();

private:
    DataTransferPageModel(ServerRegistry& registry, SettingsSections& settings, SecretStore* secrets, AppBloc* appBloc,
                          bool isSender);
    bool sectionChecked(TransferSection section) const;
    QStringList checkedServerIds() const;

    ServerRegistry& m_registry;
    SettingsSections& m_settings;
    SecretStore* m_secrets;
    AppBloc* m_appBloc;
    bool m_isSender;
    QString m_targetText;
    QString m_targetName;
    QString m_data;
    QList<TransferSectionRow> m_sections;
    QList<TransferServerRow> m_servers;
    DataTransferClient m_client;
};

} // namespace vantelo

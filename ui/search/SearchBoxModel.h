#pragma once

#include "core/async/Lifetime.h"
#include "library/search/SearchHistory.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <memory>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppRouter;
class DataTransferClient;

// The sidebar's search box: its text, the search history it offers (most
// recent first, five shown at a time), and where Enter or a chosen entry
// leads: the search page for the keyword (remembered unless empty), or, for
// another device's pairing text, the data page that sends to that device.
// A pairing text holds the pairing secret: it is never searched, remembered
// or put into a route location, whatever the device answers.
// QML: `AppServices.pageShell.searchBox`.
class SearchBoxModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
    Q_PROPERTY(QStringList history READ history NOTIFY historyChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int visibleResults MEMBER kVisibleResults CONSTANT)
public:
    static constexpr int kVisibleResults = 5;

    explicit SearchBoxModel(AppRouter& router, QObject* parent = nullptr);
    ~SearchBoxModel() override;

    // The run's history (none, or not loaded yet: an empty one that nothing
    // changes). It must outlive the box; its changes elsewhere show at the
    // next refreshHistory() (the drop-down asks as it opens).
    void setHistory(SearchHistoryHolder* holder);
    QStringList history() const;
    Q_INVOKABLE void refreshHistory();
    QString text() const { return m_text; }
    void setText(const QString& text);

    // A history entry chosen from the drop-down: to the front, then its search page.
    Q_INVOKABLE void choose(const QString& entry);
    // Enter in the box.
    Q_INVOKABLE void submit(const QString& text);
    QCoro::Task<> runSubmit(QString text);
    // True when `text` was taken as another device's address (its page
    // opened, or why it cannot be shown): it is then not searched.
    QCoro::Task<bool> openTransferIfAddress(QString text);

signals:
    void historyChanged();
    void textChanged();

private:
    void remember(const QString& keyword);
    void openSearch(const QString& keyword);

    AppRouter& m_router;
    SearchHistoryHolder* m_history = nullptr;
    QString m_text;
    std::unique_ptr<DataTransferClient> m_transferClient; // made on first use
    Lifetime m_lifetime;
};

} // namespace vantelo

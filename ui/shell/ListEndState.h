#pragma once

#include <QObject>
#include <QPointer>
#include <optional>

namespace vantelo {

class QuoteNotifier;
class ScreenSettings;

// What the ends of lists show: the text under the last row (the quote when
// there is one, else the user's "listEndingTips", else "No more data") and
// the space kept free under the floating control bar.
// QML: `ListEnd.endText`, `ListEnd.bottomBarInset`; the root view owns the
// run's one and gives it to its engine (see setQmlListEnd).
class ListEndState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    Q_PROPERTY(double bottomBarInset READ bottomBarInset NOTIFY changed)
public:
    // The end text follows the interface language.
    explicit ListEndState(QObject* parent = nullptr);

    QString endText() const;
    double bottomBarInset() const;
    // The fetched quote the end text prefers (none: no quote).
    void setQuoteSource(QuoteNotifier* quotes);
    // The run's settings: "listEndingTips" and the control bar's offset (none: the defaults).
    void setSettings(ScreenSettings* settings);

    static QString endTextFor(const std::optional<QString>& quote, const std::optional<QString>& listEndingTips);

signals:
    void changed();

private:
    QPointer<QuoteNotifier> m_quotes;
    QPointer<ScreenSettings> m_settings;
};

} // namespace vantelo

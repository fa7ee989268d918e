#pragma once

#include "ui/settings/SettingsPageModel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

enum class FeedbackType { problem, feature, other };

// Behind FeedbackPage: the chosen feedback type (none at first), the mail it
// sends, the issue tracker, and where the "Latest Log" action sits. Each
// press of "Send by Email" without a type counts as a refused send; from the
// third one on the action moves from the title bar's icon to a text action.
// Both counts start again with each model (each opening of the page).
class FeedbackModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int selectedType READ selectedType NOTIFY selectionChanged)
    Q_PROPERTY(QVariantList types READ types NOTIFY changed)
    Q_PROPERTY(int refusedSends READ refusedSends NOTIFY selectionChanged)
    Q_PROPERTY(bool latestLogAsText READ latestLogAsText NOTIFY selectionChanged)
public:
    explicit FeedbackModel(QObject* parent = nullptr);

    // A FeedbackType value; -1 while none is chosen.
    int selectedType() const { return m_selected; }
    // One {value, label} a type, in FeedbackType order.
    QVariantList types() const;
    int refusedSends() const { return m_refusedSends; }
    bool latestLogAsText() const { return m_refusedSends >= 3; }

    Q_INVOKABLE void chooseType(int type);
    // The feedback mail: without a type only the toast (and a refused send);
    // otherwise the mail program opens on the subject, or an error toast says
    // why it did not.
    Q_INVOKABLE void sendFeedbackMail();
    // "issues" (the issue tracker) or "latestLog".
    Q_INVOKABLE bool open(const QString& row);

    // "【Vantelov1.2.0+5】【Problem Feedback】" in the interface language.
    static QString mailSubject(FeedbackType type);
    static QUrl mailAddress(FeedbackType type);

signals:
    void selectionChanged();

private:
    int m_selected = -1;
    int m_refusedSends = 0;
};

} // namespace vantelo

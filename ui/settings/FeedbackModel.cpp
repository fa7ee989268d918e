/*
 * Collects a feedback type and turns it into a mailto address for the platform's mail program. The
 * type that chooseType() stores is read by sendFeedbackMail(); the address is built in steps, with
 * the app version and the type's label making the subject and the escaped subject making the
 * query. A send with no type chosen only shows a toast and raises a count. The page's links go
 * through open(), which needs the services to be set.
 */
#include "ui/settings/FeedbackModel.h"

#include "core/platform/ExternalLinks.h"
#include "core/shell/PackageInfo.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "ui/router/AppRouter.h"
#include "ui/settings/SettingsLinks.h"
#include "ui/widgets/HelpPages.h"

#include <QVariantMap>

namespace vantelo {

namespace {
const Message kFeedbackTitle{"feedbackTitle", "反馈与建议", "反饋與建議", "Comentarios y sugerencias",
                             "Feedback and Suggestions"};
const Message kFeedbackAppName{"feedbackAppName", "韦朵", "韦朵", "Vantelo", "Vantelo"};
const Message kFeedbackLatestLog{"feedbackLatestLog", "最新日志", "最新日誌", "Último registro", "Latest Log"};
const Message kFeedbackType{"feedbackType", "类型", "類型", "Tipo", "Type"};
const Message kFeedbackProblem{"feedbackProblem", "问题反馈", "問題反饋", "Reportar problema", "Problem Feedback"};
const Message kFeedbackFeature{"feedbackFeature", "功能建议", "功能建議", "Sugerencias", "Feature Request"};
const Message kFeedbackOther{"feedbackOther", "其他", "其他", "Otro", "Other"};
const Message kFeedbackSendMail{"feedbackSendMail", "通过邮件发送", "通過郵件發送", "Enviar por correo",
                                "Send by Email"};
const Message kFeedbackIssue{"feedbackIssue", "在 Github 上提 Issue", "在 Github 上提 Issue", "Reportar en Github",
                             "Issue on Github"};
const Message kFeedbackSelectType{"feedbackSelectType", "请选择反馈类型", "請選擇反饋類型",
                                  "Seleccione tipo de comentario", "Please select feedback type"};
const Message kFeedbackMailFailed{"feedbackMailFailed", "没有应用可以打开邮件", "沒有應用可以打開郵件",
                                  "Ninguna aplicación abrió el correo", "No application opened the mail"};

const Message& feedbackTypeLabel(FeedbackType type)
{
    // No default case, so a compiler can warn about a new type that has no label yet.
    switch (type) {
    case FeedbackType::problem: return kFeedbackProblem;
    case FeedbackType::feature: return kFeedbackFeature;
    case FeedbackType::other: break;
    }
    return kFeedbackOther;
}
} // namespace

FeedbackModel::FeedbackModel(QObject* parent) : SettingsPageModel(parent)
{
    // Signal to signal: when the base reports a change, the properties that notify through
    // selectionChanged() are read again too.
    connect(this, &SettingsPageModel::changed, this, &FeedbackModel::selectionChanged);
}

QVariantList FeedbackModel::types() const
{
    QVariantList types;
    for (FeedbackType type : {FeedbackType::problem, FeedbackType::feature, FeedbackType::other})
        types.append(QVariantMap{{QStringLiteral("value"), int(type)},
                                 {QStringLiteral("label"), feedbackTypeLabel(type).text()}});
    return types;
}

void FeedbackModel::chooseType(int type)
{
    // The page passes a plain int, and only this method writes m_selected after construction, so
    // it holds -1 or a valid type. Nothing leads back to -1, and choosing the same type again
    // emits nothing.
    if (type < int(FeedbackType::problem) || type > int(FeedbackType::other) || type == m_selected)
        return;
    m_selected = type;
    emit selectionChanged();
}

QString FeedbackModel::mailSubject(FeedbackType type)
{
    const PackageInfo& package = packageInfo();
    const QString version = package.version + u'+' + package.buildNumber;
    return QStringLiteral("【") + kFeedbackAppName.text() + u'v' + version + QStringLiteral("】【")
           + feedbackTypeLabel(type).text() + QStringLiteral("】");
}

QUrl FeedbackModel::mailAddress(FeedbackType type)
{
    // The escapes must survive setQuery(): "1.2.0+5" stands in the query as "1.2.0%2B5", and an
    // "&" in a label cannot end the subject early.
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(feedbackMailAddress());
    // Fully escaped: a bare "+" of the version would read as a space to some mail programs.
    mail.setQuery(QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(mailSubject(type)))
                      + QStringLiteral("&body="),
                  QUrl::StrictMode);
    return mail;
}

void FeedbackModel::sendFeedbackMail()
{
    // Past this check m_selected is 0 to 2, which the cast below relies on. The signal follows the
    // increment so that latestLogAsText() is read with the new count: false after the first two
    // refusals, true after the third.
    if (m_selected < 0) {
        showInfoToast(kFeedbackSelectType.text());
        ++m_refusedSends;
        emit selectionChanged();
        return;
    }
    // The mail program, not the browser: straight to the platform's launcher.
    if (!LinkOpener::instance().open(mailAddress(FeedbackType(m_selected))))
        showErrorToast(kFeedbackMailFailed.text());
}

bool FeedbackModel::open(const QString& row)
{
    if (!m_services)
        return false;
    // True here means the row was known, not that the page opened; "latestLog" returns the
    // router's own answer.
    if (row == QLatin1String("issues")) {
        openProgramPage(*m_services, helpPageAddress(QStringLiteral("issues")));
        return true;
    }
    if (row == QLatin1String("latestLog"))
        return m_services->router().pushNamed(QStringLiteral("logViewer"));
    return false;
}

} // namespace vantelo

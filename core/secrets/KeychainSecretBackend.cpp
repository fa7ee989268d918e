/*
 * Runs one QtKeychain job per call and maps its outcome to a SecretStatus. read, write and remove
 * each build a job, await run on it and own the job in their coroutine until the result has been
 * taken.
 */
#include "core/secrets/KeychainSecretBackend.h"

#include "core/logging/Log.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

namespace vantelo {

namespace {

const QString kService = QStringLiteral("Vantelo");

template<typename JobType>
QCoro::Task<SecretStatus> run(JobType* job)
{
    // The callers own the job through unique_ptr and its error and text are read after it
    // finished; automatic deletion would free it too early, and then a second time.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    // Some back ends finish inside start(); only wait when it did not.
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
    job->start();
    if (!finished)
        co_await qCoro(job, &QKeychain::Job::finished);
    const QKeychain::Error error = job->error();
    if (error == QKeychain::NoError)
        co_return SecretStatus::ok;
    if (error == QKeychain::EntryNotFound)
        co_return SecretStatus::notFound;
    logWarning(QStringLiteral("系统密钥环不可用：") + job->errorString());
    co_return SecretStatus::unavailable;
}

} // namespace

QCoro::Task<SecretRead> KeychainSecretBackend::read(QString key)
{
    std::unique_ptr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(kService));
    job->setKey(key);
    const SecretStatus status = co_await run(job.get());
    co_return SecretRead{status, status == SecretStatus::ok ? job->textData() : QString()};
}

QCoro::Task<SecretStatus> KeychainSecretBackend::write(QString key, QString value)
{
    std::unique_ptr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(kService));
    job->setKey(key);
    job->setTextData(value);
    // Awaited here rather than handing back run's task, as the job would otherwise be destroyed
    // while still in use.
    co_return co_await run(job.get());
}

QCoro::Task<SecretStatus> KeychainSecretBackend::remove(QString key)
{
    std::unique_ptr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(kService));
    job->setKey(key);
    const SecretStatus status = co_await run(job.get());
    // An entry that is already gone counts as removed.
    co_return status == SecretStatus::notFound ? SecretStatus::ok : status;
}

} // namespace vantelo

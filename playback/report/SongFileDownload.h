#pragma once

#include "playback/report/DownloadCancelHandle.h"
#include "server/http/HttpHeaders.h"

#include <QCoroTask>
#include <QString>
#include <memory>

namespace vantelo {

class HttpClient;

// Downloads `address` into `targetPath` (its folders made, earlier content
// replaced). True once the whole body is written; false, with the error
// logged, when the request, the transfer or the file fails, and when `cancel`
// was used before the end. A reply typed XML, JSON or HTML is a server's error
// page (Subsonic answers errors with 200), not a song: nothing is written.
// What a failed transfer wrote so far stays for the caller to remove.
QCoro::Task<bool> downloadToFile(std::shared_ptr<HttpClient> http, QString address, HttpHeaders headers,
                                 QString targetPath, DownloadCancelHandle cancel);

// Deletes the partial downloads (".temp" files named by the cache) a previous
// run left directly in `folder`; sub-folders, links, foreign files and songs
// stay. Returns how many went.
int deleteLeftoverTempFiles(const QString& folder);

} // namespace vantelo

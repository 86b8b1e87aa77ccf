/*
 * Gives an FTP download through a libcurl session that a plug-in, loaded on first use, provides,
 * and turns libcurl's result codes into the client's own error codes. Calls go in order: open()
 * gets a session, connect() logs in, then setCurrentDirectory() and getFile() resolve paths
 * against the stored folder. Every request goes through perform(), which sets lastError_ for the
 * caller to read. getFile() hands perform() the device of writeFileWhole, so a failed download
 * leaves the local file as it was.
 */
#include "platform/Ftp.h"

#include "platform/FileWrite.h"
#include "platform/FtpPlugin.h"
#include "platform/Log.h"
#include "platform/Plugin.h"

#include <QIODevice>
#include <QUrl>

// For its result codes only: libcurl itself is in the plug-in.
#include <curl/curl.h>

namespace platform {

long ftpErrorFromCurl(int curlCode) {
  struct Row {
    CURLcode curl;
    long error;
  };
  // Server refusals carry a reply text (the extended error); the rest are
  // failures of the network or of our side.
  static const Row table[] = {
      {CURLE_OK, kFtpOk},
      {CURLE_FAILED_INIT, kErrOutOfHandles},
      {CURLE_OUT_OF_MEMORY, kErrOutOfHandles},
      {CURLE_UNSUPPORTED_PROTOCOL, kErrBadScheme},
      {CURLE_URL_MALFORMAT, kErrBadScheme},
      {CURLE_COULDNT_RESOLVE_HOST, kErrNameNotResolved},
      {CURLE_COULDNT_CONNECT, kErrCannotConnect},
      {CURLE_OPERATION_TIMEDOUT, kErrTimeout},
      {CURLE_FTP_ACCEPT_TIMEOUT, kErrTimeout},
      {CURLE_LOGIN_DENIED, kErrLoginFailure},
      {CURLE_REMOTE_ACCESS_DENIED, kErrExtended},
      {CURLE_REMOTE_FILE_NOT_FOUND, kErrExtended},
      {CURLE_FTP_COULDNT_RETR_FILE, kErrExtended},
      {CURLE_FTP_COULDNT_SET_TYPE, kErrExtended},
      {CURLE_FTP_WEIRD_SERVER_REPLY, kErrExtended},
      {CURLE_FTP_WEIRD_PASV_REPLY, kErrExtended},
      {CURLE_FTP_WEIRD_227_FORMAT, kErrExtended},
      {CURLE_FTP_ACCEPT_FAILED, kErrExtended},
      {CURLE_FTP_PORT_FAILED, kErrExtended},
      {CURLE_QUOTE_ERROR, kErrExtended},
      {CURLE_PARTIAL_FILE, kErrConnectionAborted},
      {CURLE_GOT_NOTHING, kErrConnectionAborted},
      {CURLE_RECV_ERROR, kErrConnectionAborted},
      {CURLE_SEND_ERROR, kErrConnectionAborted},
      {CURLE_FTP_CANT_GET_HOST, kErrCannotConnect},
      {CURLE_FILESIZE_EXCEEDED, kErrFileTooLarge},
      {CURLE_WRITE_ERROR, kErrAccessDenied},
      {CURLE_ABORTED_BY_CALLBACK, kErrOperationCancelled},
  };
  // A linear search; a code missing from the table, such as a new one from libcurl, maps to
  // kErrInternal.
  for (const Row& r : table)
    if (r.curl == curlCode) return r.error;
  return kErrInternal;
}

namespace {

LazyPlugin& plugin() {
  static LazyPlugin p("VELISTROM_FTP_PLUGIN", "velistrom_ftp.so");
  return p;
}

}  // namespace

FtpClient::FtpClient() = default;

FtpClient::~FtpClient() { closeSession(); }

bool FtpClient::open() {
  closeSession();
  // When the plug-in cannot be loaded, p is null and open still succeeds; each later request then
  // logs unavailable_ and fails with kErrInternal.
  FtpPlugin* p = plugin().get<FtpPlugin>(&unavailable_);
  if (p) {
    session_.reset(p->openSession());
    if (!session_) {
      fail(kErrOutOfHandles);
      return false;
    }
  }
  open_ = true;
  lastError_ = kFtpOk;
  return true;
}

bool FtpClient::isOpen() const { return open_; }

void FtpClient::fail(long error) { lastError_ = error; }

FtpResponse FtpClient::lastResponse() const { return session_ ? session_->lastResponse() : FtpResponse{}; }

QString FtpClient::urlFor(const QString& path) const {
  const QString host = host_.contains(u':') ? "[" + host_ + "]" : host_;
  QString url = "ftp://" + host + ":" + QString::number(port_) + "/";
  const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (i) url += u'/';
    url += QString::fromLatin1(QUrl::toPercentEncoding(parts[i]));
  }
  // The trailing slash is kept so that libcurl treats the path as a folder; "/" alone gives just
  // the root URL, with no second slash.
  if (path.endsWith(u'/') && !parts.isEmpty()) url += u'/';
  return url;
}

bool FtpClient::perform(const QString& path, QIODevice* out, qint64 cap) {
  if (!session_) {
    qCWarning(lcPlatform).noquote() << "no FTP download:" << unavailable_;
    fail(kErrInternal);
    return false;
  }
  FtpTransfer t;
  t.url = urlFor(path).toUtf8();
  t.user = user_.toUtf8();
  t.password = password_;
  t.timeouts = timeouts_;
  t.out = out;
  t.cap = cap;
  t.giveUp = giveUp_;
  const FtpTransferResult r = session_->perform(t);
  if (r.curlCode == CURLE_OK) {
    lastError_ = kFtpOk;
    return true;
  }
  // The plug-in's own flags take precedence over the libcurl code, since a size cap or a refused
  // local write both end as a libcurl failure.
  if (r.overCap) fail(kErrFileTooLarge);
  else if (r.writeFailed) fail(kErrAccessDenied);
  else fail(ftpErrorFromCurl(r.curlCode));
  return false;
}

bool FtpClient::connect(const QString& host, int port, const QString& user,
                        const QByteArray& password) {
  if (!open_) {
    fail(kErrInvalidHandle);
    return false;
  }
  connected_ = false;
  host_ = host;
  // A port of zero or less means the standard FTP port, 21.
  port_ = port > 0 ? port : 21;
  user_ = user;
  password_ = password;
  cwd_.clear();
  // A request of the login directory without a listing: connects and logs in.
  if (!perform("/")) return false;
  connected_ = true;
  return true;
}

bool FtpClient::setCurrentDirectory(const QString& dir) {
  if (!open_ || !connected_) {
    fail(kErrInvalidHandle);
    return false;
  }
  const QString target = cwd_.isEmpty() ? dir : cwd_ + "/" + dir;
  // The folder is requested before cwd_ changes, so a refused folder leaves the current one as it
  // was.
  if (!perform(target + "/")) return false;
  cwd_ = target;
  return true;
}

bool FtpClient::getFile(const QString& remote, const QString& localPath, qint64 maxBytes) {
  if (!open_ || !connected_) {
    fail(kErrInvalidHandle);
    return false;
  }
  // The local copy is replaced only by a whole download.
  const WriteResult written = writeFileWhole(localPath, [&](QIODevice& out) {
    const QString path = cwd_.isEmpty() ? remote : cwd_ + "/" + remote;
    return perform(path, &out, maxBytes);
  });
  // A Cancelled result comes from perform returning false, which has already set lastError_; any
  // other failure is on the local file's side.
  if (written.failure == WriteResult::Failure::Cancelled) return false;  // perform has said why
  if (!written) {
    fail(kErrAccessDenied);
    return false;
  }
  return true;
}

void FtpClient::closeConnection() {
  // Clears only the login state; the session stays open for another connect().
  if (!connected_) return;
  connected_ = false;
  cwd_.clear();
}

void FtpClient::closeSession() {
  connected_ = false;
  cwd_.clear();
  // The password bytes are overwritten before they are released, so they do not linger in freed
  // memory.
  password_.fill('\0');
  password_.clear();
  session_.reset();
  open_ = false;
}

}  // namespace platform

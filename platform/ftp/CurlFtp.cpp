// The FTP plug-in: libcurl behind platform::FtpClient.
#include "platform/FtpPlugin.h"

#include <QIODevice>
#include <QObject>

#include <curl/curl.h>

#include <mutex>

namespace {

long seconds(std::chrono::milliseconds ms) { return long((ms.count() + 999) / 1000); }

class CurlSession : public platform::FtpSession {
 public:
  explicit CurlSession(CURL* easy) : easy_(easy) {}
  ~CurlSession() override { curl_easy_cleanup(easy_); }

  platform::FtpResponse lastResponse() const override { return last_; }

  platform::FtpTransferResult perform(const platform::FtpTransfer& t) override {
    CURL* e = easy_;
    curl_easy_reset(e);
    curl_easy_setopt(e, CURLOPT_URL, t.url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(e, CURLOPT_USERNAME, t.user.constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, t.password.constData());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(e, CURLOPT_FTP_USE_EPSV, 1L);  // passive; no FTPPORT set
    // Each step logs in on a connection of its own and walks the whole path, so
    // its timeouts count from its own start (libcurl times the data connection
    // of a reused control connection from an older start).
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(t.timeouts.connect.count()));
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds(t.timeouts.transfer));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long((t.timeouts.connect + t.timeouts.transfer).count()));
    // A transfer that stalls for the transfer time is given up as well.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, seconds(t.timeouts.transfer));
    curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &CurlSession::onDebug);
    curl_easy_setopt(e, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlSession::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    // Called about once a second even while nothing comes, so a give-up is
    // seen while a silent server keeps the step waiting.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &CurlSession::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
    if (!t.out) {
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
      curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, 1L);
      curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.cap));
    }
    pending_.clear();
    quitting_ = false;
    out_ = t.out;
    giveUp_ = &t.giveUp;
    written_ = 0;
    cap_ = t.cap;
    result_ = {};
    result_.curlCode = curl_easy_perform(e);
    out_ = nullptr;
    giveUp_ = nullptr;
    return result_;
  }

 private:
  static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
    auto* c = static_cast<CurlSession*>(self);
    // The goodbye of the closing connection is not the reply a step failed on.
    if (type == CURLINFO_HEADER_OUT && size >= 4 && qstrncmp(data, "QUIT", 4) == 0)
      c->quitting_ = true;
    if (type != CURLINFO_HEADER_IN || c->quitting_) return 0;
    const QString line = QString::fromLatin1(data, qsizetype(size));
    c->pending_ += line;
    // The last line of a reply is its code followed by a blank.
    if (line.size() >= 4 && line[0].isDigit() && line[1].isDigit() && line[2].isDigit() &&
        line[3] == u' ') {
      c->last_.code = line.left(3).toInt();
      c->last_.text = c->pending_;
      while (c->last_.text.endsWith(u'\n') || c->last_.text.endsWith(u'\r')) c->last_.text.chop(1);
      c->pending_.clear();
    }
    return 0;
  }

  static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* giveUp = static_cast<CurlSession*>(self)->giveUp_;
    return giveUp && *giveUp && (*giveUp)() ? 1 : 0;
  }

  static size_t onWrite(char* data, size_t size, size_t count, void* self) {
    auto* c = static_cast<CurlSession*>(self);
    const qint64 n = qint64(size * count);
    if (!c->out_) return 0;
    if (c->written_ + n > c->cap_) {
      c->result_.overCap = true;
      return 0;
    }
    if (c->out_->write(data, n) != n) {
      c->result_.writeFailed = true;
      return 0;
    }
    c->written_ += n;
    return size_t(n);
  }

  CURL* easy_;
  // Reply lines of the reply being read, and the last complete reply.
  QString pending_;
  platform::FtpResponse last_;
  bool quitting_ = false;
  // Download target of the running transfer.
  QIODevice* out_ = nullptr;
  const std::function<bool()>* giveUp_ = nullptr;
  qint64 written_ = 0;
  qint64 cap_ = 0;
  platform::FtpTransferResult result_;
};

}  // namespace

class CurlFtpPlugin : public QObject, public platform::FtpPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID VELISTROM_FTP_PLUGIN_IID)
  Q_INTERFACES(platform::FtpPlugin)
 public:
  platform::FtpSession* openSession() override {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* easy = curl_easy_init();
    return easy ? new CurlSession(easy) : nullptr;
  }
};

#include "CurlFtp.moc"

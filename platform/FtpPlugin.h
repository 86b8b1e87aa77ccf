#pragma once
// The interface the FTP plug-in implements (platform/ftp/): libcurl loads at
// the first download, not at start. FtpClient keeps the steps and the errors;
// the plug-in makes one libcurl transfer per step.
#include "platform/Ftp.h"

#include <QtPlugin>

class QIODevice;

namespace platform {

// One step as FtpClient asks for it.
struct FtpTransfer {
  QByteArray url;  // ftp://host:port/path, the path percent-encoded
  QByteArray user, password;
  FtpTimeouts timeouts;
  QIODevice* out = nullptr;  // the download's target; none: no transfer, only the walk
  qint64 cap = 0;            // the most bytes written to out
  std::function<bool()> giveUp;  // true: stop now (CURLE_ABORTED_BY_CALLBACK)
};

struct FtpTransferResult {
  int curlCode = 0;          // libcurl's result (CURLcode)
  bool overCap = false;      // cut at the cap
  bool writeFailed = false;  // out refused bytes
};

// A libcurl handle and the server's last reply on it.
class FtpSession {
 public:
  virtual ~FtpSession() = default;
  virtual FtpTransferResult perform(const FtpTransfer& transfer) = 0;
  virtual FtpResponse lastResponse() const = 0;
};

class FtpPlugin {
 public:
  virtual ~FtpPlugin() = default;
  // A new session, or nullptr when libcurl cannot make one.
  virtual FtpSession* openSession() = 0;
};

}  // namespace platform

#define VELISTROM_FTP_PLUGIN_IID "org.velistrom.FtpPlugin/2"
Q_DECLARE_INTERFACE(platform::FtpPlugin, VELISTROM_FTP_PLUGIN_IID)

// Every file the three programs read from a path a user, the settings or a
// folder can give: a regular file (or a link to one) is read, anything else in
// its place (a FIFO, a folder, a device, a file over the reader's bound) is
// handled as an unreadable file, at once, and left as it was.
#include "common/VarConst.h"
#include "platform/Imaging.h"
#include "platform/SystemLookup.h"
#include "platform/forms/App.h"
#include "platform/forms/Error.h"
#include "platform/forms/Forms.h"
#include "platform/forms/GifView.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "tests/support/Files.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TestEnv.h"
#include "tests/velistrom/gifmaker/GifBuilder.h"
#include "tests/writers/OddFiles.h"
#include "velistrom/gifmaker/GifAnime.h"
#include "velistrom/mainwin/Sauvegarde.h"
#include "velistrom/startup/TipsDownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

using namespace std::chrono_literals;
using testenv::FtpServer;

namespace {

// A reader that waits on a FIFO would hang the test: after a deadline a writer
// end comes and goes, again and again, which lets such a reader go, and the
// wait is told.
class FifoRelease {
 public:
  explicit FifoRelease(const QString& fifo) : fifo_(QFile::encodeName(fifo)) {
    if (!fifo.isEmpty()) thread_ = std::thread([this] { run(); });
  }
  ~FifoRelease() {
    {
      std::lock_guard<std::mutex> l(m_);
      done_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  bool waited() {
    std::lock_guard<std::mutex> l(m_);
    return waited_;
  }

 private:
  void run() {
    std::unique_lock<std::mutex> l(m_);
    for (auto wait = std::chrono::milliseconds(10s); !cv_.wait_for(l, wait, [this] { return done_; });
         wait = 200ms) {
      waited_ = true;
      const int fd = ::open(fifo_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
  }
  QByteArray fifo_;
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false, waited_ = false;
  std::thread thread_;
};

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QString errorOf(const std::function<void()>& f) {
  try {
    f();
    return "no error";
  } catch (const vb::Error& e) {
    return "error " + QString::number(e.Number());
  }
}

TEST(EveryReader, OnlyARegularFileIsReadAndNothingElseIsWaitedOn) {
  QTemporaryDir dir;
  const QByteArray frame = gifbuild::simple(4, 4, {qRgb(200, 0, 0), qRgb(255, 255, 255)},
                                            std::vector<std::uint8_t>(16, 1), 0);
  FtpServer server({});  // without the tips file: the download fails, the local copy is read
  ASSERT_TRUE(server.started());
  vb::Form form("Readers");
  vb::GifView view(form, "view");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(platform::lookupFile()).path()));
  const QString device = oddfiles::characterDevice(dir.path());
  ASSERT_TRUE(QDir().mkpath(QFileInfo(vb::settingsFile("Readers")).path()));

  const struct {
    const char* what;
    QString path;
    QByteArray content;  // what a regular file there holds
    qint64 bound;        // the reader's largest file; 0: read piece by piece, any size
    QString whenRead, whenRefused;
    std::function<QString(const QString& path)> run;
  } readers[] = {
      {"the tips file", dir.filePath("FicTips.txt"), "tip one\r\ntip two\r\nlast\r\n", TipsOptions{}.maxBytes,
       "language|tip one|tip two", "language",
       [&](const QString& p) {
         QStringList tips{"language"};
         TipsOptions o;
         o.timeouts = {1000ms, 2000ms};
         o.msgBox = [](const QString&, int, const QString&) { return int(vb::vbNo); };
         ChargtTips(QFileInfo(p).path(), tips, TipsServer{"127.0.0.1", server.port(), *CodeLigne("secret")}, o);
         return tips.join('|');
       }},
      {"lookup.ini", platform::lookupFile(),
       "[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Microsoft\\Shared%20Tools\\MSINFO\\PATH=hardinfo\n", 4 << 20,
       "hardinfo", "none",
       [](const QString&) {
         return platform::lookupValue("HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH")
             .value_or("none");
       }},
      {"a program's settings", vb::settingsFile("Readers"), "[Tips]\nShow=0\n", 1 << 20, "0", "default",
       [](const QString&) {
         const QString v = vb::GetSetting("Readers", "Tips", "Show", "default");
         vb::SaveSetting("Readers", "Tips", "Other", "1");
         return v;
       }},
      {"a GIF maker's frame", dir.filePath("frame.gif"), frame, gifmaker::kTrameMax, "made", "frame unreadable",
       [&](const QString& p) {
         const QString out = dir.filePath("anim.gif");
         QFile::remove(out);
         const gifmaker::ResultatCreation r = gifmaker::CreeGifAnime({p}, 10, false, false, out);
         if (r.etat == gifmaker::ResultatCreation::TrameIllisible)
           return QString(QFile::exists(out) ? "frame unreadable, yet written" : "frame unreadable");
         return r.etat == gifmaker::ResultatCreation::Ok ? QString("made") : "state " + QString::number(r.etat);
       }},
      {"the GIF maker's preview", dir.filePath("preview.gif"), frame, vb::GifView::kMaxFileBytes, "1 frame",
       "0 frame",
       [&](const QString& p) {
         view.Navigate(p);
         return QString::number(view.frameCount()) + " frame";
       }},
      {"LoadPicture", dir.filePath("picture.gif"), frame, 64 << 20, "no error", "error 75",
       [](const QString& p) { return errorOf([&] { vb::LoadPicture(p); }); }},
      {"a capture loaded", dir.filePath("capture.gif"), frame, qint64(256) << 20, "status 0", "status 12",
       [](const QString& p) {
         QImage img;
         return "status " + QString::number(platform::statusCode(platform::loadPicture(p, img)));
       }},
      {"a companion's picture", dir.filePath("shown.gif"), frame, qint64(256) << 20, "4x4", "null",
       [](const QString& p) {
         const QImage img = platform::readPicture(p, nullptr);
         return img.isNull() ? QString("null") : QString("%1x%2").arg(img.width()).arg(img.height());
       }},
      {"Line Input #", dir.filePath("lines.txt"), "first\r\n", 16 << 20, "no error", "error 75",
       [](const QString& p) { return errorOf([&] { vb::LineReader(p).LineInput(); }); }},
      {"a capture copied", dir.filePath("Captprov_01.bmp"), "bitmap", 0, "copied", "refused",
       [&](const QString& p) {
         const QString copy = dir.filePath("copy.bmp");
         QFile::remove(copy);
         const QString message = sauv::CopierFichier(p, copy);
         if (!message.isEmpty()) return QString(QFile::exists(copy) ? "refused, yet written" : "refused");
         return QString(testsupport::readFile(copy) == "bitmap" ? "copied" : "copied wrong");
       }},
  };

  // What takes the reader's file's place; `readable` when it is read as the file.
  const struct {
    const char* what;
    bool readable;
    std::function<void(const QString& path, const QByteArray& content, qint64 bound)> make;
  } kinds[] = {
      {"a regular file", true, [](const QString& p, const QByteArray& c, qint64) { writeFile(p, c); }},
      {"a link to a regular file", true,
       [](const QString& p, const QByteArray& c, qint64) {
         writeFile(p + ".target", c);
         ASSERT_TRUE(QFile::link(p + ".target", p));
       }},
      {"a FIFO", false,
       [](const QString& p, const QByteArray&, qint64) {
         ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
       }},
      {"a folder", false, [](const QString& p, const QByteArray&, qint64) { ASSERT_TRUE(QDir().mkdir(p)); }},
      {"a link to a character device", false,
       [&](const QString& p, const QByteArray&, qint64) { ASSERT_TRUE(QFile::link(device, p)); }},
      // The content, then a hole up to one byte over the bound: no disk spent.
      {"a file over the bound", false,
       [](const QString& p, const QByteArray& c, qint64 bound) {
         writeFile(p, c);
         ASSERT_EQ(::truncate(QFile::encodeName(p).constData(), bound + 1), 0);
       }},
  };

  for (const auto& r : readers) {
    for (const auto& k : kinds) {
      if (r.bound == 0 && QByteArray(k.what) == "a file over the bound") continue;
      SCOPED_TRACE(std::string(r.what) + ", " + k.what);
      k.make(r.path, r.content, r.bound);
      const mode_t before = oddfiles::kindOf(r.path);
      QString got;
      bool waited = false;
      {
        FifoRelease release(S_ISFIFO(before) ? r.path : QString());
        got = r.run(r.path);
        waited = release.waited();
      }
      EXPECT_FALSE(waited) << "the reader waited on the FIFO";
      EXPECT_EQ(got.toStdString(), (k.readable ? r.whenRead : r.whenRefused).toStdString());
      EXPECT_EQ(oddfiles::kindOf(r.path), before) << "what was there was replaced";
      if (S_ISDIR(before)) QDir(r.path).removeRecursively();
      else QFile::remove(r.path);
      QFile::remove(r.path + ".target");
    }
  }
  EXPECT_TRUE(S_ISCHR(oddfiles::kindOf(device)));
}

}  // namespace

// Every file the three programs read from a path a user, the settings or a
// folder can give: a regular file (or a link to one) is read, anything else in
// its place (a FIFO, a folder, a device, a file over the reader's bound) is
// handled as an unreadable file, at once, said in the log and left as it was.
// Each bound is the figure the README gives the user.
#include "common/EnvoiXmlRpc.h"
#include "common/LangFile.h"
#include "common/VarConst.h"
#include "platform/Imaging.h"
#include "platform/Sound.h"
#include "platform/SystemLookup.h"
#include "platform/forms/App.h"
#include "platform/forms/Error.h"
#include "platform/forms/Forms.h"
#include "platform/forms/GifView.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "postelle/HistoForum.h"
#include "tests/support/Files.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TestEnv.h"
#include "tests/velistrom/gifmaker/GifBuilder.h"
#include "tests/writers/OddFiles.h"
#include "velistrom/core/GlobDossiers.h"
#include "velistrom/core/Params.h"
#include "velistrom/gifmaker/GifAnime.h"
#include "velistrom/mainwin/Sauvegarde.h"
#include "velistrom/startup/TipsDownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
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

// What the readers say in the log (velistrom.platform) while a row runs, from
// any thread.
class ReaderLog {
 public:
  ReaderLog() {
    QLoggingCategory::setFilterRules("velistrom.platform.info=true");
    before_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& c, const QString& m) {
      if (QByteArray(c.category) == "velistrom.platform") add(m);
    });
  }
  ~ReaderLog() {
    qInstallMessageHandler(before_);
    QLoggingCategory::setFilterRules(QString());
  }
  static void add(const QString& line) {
    std::lock_guard<std::mutex> l(mutex());
    lines().append(line);
  }
  static QStringList take() {
    std::lock_guard<std::mutex> l(mutex());
    return std::exchange(lines(), {});
  }
  static bool has(const QString& text) {
    std::lock_guard<std::mutex> l(mutex());
    return !lines().filter(text).isEmpty();
  }

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static QStringList& lines() {
    static QStringList l;
    return l;
  }
  QtMessageHandler before_ = nullptr;
};

// The bytes of a README figure: "256 MiB", "512 KiB".
qint64 bytesOf(const QString& figure) {
  const QStringList parts = figure.split(' ');
  const qint64 n = parts.value(0).toLongLong();
  return parts.value(1) == "MiB" ? n << 20 : parts.value(1) == "KiB" ? n << 10 : -1;
}

// A PCM wave of eight samples of silence: the RIFF header, the format chunk
// (mono, 8000 Hz, 8 bits) and the data chunk.
QByteArray wave() {
  return QByteArray(
             "RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data\x08\0\0\0",
             44) +
         QByteArray(8, char(128));
}

struct Reader {
  const char* what;
  QString path;
  QByteArray content;  // what a regular file there holds
  const char* readme;  // the README's name for its bound; nullptr: the README names none
  // The reader's largest file, as the README gives it; nullptr: any size, read piece by piece.
  const char* bound;
  QString whenRead, whenRefused;
  std::function<QString(const QString& path)> run;
};

// What takes the reader's file's place; `readable` when it is read as the file,
// else `reason` is what the refusal says.
struct Kind {
  const char* what;
  bool readable;
  const char* reason;
  std::function<void(const QString& path, const QByteArray& content, qint64 bound)> make;
};

// The content, then a hole up to that length: no disk spent.
void writeSparse(const QString& p, const QByteArray& c, qint64 length) {
  writeFile(p, c);
  ASSERT_EQ(::truncate(QFile::encodeName(p).constData(), length), 0);
}

class EveryReader : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(platform::lookupFile()).path()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(vb::settingsFile("Readers")).path()));
    // The upload stops after its read, before any network.
    imageHost = qgetenv("VELISTROM_IMAGE_HOST");
    qunsetenv("VELISTROM_IMAGE_HOST");
    dossAppli = gDossAppli;
  }
  void TearDown() override {
    gDossAppli = dossAppli;
    if (!imageHost.isNull()) qputenv("VELISTROM_IMAGE_HOST", imageHost);
  }

  std::vector<Reader> readers() {
    return {
        {"the tips file", dir.filePath("FicTips.txt"), "tip one\r\ntip two\r\nlast", "the tips file",
         "512 KiB", "language|tip one|tip two", "language",
         [&](const QString& p) {
           QStringList tips{"language"};
           TipsOptions o;
           o.timeouts = {1000ms, 2000ms};
           o.msgBox = [](const QString&, int, const QString&) { return int(vb::vbNo); };
           ChargtTips(QFileInfo(p).path(), tips, TipsServer{"127.0.0.1", server.port(), *CodeLigne("secret")},
                      o);
           return tips.join('|');
         }},
        {"lookup.ini", platform::lookupFile(),
         "[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Microsoft\\Shared%20Tools\\MSINFO\\PATH=hardinfo\n", "`lookup.ini`",
         "4 MiB", "hardinfo", "none",
         [](const QString&) {
           return platform::lookupValue("HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO",
                                        "PATH")
               .value_or("none");
         }},
        {"a program's settings", vb::settingsFile("Readers"), "[Tips]\nShow=0\n", "the INI settings", "1 MiB",
         "0", "default",
         [](const QString&) {
           const QString v = vb::GetSetting("Readers", "Tips", "Show", "default");
           vb::SaveSetting("Readers", "Tips", "Other", "1");
           return v;
         }},
        {"a GIF maker's frame", dir.filePath("frame.gif"), frame, "a GIF maker frame or preview", "64 MiB",
         "made", "frame unreadable",
         [&](const QString& p) {
           const QString out = dir.filePath("anim.gif");
           QFile::remove(out);
           const gifmaker::ResultatCreation r = gifmaker::CreeGifAnime({p}, 10, false, false, out);
           if (r.etat == gifmaker::ResultatCreation::TrameIllisible)
             return QString(QFile::exists(out) ? "frame unreadable, yet written" : "frame unreadable");
           return r.etat == gifmaker::ResultatCreation::Ok ? QString("made")
                                                           : "state " + QString::number(r.etat);
         }},
        {"the GIF maker's preview", dir.filePath("preview.gif"), frame, "a GIF maker frame or preview",
         "64 MiB", "1 frame", "0 frame",
         [&](const QString& p) {
           view.Navigate(p);
           return QString::number(view.frameCount()) + " frame";
         }},
        {"LoadPicture", dir.filePath("picture.gif"), frame, "a picture", "256 MiB", "no error", "error 75",
         [](const QString& p) { return errorOf([&] { vb::LoadPicture(p); }); }},
        {"a capture loaded", dir.filePath("capture.gif"), frame, "a picture", "256 MiB", "status 0",
         "status 12",
         [](const QString& p) {
           QImage img;
           return "status " + QString::number(platform::statusCode(platform::loadPicture(p, img)));
         }},
        {"a companion's picture", dir.filePath("shown.gif"), frame, "a picture", "256 MiB", "4x4", "null",
         [](const QString& p) {
           const QImage img = platform::readPicture(p, nullptr);
           return img.isNull() ? QString("null") : QString("%1x%2").arg(img.width()).arg(img.height());
         }},
        {"a picture to upload", dir.filePath("upload.gif"), frame, "a picture to upload", "64 MiB",
         "read, no host", "refused",
         [](const QString& p) {
           const envoi::ResultatEnvoi r = envoi::EnvoiXmlRpc(p, {}, {}, {});
           ReaderLog::add(r.message);  // its own words for a picture too large
           if (r.hoteAbsent) return QString("read, no host");
           return r.issue == envoi::ResultatEnvoi::Issue::ErreurPiegee ? QString("refused") : r.message;
         }},
        {"a sound", dir.filePath("camera.wav"), wave(), "a sound", "16 MiB", "playable", "refused",
         [](const QString& p) {
           platform::playWave(p);
           return QString(ReaderLog::has("not a playable wave file") ? "refused" : "playable");
         }},
        {"Line Input #", dir.filePath("lines.txt"), "first\r\n", nullptr, "16 MiB", "no error", "error 75",
         [](const QString& p) { return errorOf([&] { vb::LineReader(p).LineInput(); }); }},
        {"params.txt", dir.filePath("params.txt"),
         ContenuParams(EnregParams::creation().texte(), Ligne300(dir.path())), "`params.txt`", "64 KiB",
         "ready", "reset asked",
         [&](const QString&) {
           gDossAppli = dir.path();
           int asked = 0;
           const ParamsUi ui{[&](const QString&, int) { return ++asked, int(vb::vbNo); }, "Reset?", "Reset."};
           const ChargtParamStatus s = chargtparam(ui);
           if (s == ChargtParamStatus::Pret && asked == 0) return QString("ready");
           if (s == ChargtParamStatus::FinProgramme && asked == 1) return QString("reset asked");
           return QString("asked %1 times").arg(asked);
         }},
        {"spoken.txt", dir.filePath("spoken.txt"), "ConstPRJA\r\n", "`spoken.txt`", "64 KiB", "ConstPRJA",
         "none", [](const QString& p) { return lang::readSpokenCode(QFileInfo(p).path()).value_or("none"); }},
        {"a language file", dir.filePath("ConstPRJA_codN.txt"), "scrambled lines\r\n", "a language file",
         "1 MiB", "read", "refused",
         [](const QString& p) { return QString(lang::langFileBytes(p) ? "read" : "refused"); }},
        {"the upload history", histo::cheminHisto(dir.path()), "\"2026/12/13 - http://host/zimage/1.php\"\r\n",
         "the upload history of `Postelle`", "4 MiB", "1 entry", "refused",
         [](const QString& p) {
           const histo::Lecture l = histo::lire(QFileInfo(p).path());
           return l.erreur.isEmpty() ? QString::number(l.entrees.size()) + " entry" : QString("refused");
         }},
        {"a capture copied", dir.filePath("Captprov_01.bmp"), "bitmap", nullptr, nullptr, "copied", "refused",
         [&](const QString& p) {
           const QString copy = dir.filePath("copy.bmp");
           QFile::remove(copy);
           const QString message = sauv::CopierFichier(p, copy);
           if (!message.isEmpty()) return QString(QFile::exists(copy) ? "refused, yet written" : "refused");
           return QString(testsupport::readFile(copy) == "bitmap" ? "copied" : "copied wrong");
         }},
    };
  }

  // The reader over what `k` put at its path: read or refused at once, the
  // refusal said with its reason, and what was there left as it was.
  void check(const Reader& r, const Kind& k) {
    SCOPED_TRACE(std::string(r.what) + ", " + k.what);
    k.make(r.path, r.content, r.bound ? bytesOf(r.bound) : 0);
    const mode_t before = oddfiles::kindOf(r.path);
    ReaderLog::take();
    QString got;
    bool waited = false;
    {
      FifoRelease release(S_ISFIFO(before) ? r.path : QString());
      got = r.run(r.path);
      waited = release.waited();
    }
    const QStringList told = ReaderLog::take().filter(QFileInfo(r.path).fileName());
    EXPECT_FALSE(waited) << "the reader waited on the FIFO";
    EXPECT_EQ(got.toStdString(), (k.readable ? r.whenRead : r.whenRefused).toStdString());
    if (k.readable)
      EXPECT_TRUE(told.filter("not reading").isEmpty()) << told.join('\n').toStdString();
    else
      EXPECT_FALSE(told.filter(k.reason).isEmpty())
          << "the refusal is not told: " << told.join('\n').toStdString();
    EXPECT_EQ(oddfiles::kindOf(r.path), before) << "what was there was replaced";
    if (S_ISDIR(before))
      QDir(r.path).removeRecursively();
    else
      QFile::remove(r.path);
    QFile::remove(r.path + ".target");
  }

  QTemporaryDir dir;
  const QByteArray frame =
      gifbuild::simple(4, 4, {qRgb(200, 0, 0), qRgb(255, 255, 255)}, std::vector<std::uint8_t>(16, 1), 0);
  FtpServer server{{}};  // without the tips file: the download fails, the local copy is read
  vb::Form form{"Readers"};
  vb::GifView view{form, "view"};
  const QString device = oddfiles::characterDevice(dir.path());
  ReaderLog log;
  QByteArray imageHost;
  QString dossAppli;
};

TEST_F(EveryReader, OnlyARegularFileIsReadAndNothingElseIsWaitedOn) {
  const Kind kinds[] = {
      {"a regular file", true, nullptr,
       [](const QString& p, const QByteArray& c, qint64) { writeFile(p, c); }},
      {"a link to a regular file", true, nullptr,
       [](const QString& p, const QByteArray& c, qint64) {
         writeFile(p + ".target", c);
         ASSERT_TRUE(QFile::link(p + ".target", p));
       }},
      {"a FIFO", false, "not a regular file",
       [](const QString& p, const QByteArray&, qint64) {
         ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
       }},
      {"a folder", false, "not a regular file",
       [](const QString& p, const QByteArray&, qint64) { ASSERT_TRUE(QDir().mkdir(p)); }},
      {"a link to a character device", false, "not a regular file",
       [&](const QString& p, const QByteArray&, qint64) { ASSERT_TRUE(QFile::link(device, p)); }},
  };
  for (const Reader& r : readers())
    for (const Kind& k : kinds) check(r, k);
  EXPECT_TRUE(S_ISCHR(oddfiles::kindOf(device)));
}

// A file exactly at the reader's bound is read, one byte more is refused
// before it is read: the bound is the README's figure, to the byte.
TEST_F(EveryReader, EachReadsUpToItsBoundAndNotAByteMore) {
  const Kind kinds[] = {
      {"a file at the bound", true, nullptr,
       [](const QString& p, const QByteArray& c, qint64 bound) { writeSparse(p, c, bound); }},
      {"a file one byte over the bound", false, "larger than",
       [](const QString& p, const QByteArray& c, qint64 bound) { writeSparse(p, c, bound + 1); }},
  };
  for (const Reader& r : readers()) {
    if (!r.bound) continue;
    ASSERT_GT(bytesOf(r.bound), 0) << r.bound;
    for (const Kind& k : kinds) check(r, k);
  }
}

// The README tells the user each bound, as the rows above hold the readers to it.
TEST_F(EveryReader, TheReadmeGivesEachBound) {
  const QString readme =
      QString::fromUtf8(testsupport::readFile(VELISTROM_SOURCE_ROOT "/README.md")).simplified();
  for (const Reader& r : readers()) {
    if (!r.readme) continue;
    const QString words = QString(r.readme) + " " + r.bound;
    EXPECT_TRUE(readme.contains(words))
        << r.what << ": the README does not say \"" << words.toStdString() << "\"";
  }
}

}  // namespace

// Every file the three programs write is written whole or not at all: under a
// file size limit (a full disk) each writer says it failed, the old file stays
// byte for byte, and nothing is left beside it.
#include "common/Raison.h"
#include "platform/Ftp.h"
#include "platform/Imaging.h"
#include "platform/forms/Error.h"
#include "platform/forms/Runtime.h"
#include "postelle/HistoForum.h"
#include "tests/platform/PictureFixtures.h"
#include "tests/support/Files.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "tests/velistrom/gifmaker/GifBuilder.h"
#include "velistrom/core/Params.h"
#include "velistrom/gifmaker/GifAnime.h"
#include "velistrom/mainwin/Sauvegarde.h"
#include "velistrom/startup/FrmChoixLng.h"
#include "velistrom/startup/LangLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>

using namespace std::chrono_literals;
using testenv::FtpServer;
using testsupport::readFile;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray historyOf(int entries) {
  QByteArray bytes;
  for (int i = 1; i <= entries; ++i)
    bytes += histo::ligneFichier(histo::texteEntree(QDateTime(QDate(2024, 1, 1), QTime()),
                                                    "http://host/zimage/" + QString::number(i) + ".php"));
  return bytes;
}

QString statusText(platform::ImageStatus s) {
  return s == platform::ImageStatus::Ok ? QString() : "status " + QString::number(platform::statusCode(s));
}

TEST(EveryWriter, AFullDiskKeepsTheOldFileAndLeavesNothingBeside) {
  const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
  const QString ownTooLarge = raison::texteErreur(EFBIG, false);  // Postelle's own words
  QTemporaryDir sources;
  const QImage picture = fixtures::noise(64, 64);
  const QString frame = sources.filePath("frame.gif");
  std::vector<std::uint8_t> pixels(64 * 64);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7 % 5 % 2);
  writeFile(frame, gifbuild::simple(64, 64, {qRgb(200, 0, 0), qRgb(255, 255, 255)}, pixels, 0));
  const QString copied = sources.filePath("capture.bmp");
  writeFile(copied, QByteArray(5000, 'b'));
  FtpServer server({});
  ASSERT_TRUE(server.started());
  server.put("FicTips.txt", QByteArray(5000, 't'));
  platform::FtpClient ftp;
  ftp.setTimeouts({1500ms, 3000ms});
  ASSERT_TRUE(ftp.open() && ftp.connect("127.0.0.1", server.port(), "velistro", "secret"));
  const QString languages = sources.filePath("lang");
  ASSERT_TRUE(QDir().mkpath(languages));
  startup::setDossierLangues(languages);
  const QString data = testenv::dataHome() + "/Velistrom";  // where the start form writes its choice

  const struct {
    const char* what;
    QString folder;
    QString file;
    QByteArray old;
    rlim_t limit;
    QString reason;  // the reason the message carries (empty: none)
    // Runs the writer; what it reports ("" for success).
    std::function<QString(const QString& path)> run;
  } writers[] = {
      {"a saved picture", "", "pic.png", "old picture", 1000, QString(),
       [&](const QString& p) {
         return statusText(
             platform::savePicture(picture, p, platform::findEncoderByMime("image/png")->clsid));
       }},
      {"a capture's temporary bitmap", "", "Captprov_01.bmp", "old bitmap", 1000, QString(),
       [&](const QString& p) { return statusText(platform::saveTemporaryBitmap(picture, p)); }},
      {"a timed shot's bitmap", "", "shot.bmp", "old shot", 1000, tooLarge,
       [&](const QString& p) {
         try {
           vb::SavePicture(picture, p);
           return QString();
         } catch (const vb::Error& e) {
           return e.Description();
         }
       }},
      {"the settings", "", "params.txt", "old settings\r\n", 400, tooLarge,
       [](const QString& p) {
         QString why;
         return EcrireParams(p, QString(300, 'a'), QString(300, 'b'), &why) ? QString() : why;
       }},
      {"the tips download", "", "FicTips.txt", "old tips\r\n", 1000, QString(),
       [&](const QString& p) {
         return ftp.getFile("FicTips.txt", p, 1 << 20) ? QString()
                                                       : "error " + QString::number(ftp.lastError());
       }},
      {"an animated GIF", "", "animgif143005.gif", "old animation", 20, tooLarge,
       [&](const QString& p) {
         const gifmaker::ResultatCreation r = gifmaker::CreeGifAnime({frame, frame}, 40, true, false, p);
         return r.etat == gifmaker::ResultatCreation::Ok ? QString() : r.message;
       }},
      {"a capture saved by the user", "", "capture01.bmp", "old save", 1000, tooLarge,
       [&](const QString& p) { return sauv::CopierFichier(copied, p); }},
      {"the language choice", data, "spoken.txt", "none\r\n", 4, tooLarge,
       [](const QString&) {
         testenv::dialogs().expectMsgBox("Cannot write", vb::vbOK);
         frmChoixLng().Show();
         if (!frmChoixLng.existing()) return QString("the flags were not shown");
         frmChoixLng->Image2_Click();
         testenv::dialogs().verify();
         return testenv::dialogs().shown().empty() ? QString() : testenv::dialogs().shown().back().text;
       }},
      {"an upload added to the history", "", "historforum.txt", historyOf(60), 7500, ownTooLarge,
       [](const QString& p) {
         QString why;
         return histo::ajouter(QFileInfo(p).path(),
                               histo::texteEntree(QDateTime::currentDateTime(), "http://h/zimage/x.php"),
                               &why)
                    ? QString()
                    : why;
       }},
      {"the history trimmed", "", "historforum.txt", historyOf(60), 400, ownTooLarge,
       [](const QString& p) {
         QString why;
         return histo::tailler(QFileInfo(p).path(), &why) ? QString() : why;
       }},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.what);
    QTemporaryDir own;
    const QString folder = w.folder.isEmpty() ? own.path() : w.folder;
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/" + w.file;
    writeFile(path, w.old);
    QString report;
    {
      fixtures::FileSizeLimit limit(w.limit);
      report = w.run(path);
    }
    EXPECT_FALSE(report.isEmpty()) << "the failure is reported";
    if (!w.reason.isEmpty()) {
      EXPECT_TRUE(report.contains(w.reason)) << report.toStdString();
    }
    EXPECT_TRUE(readFile(path) == w.old) << readFile(path).size() << " bytes";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{w.file});
  }
  startup::setDossierLangues(QString());
}

}  // namespace

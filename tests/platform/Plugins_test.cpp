// Sound and the FTP download live in plug-ins beside the programs: they load
// on first use, and a missing one is silence or a failed download, never a crash.
#include "platform/Ftp.h"
#include "platform/FtpPlugin.h"
#include "platform/Plugin.h"
#include "platform/Sound.h"
#include "platform/SoundPlugin.h"
#include "tests/support/ChildEntry.h"
#include "tests/support/FtpServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList gLog;

TEST(Plugins, BothLoadAsTheirInterface) {
  QString why;
  platform::LazyPlugin sound("VELISTROM_SOUND_PLUGIN", "velistrom_sound.so");
  EXPECT_NE(sound.get<platform::SoundPlugin>(&why), nullptr) << why.toStdString();
  platform::LazyPlugin ftp("VELISTROM_FTP_PLUGIN", "velistrom_ftp.so");
  EXPECT_NE(ftp.get<platform::FtpPlugin>(&why), nullptr) << why.toStdString();
  // One plug-in is not taken for the other.
  platform::LazyPlugin wrong("VELISTROM_FTP_PLUGIN", "velistrom_ftp.so");
  why.clear();
  EXPECT_EQ(wrong.get<platform::SoundPlugin>(&why), nullptr);
  EXPECT_TRUE(why.contains("velistrom_ftp.so")) << why.toStdString();
}

// The child side of the next test: a process whose plug-ins are missing.
VELISTROM_CHILD_ENTRY(PluginsMissing) {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { gLog << m; });
  QTemporaryDir dir;
  const QString wave = dir.path() + "/camera.wav";
  QFile f(wave);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data\0\0\0\0", 44));
  f.close();
  EXPECT_FALSE(platform::audioAvailable());
  EXPECT_FALSE(platform::playWave(wave));

  // A server that would take the login: the failure is the plug-in's.
  testenv::FtpServer server({});
  ASSERT_TRUE(server.started());
  platform::FtpClient c;
  ASSERT_TRUE(c.open()) << "a missing plug-in is a failed connection, not a failed session";
  EXPECT_FALSE(c.connect("127.0.0.1", server.port(), "velistro", "secret"));
  EXPECT_FALSE(c.isConnected());
  EXPECT_EQ(c.lastError(), platform::kErrInternal);
  qInstallMessageHandler(nullptr);
  const QString missing = qEnvironmentVariable("VELISTROM_FTP_PLUGIN");
  EXPECT_TRUE(gLog.filter("no FTP download").filter(missing).size() == 1) << gLog.join('\n').toStdString();
  EXPECT_TRUE(gLog.filter("no sound").size() == 1) << gLog.join('\n').toStdString();
}

TEST(PluginsMissing, SoundIsSilentAndFtpConnectFailsWithAReason) {
  QTemporaryDir dir;
  QProcess child;
  QProcessEnvironment env = testsupport::childEnvironment("PluginsMissing");
  env.insert("VELISTROM_SOUND_PLUGIN", dir.path() + "/velistrom_sound.so");
  env.insert("VELISTROM_FTP_PLUGIN", dir.path() + "/velistrom_ftp.so");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QByteArray out = child.readAll();
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.constData();
  EXPECT_EQ(child.exitCode(), 0) << out.constData();
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.constData();
}

}  // namespace

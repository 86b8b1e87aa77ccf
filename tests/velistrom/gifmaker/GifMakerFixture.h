/*
 * Provides a gtest fixture that gives the GIF maker a home of the test's own, sets the texts it
 * shows and installs a side that records what it is asked for. It can open the maker either on a
 * folder of frame files or on capture bitmaps. SetUp must run before either opener, because it
 * creates the folders and sets the globals they write into. Each opener writes its files, sets the
 * globals the maker reads, then obtains and shows the maker window. TearDown destroys that window
 * and resets the shared state the openers and SetUp touched.
 */
#pragma once
// The GIF maker on a folder of the test's own: the texts it shows, the main
// window's side, frame files of any size, and the saved-message box.
#include "velistrom/gifmaker/FrmGifAnim.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSize>

#include <vector>

#include "platform/Hold.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Wait.h"
#include "tests/velistrom/gifmaker/GifBuilder.h"
#include "velistrom/core/GlobCapt.h"
#include "velistrom/core/GlobMain.h"
#include "velistrom/core/GlobParams.h"
#include "velistrom/core/GlobTextes.h"
#include "velistrom/gifmaker/GifAnime.h"
#include "velistrom/gifmaker/GifSide.h"

namespace giffix {

using gifmaker::frmGifAnim;
using gifmaker::FrmGifAnim;

// Stands in for the program's side: it counts calls to showTutorials and answers programFolder
// with folder, which stays empty unless a test sets it.
class TestSide : public gifmaker::GifSide {
 public:
  void showTutorials() override { ++tutorials; }
  QString programFolder() override { return folder; }
  int tutorials = 0;
  QString folder;
};

// Every pixel is palette index 0, so the frame is one plain colour with white unused; the size
// defaults to 8 x 6.
inline QByteArray frameFile(QRgb colour, int w = 8, int h = 6) {
  return gifbuild::simple(w, h, {colour, qRgb(255, 255, 255)},
                          std::vector<std::uint8_t>(size_t(w * h), 0), 0);
}

inline bool write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class GifMaker : public ::testing::Test {
 protected:
  // Fixed English values in the gLng globals let tests match the window title, errors and the
  // saved box exactly.
  void SetUp() override {
    capt::resetList();
    gifmaker::setGifSide(&side_);
    gLng218 = "GIF maker";
    gLng223 = "Not a valid GIF file";
    gLng224 = "The GIF file is incomplete";
    gLng225 = "A GIF frame cannot be opened";
    gLng245 = "GIF saved in ";
    gLng246 = "File: ";
    gLng252 = "Hint";
    gLng258 = "nogif";
    folder_ = testenv::home() + "/gifs";
    gRepSauve = testenv::home() + "/save";
    gRepCapt = testenv::home() + "/tempocapt";
    ASSERT_TRUE(QDir().mkpath(folder_));
    ASSERT_TRUE(QDir().mkpath(gRepSauve));
    ASSERT_TRUE(QDir().mkpath(gRepCapt));
    // Folder mode is the default; openCaptures sets it to true.
    gGifDepuisCapt = false;
  }
  // Clears the per-step hook and the session-end state before the window is destroyed, and
  // uninstalls side_ only after destruction.
  void TearDown() override {
    gifmaker::testing::aChaqueEtape({});
    platform::testing::resetSessionEnd();
    frmGifAnim.destroyNow();
    gifmaker::setGifSide(nullptr);
    gifmaker::gDossierGif.clear();
    capt::resetList();
    testenv::dialogs().verify();
  }

  // Writes these frame files into the folder and opens the maker on it; frame
  // k has sizes[k] when given, else 8 x 6.
  FrmGifAnim& openFolder(const QStringList& names, const std::vector<QSize>& sizes = {}) {
    int k = 0;
    for (const QString& n : names) {
      // ++k runs after this size lookup, so frame k gets sizes[k] and red level 10 * (k + 1): the
      // first file is qRgb(10, 0, 0) and the second qRgb(20, 0, 0).
      const QSize size = size_t(k) < sizes.size() ? sizes[size_t(k)] : QSize(8, 6);
      EXPECT_TRUE(write(folder_ + "/" + n, frameFile(qRgb(10 * ++k, 0, 0), size.width(), size.height())));
    }
    // The folder is set before the window is obtained and shown.
    gifmaker::gDossierGif = folder_;
    FrmGifAnim& f = frmGifAnim();
    f.Show();
    return f;
  }
  // Writes these captures as the run's bitmaps and opens the maker on them;
  // returns once the first frame shows.
  FrmGifAnim& openCaptures(const std::vector<QSize>& sizes) {
    int n = 0;
    for (const QSize& size : sizes) {
      ++n;
      // Captures are numbered from 1: gTabNomCapt[1] names the first bitmap, filled with red level
      // 40, and the second gets 80.
      gTabNomCapt[size_t(n)] = QString("Captprov_10304500%1.bmp").arg(n);
      QImage img(size, QImage::Format_RGB32);
      img.fill(qRgb(40 * n, 0, 0));
      EXPECT_TRUE(img.save(gRepCapt + "/" + gTabNomCapt[size_t(n)], "BMP"));
    }
    gNbCapt = n;
    gGifDepuisCapt = true;
    FrmGifAnim& f = frmGifAnim();
    f.Show();
    // Waits up to ten seconds for the preview to hold at least one frame; a timeout is recorded as
    // a failure, but the window is still returned.
    EXPECT_TRUE(testsupport::waitFor([&] { return f.WebBrowsgif.frameCount() > 0; }, 10000));
    return f;
  }
  static QStringList items(FrmGifAnim& f) {
    QStringList l;
    for (int i = 0; i < f.ListUtiles.ListCount(); ++i) l << f.ListUtiles.List(i);
    return l;
  }
  QStringList saved() const { return QDir(gRepSauve).entryList(QDir::Files); }
  void expectSavedBox() {
    // The expected text is built from gLng245 and gLng246 as SetUp sets them, and the box is
    // answered with OK.
    testenv::dialogs().expectMsgBox("GIF saved in " + gRepSauve + "\r\nFile: animgif", vb::vbOK);
  }

  TestSide side_;
  QString folder_;
};

}  // namespace giffix

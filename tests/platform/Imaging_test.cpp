// Picture encoders, loading and saving, and the GIF writer.
#include "platform/Imaging.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

#include "platform/FileWrite.h"
#include "platform/GifWriter.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/platform/PictureFixtures.h"
#include "tests/support/Files.h"
#include "tests/support/ThreadRefusal.h"

using platform::ImageStatus;

namespace {

using testsupport::readFile;

// Looks up the encoder by MIME type and returns its clsid, or a null QUuid when none matches.
// savePicture refuses a null QUuid as InvalidParameter.
QUuid encoderFor(const char* mime) {
  const auto* e = platform::findEncoderByMime(mime);
  return e ? e->clsid : QUuid();
}

// WriteOnly truncates the file. The count of bytes written is not checked.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Loads the picture and expects Ok; on failure the returned image is null.
QImage load(const QString& path) {
  QImage img;
  EXPECT_EQ(platform::loadPicture(path, img), ImageStatus::Ok) << path.toStdString();
  return img;
}

// The GIF as giflib reads it back, so the structure can be checked.
struct GifStructure {
  // The number of images giflib read. All three fields keep their defaults when the file cannot be
  // opened or read.
  int images = 0;
  int globalColours = 0;  // 0: no global colour table
  bool localTable = false;
};

// DGifSlurp reads every image with its descriptor, and localTable looks only at the first image's
// own colour map. The file is closed whether or not the read worked.
GifStructure readGifStructure(const QString& path) {
  GifStructure s;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
  if (!gif) return s;
  if (DGifSlurp(gif) == GIF_OK) {
    s.images = gif->ImageCount;
    s.globalColours = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
    s.localTable = gif->ImageCount > 0 && gif->SavedImages[0].ImageDesc.ColorMap != nullptr;
  }
  DGifCloseFile(gif, &error);
  return s;
}

// Each test gets a fresh temporary folder, which is removed with the fixture.
class Imaging : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

}  // namespace

// The order is bmp, jpeg, gif, png, and each clsid is non-null and differs from every earlier one.
// The lookup ignores case and returns a pointer into the same list, so "IMAGE/PNG" gives &list[3].
TEST(ImageEncoders, ListsTheFourFormatsInOrderWithDistinctIdentifiers) {
  const auto& list = platform::imageEncoders();
  ASSERT_EQ(list.size(), 4u);
  const char* mimes[] = {"image/bmp", "image/jpeg", "image/gif", "image/png"};
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].mimeType, mimes[i]);
    EXPECT_FALSE(list[i].clsid.isNull());
    for (size_t j = 0; j < i; ++j) EXPECT_NE(list[i].clsid, list[j].clsid);
  }
  EXPECT_EQ(platform::findEncoderByMime("IMAGE/PNG"), &list[3]);
  EXPECT_EQ(platform::findEncoderByMime("image/tiff"), nullptr);
}

// Every format writes its own kind of file and gives the pixels back:
// BMP and PNG exactly (few and many colours), GIF (six colours) exactly, JPEG closely (its decoder
// smooths colour edges, so the measure is the PSNR and the block centres).
TEST_F(Imaging, RoundTripOfKnownPixelsThroughEachFormat) {
  struct Case {
    const char* mime;
    QByteArray signature;
    QImage picture;
  };
  // knownPixels goes to a palette PNG and gradient to a true-colour one. Lossless formats are
  // compared pixel for pixel after conversion to RGB32.
  const Case cases[] = {
      {"image/bmp", "BM", fixtures::knownPixels()},
      {"image/png", "\x89PNG", fixtures::knownPixels()},  // palette PNG
      {"image/png", "\x89PNG", fixtures::gradient()},     // true-colour PNG
      {"image/bmp", "BM", fixtures::gradient()},
      {"image/gif", "GIF89a", fixtures::knownPixels()},
      {"image/jpeg", "\xff\xd8\xff", fixtures::colourBlocks()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mime);
    const QString file = path("out");
    ASSERT_EQ(platform::savePicture(c.picture, file, encoderFor(c.mime), 95), ImageStatus::Ok);
    EXPECT_TRUE(readFile(file).startsWith(c.signature));
    const QImage back = load(file).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), c.picture.size());
    if (QByteArray(c.mime) != "image/jpeg") {
      EXPECT_EQ(back, c.picture);
      continue;
    }
    // The JPEG must reach 25 dB overall. A single pixel at each of four centres may differ by at
    // most 4 in any channel.
    EXPECT_GE(platform::picturePsnr(back, c.picture), 25.0);
    for (const QPoint centre : {QPoint(16, 8), QPoint(48, 8), QPoint(16, 24), QPoint(48, 24)})
      EXPECT_LE(fixtures::maxChannelDifference(back.copy(QRect(centre, QSize(1, 1))),
                                               c.picture.copy(QRect(centre, QSize(1, 1)))),
                4);
  }
}

TEST_F(Imaging, BmpIs24BitWithoutAlphaEvenFromATransparentPicture) {
  QImage argb(5, 3, QImage::Format_ARGB32);
  argb.fill(qRgba(10, 20, 30, 0));
  ASSERT_EQ(platform::savePicture(argb, path("a.bmp"), encoderFor("image/bmp")), ImageStatus::Ok);
  const QByteArray bytes = readFile(path("a.bmp"));
  ASSERT_GE(bytes.size(), 30);
  // Byte 28 is the bits-per-pixel field of the standard BMP headers: offset 14 into the info
  // header, which follows the 14-byte file header. 24 means no alpha channel, and a fully
  // transparent pixel comes back opaque with its colour.
  EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);  // bits per pixel
  EXPECT_EQ(load(path("a.bmp")).pixel(2, 1), qRgb(10, 20, 30));
}

TEST_F(Imaging, JpegQualityReachesTheEncoder) {
  const QImage img = fixtures::noise(64, 64);
  ASSERT_EQ(platform::savePicture(img, path("lo.jpg"), encoderFor("image/jpeg"), 10),
            ImageStatus::Ok);
  ASSERT_EQ(platform::savePicture(img, path("hi.jpg"), encoderFor("image/jpeg"), 95),
            ImageStatus::Ok);
  ASSERT_EQ(platform::savePicture(img, path("def.jpg"), encoderFor("image/jpeg")), ImageStatus::Ok);
  ASSERT_EQ(platform::savePicture(img, path("75.jpg"), encoderFor("image/jpeg"), 75),
            ImageStatus::Ok);
  // Quality 10 must give less than half the bytes of quality 95. The default quality must give
  // exactly the file that 75 gives.
  EXPECT_LT(readFile(path("lo.jpg")).size() * 2, readFile(path("hi.jpg")).size());
  EXPECT_EQ(readFile(path("def.jpg")), readFile(path("75.jpg")));
}

// On loading, a missing file is FileNotFound, undecodable bytes are UnknownImageFormat and a
// folder is AccessDenied. On saving, a null image, a null encoder and quality 101 are
// InvalidParameter, and a missing folder is FileNotFound. Afterwards junk.bmp is the only file.
TEST_F(Imaging, EveryFailureHasItsStatusAndWritesNothing) {
  writeFile(path("junk.bmp"), "this is not a picture");
  QImage img;
  EXPECT_EQ(platform::loadPicture(path("missing.bmp"), img), ImageStatus::FileNotFound);
  EXPECT_TRUE(img.isNull());
  EXPECT_EQ(platform::loadPicture(path("junk.bmp"), img), ImageStatus::UnknownImageFormat);
  EXPECT_EQ(platform::loadPicture(dir_.path(), img), ImageStatus::AccessDenied);

  const QImage pic = fixtures::knownPixels();
  const QUuid png = encoderFor("image/png");
  EXPECT_EQ(platform::savePicture(QImage(), path("a.png"), png), ImageStatus::InvalidParameter);
  EXPECT_EQ(platform::savePicture(pic, path("a.png"), QUuid()), ImageStatus::InvalidParameter);
  EXPECT_EQ(platform::savePicture(pic, path("a.jpg"), encoderFor("image/jpeg"), 101),
            ImageStatus::InvalidParameter);
  EXPECT_EQ(platform::savePicture(pic, path("no/such/folder/a.png"), png),
            ImageStatus::FileNotFound);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"junk.bmp"});
}

// A write that fails half-way (the file size limit stops it) leaves the old
// destination and no temporary file, in every format.
TEST_F(Imaging, AFailedWriteKeepsTheExistingDestination) {
  const QImage big = fixtures::noise();
  for (const char* mime : {"image/bmp", "image/jpeg", "image/gif", "image/png"}) {
    SCOPED_TRACE(mime);
    writeFile(path("dest"), "previous file");
    {
      // The limit lasts only for this block, so it is lifted before the checks. The save must fail
      // with SystemError, keep the old bytes and leave no temporary file; QDir::Hidden also lists
      // dot files.
      fixtures::FileSizeLimit limit(2048);
      EXPECT_EQ(platform::savePicture(big, path("dest"), encoderFor(mime), 90),
                ImageStatus::SystemError);
    }
    EXPECT_EQ(readFile(path("dest")), "previous file");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"dest"});
  }
}

TEST_F(Imaging, ReadOnlyFolderRefusesTheSaveAndKeepsTheDestination) {
  const QString ro = path("ro");
  ASSERT_TRUE(QDir().mkpath(ro));
  writeFile(ro + "/dest.png", "previous file");
  // The lock keeps the folder read-only for the rest of the test. The save must be AccessDenied,
  // and the old file must stay.
  testsupport::ReadOnlyFolder lock(ro);
  EXPECT_EQ(platform::savePicture(fixtures::knownPixels(), ro + "/dest.png", encoderFor("image/png")),
            ImageStatus::AccessDenied);
  EXPECT_EQ(readFile(ro + "/dest.png"), "previous file");
}

TEST_F(Imaging, ANewFileGetsOrdinaryPermissions) {
  ASSERT_EQ(platform::savePicture(fixtures::knownPixels(), path("p.png"), encoderFor("image/png")),
            ImageStatus::Ok);
  EXPECT_TRUE(QFile::permissions(path("p.png")) & QFile::ReadOther);  // not a 0600 temporary file
}

// The capture list's temporary bitmap: the BMP file savePicture writes, taking
// its name only once complete (nothing else ever shows in the folder), and
// failing as a save fails, the destination kept.
TEST_F(Imaging, ATemporaryBitmapIsTheSavedBmpAndFailsAsASaveDoes) {
  // The BMP bytes that savePicture writes for a 301 x 77 picture are the reference. The reference
  // file is then removed so the folder later holds only the destination.
  const QImage picture = fixtures::noise(301, 77);
  ASSERT_EQ(platform::savePicture(picture, path("saved.bmp"), encoderFor("image/bmp")), ImageStatus::Ok);
  const QByteArray bmp = readFile(path("saved.bmp"));
  QFile::remove(path("saved.bmp"));
  const QString dest = path("Captprov_01.bmp");
  // The bitmap is written first to a new name, then over a file written just before. Each time the
  // folder must list nothing but the destination.
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "over an existing file" : "a new file");
    if (existing) writeFile(dest, "previous file");
    ASSERT_EQ(platform::saveTemporaryBitmap(picture, dest), ImageStatus::Ok);
    EXPECT_TRUE(readFile(dest) == bmp);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Captprov_01.bmp"});
    EXPECT_TRUE(QFile::permissions(dest) & QFile::ReadOther) << "outside the programs' folder: the umask's";
  }

  const QString ro = path("ro");
  ASSERT_TRUE(QDir().mkpath(ro));
  writeFile(ro + "/dest.bmp", "previous file");
  // during returns a guard held for the call, or nullptr. shared_ptr<void> lets a FileSizeLimit
  // and a ReadOnlyFolder share one field type. The read-only case captures ro by reference.
  const struct {
    const char* what;
    QString dest;
    QImage picture;
    ImageStatus status;
    std::function<std::shared_ptr<void>()> during;
  } failures[] = {
      {"no picture", dest, QImage(), ImageStatus::InvalidParameter, [] { return nullptr; }},
      {"no such folder", path("no/such/folder/a.bmp"), picture, ImageStatus::FileNotFound, [] { return nullptr; }},
      {"a full disk", dest, picture, ImageStatus::SystemError,
       [] { return std::make_shared<fixtures::FileSizeLimit>(2048); }},
      {"a read-only folder", ro + "/dest.bmp", picture, ImageStatus::AccessDenied,
       [&] { return std::make_shared<testsupport::ReadOnlyFolder>(ro); }},
  };
  // Every failure case is checked against this "previous file", including the cases aimed at other
  // paths.
  writeFile(dest, "previous file");
  for (const auto& f : failures) {
    SCOPED_TRACE(f.what);
    {
      // The guard dies at the end of the block, so the limit or the read-only state is gone before
      // files are read back.
      const auto held = f.during();
      EXPECT_EQ(platform::saveTemporaryBitmap(f.picture, f.dest), f.status);
    }
    EXPECT_EQ(readFile(dest), "previous file");
    EXPECT_EQ(readFile(ro + "/dest.bmp"), "previous file");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Captprov_01.bmp"});
    EXPECT_EQ(QDir(ro).entryList(QDir::Files | QDir::Hidden), QStringList{"dest.bmp"});
  }
}

// Where the folder takes no unnamed file, or one cannot be named (no /proc, a
// link refused), the bitmap is written the synced way: the same bytes, Ok.
TEST_F(Imaging, ATemporaryBitmapIsWrittenEvenWhereUnnamedFilesFail) {
  const QImage picture = fixtures::noise(301, 77);
  ASSERT_EQ(platform::savePicture(picture, path("saved.bmp"), encoderFor("image/bmp")), ImageStatus::Ok);
  const QByteArray bmp = readFile(path("saved.bmp"));
  QFile::remove(path("saved.bmp"));
  // failUnnamedFiles makes opening an unnamed file, or linking it, fail with the given errno, and
  // 0 means no failure. The destructor resets both for later code.
  struct Refusal {
    Refusal(int open, int link) { platform::testing::failUnnamedFiles(open, link); }
    ~Refusal() { platform::testing::failUnnamedFiles(0, 0); }
  };
  const struct {
    const char* what;
    int open, link;
  } refusals[] = {
      {"no unnamed files", EOPNOTSUPP, 0},
      {"the unnamed file refused", EACCES, 0},
      {"no /proc", 0, ENOENT},
      {"the link refused", 0, EACCES},
      {"the link not permitted", 0, EPERM},
  };
  const QString dest = path("Captprov_01.bmp");
  // Five refusal routes, each to a new name and over an existing file, must all give the same
  // bytes as savePicture's BMP and leave only the destination.
  for (const auto& r : refusals)
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(std::string(r.what) + (existing ? ", over an existing file" : ", a new file"));
      // Removed first so that the new-file pass really starts without a destination.
      QFile::remove(dest);
      if (existing) writeFile(dest, "previous file");
      {
        Refusal refusal(r.open, r.link);
        EXPECT_EQ(platform::saveTemporaryBitmap(picture, dest), ImageStatus::Ok);
      }
      EXPECT_TRUE(readFile(dest) == bmp);
      EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Captprov_01.bmp"});
    }
}

// The file must hold one image with a global colour table, and the first image must have no table
// of its own.
TEST_F(Imaging, GifIsOneFrameWithAGlobalTableOnly) {
  ASSERT_EQ(platform::savePicture(fixtures::knownPixels(), path("k.gif"), encoderFor("image/gif")),
            ImageStatus::Ok);
  const GifStructure s = readGifStructure(path("k.gif"));
  EXPECT_TRUE(readFile(path("k.gif")).startsWith("GIF89a"));
  EXPECT_EQ(s.images, 1);
  EXPECT_EQ(s.globalColours, 8);  // six colours in the next power of two
  EXPECT_FALSE(s.localTable);
}

// 256 distinct colours fit exactly, and indexedToImage gives the picture back; 257 colours give
// nullopt. An uninitialised 3 x 3 picture has at most 9 colours, so it must still get a palette.
TEST(GifPalette, ExactUpTo256ColoursAndNotBeyond) {
  const QImage full = fixtures::distinctColours(256);
  const auto exact = platform::exactPalette(full);
  ASSERT_TRUE(exact.has_value());
  EXPECT_EQ(exact->palette.size(), 256u);
  EXPECT_EQ(platform::indexedToImage(*exact), full);
  EXPECT_FALSE(platform::exactPalette(fixtures::distinctColours(257)).has_value());
  const auto one = platform::exactPalette(QImage(3, 3, QImage::Format_RGB32));
  ASSERT_TRUE(one.has_value());
}

// A single-colour picture must still make a GIF that Qt decodes, with the colour intact at the far
// corner.
TEST(GifPalette, OneColourPictureMakesAValidFile) {
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(qRgb(1, 2, 3));
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  ASSERT_EQ(platform::writeGif(img, buf), ImageStatus::Ok);
  QImage back;
  ASSERT_TRUE(back.loadFromData(buf.data(), "GIF"));
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32).pixel(3, 3), qRgb(1, 2, 3));
}

// A many-coloured picture goes through a quantiser; each one must stay close.
TEST_F(Imaging, GradientGifStaysWithinItsPsnrBound) {
  struct Case {
    platform::GifQuantiser q;
    const char* name;
    double minPsnr;
  };
  // Each quantiser has its own PSNR floor in dB for the gradient: 34 for auto and the plain
  // imagequant modes, 31 with dithering and 26 for giflib.
  const Case cases[] = {{platform::GifQuantiser::Auto, "auto", 34},
                        {platform::GifQuantiser::ImageQuant, "imagequant", 34},
                        {platform::GifQuantiser::ImageQuantSlow, "imagequant-slow", 34},
                        {platform::GifQuantiser::ImageQuantDithered, "imagequant-dithered", 31},
                        {platform::GifQuantiser::Giflib, "giflib", 26}};
  const QImage grad = fixtures::gradient();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile f(path(QString(c.name) + ".gif"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(platform::writeGif(grad, f, c.q), ImageStatus::Ok);
    f.close();
    const QImage back = load(f.fileName());
    ASSERT_EQ(back.size(), grad.size());
    const double psnr = platform::picturePsnr(grad, back);
    EXPECT_GE(psnr, c.minPsnr);
    // Whatever the quantiser, the global table holds at most 256 colours.
    EXPECT_LE(readGifStructure(f.fileName()).globalColours, 256);
  }
}

// libimagequant's OpenMP stays on the calling thread: no thread is asked for,
// so the user's process limit cannot end the program (libgomp ends it when a
// thread it wants is refused). On a thread of its own, as save all runs it.
TEST(GifPalette, QuantisingAsksForNoThread) {
  const QImage grad = fixtures::gradient();
  for (const auto q : {platform::GifQuantiser::ImageQuant, platform::GifQuantiser::ImageQuantSlow,
                       platform::GifQuantiser::ImageQuantDithered}) {
    SCOPED_TRACE(int(q));
    int asked = -1;
    platform::IndexedPicture out;
    // The quantiser runs on a new thread where NoThreads refuses thread creation. The count of
    // threads asked for must be the same before and after.
    std::thread worker([&] {
      testsupport::NoThreads none;
      const int before = testsupport::threadsAsked();
      out = platform::quantisePicture(grad, q);
      asked = testsupport::threadsAsked() - before;
    });
    worker.join();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(out.width, grad.width());
    EXPECT_FALSE(out.palette.empty());
  }
}

// Identical pictures give infinity. One white pixel lowers the PSNR less than a white row of 32,
// and pictures of different sizes give 0.0.
TEST(Psnr, IsInfiniteForEqualPicturesAndFallsWithDifference) {
  const QImage a = fixtures::gradient(32, 32);
  EXPECT_TRUE(std::isinf(platform::picturePsnr(a, a)));
  QImage b = a;
  b.setPixel(0, 0, qRgb(255, 255, 255));
  QImage c = a;
  for (int x = 0; x < 32; ++x) c.setPixel(x, 0, qRgb(255, 255, 255));
  EXPECT_GT(platform::picturePsnr(a, b), platform::picturePsnr(a, c));
  EXPECT_EQ(platform::picturePsnr(a, QImage(3, 3, QImage::Format_RGB32)), 0.0);
}

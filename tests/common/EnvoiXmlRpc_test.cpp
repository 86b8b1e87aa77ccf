// The upload against the real XML-RPC test host on 127.0.0.1.
#include "common/EnvoiXmlRpc.h"
#include "common/Langue.h"
#include "platform/ReadBounds.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/ImageHost.h"
#include "tests/support/TestEnv.h"
#include "tests/support/ThreadRefusal.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <optional>

using envoi::ResultatEnvoi;
using Issue = envoi::ResultatEnvoi::Issue;

namespace {

// Boxes go to a log instead of the screen; each test reads its own.
class Envoi : public ::testing::Test {
 protected:
  // Each test starts with VELISTROM_IMAGE_HOST unset, so a value from the outer environment or
  // from an earlier test cannot decide where an upload goes; calls that give no address then find
  // no host.
  void SetUp() override {
    qunsetenv("VELISTROM_IMAGE_HOST");
  }
  // Some tests set the variable with qputenv, so it is cleared again here. Every upload, whatever
  // its outcome, must also have removed the wait cursor it sets around the success steps.
  void TearDown() override {
    qunsetenv("VELISTROM_IMAGE_HOST");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "wait cursor left behind";
  }
  // Each recorded box reads "kind|title|text", as checked in ScenarioTable, for example
  // "critical|<application name>|<message>".
  QStringList boxes() const { return recorder_.boxes(); }
  testenv::BoxRecorder recorder_;
  // Writes the bytes to a file under the test home and returns its path. A failed open is reported
  // as a test failure, but the path is still returned. Empty bytes give an empty file.
  QString file(const QString& name, const QByteArray& bytes) const {
    const QString path = testenv::home() + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // Options aimed at the given host's address; every other option, the limits among them, keeps
  // its default.
  static envoi::OptionsEnvoi vers(const testenv::ImageHost& host) {
    envoi::OptionsEnvoi o;
    o.adresseHote = host.address();
    return o;
  }
};

// Name, title and comment, then a single space as the fourth field. RequestIsExact checks that
// this space arrives as the fifth XML-RPC parameter.
const envoi::ParamsEnvoi kParams{"Capt.jpg", "Title", "Comment", " "};

// For each case the host's record of the request is checked: five string parameters, the decoded
// file length and SHA-256 equal to the bytes written, base64 without line breaks, a Content-Length
// equal to the body length, a text/xml content type, and no Expect header.
TEST_F(Envoi, RequestIsExact) {
  // 768 bytes: each value from 0 to 255 three times, so every byte passes through the base64
  // encoding.
  QByteArray tous;
  for (int rep = 0; rep < 3; ++rep)
    for (int b = 0; b < 256; ++b) tous.append(char(b));
  QByteArray grand(5 * 1024 * 1024, '\0');
  // A fixed seed gives the same 5 MiB body on every run.
  QRandomGenerator gen(1234);
  for (auto& c : grand) c = char(gen.bounded(256));

  struct Cas {
    const char* nom;
    QByteArray octets;
    envoi::ParamsEnvoi params;
  };
  const Cas cas[] = {
      {"every byte value", tous, kParams},
      {"empty file", {}, kParams},
      {"5 MB file", grand, kParams},
      {"comment with markup", "abc", {"n.jpg", "t", QString::fromUtf8("é & <b> \"x\""), " "}},
      {"line ends and tabs", "abc", {"n.jpg", "a\r\nb\tc\rd", "x\ny", " "}},
  };
  // One host serves all cases, so its request log grows by one per case; n indexes the newest
  // entry.
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  int n = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const QString path = file(QString("f%1.bin").arg(n), c.octets);
    // No "Expect: 100-continue" (its wait stalls every large body) is checked
    // on the recorded headers below.
    const ResultatEnvoi r = envoi::EnvoiXmlRpc(path, c.params, {}, vers(host));
    ASSERT_EQ(r.issue, Issue::Succes) << r.message.toStdString();
    EXPECT_EQ(r.idImage, "Xy12_ab-3.z");
    EXPECT_EQ(r.adresseHote, host.address());

    const QJsonArray reqs = host.requests();
    // A log of exactly n + 1 entries shows that each upload sent one request and no retry.
    ASSERT_EQ(reqs.size(), n + 1);
    const QJsonObject q = reqs[n].toObject();
    ++n;
    EXPECT_EQ(q["path"].toString(), "/apiXml.php");
    EXPECT_EQ(q["method"].toString(), "apiXml.xmlrpcUpload");
    const QJsonArray p = q["params"].toArray();
    ASSERT_EQ(p.size(), 5);
    for (const auto& v : p) EXPECT_EQ(v.toObject()["type"].toString(), "string");
    EXPECT_EQ(p[1].toObject()["value"].toString(), c.params.nom);
    EXPECT_EQ(p[2].toObject()["value"].toString(), c.params.titre);
    EXPECT_EQ(p[3].toObject()["value"].toString(), c.params.commentaire);
    EXPECT_EQ(p[4].toObject()["value"].toString(), " ");
    // Comparing the length and hash the host computed after decoding with the bytes written
    // catches any loss in the encoding, whether of high bytes, NULs or a 5 MB body.
    EXPECT_EQ(q["file_length"].toInt(), c.octets.size());
    EXPECT_EQ(q["file_sha256"].toString(),
              QString::fromLatin1(QCryptographicHash::hash(c.octets, QCryptographicHash::Sha256).toHex()));
    EXPECT_FALSE(q["b64_has_newline"].toBool());
    const QJsonObject h = q["headers"].toObject();
    EXPECT_EQ(h["Content-Length"].toString().toLongLong(), q["body_length"].toInteger());
    EXPECT_TRUE(h["Content-Type"].toString().startsWith("text/xml"));
    EXPECT_FALSE(q["header_names"].toArray().contains(QJsonValue("expect")));
  }
  // A successful upload shows no box.
  EXPECT_TRUE(boxes().isEmpty());
}

// Each row starts a host that plays one scenario. Only ErreurStatut raises a box, and that box is
// a critical one whose text equals the returned message. Succes and ErreurPiegee add none, and for
// ErreurPiegee `attendu` need only be part of the message.
TEST_F(Envoi, ScenarioTable) {
  struct Cas {
    const char* scenario;
    Issue issue;
    QString attendu;  // the id, the exact box text, or part of the trapped reason
    // The id the host hands back in place of its default. The last two rows succeed at the host
    // but give ids with a path climb or markup, which the upload must refuse as unusable.
    QString id = {};
  };
  const Cas cas[] = {
      {"success", Issue::Succes, "Xy12_ab-3.z"},
      {"chunked", Issue::Succes, "Xy12_ab-3.z"},
      {"fault-int", Issue::ErreurStatut, "Server returned a fault. Code is '42', description is 'Bad picture'."},
      {"fault-string", Issue::ErreurStatut,
       "Server returned a fault. Code is 'E_FULL', description is 'Quota exceeded'."},
      {"zero", Issue::ErreurStatut, "Expecting one return parameter, received '0'."},
      {"two", Issue::ErreurStatut, "Expecting one return parameter, received '2'."},
      {"http-404", Issue::ErreurStatut, "HTTP error encountered. Code is '404', description is 'Not Found'."},
      {"http-500", Issue::ErreurStatut,
       "HTTP error encountered. Code is '500', description is 'Internal Server Error'."},
      {"http-503", Issue::ErreurStatut,
       "HTTP error encountered. Code is '503', description is 'Service Unavailable'."},
      {"http-301", Issue::ErreurStatut,
       "HTTP error encountered. Code is '301', description is 'Moved Permanently'."},
      {"malformed", Issue::ErreurStatut, "XML Parsing Error encountered 'Opening and ending tag mismatch.'."},
      {"truncated", Issue::ErreurStatut, "XML Parsing Error encountered 'Premature end of document.'."},
      {"empty", Issue::ErreurStatut, "XML Parsing Error encountered 'Premature end of document.'."},
      {"int-value", Issue::ErreurPiegee, "not a string"},
      {"huge", Issue::ErreurPiegee, "larger than"},
      {"close", Issue::ErreurPiegee, "did not answer"},
      {"success", Issue::ErreurPiegee, "unusable picture id", "../../etc/passwd"},
      {"success", Issue::ErreurPiegee, "unusable picture id", "<script>"},
  };
  const QString path = file("pic.jpg", "JPEG bytes");
  int vus = 0;
  // vus carries the number of boxes seen so far, so each row checks only the box it added.
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.scenario) + " " + c.id.toStdString());
    testenv::ImageHost host(c.scenario, c.id);
    ASSERT_TRUE(host.started());
    const ResultatEnvoi r = envoi::EnvoiXmlRpc(path, kParams, {}, vers(host));
    EXPECT_EQ(r.issue, c.issue) << r.message.toStdString();
    // The cursor must be restored after every scenario, faults and trapped errors included.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const QStringList b = boxes();
    switch (c.issue) {
      case Issue::Succes:
        EXPECT_EQ(r.idImage, c.attendu);
        EXPECT_EQ(b.size(), vus);
        break;
      case Issue::ErreurStatut:
        EXPECT_EQ(r.message, c.attendu);
        EXPECT_TRUE(r.idImage.isEmpty());
        ASSERT_EQ(b.size(), vus + 1);
        EXPECT_EQ(b.last(), "critical|" + QApplication::applicationName() + "|" + c.attendu);
        break;
      default:
        EXPECT_TRUE(r.message.contains(c.attendu)) << r.message.toStdString();
        EXPECT_TRUE(r.idImage.isEmpty());
        EXPECT_EQ(b.size(), vus);  // the caller words the trapped path
    }
    vus = b.size();
    // Each scenario's host sees exactly one request: a fault, an HTTP error or a bad answer is not
    // retried.
    EXPECT_EQ(host.requests().size(), 1);
  }
}

// Nothing listens on the first address; the second host takes the request and never answers. Both
// must end as ErreurPiegee without a box.
TEST_F(Envoi, TransportFailuresTakeTheTrappedPath) {
  const QString path = file("pic.jpg", "JPEG bytes");
  {
    envoi::OptionsEnvoi o;
    // A port from freeLoopbackPort on which no host is started, so the connection is refused.
    o.adresseHote = QString("http://127.0.0.1:%1").arg(testenv::freeLoopbackPort());
    const ResultatEnvoi r = envoi::EnvoiXmlRpc(path, kParams, {}, o);
    EXPECT_EQ(r.issue, Issue::ErreurPiegee);
    EXPECT_TRUE(r.message.contains("cannot be reached")) << r.message.toStdString();
  }
  {
    testenv::ImageHost host("hang");
    ASSERT_TRUE(host.started());
    envoi::OptionsEnvoi o = vers(host);
    // A one-second stall limit gives up on the silent host well before the 15-second bound checked
    // below.
    o.limites.lowSpeedTime = std::chrono::seconds(1);
    QElapsedTimer t;
    t.start();
    const ResultatEnvoi r = envoi::EnvoiXmlRpc(path, kParams, {}, o);
    EXPECT_EQ(r.issue, Issue::ErreurPiegee);
    EXPECT_LT(t.elapsed(), 15000);
    // The request did reach the host even though no answer came.
    EXPECT_EQ(host.requests().size(), 1);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(boxes().isEmpty());
}

// No thread to be had for the wait: the upload runs on the calling thread
// and ends as it would otherwise.
TEST_F(Envoi, NoThreadToBeHadStillUploads) {
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  // The refusal lasts until the end of the test, so the whole upload runs while no thread can be
  // had.
  testsupport::NoThreads none;
  const ResultatEnvoi r = envoi::EnvoiXmlRpc(file("pic.jpg", "JPEG bytes"), kParams, {}, vers(host));
  EXPECT_EQ(r.issue, Issue::Succes) << r.message.toStdString();
  EXPECT_EQ(host.requests().size(), 1);
}

// A trapped error says what happened, in the language chosen: the
// whole text for our own causes, our own start before the HTTP client's words.
TEST_F(Envoi, TrappedReasonsSpeakTheLanguageChosen) {
  // Each case runs twice, once in English and once in French, and the message must follow the
  // language chosen at the time of the call.
  const QString path = file("pic.jpg", "JPEG bytes");
  const QString absent = testenv::home() + "/missing.jpg";
  struct Cas {
    const char* nom;
    const char* scenario;  // nullptr: no host runs
    std::optional<QString> hote;  // the address given when no host runs
    QString chemin;
    QString anglais, francais;
    bool debutSeul = false;  // the HTTP client's words follow
  };
  // An address on a port where nothing is started.
  const QString refuse = QString("http://127.0.0.1:%1").arg(testenv::freeLoopbackPort());
  const Cas cas[] = {
      {"no host", nullptr, std::nullopt, path,
       "no image host is set (VELISTROM_IMAGE_HOST gives its address, such as http://host:port)",
       "aucun hébergeur d'images n'est défini (VELISTROM_IMAGE_HOST donne son adresse, telle que "
       "http://hote:port)"},
      {"refused", nullptr, refuse, path, "the image host cannot be reached", "l'hébergeur d'images est injoignable"},
      {"drip", "drip", {}, path, "the image host did not answer in time",
       "l'hébergeur d'images n'a pas répondu à temps"},
      {"huge", "huge", {}, path, "the image host's answer is larger than 1048576 bytes",
       "la réponse de l'hébergeur d'images dépasse 1048576 octets"},
      {"close", "close", {}, path, "the image host did not answer: ", "l'hébergeur d'images n'a pas répondu : ",
       true},
      {"int-value", "int-value", {}, path, "the image host returned a value that is not a string",
       "l'hébergeur d'images a renvoyé une valeur qui n'est pas un texte"},
      {"missing file", "success", {}, absent, "the picture cannot be read: the file does not exist",
       "l'image ne peut pas être lue : le fichier n'existe pas"},
      {"a folder", "success", {}, testenv::home(), "the picture cannot be read: it is not a regular file",
       "l'image ne peut pas être lue : ce n'est pas un fichier ordinaire"},
  };
  for (const auto& c : cas) {
    // With no scenario, no host runs and the address comes from c.hote: nullopt means no address
    // at all, which gives "no image host is set".
    std::optional<testenv::ImageHost> host;
    if (c.scenario) {
      host.emplace(c.scenario);
      ASSERT_TRUE(host->started());
    }
    for (const bool fr : {false, true}) {
      SCOPED_TRACE(std::string(c.nom) + (fr ? " in French" : " in English"));
      envoi::OptionsEnvoi o = host ? vers(*host) : envoi::OptionsEnvoi{};
      if (!host) o.adresseHote = c.hote;
      // A 1.5-second overall limit keeps the drip case short, and it runs twice.
      o.limites.total = std::chrono::milliseconds(1500);
      langue::choisir(fr ? langue::Langue::Francais : langue::Langue::Anglais);
      const ResultatEnvoi r = envoi::EnvoiXmlRpc(c.chemin, kParams, {}, o);
      EXPECT_EQ(r.issue, Issue::ErreurPiegee);
      const QString attendu = fr ? c.francais : c.anglais;
      // For debutSeul only our own opening is fixed; the message must be longer than it, because
      // the HTTP client's words follow.
      if (c.debutSeul) {
        EXPECT_TRUE(r.message.startsWith(attendu)) << r.message.toStdString();
        EXPECT_GT(r.message.size(), attendu.size());
      } else {
        EXPECT_EQ(r.message, attendu);
      }
    }
  }
  // With default options the host is taken from the environment; a value that is not an address is
  // quoted back in the French message inside guillemets.
  qputenv("VELISTROM_IMAGE_HOST", "not an address");
  langue::choisir(langue::Langue::Francais);
  EXPECT_EQ(envoi::EnvoiXmlRpc(path, kParams, {}, {}).message,
            "aucun hébergeur d'images n'est défini : VELISTROM_IMAGE_HOST=« not an address » n'est pas une "
            "adresse d'hébergeur d'images telle que http://hote:port");
  EXPECT_TRUE(boxes().isEmpty());
}

// A host that drips a valid answer keeps above the stall rule; the overall
// limit ends the upload in the trapped path.
TEST_F(Envoi, AHostThatDripsItsAnswerIsGivenUpAtTheOverallLimit) {
  // The default overall limit must be positive and no more than two minutes, so that a dripping
  // host cannot hold an upload open indefinitely.
  const xmlrpc::Limites defaults;
  EXPECT_GT(defaults.total.count(), 0);
  EXPECT_LE(defaults.total, std::chrono::minutes(2));
  const QString path = file("pic.jpg", "JPEG bytes");
  testenv::ImageHost host("drip");
  ASSERT_TRUE(host.started());
  envoi::OptionsEnvoi o = vers(host);
  // The stall rule is set to one second, yet the drip keeps the transfer above it; only the
  // 2.5-second overall limit ends the upload, well within the 10-second bound.
  o.limites.lowSpeedTime = std::chrono::seconds(1);
  o.limites.total = std::chrono::milliseconds(2500);
  QElapsedTimer t;
  t.start();
  const ResultatEnvoi r = envoi::EnvoiXmlRpc(path, kParams, {}, o);
  EXPECT_EQ(r.issue, Issue::ErreurPiegee);
  EXPECT_TRUE(r.message.contains("did not answer")) << r.message.toStdString();
  EXPECT_LT(t.elapsed(), 10000);
  // Giving up the upload leaves the picture file in place.
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_TRUE(boxes().isEmpty());
}

// A hostile fault reaches its box cut and without controls or direction overrides.
TEST_F(Envoi, AFaultsTextIsCleanedBeforeItsBox) {
  // messageReponse is called directly on a hand-built fault. Its code hides a right-to-left
  // override between 4 and 2, and its description holds CR LF followed by 2^20 '!' characters.
  xmlrpc::ReponseRpc r;
  r.statut = xmlrpc::kFaute;
  r.faute.code = QString::fromUtf8("4\u202E2");
  r.faute.description = "Bad\r\npicture" + QString(1 << 20, u'!');
  const std::optional<QString> m = envoi::messageReponse(r);
  ASSERT_TRUE(m);
  // The override is removed, leaving '42', and the two line-end characters each come out as a
  // space.
  EXPECT_TRUE(m->startsWith("Server returned a fault. Code is '42', description is 'Bad  picture!!!"))
      << m->left(80).toStdString();
  // The long description is cut and ends with "...", and the whole message stays under 400
  // characters.
  EXPECT_TRUE(m->endsWith("!!!...'.")) << m->right(20).toStdString();
  EXPECT_LT(m->size(), 400);
}

// A picture above the upload limit is refused before it is read; nothing goes out.
TEST_F(Envoi, APictureAboveTheLimitIsRefusedUnread) {
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  const QString path = file("huge.jpg", "");
  // One byte over kUploadPicture.
  ASSERT_TRUE(QFile::resize(path, platform::bounds::kUploadPicture + 1));  // sparse: no disk taken
  const ResultatEnvoi r = envoi::EnvoiXmlRpc(path, kParams, {}, vers(host));
  EXPECT_EQ(r.issue, Issue::ErreurPiegee);
  EXPECT_TRUE(r.message.contains("is larger than 64 MB")) << r.message.toStdString();
  // The host's log stays empty: the size is refused before any request is made.
  EXPECT_EQ(host.requests().size(), 0);
  EXPECT_TRUE(boxes().isEmpty());
}

// An empty path gives RienAEnvoyer. A missing file and a folder both give ErreurPiegee, "cannot be
// read". No host in the environment, or a value that is not an address, gives hoteAbsent. None of
// these cases reaches the host.
TEST_F(Envoi, NothingIsSentWithoutPathFileOrHost) {
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  EXPECT_EQ(envoi::EnvoiXmlRpc("", kParams, {}, vers(host)).issue, Issue::RienAEnvoyer);

  for (const QString& bad : {testenv::home() + "/missing.jpg", testenv::home()}) {
    const ResultatEnvoi r = envoi::EnvoiXmlRpc(bad, kParams, {}, vers(host));
    EXPECT_EQ(r.issue, Issue::ErreurPiegee) << bad.toStdString();
    EXPECT_TRUE(r.message.contains("cannot be read")) << r.message.toStdString();
  }

  const QString path = file("pic.jpg", "x");
  // The two-argument form uses default options, so the host comes from the environment, which
  // SetUp has cleared.
  const ResultatEnvoi r = envoi::EnvoiXmlRpc(path, kParams);  // the environment names no host
  EXPECT_EQ(r.issue, Issue::ErreurPiegee);
  EXPECT_TRUE(r.hoteAbsent);
  EXPECT_TRUE(r.message.contains("VELISTROM_IMAGE_HOST"));

  qputenv("VELISTROM_IMAGE_HOST", "not an address");
  const ResultatEnvoi mal = envoi::EnvoiXmlRpc(path, kParams);
  EXPECT_TRUE(mal.hoteAbsent);
  EXPECT_TRUE(mal.message.contains("\"not an address\" is not an image host address"))
      << mal.message.toStdString();

  EXPECT_EQ(host.requests().size(), 0);
  EXPECT_TRUE(boxes().isEmpty());
}

// A host address from the environment with a trailing "/" still works. The success callback
// receives the id and runs under the wait cursor. An ErreurPiegee it throws becomes the result,
// with its own message.
TEST_F(Envoi, HostFromTheEnvironmentAndFailingSuccessSteps) {
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  qputenv("VELISTROM_IMAGE_HOST", (host.address() + "/").toLocal8Bit());
  const QString path = file("pic.jpg", "x");
  QString vu;
  bool sablier = false;
  const ResultatEnvoi ok = envoi::EnvoiXmlRpc(path, kParams, [&](const QString& id) {
    vu = id;
    const QCursor* c = QApplication::overrideCursor();
    sablier = c && c->shape() == Qt::WaitCursor;
  });
  EXPECT_EQ(ok.issue, Issue::Succes);
  EXPECT_EQ(vu, "Xy12_ab-3.z");
  EXPECT_TRUE(sablier) << "the success steps run under the wait cursor";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The callback throws only after the host has answered, so both uploads count in the host's log.
  const ResultatEnvoi ko = envoi::EnvoiXmlRpc(
      path, kParams, [](const QString&) { throw envoi::ErreurPiegee("history not writable"); });
  EXPECT_EQ(ko.issue, Issue::ErreurPiegee);
  EXPECT_EQ(ko.message, "history not writable");
  EXPECT_EQ(host.requests().size(), 2);
}

}  // namespace

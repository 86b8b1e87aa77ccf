/*
 * Builds XML-RPC calls, sends them by HTTP POST through libcurl, and reads the answers. A caller
 * writes the body with ecrireRequete and posts it with posterXml. It then hands the status code
 * and body of the ResultatHttp to lireReponse. Lecteur walks the answer with one QXmlStreamReader
 * and goes down into nested values by recursion. A failing step records the first error in the
 * reader itself, and callers check hasError before going on. libcurl's global state is set up once
 * per process, before the first handle is made.
 */
#include "common/XmlRpc.h"

#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <vector>

namespace xmlrpc {
namespace {

// ---- request ----

// XML 1.0 cannot carry most control characters at all; CR must be a reference
// or the reader turns it into LF.
void ajouterEchappe(QString& out, const QString& text) {
  // Walks by UTF-16 unit, so that a valid surrogate pair is copied whole while a lone surrogate
  // can be dropped.
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const char16_t u = c.unicode();
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out += c;
      out += text[++i];
      continue;
    }
    // Lone surrogates and the noncharacters U+FFFE and U+FFFF cannot appear in XML, so they are
    // left out silently.
    if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) continue;
    switch (u) {
      case '&': out += u"&amp;"; break;
      case '<': out += u"&lt;"; break;
      case '>': out += u"&gt;"; break;
      case '\r': out += u"&#13;"; break;
      case '\t':
      case '\n': out += c; break;
      default:
        // Other control characters below 0x20 are dropped; tab and LF pass unchanged.
        if (u >= 0x20) out += c;
    }
  }
}

// ---- response ----

struct Valeur {
  // Type and text of this value; for an array only the type is filled.
  ValeurRpc scalaire;
  // noms[i] and membres[i] form the i-th member, in document order, with duplicates kept.
  std::vector<QString> noms;     // struct member names
  std::vector<Valeur> membres;   // struct member values
};

// Parses one methodResponse body. An instance serves one body, since neither the depth counter nor
// the reader is reset.
class Lecteur {
 public:
  explicit Lecteur(const QByteArray& corps) : xml_(corps) {}

  // Builds the answer in r. Any XML or structure error replaces it with a fresh answer holding
  // only kErreurXml, status 200 and the reader's message, so partial parameters never reach the
  // caller.
  ReponseRpc lire() {
    ReponseRpc r;
    if (!prochainDebut() || xml_.name() != u"methodResponse") {
      echec("the answer is not an XML-RPC methodResponse");
    } else if (!prochainDebut()) {
      echec("empty methodResponse");
    } else if (xml_.name() == u"params") {
      lireParams(r);
      if (!xml_.hasError()) r.statut = kParametres;
    } else if (xml_.name() == u"fault") {
      lireFaute(r);
      if (!xml_.hasError()) r.statut = kFaute;
    } else {
      echec("unexpected element <" + xml_.name().toString() + "> in methodResponse");
    }
    // Trailing content is looked at only once the answer itself parsed.
    if (!xml_.hasError()) finDuDocument();
    if (xml_.hasError()) {
      ReponseRpc e;
      e.statut = kErreurXml;
      e.codeHttp = 200;
      e.erreurXml = xml_.errorString();
      return e;
    }
    r.codeHttp = 200;
    return r;
  }

 private:
  void echec(const QString& msg) {
    // Keeps the first message, which is closest to the cause; a second raiseError would replace
    // it.
    if (!xml_.hasError()) xml_.raiseError(msg);
  }

  // Next start element at this level; false at the parent's end or on error.
  bool prochainDebut() {
    // Comments, processing instructions and whitespace are passed over. An end element is
    // consumed, so a loop on prochainDebut stops having already read its parent's closing tag.
    while (!xml_.atEnd()) {
      const auto t = xml_.readNext();
      if (t == QXmlStreamReader::StartElement) return true;
      if (t == QXmlStreamReader::EndElement) return false;
      if (t == QXmlStreamReader::Characters && !xml_.isWhitespace()) {
        echec("unexpected text in the answer");
        return false;
      }
    }
    return false;
  }

  void finDuDocument() {
    // Closing of methodResponse, then nothing but the end.
    while (!xml_.atEnd()) {
      const auto t = xml_.readNext();
      // Once an error is recorded, the check below ends the loop; errors the reader raises itself
      // on bad markup end it too.
      if (t == QXmlStreamReader::StartElement) echec("unexpected element after the answer");
      if (t == QXmlStreamReader::Characters && !xml_.isWhitespace()) echec("unexpected text after the answer");
      if (xml_.hasError()) return;
    }
  }

  void lireParams(ReponseRpc& r) {
    while (prochainDebut()) {
      // The loop ends when </params> is consumed; each param must hold exactly one <value>.
      if (xml_.name() != u"param") return echec("expected <param>");
      if (!prochainDebut() || xml_.name() != u"value") return echec("expected <value> in <param>");
      Valeur v = lireValeur();
      if (xml_.hasError()) return;
      // Only the scalar part is kept: an array or struct parameter gives its type with empty text.
      r.parametres.append(v.scalaire);
      // After the value, this step must read </param>; a second start element there is refused.
      if (prochainDebut()) return echec("more than one value in <param>");
    }
  }

  void lireFaute(ReponseRpc& r) {
    if (!prochainDebut() || xml_.name() != u"value") return echec("expected <value> in <fault>");
    Valeur v = lireValeur();
    if (xml_.hasError()) return;
    // faultCode and faultString are taken as text; a missing one stays empty, and with duplicates
    // the last one wins.
    if (v.scalaire.type != ValeurRpc::Type::Struct) return echec("the fault is not a struct");
    for (size_t i = 0; i < v.noms.size(); ++i) {
      if (v.noms[i] == u"faultCode") r.faute.code = v.membres[i].scalaire.texte;
      if (v.noms[i] == u"faultString") r.faute.description = v.membres[i].scalaire.texte;
    }
    // After the value, </fault> must come next.
    if (prochainDebut()) echec("more than one value in <fault>");
  }

  // Called on the start of <value>; returns after its end.
  Valeur lireValeur() {
    // The counter holds the number of <value> elements open. The outermost enters at 0, so 64
    // nested levels are read and the 65th fails, leaving v as an empty string value.
    Valeur v;
    // Values nest by recursion: a hostile answer must not run the stack out.
    if (profondeur_ >= kProfondeurMax) {
      echec("values nested too deeply in the answer");
      return v;
    }
    ++profondeur_;
    lireContenuValeur(v);
    // Restored on error paths too, so the count stays right for the next sibling value.
    --profondeur_;
    return v;
  }

  void lireContenuValeur(Valeur& v) {
    // Text lying directly inside <value>, gathered from before and after a type element alike.
    QString texte;
    bool type = false;
    while (!xml_.atEnd()) {
      const auto t = xml_.readNext();
      if (t == QXmlStreamReader::Characters) {
        texte += xml_.text();
      } else if (t == QXmlStreamReader::StartElement) {
        if (type) {
          echec("more than one type in <value>");
          return;
        }
        type = true;
        lireType(v);
        if (xml_.hasError()) return;
      } else if (t == QXmlStreamReader::EndElement) {
        // This is </value> itself, since lireType consumes the type element's own end tag.
        break;
      }
    }
    // With no type element, the raw text, whitespace included, is the string.
    if (!type) {
      v.scalaire.type = ValeurRpc::Type::String;  // an untyped value is a string
      v.scalaire.texte = texte;
    } else if (!texte.trimmed().isEmpty()) {
      // Whitespace around a type element is layout; any other text beside it is rejected.
      echec("text beside the type of a <value>");
    }
  }

  void lireType(Valeur& v) {
    using T = ValeurRpc::Type;
    // i4 and i8 both map to Int. Each scalar's text is kept as written, and only integers are
    // checked.
    static const QHash<QString, T> scalaires = {
        {"string", T::String},     {"int", T::Int},          {"i4", T::Int},
        {"i8", T::Int},            {"boolean", T::Boolean},  {"double", T::Double},
        {"dateTime.iso8601", T::DateTime}, {"base64", T::Base64}};
    const QString nom = xml_.name().toString();
    if (auto it = scalaires.find(nom); it != scalaires.end()) {
      v.scalaire.type = *it;
      // A nested element inside a scalar raises an error instead of being skipped.
      v.scalaire.texte = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
      if (*it == T::Int) {
        bool ok = false;
        // After trimming, the text must parse as a 64-bit integer: " 42 " is stored as "42", while
        // "4.5" or "12abc" fail.
        v.scalaire.texte.trimmed().toLongLong(&ok);
        if (!ok) echec("bad integer in the answer");
        v.scalaire.texte = v.scalaire.texte.trimmed();
      }
      return;
    }
    if (nom == u"nil") {
      v.scalaire.type = T::Nil;
      // Anything inside <nil> is ignored.
      xml_.skipCurrentElement();
    } else if (nom == u"array") {
      v.scalaire.type = T::Array;
      lireTableau();
    } else if (nom == u"struct") {
      v.scalaire.type = T::Struct;
      lireStruct(v);
    } else {
      echec("unknown value type <" + nom + ">");
    }
  }

  void lireTableau() {
    // The array must hold exactly one <data>.
    if (!prochainDebut() || xml_.name() != u"data") return echec("expected <data> in <array>");
    while (prochainDebut()) {
      if (xml_.name() != u"value") return echec("expected <value> in <data>");
      // Item values are discarded; the call only checks them and applies the depth limit.
      lireValeur();
      if (xml_.hasError()) return;
    }
    // This step should read </array>; another element after </data> is refused.
    if (prochainDebut()) echec("unexpected element in <array>");
  }

  void lireStruct(Valeur& v) {
    while (prochainDebut()) {
      if (xml_.name() != u"member") return echec("expected <member> in <struct>");
      QString nom;
      std::optional<Valeur> valeur;
      // Reads children until </member>. A repeated <name> or <value> overwrites the earlier one,
      // and a missing name stays empty.
      while (prochainDebut()) {
        if (xml_.name() == u"name") {
          nom = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        } else if (xml_.name() == u"value") {
          valeur = lireValeur();
        } else {
          return echec("unexpected element in <member>");
        }
        if (xml_.hasError()) return;
      }
      // The inner loop also ends on text errors raised inside prochainDebut, which are caught
      // here.
      if (xml_.hasError()) return;
      if (!valeur) return echec("a <member> without <value>");
      v.noms.push_back(nom);
      v.membres.push_back(std::move(*valeur));
    }
  }

  static constexpr int kProfondeurMax = 64;
  int profondeur_ = 0;
  QXmlStreamReader xml_;
};

// ---- transport ----

struct Reception {
  // The answer body gathered so far, never more than max bytes.
  QByteArray corps;
  qint64 max = 0;
  // Set when recevoir refused data, so posterXml can tell a size refusal from other write errors.
  bool tropGros = false;
};

size_t recevoir(char* data, size_t size, size_t n, void* user) {
  auto* r = static_cast<Reception*>(user);
  const size_t total = size * n;
  // The body may reach max exactly. With max 1048576 and 1048000 bytes held, a chunk of 576 bytes
  // fits and one of 577 is refused.
  if (r->corps.size() + qint64(total) > r->max) {
    r->tropGros = true;
    return 0;  // makes curl stop with a write error
  }
  r->corps.append(data, qsizetype(total));
  return total;
}

// curl asks during the transfer, and about once a second while nothing moves.
int suivre(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // user is the address of posterXml's abandon parameter, which lives while curl_easy_perform
  // runs; the byte counts are unused. A nonzero return ends the transfer with
  // CURLE_ABORTED_BY_CALLBACK.
  const auto* abandon = static_cast<const std::function<bool()>*>(user);
  return (*abandon)() ? 1 : 0;
}

// Sorts curl failures into the causes a person can act on; every code not listed becomes Autre.
ResultatHttp::Panne panne(CURLcode rc) {
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return ResultatHttp::Panne::Injoignable;
    case CURLE_OPERATION_TIMEDOUT:
      return ResultatHttp::Panne::Delai;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return ResultatHttp::Panne::Certificat;
    default:
      return ResultatHttp::Panne::Autre;
  }
}

void initialiserCurl() {
  static std::once_flag once;
  // curl_global_init must run before other libcurl use. call_once runs it a single time per
  // process, even when several threads post at once.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::chrono::milliseconds Limites::totalParDefaut() {
  bool ok = false;
  // ok is false when the variable is unset or not a whole number.
  const int secondes = qEnvironmentVariableIntValue("VELISTROM_UPLOAD_TIMEOUT", &ok);
  // "300" gives 300 s, while "0", "90000" or "abc" fall back to 120 s.
  if (ok && secondes >= 1 && secondes <= 86400) return std::chrono::seconds(secondes);
  return std::chrono::seconds(120);
}

QByteArray ecrireRequete(const QString& methode, const QStringList& parametres) {
  QString x;
  // The declared UTF-8 matches the toUtf8 encoding at the end.
  x += u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<methodCall><methodName>";
  ajouterEchappe(x, methode);
  x += u"</methodName><params>";
  for (const QString& p : parametres) {
    // Every parameter goes out as a string, whatever its text.
    x += u"<param><value><string>";
    ajouterEchappe(x, p);
    x += u"</string></value></param>";
  }
  x += u"</params></methodCall>\n";
  return x.toUtf8();
}

ReponseRpc lireReponse(int codeHttp, const QByteArray& corps) {
  // A non-200 answer is judged by its code alone; its body is not parsed.
  if (codeHttp != 200) {
    ReponseRpc r;
    r.statut = kErreurHttp;
    r.codeHttp = codeHttp;
    return r;
  }
  return Lecteur(corps).lire();
}

QString httpStatusText(int code) {
  static const QHash<int, const char*> phrases = {
      {100, "Continue"}, {101, "Switching Protocols"}, {102, "Processing"}, {103, "Early Hints"},
      {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {203, "Non-Authoritative Information"},
      {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"}, {207, "Multi-Status"},
      {208, "Already Reported"}, {226, "IM Used"},
      {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"},
      {304, "Not Modified"}, {305, "Use Proxy"}, {307, "Temporary Redirect"},
      {308, "Permanent Redirect"},
      {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
      {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"},
      {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"},
      {410, "Gone"}, {411, "Length Required"}, {412, "Precondition Failed"},
      {413, "Content Too Large"}, {414, "URI Too Long"}, {415, "Unsupported Media Type"},
      {416, "Range Not Satisfiable"}, {417, "Expectation Failed"}, {421, "Misdirected Request"},
      {422, "Unprocessable Content"}, {423, "Locked"}, {424, "Failed Dependency"},
      {425, "Too Early"}, {426, "Upgrade Required"}, {428, "Precondition Required"},
      {429, "Too Many Requests"}, {431, "Request Header Fields Too Large"},
      {451, "Unavailable For Legal Reasons"},
      {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"},
      {503, "Service Unavailable"}, {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"},
      {506, "Variant Also Negotiates"}, {507, "Insufficient Storage"}, {508, "Loop Detected"},
      {510, "Not Extended"}, {511, "Network Authentication Required"}};
  const auto it = phrases.find(code);
  // Codes missing from the table, such as 299, give "Unknown".
  return it == phrases.end() ? QStringLiteral("Unknown") : QString::fromLatin1(*it);
}

// Runs one blocking POST on the calling thread. A result with transmis set means an HTTP answer
// arrived, whatever its status, and its code and body go on to lireReponse.
ResultatHttp posterXml(const QString& url, const QByteArray& corps, const Limites& limites,
                       const std::function<bool()>& abandon) {
  initialiserCurl();
  ResultatHttp res;
  // The handle is freed on every return path.
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    res.erreur = "the HTTP client could not be started";
    return res;
  }
  curl_slist* entetes = nullptr;
  entetes = curl_slist_append(entetes, "Content-Type: text/xml");
  // An empty "Expect:" removes the header curl would otherwise add to larger POST bodies, so the
  // body is sent at once.
  entetes = curl_slist_append(entetes, "Expect:");
  // The header list must outlive curl_easy_perform, which reads it during the transfer.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> garde(entetes, &curl_slist_free_all);

  Reception rec;
  rec.max = limites.tailleReponseMax;
  // curl writes its failure message here; zero-filling lets an unused buffer be recognised
  // afterwards.
  char tampon[CURL_ERROR_SIZE] = {};
  const QByteArray adresse = url.toUtf8();
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, adresse.constData());
  // Other schemes in url, such as file or ftp, are refused.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  // curl reads the body from corps without copying it, so corps must live until the transfer ends.
  // The explicit size lets the body hold zero bytes.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, corps.constData());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corps.size()));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, entetes);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Velistrom");
  // A redirect comes back as it is, with its 3xx code.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for its timeouts, which matters when this runs off the main
  // thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // A proxy from the environment must not catch calls to this machine.
  curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(limites.connexion.count()));
  // By default, a transfer averaging under 1 byte per second for 30 seconds is given up.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limites.lowSpeedBytes);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(limites.lowSpeedTime.count()));
  // A total of zero leaves out the overall deadline.
  if (limites.total.count() > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(limites.total.count()));
  // An answer whose announced length is already over the limit is refused before its body is read;
  // recevoir still guards bodies of unknown length.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limites.tailleReponseMax));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &recevoir);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &rec);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, tampon);
  // curl calls suivre only with NOPROGRESS set to 0, so progress calls stay off when there is no
  // abandon callback.
  if (abandon) {
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &suivre);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &abandon);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  }

  const CURLcode rc = curl_easy_perform(c);
  if (rc != CURLE_OK) {
    // The abandon check comes first. The size refusal is next, because curl reports it as a plain
    // write error.
    if (rc == CURLE_ABORTED_BY_CALLBACK) {
      res.erreur = QStringLiteral("the transfer was given up");
    } else if (rec.tropGros || rc == CURLE_FILESIZE_EXCEEDED) {
      res.panne = ResultatHttp::Panne::TropGros;
      res.erreur = QString("the answer is larger than %1 bytes").arg(limites.tailleReponseMax);
    } else {
      res.panne = panne(rc);
      // Prefers curl's detailed message and falls back on the generic text for the code.
      res.erreur = QString::fromUtf8(tampon[0] ? tampon : curl_easy_strerror(rc));
    }
    return res;
  }
  long code = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
  // transmis is set for any HTTP status, 404 or 500 included; judging the status is left to
  // lireReponse.
  res.transmis = true;
  res.code = int(code);
  res.corps = std::move(rec.corps);
  return res;
}

}  // namespace xmlrpc

/*
 * Provides the runtime's number, string, clock, file and picture functions. Val, IsNumeric and
 * CStr read and write numbers with a point as the decimal separator, and Format applies
 * digit-placeholder sections to numbers and letter patterns to dates. Conversions round before
 * range checks and throw Error on overflow; string functions count from 1 and throw an
 * invalid-call error on bad positions or lengths. Rnd and Randomize share a 24-bit seed and the
 * last value drawn. Now takes the stepped clock first, then any replaced wall clock. LineReader
 * loads a whole file at once and serves lines, or comma-separated fields through ReadFields.
 */
#include "platform/forms/Runtime.h"

#include "platform/BmpWriter.h"
#include "platform/FileWrite.h"
#include "platform/Folders.h"
#include "platform/Imaging.h"
#include "platform/ReadBounds.h"
#include "platform/forms/FormsInternal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace vb {
namespace {

// Only ASCII digits count, so digits of other scripts end a number.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Reading starts at i and stops at the first character that is not a digit of the radix. The value
// accumulates in a double, so "&H1Fz" gives 31 and an empty run gives 0.
double radixValue(QStringView s, qsizetype i, int radix) {
  double v = 0;
  for (; i < s.size(); ++i) {
    const int d = QChar(s[i]).toLower().unicode();
    int digit = -1;
    if (d >= '0' && d <= '9') digit = d - '0';
    else if (d >= 'a' && d <= 'f') digit = d - 'a' + 10;
    if (digit < 0 || digit >= radix) break;
    v = v * radix + digit;
  }
  return v;
}


// Windows-1252 bytes 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Plain decimal digits of |value| with 15 significant digits: whole and
// fractional parts, no exponent.
void decimalDigits(double value, QString* whole, QString* frac) {
  // Fourteen decimals in exponent form give 15 significant digits. For 1234.5: exponent 3, digits
  // "123450000000000", point 4, so whole is "1234" and frac "5" after trimming.
  QString g = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde±x
  const qsizetype e = g.indexOf('e');
  const int exp = g.mid(e + 1).toInt();
  QString digits = g.left(e).remove('.');
  // digits = d0 d1 ... d14, value = d0.d1... × 10^exp
  const int point = exp + 1;  // digits before the decimal point
  // Below 1 the fraction gets leading zeros: 0.05 has exponent -2 and point -1, giving frac "05".
  if (point <= 0) {
    *whole = QString();
    *frac = QString(-point, '0') + digits;
  } else if (point >= digits.size()) {
    *whole = digits + QString(point - digits.size(), '0');
    *frac = QString();
  } else {
    *whole = digits.left(point);
    *frac = digits.mid(point);
  }
  while (whole->startsWith('0')) whole->remove(0, 1);
  while (frac->endsWith('0')) frac->chop(1);
}

// Rounds the digit strings half away from zero to `decimals` fractional digits.
void roundDigits(QString* whole, QString* frac, int decimals) {
  // A short fraction is padded with zeros to exactly `decimals` digits, so later code can index
  // every placeholder.
  if (frac->size() <= decimals) {
    *frac += QString(decimals - frac->size(), '0');
    return;
  }
  // The first dropped digit alone decides; the digits are of the magnitude, so rounding is away
  // from zero.
  const bool up = (*frac)[decimals] >= u'5';
  frac->truncate(decimals);
  if (!up) return;
  // The carry runs through whole and fraction joined. For whole "9" and frac "96" at 1 decimal:
  // "99" becomes "00", then "100", so whole is "10" and frac "0".
  QString all = *whole + *frac;
  int i = int(all.size()) - 1;
  for (; i >= 0; --i) {
    if (all[i] == u'9') {
      all[i] = u'0';
    } else {
      all[i] = QChar(all[i].unicode() + 1);
      break;
    }
  }
  // This also covers an empty whole with no decimals: 0.7 at 0 decimals becomes "1".
  if (i < 0) all.prepend('1');
  *whole = all.left(all.size() - decimals);
  *frac = all.right(decimals);
  while (whole->startsWith('0')) whole->remove(0, 1);
}

struct Token {
  enum Kind { Literal, IntDigit, FracDigit, Point } kind;
  QChar c;  // '0' or '#' for digits, the literal character
};

// The first pass turns the section into tokens. A comma sets the thousands flag only after an
// integer placeholder, before the point and before another placeholder; any other comma is
// literal. A quote with no partner makes the rest literal.
QString formatSection(double value, const QString& section) {
  std::vector<Token> tokens;
  bool seenPoint = false, thousands = false;
  int intCount = 0, fracCount = 0;
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (c == u'0' || c == u'#') {
      tokens.push_back({seenPoint ? Token::FracDigit : Token::IntDigit, c});
      (seenPoint ? fracCount : intCount)++;
    } else if (c == u'.' && !seenPoint) {
      seenPoint = true;
      tokens.push_back({Token::Point, c});
    } else if (c == u',' && !seenPoint && intCount > 0 && i + 1 < section.size() &&
               (section[i + 1] == u'0' || section[i + 1] == u'#')) {
      thousands = true;
    } else if (c == u'\\' && i + 1 < section.size()) {
      tokens.push_back({Token::Literal, section[++i]});
    } else if (c == u'"') {
      for (++i; i < section.size() && section[i] != u'"'; ++i) tokens.push_back({Token::Literal, section[i]});
    } else {
      tokens.push_back({Token::Literal, c});
    }
  }
  QString whole, frac;
  // The digits are of the magnitude only; Format adds any minus sign.
  decimalDigits(value, &whole, &frac);
  roundDigits(&whole, &frac, fracCount);
  // Trailing '#' decimals drop their zeros.
  int keepFrac = fracCount;
  {
    // Walking back from the last fraction placeholder, a '#' drops its digit while it is 0; the
    // first '0' placeholder stops the walk. "0.0#" with 1.50 keeps one digit: "1.5".
    int j = fracCount - 1;
    std::vector<QChar> fracKinds;
    for (const Token& t : tokens)
      if (t.kind == Token::FracDigit) fracKinds.push_back(t.c);
    while (j >= 0 && fracKinds[j] == u'#' && frac[j] == u'0') --j;
    keepFrac = j + 1;
  }
  if (thousands && whole.size() > 3) {
    // Commas are added every three digits from the right: "1234567" becomes "1,234,567". The
    // commas then count as characters when placeholders are matched from the right.
    for (qsizetype k = whole.size() - 3; k > 0; k -= 3) whole.insert(k, ',');
  }
  QString out;
  int intSeen = 0, fracSeen = 0;
  const int wholeLen = int(whole.size());
  for (const Token& t : tokens) {
    switch (t.kind) {
      case Token::Literal: out += t.c; break;
      case Token::Point: out += '.'; break;
      case Token::IntDigit: {
        // The first integer placeholder also writes any digits beyond the placeholder count. A
        // missing position shows 0 for '0' and nothing for '#': "00" with 5 gives "05", "#" with
        // 123 gives "123".
        const int fromRight = intCount - 1 - intSeen;  // 0 = units
        if (intSeen == 0 && wholeLen > intCount) out += whole.left(wholeLen - intCount);
        const int pos = wholeLen - 1 - fromRight;
        if (pos >= 0) out += whole[pos];
        else if (t.c == u'0') out += '0';
        ++intSeen;
        break;
      }
      case Token::FracDigit:
        // After roundDigits, frac holds exactly fracCount digits, so this index stays in range.
        if (fracSeen < keepFrac) out += frac[fracSeen];
        ++fracSeen;
        break;
    }
  }
  // ".00" with 3.14159 gives ".14" first; the whole part then goes before the point: "3.14".
  if (intCount == 0 && !whole.isEmpty()) {
    // No whole-number placeholder: the whole part goes before the point.
    const qsizetype point = out.indexOf('.');
    out.insert(point < 0 ? 0 : point, whole);
  }
  return out;
}

// Semicolons inside double quotes do not split. A backslash and the character after it are copied
// as a pair, so an escaped ';' or '"' neither splits nor toggles quoting. The result always holds
// at least one section.
QStringList splitSections(const QString& pattern) {
  QStringList sections;
  QString cur;
  bool quoted = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == u'"') quoted = !quoted;
    if (c == u'\\' && i + 1 < pattern.size()) {
      cur += c;
      cur += pattern[++i];
      continue;
    }
    if (c == u';' && !quoted) {
      sections << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  sections << cur;
  return sections;
}

// An empty function means the system clock.
WallClock& wallClock() {
  static WallClock clock;
  return clock;
}

// Rnd keeps the seed within 24 bits; g_lastRnd is what Rnd(0) repeats.
std::uint32_t g_rndSeed = 0x50000;
float g_lastRnd = 0;

bool equalsAt(const QString& text, qsizetype at, const QString& find, Qt::CaseSensitivity cs) {
  // mid stops at the end of the text, so a shorter remainder compares unequal.
  return QStringView(text).mid(at, find.size()).compare(find, cs) == 0;
}

// Through the one reader: a FIFO is refused, not waited on. Error 53 for a
// missing file, 75 for one that cannot be read, is no regular file or holds
// more than maxBytes.
QByteArray readWholeFile(const QString& path, qint64 maxBytes) {
  // The existence test comes first so a missing file gives 53 rather than 75.
  if (!QFileInfo::exists(path)) throw Error(vbErrFileNotFound);
  std::optional<QByteArray> bytes = platform::readRegularFile(path, maxBytes);
  if (!bytes) throw Error(vbErrPathFileAccess);
  return std::move(*bytes);
}

}  // namespace

// Leading spaces and tabs are skipped, and reading stops at the first character that cannot
// continue a number: "  12.5kg" gives 12.5, "abc" gives 0, "2D3" gives 2000, and "1e" gives 1
// because an exponent needs digits.
double Val(QStringView s) {
  qsizetype i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  // "&H" and "&O" switch to hexadecimal and octal; a sign is not read before them.
  if (i + 1 < s.size() && s[i] == u'&') {
    const QChar r = QChar(s[i + 1]).toUpper();
    if (r == u'H') return radixValue(s, i + 2, 16);
    if (r == u'O') return radixValue(s, i + 2, 8);
  }
  QString num;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) num += s[i++];
  bool digits = false;
  while (i < s.size() && isDigit(s[i])) { num += s[i++]; digits = true; }
  if (i < s.size() && s[i] == u'.') {
    num += u'.';
    ++i;
    while (i < s.size() && isDigit(s[i])) { num += s[i++]; digits = true; }
  }
  if (!digits) return 0;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
    qsizetype j = i + 1;
    QString exp = "e";
    if (j < s.size() && (s[j] == u'-' || s[j] == u'+')) exp += s[j++];
    bool expDigits = false;
    while (j < s.size() && isDigit(s[j])) { exp += s[j++]; expDigits = true; }
    if (expDigits) num += exp;
  }
  return num.toDouble();
}

double Val(const QByteArray& latin1) { return Val(QString::fromLatin1(latin1)); }


// ---------------------------------------------------------------- numbers

bool IsNumeric(QStringView s) {
  // Spaces and tabs are trimmed at both ends, and everything left must form a number. "&HFF" is
  // true; "&H", "&O8", "." and "1e" are false; ".5" and "-2D3" are true.
  qsizetype i = 0, n = s.size();
  while (i < n && (s[i] == u' ' || s[i] == u'\t')) ++i;
  while (n > i && (s[n - 1] == u' ' || s[n - 1] == u'\t')) --n;
  if (i >= n) return false;
  if (s[i] == u'&' && i + 1 < n) {
    const QChar r = QChar(s[i + 1]).toUpper();
    const bool hex = r == u'H';
    if (!hex && r != u'O') return false;
    qsizetype j = i + 2;
    if (j >= n) return false;
    for (; j < n; ++j) {
      const QChar c = QChar(s[j]).toUpper();
      const bool ok = hex ? (isDigit(c) || (c >= u'A' && c <= u'F')) : (c >= u'0' && c <= u'7');
      if (!ok) return false;
    }
    return true;
  }
  if (s[i] == u'+' || s[i] == u'-') ++i;
  int digits = 0;
  bool point = false;
  for (; i < n && (isDigit(s[i]) || (s[i] == u'.' && !point)); ++i) {
    if (s[i] == u'.') point = true;
    else ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
    ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    int expDigits = 0;
    for (; i < n && isDigit(s[i]); ++i) ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == n;
}

QString CStr(double value) {
  if (value == 0) return "0";
  // Whole numbers below 1e15 print as integers with no point or exponent.
  if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
  QString g = QString::number(value, 'g', 15);
  const qsizetype e = g.indexOf('e');
  // The exponent is rewritten with a capital E, a sign and at least two digits: 1e20 gives
  // "1E+20".
  if (e >= 0) {
    QString mant = g.left(e), exp = g.mid(e + 1);
    const QChar sign = exp[0];
    exp = exp.mid(1);
    while (exp.size() < 2) exp.prepend('0');
    g = mant + "E" + sign + exp;
  }
  // The zero before the point is dropped: 0.5 gives ".5" and -0.25 gives "-.25".
  if (g.startsWith("0.")) g.remove(0, 1);
  else if (g.startsWith("-0.")) g.remove(1, 1);
  return g;
}

QString Str(double value) {
  const QString s = CStr(value);
  // Values that are not negative, including -0.0, get a leading space in the sign's place.
  return value < 0 ? s : " " + s;
}

double Int(double value) { return std::floor(value); }
double Fix(double value) { return std::trunc(value); }

int CInt(double value) {
  // nearbyint follows the current rounding mode; in the default mode halves go to even, so 2.5
  // gives 2 and 3.5 gives 4. NaN fails the range test and throws an overflow error.
  const double r = std::nearbyint(value);
  if (!(r >= -32768.0 && r <= 32767.0)) throw Error(vbErrOverflow);
  return int(r);
}

std::int32_t CLng(double value) {
  const double r = std::nearbyint(value);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw Error(vbErrOverflow);
  return std::int32_t(r);
}

namespace {
std::int64_t wholeOperand(double v) {
  const double r = std::nearbyint(v);
  // NaN and values beyond about ±9.2e18 throw an overflow error before the conversion.
  if (!(r >= -9.2e18 && r <= 9.2e18)) throw Error(vbErrOverflow);
  return std::int64_t(r);
}
}  // namespace

std::int64_t Mod(double dividend, double divisor) {
  const std::int64_t a = wholeOperand(dividend), b = wholeOperand(divisor);
  if (b == 0) throw Error(vbErrDivisionByZero);
  // Operands are rounded first, and C++ truncates toward zero: Mod(-7, 2) is -1, IntDiv(-7, 2) is
  // -3, and Mod(7.6, 2) is 8 % 2 = 0.
  return a % b;
}

std::int64_t IntDiv(double dividend, double divisor) {
  const std::int64_t a = wholeOperand(dividend), b = wholeOperand(divisor);
  if (b == 0) throw Error(vbErrDivisionByZero);
  return a / b;
}

Color RGB(int red, int green, int blue) {
  // Each component is clamped, with red in the low byte: RGB(300, -5, 16) gives 0x1000FF.
  auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return Color(clamp(red) | (clamp(green) << 8) | (clamp(blue) << 16));
}

Color QBColor(int number) {
  static const Color palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                    0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                    0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  // A number outside 0 to 15 throws an invalid-call error.
  if (number < 0 || number > 15) throw Error(vbErrInvalidCall);
  return palette[number];
}

float Rnd() {
  // The step keeps 24 bits, and dividing by 16777216 puts the result in [0, 1).
  g_rndSeed = (g_rndSeed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  g_lastRnd = float(g_rndSeed) / 16777216.0f;
  return g_lastRnd;
}

float Rnd(double argument) {
  // Zero repeats the last value. A negative argument reseeds from its float bit pattern, so the
  // same negative argument always yields the same next value. A positive one simply advances.
  if (argument == 0) return g_lastRnd;
  if (argument < 0) {
    const float f = float(argument);
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    g_rndSeed = (bits + (bits >> 24)) & 0xFFFFFFu;
  }
  return Rnd();
}

void Randomize(double seed) {
  std::uint64_t bits;
  std::memcpy(&bits, &seed, sizeof bits);
  std::uint32_t hi = std::uint32_t(bits >> 32);
  // The two halves of the double's high word are XORed and placed in bits 8 to 23 of the seed; the
  // low byte is kept.
  hi = ((hi & 0xFFFFu) ^ (hi >> 16)) << 8;
  g_rndSeed = (g_rndSeed & 0xFF0000FFu) | (hi & 0x00FFFF00u);
}

// The seed comes from seconds since midnight, read through Now, so a stepped or replaced clock
// gives a repeatable seed.
void Randomize() { Randomize(TimerNow()); }

// ---------------------------------------------------------------- strings

QString Mid(const QString& text, int start, int length) {
  if (start < 1) throw Error(vbErrInvalidCall);
  if (start > text.size()) return QString();
  // The start counts from 1, and a start past the end gives an empty string. A negative length
  // takes the rest: Mid("hello", 2, 3) is "ell".
  return length < 0 ? text.mid(start - 1) : text.mid(start - 1, length);
}

void MidAssign(QString& target, int start, const QString& replacement, int length) {
  if (start < 1 || start > target.size()) throw Error(vbErrInvalidCall);
  qsizetype n = replacement.size();
  if (length >= 0 && length < n) n = length;
  // The target never changes length: the count is capped by the replacement, the length given and
  // the room from start. "abcde" at 4 with "XYZ" becomes "abcXY".
  n = std::min<qsizetype>(n, target.size() - (start - 1));
  target.replace(start - 1, n, replacement.left(n));
}

QString Left(const QString& text, int length) {
  if (length < 0) throw Error(vbErrInvalidCall);
  return text.left(length);
}

QString Right(const QString& text, int length) {
  if (length < 0) throw Error(vbErrInvalidCall);
  return text.right(length);
}

int InStr(const QString& text, const QString& find) { return InStr(1, text, find); }

int InStr(int start, const QString& text, const QString& find, int compare) {
  if (start < 1) throw Error(vbErrInvalidCall);
  // The start may be one past the end. An empty find returns the start, and a failed search gives
  // -1 + 1 = 0.
  if (start > text.size() + 1) return 0;
  if (find.isEmpty()) return start;
  const auto cs = compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
  return int(text.indexOf(find, start - 1, cs)) + 1;
}

int InStrRev(const QString& text, const QString& find, int start, int compare) {
  if (start == 0 || start < -1) throw Error(vbErrInvalidCall);
  // With -1, the search considers the whole text; matches must end at or before `end`.
  // InStrRev("abcabc", "bc") tries position 4 first and returns 5.
  const qsizetype end = start == -1 ? text.size() : start;  // 1-based last usable character
  if (end > text.size()) return 0;
  if (find.isEmpty()) return int(end);
  const auto cs = compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
  for (qsizetype at = end - find.size(); at >= 0; --at)
    if (equalsAt(text, at, find, cs)) return int(at) + 1;
  return 0;
}

// Only spaces are removed, not tabs.
QString LTrim(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  return text.mid(i);
}

QString RTrim(const QString& text) {
  qsizetype n = text.size();
  while (n > 0 && text[n - 1] == u' ') --n;
  return text.left(n);
}

QString Trim(const QString& text) { return LTrim(RTrim(text)); }
QString UCase(const QString& text) { return text.toUpper(); }
QString LCase(const QString& text) { return text.toLower(); }
int Len(const QString& text) { return int(text.size()); }

QString Space(int count) {
  if (count < 0) throw Error(vbErrInvalidCall);
  return QString(count, ' ');
}

QString String(int count, QChar c) {
  if (count < 0) throw Error(vbErrInvalidCall);
  return QString(count, c);
}

QString Chr(int code) {
  if (code < 0) throw Error(vbErrInvalidCall);
  // Codes 0x80 to 0x9F map through the table, so Chr and Asc agree; a code with no character there
  // passes through unchanged.
  if (code >= 0x80 && code <= 0x9F) {
    const char16_t u = kCp1252High[code - 0x80];
    return QString(QChar(u ? u : char16_t(code)));
  }
  if (code > 0xFFFF) return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
  return QString(QChar(char16_t(code)));
}

int Asc(const QString& text) {
  if (text.isEmpty()) throw Error(vbErrInvalidCall);
  const char16_t c = text[0].unicode();
  // Only the first character counts; ASCII and Latin-1 from 0xA0 return their own code.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return 0x80 + i;
  // A character with no single-byte code gives '?'.
  return c <= 0x9F ? c : '?';
}

QString Replace(const QString& text, const QString& find, const QString& with) {
  // An empty find returns the text unchanged.
  if (find.isEmpty()) return text;
  QString out = text;
  return out.replace(find, with);
}

// A negative length counts as 0; each assignment truncates or pads with spaces to the length, so
// length 5 with "ab" holds "ab   ".
FixedString::FixedString(int length, const QString& value) : length_(length < 0 ? 0 : length) {
  *this = value;
}

FixedString& FixedString::operator=(const QString& value) {
  text_ = value.left(length_);
  if (text_.size() < length_) text_ += QString(length_ - text_.size(), ' ');
  return *this;
}

// ---------------------------------------------------------------- Format

QString Format(double value, const QString& pattern) {
  // An empty pattern falls back to CStr. The second section is for negatives and receives the
  // magnitude without a sign; the third is for zero. An empty or missing section falls back to the
  // first.
  if (pattern.isEmpty()) return CStr(value);
  const QStringList sections = splitSections(pattern);
  if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
    return formatSection(-value, sections[1]);
  if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
    return formatSection(0, sections[2]);
  QString out = formatSection(value, sections[0]);
  // The first section handles negatives too. A minus is added only if a nonzero digit shows, so
  // Format(-0.004, "0.00") is "0.00".
  if (value < 0) {
    // No sign for a value that rounds to zero in every shown digit.
    bool nonZero = false;
    for (QChar c : out)
      if (c >= u'1' && c <= u'9') nonZero = true;
    if (nonZero) out.prepend('-');
  }
  return out;
}

QString Format(const QDateTime& when, const QString& pattern) {
  const QString lower = pattern.toLower();
  // The named formats use a fixed day/month/year order, whatever the system locale.
  if (lower == "short date") return when.toString("dd/MM/yyyy");
  if (lower == "long time" || lower == "ttttt") return when.toString("HH:mm:ss");
  if (lower == "short time") return when.toString("HH:mm");
  if (lower == "general date") return when.toString("dd/MM/yyyy HH:mm:ss");
  const QDate d = when.date();
  const QTime t = when.time();
  // "am/pm" anywhere in the pattern switches every hour to the 12-hour clock, with 0 and 12 both
  // shown as 12.
  const bool ampm = lower.contains("am/pm");
  auto two = [](int v) { return QString::number(v).rightJustified(2, '0'); };
  QString out;
  bool lastWasHour = false;
  for (qsizetype i = 0; i < pattern.size();) {
    auto run = [&](QChar c) {
      qsizetype j = i;
      while (j < pattern.size() && pattern[j].toLower() == c) ++j;
      return int(j - i);
    };
    const QChar c = pattern[i].toLower();
    if (lower.mid(i, 5) == "am/pm") {
      out += t.hour() < 12 ? "AM" : "PM";
      i += 5;
      continue;
    }
    if (c == u'y') {
      const int n = run(c);
      // A run of y counts as one token: three or more give the full year, fewer give two digits.
      out += n >= 3 ? QString::number(d.year()) : two(d.year() % 100);
      i += n;
    } else if (c == u'd') {
      const int n = run(c);
      out += n >= 2 ? two(d.day()) : QString::number(d.day());
      i += n;
    } else if (c == u'h') {
      const int n = run(c);
      int h = t.hour();
      if (ampm) h = h % 12 == 0 ? 12 : h % 12;
      out += n >= 2 ? two(h) : QString::number(h);
      i += n;
      lastWasHour = true;
      continue;
    } else if (c == u'm' || c == u'n') {
      const int n = run(c);
      // "m" after an hour or before seconds is minutes.
      qsizetype k = i + n;
      while (k < pattern.size() && !pattern[k].isLetter()) ++k;
      const bool beforeSeconds = k < pattern.size() && pattern[k].toLower() == u's';
      const bool minutes = c == u'n' || lastWasHour || beforeSeconds;
      const int v = minutes ? t.minute() : d.month();
      out += n >= 2 ? two(v) : QString::number(v);
      i += n;
    } else if (c == u's') {
      const int n = run(c);
      out += n >= 2 ? two(t.second()) : QString::number(t.second());
      i += n;
    } else if (c == u'\\' && i + 1 < pattern.size()) {
      out += pattern[i + 1];
      i += 2;
    } else {
      out += pattern[i];
      ++i;
      // A literal letter ends the hour context; punctuation keeps it, so the m in "hh:mm" still
      // means minutes.
      if (c.isLetter()) lastWasHour = false;
      continue;
    }
    lastWasHour = false;
  }
  return out;
}

// ---------------------------------------------------------------- clocks

void setWallClock(WallClock clock) { wallClock() = std::move(clock); }

QDateTime Now() {
  // The stepped clock wins over any replaced wall clock, which wins over the system clock.
  if (steppedClock()) return detail::steppedNow();
  return wallClock() ? wallClock()() : QDateTime::currentDateTime();
}
QString DateText() { return Now().toString("dd/MM/yyyy"); }
QString TimeText() { return Now().toString("HH:mm:ss"); }
// Seconds since midnight, with milliseconds as the fraction.
double TimerNow() { return Now().time().msecsSinceStartOfDay() / 1000.0; }

void DoEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Wait(double seconds) {
  if (steppedClock()) {
    // With the stepped clock, no time passes: the clock moves by the rounded milliseconds, so
    // 0.0015 s gives 2 ms, and pending events run once.
    stepClock(qint64(seconds * 1000.0 + 0.5));
    DoEvents();
    return;
  }
  if (!QCoreApplication::instance()) return;
  QElapsedTimer clock;
  clock.start();
  const qint64 total = qint64(seconds * 1000.0 + 0.5);
  // The loop repeats with whatever time remains, whenever the event loop returns before the full
  // wait. Zero or negative seconds do not wait, and the wait stops once the application is closing
  // down.
  for (qint64 left = total; left > 0; left = total - clock.elapsed()) {
    QEventLoop loop;
    QTimer::singleShot(int(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    if (QCoreApplication::closingDown()) break;
  }
}

// ---------------------------------------------------------------- files

LineReader::LineReader(const QString& path, Encoding encoding)
    : data_(readWholeFile(path, platform::bounds::kLineInputText)), encoding_(encoding) {
  // A UTF-8 byte-order mark is skipped only in UTF-8 mode.
  if (encoding_ == Encoding::Utf8 && data_.startsWith("\xEF\xBB\xBF")) pos_ = 3;
}

LineReader LineReader::fromBytes(const QByteArray& bytes, Encoding encoding) {
  LineReader r;
  r.data_ = bytes;
  r.encoding_ = encoding;
  if (encoding == Encoding::Utf8 && bytes.startsWith("\xEF\xBB\xBF")) r.pos_ = 3;
  return r;
}

// This is true only when all bytes are read and no fields remain from the line Input last split.
bool LineReader::EOF_() const { return pos_ >= data_.size() && pendingFields_.isEmpty(); }

QString LineReader::LineInput() {
  if (pos_ >= data_.size()) throw Error(vbErrInputPastEnd);
  qsizetype end = pos_;
  while (end < data_.size() && data_[end] != '\r' && data_[end] != '\n') ++end;
  const QByteArray line = data_.mid(pos_, end - pos_);
  pos_ = end;
  if (pos_ < data_.size()) {
    // CR, LF and CRLF each end a line, and CRLF counts as one break: "a\r\n\nb" gives "a", "" and
    // "b".
    if (data_[pos_] == '\r' && pos_ + 1 < data_.size() && data_[pos_ + 1] == '\n') pos_ += 2;
    else pos_ += 1;
  }
  return encoding_ == Encoding::Utf8 ? QString::fromUtf8(line) : QString::fromLatin1(line);
}

QString LineReader::Input() {
  // Fields left from a line are served first. An empty line gives one empty field, so each loop
  // pass consumes a line.
  while (pendingFields_.isEmpty()) {
    if (pos_ >= data_.size()) throw Error(vbErrInputPastEnd);
    pendingFields_ = ReadFields(LineInput());
  }
  return pendingFields_.takeFirst();
}

QString WriteFields(const QVariantList& fields) {
  QStringList parts;
  // Booleans become #TRUE# or #FALSE#, numbers go through CStr, and a null value becomes an empty
  // field. Everything else is quoted with no escaping, so a quote inside the text would end the
  // field early on reading.
  for (const QVariant& v : fields) {
    switch (v.typeId()) {
      case QMetaType::UnknownType: parts << QString(); break;
      case QMetaType::Bool: parts << (v.toBool() ? "#TRUE#" : "#FALSE#"); break;
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Double:
      case QMetaType::Float:
      case QMetaType::Short:
      case QMetaType::Long: parts << CStr(v.toDouble()); break;
      default: parts << '"' + v.toString() + '"'; break;
    }
  }
  return parts.join(',');
}

QStringList ReadFields(QStringView line) {
  QStringList out;
  qsizetype i = 0;
  const qsizetype n = line.size();
  // An empty line gives one empty field, never an empty list.
  if (n == 0) return {QString()};
  while (i <= n) {
    while (i < n && (line[i] == u' ' || line[i] == u'\t')) ++i;
    QString field;
    if (i < n && line[i] == u'"') {
      // A quoted field runs to the next quote, with no escaping. Anything between that quote and
      // the comma is dropped, and a quote with no partner runs to the end.
      const qsizetype close = line.indexOf(u'"', i + 1);
      const qsizetype end = close < 0 ? n : close;
      field = line.mid(i + 1, end - i - 1).toString();
      i = close < 0 ? n : close + 1;
      while (i < n && line[i] != u',') ++i;  // anything after the quote up to the comma is dropped
    } else {
      qsizetype end = i;
      while (end < n && line[end] != u',') ++end;
      // An unquoted field is trimmed of spaces, and #TRUE# or #FALSE# in any case becomes True or
      // False.
      field = Trim(line.mid(i, end - i).toString());
      const QString up = field.toUpper();
      if (up == "#TRUE#") field = "True";
      else if (up == "#FALSE#") field = "False";
      i = end;
    }
    out << field;
    if (i >= n) break;
    ++i;  // the comma
    // A trailing comma yields a final empty field: ` "a,b" x, 2 ,` gives "a,b", "2" and "".
    if (i == n) {
      out << QString();
      break;
    }
  }
  return out;
}

QImage LoadPicture(const QString& path) {
  // An empty path gives a null image without any error.
  if (path.isEmpty()) return QImage();
  // The programs' one picture reader: decoded as the file is read.
  QImage image;
  switch (platform::loadPicture(path, image)) {
    case platform::ImageStatus::Ok: return image;
    case platform::ImageStatus::FileNotFound: throw Error(vbErrFileNotFound);
    case platform::ImageStatus::AccessDenied:
    case platform::ImageStatus::SystemError: throw Error(vbErrPathFileAccess);
    default: throw Error(vbErrInvalidPicture);
  }
}

void SavePicture(const QImage& picture, const QString& path) {
  // A null image is refused with the file-access error before anything is written.
  if (picture.isNull()) throw Error(vbErrPathFileAccess);
  const platform::WriteResult w =
      platform::writeFileWhole(path, [&picture](QIODevice& out) { return platform::writeBmp(picture, out); });
  // The writer's reason is appended to the standard description of the error.
  if (!w)
    throw Error(vbErrPathFileAccess,
                Error::standardDescription(vbErrPathFileAccess) + " (" + w.reason() + ")");
}

}  // namespace vb

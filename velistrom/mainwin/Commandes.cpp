/*
 * Turns one poll's key snapshot into a hotkey read and maps it to a command number once per press.
 * It also sets the toolbar borders around a command, and grabs the screen or the foreground window
 * with the pointer drawn in. LectureClavier feeds CommandeSurFront, which keeps the previous
 * tick's read in the caller's `tenue` and asks CommandeDeTouche only on a new press.
 */
#include "velistrom/core/Bureau.h"
#include "velistrom/mainwin/Commandes.h"

#include "platform/ActiveWindow.h"
#include "platform/Pointer.h"
#include "platform/ScreenGrab.h"

#include <QGuiApplication>
#include <QScreen>

namespace mainwin {

namespace {

bool EstChiffrePave(int vk) { return vk >= 97 && vk <= 105; }

QString CaractereDe(int vk) {
  if (vk == 0) return QString();
  // A keypad code becomes its digit by subtracting 48: 97 gives 49, the character '1'. A letter or
  // top-row digit is its own character.
  return QChar(EstChiffrePave(vk) ? vk - 48 : vk);
}

}  // namespace

Lecture LectureClavier(const platform::KeySnapshot& clavier) {
  // A letter or digit counts only as a chord made with Ctrl down at its press:
  // the joined states of the two keys would also take Ctrl+A then F for Ctrl+F.
  int vk = 0;
  for (int v = 65; v <= 90; ++v)
    if (clavier.withCtrl(v)) vk = v;
  for (int v = 49; v <= 57; ++v)
    if (clavier.withCtrl(v)) vk = v;
  // This loop runs last and needs no Ctrl, so a keypad digit beats any chord read in the same
  // poll.
  for (int v = 97; v <= 105; ++v)
    if (clavier.isDown(v) || clavier.wasPressed(v)) vk = v;
  if (vk == 0) return {};
  return {CaractereDe(vk), EstChiffrePave(vk) ? clavier.wasPressed(vk) : clavier.pressedWithCtrl(vk)};
}

std::optional<int> CommandeDeTouche(const QString& touche, const Touches& t) {
  if (touche.isEmpty()) return std::nullopt;
  if (touche == t[1]) return 12;
  if (touche == t[2]) return 1;
  if (touche == t[3]) return 2;
  if (touche == t[4]) return 19;
  if (touche == t[0]) return 0;
  return std::nullopt;
}

std::optional<int> CommandeSurFront(QString& tenue, const Lecture& lue, const Touches& touches, bool occupe) {
  const bool nouvelle = lue.touche != tenue || lue.frappee;
  tenue = lue.touche;
  // `tenue` is updated before the busy test, so a press seen during a running command is already
  // old when it ends.
  if (occupe || !nouvelle) return std::nullopt;
  return CommandeDeTouche(lue.touche, touches);
}

bool EstBascule(int index) { return index == 6 || index == 14 || index == 16; }

bool BordureRemiseAZero(int index) { return index >= 0 && index <= 18 && !EstBascule(index); }

bool PrendAspectEnfonce(int index) { return index >= 0 && index < 19 && !EstBascule(index); }

std::array<int, kNbBoutons> BorduresApresPrologue(int index, std::array<int, kNbBoutons> b) {
  for (int i = 0; i < kNbBoutons; ++i)
    if (BordureRemiseAZero(i)) b[i] = 0;
  // An index of 19 or above, or a toggle, leaves every cleared border at 0 with none raised.
  if (PrendAspectEnfonce(index)) b[index] = 1;
  return b;
}

QString FormatToutEnregistrer(int formatBmp) { return formatBmp == 0 ? "jpg" : "bmp"; }

std::optional<QPoint> PositionPointeur(quint32 handle, QPoint curseur, QPoint coinZone, bool fenetre,
                                       bool parClavier) {
  if (handle == platform::kNoPointer) return std::nullopt;
  const QPoint dansZone = curseur - coinZone;
  if (!fenetre && parClavier) return dansZone;
  // Example: a pointer at (500,300) in a grab cornered at (100,100) gives (400,200) for a whole
  // screen taken by a hotkey, and (394,194) otherwise.
  return dansZone - QPoint(6, 6);
}

Prise Prendre(bool fenetre, bool parClavier, quint32 handle, QPoint curseur, const core::Bureau& e) {
  Prise p;
  p.zone = fenetre ? e.fenetreActive() : e.ecran();
  if (p.zone.isNull() || p.zone.isEmpty()) {
    p.vide = true;
    p.zone = QRect();
    return p;
  }
  p.image = e.grab(p.zone);
  // A failed grab keeps the rectangle asked for, unlike the empty-zone case above, which resets it
  // to a null QRect.
  if (p.image.isNull()) {
    p.vide = true;
    return p;
  }
  if (std::optional<QPoint> at = PositionPointeur(handle, curseur, p.zone.topLeft(), fenetre, parClavier))
    e.drawPointer(p.image, handle, *at);
  return p;
}

}  // namespace mainwin

/*
 * Freezes a picture of the desktop in a borderless, always-on-top window and lets the user pick a
 * region of it by drawing a band, by dragging handles, or with the keyboard, then cuts that region
 * from an undimmed copy and hands it to the main side. The selection model (rectangles, handles,
 * label places, which handle timers run) lives in geo_; every handler changes geo_ first and then
 * calls syncControls, which copies the model onto the shapes, labels and timers. InitFull opens
 * the overlay: it checks memory, grabs the screen (or reuses the previous frozen picture on a
 * cancel), and builds both the dimmed picture shown in Picture1 and PictPourSel, the copy that
 * cuts are taken from. With numB == 1 two grabs are stacked one above the other, and F6/F7 cut
 * seams between them while F8/F9 scroll. InputGrabber ties the keyboard and pointer grab to the
 * window's Show and Hide, so every showing starts with Form_Activate and every hiding ends with
 * endGestures.
 */
#include "velistrom/core/Bureau.h"
#include "velistrom/core/Ressources.h"
#include "velistrom/overlay/FrmFull.h"

#include "platform/ActiveWindow.h"
#include "platform/Clipboard.h"
#include "platform/PictureMemory.h"
#include "platform/Pointer.h"
#include "platform/ScreenGrab.h"
#include "platform/forms/App.h"
#include "platform/forms/Cover.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "velistrom/core/GlobTextes.h"
#include "velistrom/core/GlobMain.h"
#include "velistrom/core/GlobParams.h"
#include "velistrom/overlay/Remise.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

using overlay::Rect;
using overlay::SelGeometry;
using overlay::mainSide;
using overlay::twips;

namespace {

constexpr vb::Color kRouge = 0x0000FF;  // RGB(255, 0, 0) as &H00BBGGRR
constexpr vb::Color kBlanc = 0xFFFFFF;
constexpr vb::Color kJaunePale = 0xC0FFFF;
constexpr std::int32_t kLargeurMax = 32500;  // widest cut, twips
// Key codes of F6 to F9 as Picture1_KeyDown receives them in KeyCode.
constexpr int kF6 = 117, kF7 = 118, kF8 = 119, kF9 = 120;

// Callers test the result with isNull and either skip the picture or give the control a fixed size
// in pixels.
QImage resource(const char* file) { return core::ChargerRessource(file); }

// Copies `rows` rows of `width` pixels from src (sx, sy) to dst (dx, dy), clipped
// to both pictures: never reads or writes past either.
void blit(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int width, int rows) {
  if (dst.isNull() || src.isNull() || width <= 0 || rows <= 0) return;
  // x0 and y0 skip the leading columns and rows that would fall at a negative coordinate in either
  // picture: with sx = -3 and dx = 5, x0 = 3, so copying starts at source column 0 and destination
  // column 8.
  const int x0 = std::max({0, -sx, -dx});
  const int y0 = std::max({0, -sy, -dy});
  // x1 and y1 stop at the first limit reached: the requested size, the source's far edge, or the
  // destination's far edge.
  const int x1 = std::min({width, src.width() - sx, dst.width() - dx});
  const int y1 = std::min({rows, src.height() - sy, dst.height() - dy});
  if (x1 <= x0 || y1 <= y0) return;
  // Rows are copied as raw bytes, so both pictures must share a pixel format; a source in another
  // format is converted whole, once, before the loop.
  const QImage from = src.format() == dst.format() ? src : src.convertToFormat(dst.format());
  // Bytes per pixel, taken from the destination; this is 4 for the RGB32 pictures used throughout
  // this file.
  const int bpp = dst.depth() / 8;
  for (int r = y0; r < y1; ++r)
    std::memcpy(dst.scanLine(dy + r) + std::size_t(dx + x0) * bpp,
                from.constScanLine(sy + r) + std::size_t(sx + x0) * bpp, std::size_t(x1 - x0) * bpp);
}

// A visible control of Picture1 lies under the point (twips on Picture1).
bool covers(const vb::Control& c, float x, float y) {
  // The right and bottom edges are exclusive, and a hidden control never catches a point, so
  // presses fall through to whatever lies below it.
  return c.Visible() && x >= c.Left() && y >= c.Top() && x < c.Left() + c.Width() && y < c.Top() + c.Height();
}

}  // namespace

// Holds the keyboard and the pointer on Picture1 while the overlay shows.
class FrmFull::InputGrabber : public QObject {
 public:
  explicit InputGrabber(FrmFull* form) : QObject(form->widget()), form_(form) {}
  // Sees every event of the form's widget; returning false lets each one go on to the widget
  // unchanged.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      // Input is grabbed before Form_Activate runs; that call is guarded by activatedThisShowing_,
      // so a later activation from the window system does not repeat it.
      form_->grabInput();
      form_->Form_Activate();
    } else if (e->type() == QEvent::Hide) {
      form_->releaseInput();
      form_->endGestures();
      // Cleared so that the next Show runs Form_Activate again.
      form_->activatedThisShowing_ = false;
    }
    return false;
  }

 private:
  FrmFull* form_;
};

// Controls built with Picture1 as their parent move with it when it scrolls; the others belong to
// the form. Each timer gets an interval and whether it starts enabled.
FrmFull::FrmFull()
    : vb::Form("FrmFull"),
      Picture1(*this, "Picture1"),
      PictClaire(Picture1, "PictClaire"),
      PictValid(Picture1, "PictValid"),
      PictHelpDbH(Picture1, "PictHelpDbH"),
      rectsel(Picture1, "rectsel"),
      rectlibre(Picture1, "rectlibre"),
      coinrect(Picture1, "coinrect"),
      LabPreAff(Picture1, "LabPreAff"),
      LabPos2(Picture1, "LabPos2"),
      LabPosition(Picture1, "LabPosition"),
      Labtaille(Picture1, "Labtaille"),
      LabPrecis(Picture1, "LabPrecis"),
      LabCarre(Picture1, "LabCarre"),
      LabDblScreen(Picture1, "LabDblScreen"),
      Labconsignes(Picture1, "Labconsignes"),
      LabGuide(Picture1, "LabGuide"),
      PictInvis(*this, "PictInvis"),
      pictcoccin(*this, "pictcoccin"),
      Label1(*this, "Label1"),
      Text1(*this, "Text1"),
      TimMvtDeb(*this, "TimMvtDeb", 10, true),
      TimForgrnd(*this, "TimForgrnd", 500, false),
      Timtransp(*this, "Timtransp", 400, false),
      Timavert(*this, "Timavert", 45000, false),
      TimLabDbhV(*this, "TimLabDbhV", 12000, false),
      TimBougPic(*this, "TimBougPic", 100, false),
      Timreinit(*this, "Timreinit", 20, true),
      Timtaille(*this, "Timtaille", 50, false),
      Timboug(*this, "Timboug"),
      Timsel(*this, "Timsel", 260, false),
      TimLabPos(*this, "TimLabPos", 500, true),
      TimLabPreAff(*this, "TimLabPreAff", 2000, false),
      TimConsignes(*this, "TimConsignes", 3000, false),
      Timdefil(*this, "Timdefil", 6000, true),
      TimCli1(*this, "TimCli1", 1000, false),
      TimCli2(*this, "TimCli2", 400, true),
      TimPremPlan(*this, "TimPremPlan", 5000, true),
      TimDrawCurs(*this, "TimDrawCurs", 100, false) {
  setBorderStyle(vb::vbBSNone);
  setShowInTaskbar(false);
  setBackColor(0);
  // Outside the window manager: no placement, no clamping to the screen, above
  // the managed windows.
  widget()->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowStaysOnTopHint | Qt::Tool);

  Picture1.setBorderStyle(0);
  Picture1.setBackColor(0);
  // Picture1 starts one screen in size, in twips; InitFull later widens it to the frozen desktop
  // and doubles its height.
  Picture1.Move(0, 0, vb::Screen.Width(), vb::Screen.Height());
  const QImage croix = resource("cursor_cross.png");
  if (!croix.isNull()) Picture1.setMouseIcon(croix, QPoint(16, 16));

  rectsel.setBorderColor(kRouge);
  rectsel.setBorderWidth(2);
  // Starting places only: geo_ recomputes both rectangles, and syncControls moves them, before the
  // overlay is first shown.
  rectsel.Move(1560, 1560, 2415, 1575);
  rectlibre.setBorderColor(kRouge);
  rectlibre.setBorderWidth(2);
  rectlibre.Move(6000, 3600, 2535, 1695);
  rectlibre.setVisible(false);
  // coinrect[0] serves as the model for the other handles, which Form_Load loads once it has
  // shrunk this one to five pixels.
  coinrect[0].setBackStyle(1);
  coinrect[0].setBackColor(kRouge);
  coinrect[0].setBorderColor(kRouge);
  coinrect[0].Move(0, 0, 75, 75);

  for (vb::PictureBox* p : {&PictClaire, &PictValid, &PictHelpDbH}) {
    p->setBorderStyle(0);
    p->setVisible(false);
  }
  PictClaire.setBackColor(0);
  PictValid.setAutoSize(true);
  const QImage valide = resource("valid_button.png");
  if (!valide.isNull()) PictValid.setPicture(valide);
  PictHelpDbH.setAutoSize(true);
  const QImage aide = resource("dblheight_help.png");
  if (!aide.isNull()) PictHelpDbH.setPicture(aide);
  else PictHelpDbH.Move(0, 0, 380 * twppX(), 434 * twppY());

  for (vb::Label* l : {&LabPreAff, &LabPos2, &LabPosition, &Labtaille, &LabPrecis, &LabCarre, &LabDblScreen,
                       &Labconsignes, &LabGuide}) {
    // Auto-sized labels report widths that follow their captions; readLabelWidths passes those
    // widths to geo_ for layout. Without mnemonics, an "&" in a translated caption shows as typed.
    l->setAutoSize(true);
    l->setUseMnemonic(false);
  }
  LabPreAff.setBackStyle(0);
  LabPreAff.setForeColor(kRouge);
  LabPreAff.setFont(QFont("MS Sans Serif", 13));
  LabPreAff.setCaption("LabPreAff");
  LabPreAff.Move(1200, 600);
  LabPreAff.setVisible(false);
  for (vb::Label* l : {&LabPos2, &LabPosition, &Labtaille, &LabPrecis}) l->setBackColor(kJaunePale);
  LabPos2.setCaption("LabPos2");
  LabPos2.setVisible(false);
  LabPosition.setCaption("LabPosition");
  Labtaille.setCaption("Labtaille");
  LabPrecis.setFont(QFont("MS Sans Serif", 9, QFont::Bold));
  LabPrecis.setCaption("LabPrecis\r\n");
  LabCarre.setBackColor(0x80FFFF);
  LabCarre.setCaption("LabCarre");
  LabCarre.setVisible(false);
  LabDblScreen.setBackStyle(0);
  LabDblScreen.setForeColor(0x008000);
  LabDblScreen.setFont(QFont("Arial", 12, QFont::Bold));
  LabDblScreen.setCaption("Double screen: keypad + / -");
  LabDblScreen.setVisible(false);
  Labconsignes.setFont(QFont("Arial", 12, QFont::Bold));
  Labconsignes.setCaption("Labconsignes");
  LabGuide.setBackStyle(0);
  LabGuide.setForeColor(kRouge);
  LabGuide.setFont(QFont("MS Sans Serif", 12, QFont::Bold));
  LabGuide.setCaption("LabGuide");

  PictInvis.setBorderStyle(0);
  PictInvis.setVisible(false);
  const QImage deco = resource("corner_deco.png");
  if (!deco.isNull()) pictcoccin.setPicture(deco);
  else pictcoccin.Move(0, 0, 56 * twppX(), 61 * twppY());
  Label1.setVisible(false);
  Text1.setVisible(false);

  Picture1.onKeyDown = [this](int& k, int s) { Picture1_KeyDown(k, s); };
  // With the pointer held by Picture1 the controls on it see no press or
  // movement of their own: hand them what the old runtime gave them. Of the
  // controls that take a press only PictClaire does something with it.
  Picture1.onMouseDown = [this](int b, int s, float x, float y) {
    auto over = [x, y](const vb::Control& c) { return covers(c, x, y); };
    // PictClaire gets coordinates in its own frame; PictClaire_MouseDown adds its offset back
    // before calling Picture1_MouseDown.
    if (over(PictClaire)) return PictClaire_MouseDown(b, s, x - PictClaire.Left(), y - PictClaire.Top());
    for (const vb::Control* c : std::initializer_list<const vb::Control*>{
             &PictValid, &PictHelpDbH, &LabPreAff, &LabPos2, &LabPosition, &Labtaille, &LabPrecis, &LabCarre,
             &LabDblScreen, &Labconsignes, &LabGuide})
      if (over(*c)) return;
    // Only a press over bare picture reaches the selection logic.
    Picture1_MouseDown(b, s, x, y);
  };
  Picture1.onMouseMove = [this](int b, int s, float x, float y) {
    auto over = [x, y](const vb::Control& c) { return covers(c, x, y); };
    // The help picture hides on any move over it, and the same move still goes on to PictClaire or
    // Picture1 below it.
    if (over(PictHelpDbH)) PictHelpDbH_MouseMove(b, s, x - PictHelpDbH.Left(), y - PictHelpDbH.Top());
    // PictClaire gets the move only when no button is held; during a band or a handle drag,
    // Picture1 keeps getting every move, even over the clear view.
    if (b == 0 && over(PictClaire))
      PictClaire_MouseMove(b, s, x - PictClaire.Left(), y - PictClaire.Top());
    else
      Picture1_MouseMove(b, s, x, y);
  };
  Picture1.onMouseUp = [this](int b, int s, float x, float y) { Picture1_MouseUp(b, s, x, y); };
  // The same handlers are also wired directly, for events these controls receive themselves.
  PictClaire.onMouseDown = [this](int b, int s, float x, float y) { PictClaire_MouseDown(b, s, x, y); };
  PictClaire.onMouseMove = [this](int b, int s, float x, float y) { PictClaire_MouseMove(b, s, x, y); };
  PictHelpDbH.onMouseMove = [this](int b, int s, float x, float y) { PictHelpDbH_MouseMove(b, s, x, y); };

  TimMvtDeb.onTimer = [this] { TimMvtDeb_Timer(); };
  TimForgrnd.onTimer = [this] { TimForgrnd_Timer(); };
  Timtransp.onTimer = [this] { Timtransp_Timer(); };
  Timavert.onTimer = [this] { Timavert_Timer(); };
  TimLabDbhV.onTimer = [this] { TimLabDbhV_Timer(); };
  Timreinit.onTimer = [this] { Timreinit_Timer(); };
  Timtaille.onTimer = [this] { Timtaille_Timer(); };
  Timsel.onTimer = [this] { Timsel_Timer(); };
  TimLabPos.onTimer = [this] { TimLabPos_Timer(); };
  TimLabPreAff.onTimer = [this] { TimLabPreAff_Timer(); };
  TimConsignes.onTimer = [this] { TimConsignes_Timer(); };
  Timdefil.onTimer = [this] { Timdefil_Timer(); };
  // Timboug is a control array: index 0 is set up here, and Form_Load adds the other indexes. The
  // single handler gets the index of the timer that fired.
  Timboug[0].setInterval(1);
  Timboug[0].setEnabled(false);
  Timboug.on(&vb::Timer::onTimer, [this](int Index) { Timboug_Timer(Index); });

  // geo_ calls this hook whenever the clear view has to be repainted from PictPourSel.
  geo_.setSelClaireHook([this] { copyClearView(); });
  grabber_ = new InputGrabber(this);
  widget()->installEventFilter(grabber_);
  // Registers the overlay as the covering window; grabInput and ForceForeGroundWindow then ask
  // whether any window or modal dialog sits above it.
  vb::setCoveringWindow(widget());
}

FrmFull::~FrmFull() {
  // The base class hides the window after this object is gone: no more events here.
  widget()->removeEventFilter(grabber_);
  // The filter is removed before it is deleted, so the widget never calls into a freed object.
  delete grabber_;
  // The registration is cleared only while it still names this window.
  if (vb::coveringWindow() == widget()) vb::setCoveringWindow(nullptr);
}

// Whole twips per pixel, the unit used to convert between the controls' twips and the pictures'
// pixels.
int FrmFull::twppX() const { return vb::Screen.TwipsPerPixelX(); }
int FrmFull::twppY() const { return vb::Screen.TwipsPerPixelY(); }

// ================================================================ load, activate, unload

void FrmFull::Form_Load() {
  // geo_ gets the screen size, the mode globals and the saved selection size before formLoad,
  // which lays out the first selection from them.
  overlay::Screen screen;
  screen.widthPixels = vb::twipsToPixels(vb::Screen.Width());
  screen.heightPixels = vb::twipsToPixels(vb::Screen.Height());
  screen.twipsPerPixelX = twppX();
  screen.twipsPerPixelY = twppY();
  geo_.setScreen(screen);
  geo_.setRectAjust(gRectAjust);
  geo_.setOptChk0(gOptChk0);
  geo_.setSavedSize(gSelLarg, gSelHaut);

  Labconsignes.setCaption(gLng141 + "\r\n" + gLng142);
  LabCarre.setCaption(gLng150);
  LabPrecis.setCaption(gLng148 + "\r\n" + gLng149);
  Labconsignes.setVisible(false);
  Labconsignes.setTop(vb::Screen.Height() / 2);
  // The caption is set first: the label auto-sizes, and its new width places it 500 twips in from
  // the right edge.
  Labconsignes.setLeft(vb::Screen.Width() - Labconsignes.Width() - 500);
  // These two timers later hide the instructions and the double-screen hint.
  TimConsignes.setEnabled(true);
  Timdefil.setEnabled(true);
  LabDblScreen.setLeft(vb::Screen.Width() - LabDblScreen.Width() - 1000);
  LabDblScreen.setTop(vb::Screen.Height() / 2);
  LabDblScreen.setCaption(gLng166);
  LabPreAff.setCaption(gLng268);

  // Indexes 1 to kCoins-1 are added here; with index 0 from the constructor, both arrays then hold
  // one entry per handle in geo_.
  for (int i = 1; i < SelGeometry::kCoins; ++i) Timboug.Load(i);
  // The handle size is set before the other handles are loaded, so they are created at five
  // pixels.
  coinrect[0].setWidth(5 * twppX());
  coinrect[0].setHeight(5 * twppY());
  for (int i = 1; i < SelGeometry::kCoins; ++i) coinrect.Load(i);

  // geo_ places labels from their sizes, so those sizes must be read before formLoad.
  readLabelWidths();
  geo_.formLoad();
  // The preview hint shows only in adjust mode; TimLabPreAff hides it again and then stops itself.
  if (gRectAjust != 0) {
    LabPreAff.setVisible(true);
    TimLabPreAff.setEnabled(true);
  }
  syncControls();
}

void FrmFull::Form_Activate() {
  // Once per showing: the window system's activation may come later, when the
  // user has already started a band over the hidden rectangle.
  if (activatedThisShowing_) return;
  activatedThisShowing_ = true;
  LabDblScreen.setVisible(true);
  // A non-zero gRectAjust means the adjustable selection with handles. At zero, only free bands
  // are drawn: the handles and their labels stay hidden, and the pointer is the custom cross.
  const bool on = gRectAjust != 0;
  geo_.setRectselVisible(on);
  for (int i = 0; i < SelGeometry::kCoins; ++i) geo_.setCoinVisible(i, on);
  LabPrecis.setVisible(on);
  Labtaille.setVisible(on);
  PictValid.setVisible(on);
  LabGuide.setVisible(on);
  if (!on) {
    PictClaire.setVisible(false);
    Picture1.setMousePointer(vb::vbCustom);
  }
  syncControls();
}

void FrmFull::Form_QueryUnload(int& Cancel, int UnloadMode) {
  // The reinit timer is stopped in both the model and the form, so syncTimers cannot restart it.
  geo_.setTimreinitEnabled(false);
  Timreinit.setEnabled(false);
  Timavert.setEnabled(false);
}

// Hidden, the overlay gets no release: a band, a handle drag or a series'
// re-show left pending would act on the next opening (a stale band captured at
// the first click, a handle following the bare pointer, the overlay back after
// Escape or over a new grab).
void FrmFull::endGestures() {
  enTrace_ = false;
  rectlibre.setVisible(false);
  geo_.stopHandleDrags();
  // stopHandleDrags turns off the handle timers in geo_; syncTimers applies that to the real
  // timers.
  syncTimers();
  // Ends any blinking and puts the selection colours back to red.
  FinClignEtRouge();
  Timtransp.setEnabled(false);
}

void FrmFull::grabInput() {
  // Does nothing while the overlay is hidden or a modal dialog sits above it, so message boxes
  // keep the keyboard.
  if (!Visible() || vb::modalAboveCover()) return;
  // The window is raised only when nothing else sits above the cover.
  if (!vb::windowsAboveCover()) widget()->raise();
  Picture1.SetFocus();
  // With both grabs held, every key and pointer event goes to Picture1, even over its child
  // controls; the constructor's handlers pass those events on.
  Picture1.widget()->grabKeyboard();
  Picture1.widget()->grabMouse();
}

void FrmFull::releaseInput() {
  Picture1.widget()->releaseKeyboard();
  Picture1.widget()->releaseMouse();
}

// ================================================================ model -> controls

void FrmFull::readLabelWidths() {
  // Copies each label's current size into the matching model box, so geo_ can place labels without
  // overlapping the selection.
  auto read = [](overlay::LabelBox& box, const vb::Label& l) {
    box.Width = l.Width();
    box.Height = l.Height();
  };
  read(geo_.labtaille(), Labtaille);
  read(geo_.labPosition(), LabPosition);
  read(geo_.labPrecis(), LabPrecis);
  read(geo_.labGuide(), LabGuide);
}

// A one-way copy from model to controls; the visibility of rectlibre is left to the mouse
// handlers. Label sizes are read back at the end, because new captions may have resized the
// labels, ready for the next layout.
void FrmFull::syncControls() {
  auto place = [](vb::Shape& s, const Rect& r) { s.Move(r.Left, r.Top, r.Width, r.Height); };
  place(rectsel, geo_.rectsel().rect());
  rectsel.setVisible(geo_.rectselVisible());
  place(rectlibre, geo_.rectlibre().rect());
  for (int i : coinrect.indexes()) {
    place(coinrect[i], geo_.coinrect(i).rect());
    coinrect[i].setVisible(geo_.coinVisible(i));
  }
  Labtaille.setCaption(geo_.labtaille().Caption);
  LabPosition.setCaption(geo_.labPosition().Caption);
  Labtaille.Move(geo_.labtaille().Left, geo_.labtaille().Top);
  LabPosition.Move(geo_.labPosition().Left, geo_.labPosition().Top);
  LabPrecis.Move(geo_.labPrecis().Left, geo_.labPrecis().Top);
  LabGuide.Move(geo_.labGuide().Left, geo_.labGuide().Top);
  PictValid.Move(geo_.pictValidLeft(), geo_.pictValidTop());
  const auto& c = geo_.pictClaire();
  PictClaire.Move(c.Left(), c.Top(), c.Width(), c.Height());
  readLabelWidths();
  syncTimers();
}

// Each timer follows the flag geo_ keeps for it, including every loaded Timboug index.
void FrmFull::syncTimers() {
  Timtaille.setEnabled(geo_.timtailleEnabled());
  Timreinit.setEnabled(geo_.timreinitEnabled());
  TimLabPos.setEnabled(geo_.timLabPosEnabled());
  for (int i : Timboug.indexes()) Timboug[i].setEnabled(geo_.timbougEnabled(i));
}

void FrmFull::copyClearView() {
  // The source rectangle is in PictPourSel pixels; an empty rectangle, or no copy at all, leaves
  // the clear view as it is.
  const Rect src = geo_.clearViewSourcePixels();
  if (src.Width <= 0 || src.Height <= 0 || PictPourSel.isNull()) return;
  QImage& view = PictClaire.canvas();
  // Written over while its size holds (a band being drawn changes it at every
  // move, a moved rectangle does not).
  if (view.size() == QSize(src.Width, src.Height) && view.format() == PictPourSel.format() && view.isDetached() &&
      PictPourSel.rect().contains(QRect(src.Left, src.Top, src.Width, src.Height)))
    blit(view, 0, 0, PictPourSel, src.Left, src.Top, src.Width, src.Height);
  else
    view = PictPourSel.copy(src.Left, src.Top, src.Width, src.Height);
  // Repaints the clear view whichever path filled it.
  PictClaire.widget()->update();
}

// ================================================================ public procedures

void FrmFull::PlacDesCoins(vb::Shape&) {
  // Each of these procedures lets geo_ do the work, then pushes the result onto the controls.
  geo_.PlacDesCoins();
  syncControls();
}

void FrmFull::RedimRect(int NoCoin) {
  (void)geo_.RedimRect(NoCoin);
  syncControls();
}

void FrmFull::PlaceGuide() {
  geo_.PlaceGuide();
  syncControls();
}

void FrmFull::SelClaire(vb::Shape& UnRectSel) {
  // The shape is identified by address: rectlibre uses the band's rectangle, and any other shape
  // uses the selection rectangle.
  geo_.SelClaire(&UnRectSel == &rectlibre ? geo_.rectlibre().rect() : geo_.rectsel().rect());
  syncControls();
  // Repaints the clear view at once.
  PictClaire.Refresh();
}

void FrmFull::CopiePP(const QString&) { platform::clipboard::setPicture(PictInvis.Image()); }

void FrmFull::ForceForeGroundWindow(platform::NativeWindow newHwnd) {
  // A zero handle is ignored.
  if (newHwnd == 0) return;
  const bool ours = widget()->winId() == newHwnd;
  if (ours && !Visible()) return;  // a hidden overlay is not brought back
  // Activation changes only when another window is active; whatever the case, a visible overlay of
  // ours grabs input again at the end.
  if (platform::activeWindow() != newHwnd) {
    if (ours) {
      // The overlay does not raise itself over windows that sit above the cover.
      if (vb::windowsAboveCover()) return;
      widget()->raise();
      widget()->activateWindow();
    } else {
      platform::requestActivation(newHwnd);
    }
  }
  if (ours) grabInput();
}

void FrmFull::FinClignEtRouge() {
  Timsel.setEnabled(false);
  rectsel.setBorderColor(kRouge);
  LabGuide.setForeColor(kRouge);
  // Handles exist only in adjust mode, so their colour is reset only then.
  if (gRectAjust != 0)
    for (int i : coinrect.indexes()) coinrect[i].setBackColor(kRouge);
}

void FrmFull::BougCoin(int uncoin, int boutonSour) {
  // geo_ starts the drag or hover for that handle and returns the pointer shape to show.
  Picture1.setMousePointer(geo_.BougCoin(uncoin, boutonSour));
  LabPos2.setVisible(false);
  // A left button (1) starts Timsel, which makes the selection blink while a handle is held.
  if (boutonSour == 1) Timsel.setEnabled(true);
  syncTimers();
}

// ================================================================ opening

bool FrmFull::makeBuffers(int w, int h, int numB) {
  // Bytes for one screen in RGB32, at 4 bytes a pixel: 1920 by 1080 gives 8,294,400, and seven
  // such screens give 58,060,800.
  const std::int64_t one = std::int64_t(w) * h * 4;
  // Picture1 and PictPourSel are two screens high; the four one-screen grabs.
  const std::int64_t need = numB == 1 ? 4 * one + 3 * one : 4 * one + 2 * one;
  auto refuse = [] {
    vb::MsgBox(QStringLiteral("Mémoire insuffisante pour figer l'écran / "
                              "Not enough memory to freeze the screen for a selection."),
               vb::vbExclamation, gTxtCapture);
    return false;
  };
  // Refuses zero sizes and any total above the desktop's buffer limit.
  if (w <= 0 || h <= 0 || need > core::bureau().bufferLimit) return refuse();
  // A trial allocation of the two double-height pictures: QImage is null when allocation fails.
  // The pictures are discarded on return.
  QImage p1(w, 2 * h, QImage::Format_RGB32), pps(w, 2 * h, QImage::Format_RGB32);
  if (p1.isNull() || pps.isNull()) return refuse();
  return true;
}

// No picture of the screen: a black overlay would look like a frozen screen.
// Say so and close the overlay; the previous frozen picture stays for a cancel.
bool FrmFull::grabFailed() {
  // Stops the slide-in and foreground timers, so the failed overlay is neither moved nor raised
  // afterwards.
  TimForgrnd.setEnabled(false);
  TimMvtDeb.setEnabled(false);
  vb::MsgBox(QStringLiteral("Impossible de figer l'écran / The screen could not be grabbed for a selection."),
             vb::vbExclamation, gTxtCapture);
  // Closes the overlay only when it is already shown; InitFull returns the false result either
  // way.
  if (Visible()) {
    Timavert.setEnabled(false);
    gFinFull = true;  // before the main window can become active
    Hide();
    mainSide().escapeToMain();
  }
  return false;
}

// One monitor: the primary screen. More: the whole root window, so that a
// wider second monitor is reached too (two equal ones give twice the primary);
// twice the primary when the desktop gives no size.
int FrmFull::frozenWidthPixels() const {
  const int sw = vb::twipsToPixels(vb::Screen.Width());
  // A desktop without a monitor count is treated as having one monitor. For example, two
  // 1920-pixel monitors give a root width of 3840.
  const int monitors = core::bureau().monitorCount ? core::bureau().monitorCount() : 1;
  if (monitors == 1) return sw;
  const QRect root = core::bureau().virtuel ? core::bureau().virtuel() : QRect();
  return root.width() > 0 ? root.width() : 2 * sw;
}

// How far keypad plus and Tab shift the view sideways: the part of the frozen
// desktop beyond the primary screen, one screen when there is none.
std::int32_t FrmFull::sideShift() const {
  // Picture1's width beyond the primary screen, in twips: a frozen desktop of 3840 pixels at 15
  // twips a pixel is 57600 wide, so the shift is 57600 - 28800 = 28800.
  const std::int32_t beyond = Picture1.Width() - vb::Screen.Width();
  return beyond > 0 ? beyond : vb::Screen.Width();
}

bool FrmFull::InitFull(int numB) {
  const int h = vb::twipsToPixels(vb::Screen.Height());
  const int w = frozenWidthPixels();
  // A cancel reopens on the kept picture, so no new buffers are checked.
  if (!gAnnuler && !makeBuffers(w, h, numB)) return false;

  // The model takes the current globals at every opening, not only in Form_Load.
  geo_.setRectAjust(gRectAjust);
  geo_.setOptChk0(gOptChk0);
  geo_.setSavedSize(gSelLarg, gSelHaut);
  TimForgrnd.setEnabled(true);
  // The form starts 5000 twips down and right; TimMvtDeb slides it to the corner, then places the
  // controls and grabs input.
  setTop(5000);
  setLeft(5000);
  TimMvtDeb.setEnabled(true);
  Picture1.setWidth(vb::pixelsToTwips(w));
  // The thumbnails' colour key is off while selecting; ValidSel turns it back on.
  mainSide().thumbsColourKey(false);
  // The height of one grab in pixels, which the seam copies use as their row count.
  screenHPix_ = h;

  if (gAnnuler) {
    // The frozen screen of the previous opening, as it was: no grab, no pointer.
    const QImage kept = mainSide().pictReserv();
    // With nothing kept, Picture1 keeps whatever it already shows.
    if (!kept.isNull()) {
      Picture1.canvas() = kept.convertToFormat(QImage::Format_RGB32);
      Picture1.setHeight(vb::pixelsToTwips(kept.height()));
    }
  } else {
    // Pending events are processed before the grab.
    vb::DoEvents();
    const QImage grab = core::bureau().grab(QRect(0, 0, w, h));
    if (grab.isNull()) return grabFailed();
    QImage frame = grab.convertToFormat(QImage::Format_RGB32);
    // The pointer is drawn only when gParClavier is set, a pointer handle is known, and the
    // desktop can draw pointers.
    const bool pointer = gParClavier && gHCurseur != platform::kNoPointer && core::bureau().drawPointer;
    // The pointer goes into the grab itself, so every copy made of it carries it.
    if (pointer) core::bureau().drawPointer(frame, gHCurseur, QPoint(gCursX, gCursY));

    // Picture1's current image, from the previous opening, becomes the upper half if it covers a
    // whole screen; otherwise PictHautSel is dimmed and used.
    gHautDbl = vb::Screen.Height();
    if (numB == 1) {
      QImage p1(w, 2 * h, QImage::Format_RGB32);
      p1.fill(Qt::black);
      // The first grab, dimmed, stays above; the second goes just below it.
      const QImage& upper = Picture1.Image();
      if (upper.height() >= h) blit(p1, 0, 0, upper.convertToFormat(QImage::Format_RGB32), 0, 0, w, h);
      else if (!PictHautSel.isNull()) {
        QImage d = PictHautSel.convertToFormat(QImage::Format_RGB32);
        overlay::dimRows(d, 0, d.height());
        blit(p1, 0, 0, d, 0, 0, w, h);
      }
      // The new grab goes in the lower half, still undimmed; it is dimmed further down.
      blit(p1, 0, h, frame, 0, 0, w, h);
      // The undimmed strips keep the grab's whole width: one screen wide, the
      // seams and the cut would lose a second monitor's half.
      PictBas = frame;
      PictBasSel = frame;
      if (PictHautSel.isNull()) {
        PictHautSel = QImage(w, h, QImage::Format_RGB32);
        PictHautSel.fill(Qt::black);
      }
      demiHautPix_ = twips(h / 2.0);
      // Both seam limits start at one screen height and may fall no lower than half of it.
      coupF6_ = coupF7_ = vb::Screen.Height();
      minCoupF6_ = minCoupF7_ = twips(vb::Screen.Height() * 0.5);
      largPix_ = w;
      nbCoupF6_ = nbCoupF7_ = 0;  // every double-height view starts its seams afresh
      // The undimmed copy at the frozen picture's places: the first grab as the
      // previous opening kept it, the second just below.
      QImage pps(w, 2 * h, QImage::Format_RGB32);
      pps.fill(Qt::black);
      // PictPourSel holds both grabs undimmed at the same places as the shown picture, so a cut
      // matches what the user sees.
      blit(pps, 0, 0, PictHautSel, 0, 0, largPix_, h);
      blit(pps, 0, h, PictBasSel, 0, 0, largPix_, h);
      PictPourSel = pps;
      PictHelpDbH.setVisible(true);
      TimLabDbhV.setEnabled(true);
      // Only the lower half is dimmed here; the upper half was dimmed when it was placed.
      overlay::dimRows(p1, h, 2 * h);
      // PictBas and PictHaut are the dimmed sources the seam copies write into Picture1;
      // PictBasSel and PictHautSel are the undimmed sources for PictPourSel.
      overlay::dimRows(PictBas, 0, PictBas.height());
      PictHaut = PictHautSel.copy();
      overlay::dimRows(PictHaut, 0, PictHaut.height());
      // Over the dimming the pointer shows in its true colours, as it was seen.
      if (pointer) core::bureau().drawPointer(p1, gHCurseur, QPoint(gCursX, gCursY + h));
      // The canvas first: sized to match, the box then keeps it as it is.
      Picture1.canvas() = p1;
    } else {
      // Both two-screen pictures in one pass over the grab.
      QImage& view = Picture1.canvas();
      // Builds the undimmed PictPourSel and the shown view, both two screens high, from the one
      // grab.
      overlay::freezeOneScreen(frame, QSize(w, 2 * h), PictPourSel, view);
      PictHaut = frame;
      PictHautSel = frame;
      if (pointer) core::bureau().drawPointer(view, gHCurseur, QPoint(gCursX, gCursY));
    }
    Picture1.setHeight(2 * vb::Screen.Height());
    // Kept, so that a later cancel reopens with the same layout.
    doubleHeight_ = numB == 1;
  }
  const bool dbl = gAnnuler ? doubleHeight_ : numB == 1;
  // A double-height view opens scrolled a quarter down: with Picture1 32400 twips high, Top is
  // -8100, which shows the bottom half of the first grab and the top half of the second.
  Picture1.setTop(dbl ? -Picture1.Height() / 4 : 0);
  Picture1.setLeft(0);
  LabGuide.setCaption(gLng140);
  readLabelWidths();
  // Order matters: the captions are set and the sizes read before geo_ places labels and handles,
  // and syncControls then moves the controls.
  geo_.placeLabels();
  geo_.updateCaptions();
  geo_.PlacDesCoins();
  syncControls();
  // The form takes Picture1's full size, so every part of the frozen picture can be scrolled into
  // view.
  setWidth(Picture1.Width());
  setHeight(Picture1.Height());
  // The corner decoration sits at Picture1's bottom-right corner.
  pictcoccin.Move(Picture1.Width() - pictcoccin.Width(), Picture1.Height() - pictcoccin.Height());
  Picture1.Refresh();
  return true;
}

void FrmFull::TimMvtDeb_Timer() {
  // Each tick moves the form 300 twips up and left; from 5000, Left reaches -100 after 17 ticks,
  // and the next tick snaps the form to (0, 0).
  if (Left() <= 0) {
    TimMvtDeb.setEnabled(false);
    setLeft(0);
    setTop(0);
    // The help picture is centred vertically, 500 twips from the left edge.
    PictHelpDbH.setTop(Picture1.Height() / 2 - PictHelpDbH.Height() / 2);
    PictHelpDbH.setLeft(500);
    geo_.PlacDesCoins();
    geo_.placeLabels();
    syncControls();
    // Input is grabbed only once the form is in place.
    grabInput();
  } else {
    setLeft(Left() - 300);
    setTop(Top() - 300);
  }
}

void FrmFull::TimForgrnd_Timer() {
  // A one-shot timer that brings the overlay to the front shortly after opening.
  ForceForeGroundWindow(widget()->winId());
  TimForgrnd.setEnabled(false);
}

// ================================================================ validation

void FrmFull::ValidSel(vb::Shape& LaSelect) {
  const bool band = &LaSelect == &rectlibre;
  overlay::ShapeBox& s = band ? geo_.rectlibre() : geo_.rectsel();
  // Less than a pixel across or down is nothing to capture.
  if (s.Width() < twppX() || s.Height() < twppY()) return;
  // A band drawn with the handles on is cut and handed to the main view and
  // the clipboard, but only becomes the selection to adjust: no list entry.
  const bool adopt = band && gRectAjust != 0;
  // Widths above kLargeurMax are cut down to it before anything is measured.
  if (s.Width() > kLargeurMax) (void)s.setWidth(kLargeurMax);
  const std::int32_t selX = s.Left(), selY = s.Top();
  // The cut: one pixel in from the shape's corner, its full size, from the
  // undimmed copy (true colours, the saved pointer, no decorations), kept to
  // the frozen desktop: a band stretched past its edge gets no black margin.
  const int cx = vb::twipsToPixels(selX + twppX()), cy = vb::twipsToPixels(selY + twppY());
  const int cw = std::max(0, std::min(vb::twipsToPixels(s.Width()), PictPourSel.width() - cx));
  // Below a single grab the copy's second half is only black.
  const int frozenRows = doubleHeight_ ? PictPourSel.height() : PictPourSel.height() / 2;
  const int ch = std::max(0, std::min(vb::twipsToPixels(s.Height()), frozenRows - cy));
  if (cw == 0 || ch == 0) return;
  // When the cut was clipped, its size in twips is recomputed from the pixels that remain;
  // otherwise the shape's own size in twips is kept.
  const std::int32_t larg = cw < vb::twipsToPixels(s.Width()) ? vb::pixelsToTwips(cw) : s.Width();
  const std::int32_t haut = ch < vb::twipsToPixels(s.Height()) ? vb::pixelsToTwips(ch) : s.Height();
  // Globals the main side reads to lay out and name the capture.
  gModeCapt = QStringLiteral("z");
  gSelX = selX;
  gSelY = selY;
  gHautImg = haut;
  gLargImg = larg;
  LabPosition.setVisible(true);

  // The old picture is cleared before the box is resized to the cut.
  PictInvis.setPicture(QImage());
  PictInvis.Move(0, 0, larg, haut);
  QImage cut = platform::newPicture(QSize(cw, ch), QImage::Format_RGB32);
  cut.fill(Qt::black);
  blit(cut, 0, 0, PictPourSel, cx, cy, cw, ch);
  PictInvis.canvas() = cut;

  // The whole frozen picture is kept, so a later cancel (gAnnuler) can reopen on it.
  PictSave = Picture1.Image();
  mainSide().setPictReserv(Picture1.Image());
  mainSide().setPicture2(PictInvis.Image());
  mainSide().CopiePP(QStringLiteral("z"));
  mainSide().showCut();
  // A band becomes the new selection; a validated selection only gets its handles placed again.
  if (band) geo_.takeBand();
  else geo_.PlacDesCoins();
  syncControls();
  const Rect r = geo_.rectsel().rect();
  // The pointer moves 400 twips beyond the selection's bottom-right corner, out of its way.
  warp((double(r.Left) + r.Width + 400) / twppX(), (double(r.Top) + r.Height + 400) / twppY());
  // In adjust mode, a band is cut but the overlay stays up for adjusting.
  if (adopt) return;

  // Clears the margin that escape set for the main window's layout.
  gMargeEchapX = gMargeEchapY = 0;
  mainSide().GestVignettes(PictInvis);
  // In a series the overlay stays shown behind the thumbnails, and Timtransp brings it back for
  // the next capture; otherwise it hides and the main window takes over.
  if (mainSide().severalInARow()) {
    mainSide().showThumbsForSeries();
    Timtransp.setEnabled(true);
  } else {
    gFinFull = true;  // before the main window can become active
    Hide();
    mainSide().backToMain(gHautImg);
    Timavert.setEnabled(false);
  }
  mainSide().thumbsColourKey(true);
  mainSide().startZoom();
}

void FrmFull::Timtransp_Timer() {
  // A one-shot timer: it hides the thumbnails and shows the overlay again for the series.
  mainSide().hideThumbs();
  Timtransp.setEnabled(false);
  Show();
  // Still shown, the overlay gets no new Show: this is its activation for the
  // next capture of the series.
  activatedThisShowing_ = false;
  Form_Activate();
}

// Shows the idle warning each time it fires; every user action in the overlay disables this timer.
void FrmFull::Timavert_Timer() { vb::MsgBox(gLng158, vb::vbExclamation); }

// The pointer to a point of Picture1 given in pixels: the form sits at the
// screen's corner, Picture1 may be scrolled inside it.
void FrmFull::warp(double xPixels, double yPixels) {
  // Adds the form's and Picture1's offsets, converted to pixels; with Picture1.Top at -8100 and 15
  // twips a pixel, y shifts by -540.
  const double x = xPixels + double(Left() + Picture1.Left()) / twppX();
  const double y = yPixels + double(Top() + Picture1.Top()) / twppY();
  if (core::bureau().warpPointer)
    core::bureau().warpPointer(QPoint(twips(x), twips(y)));
}

// ================================================================ keyboard

void FrmFull::Picture1_KeyDown(int& KeyCode, int Shift) {
  // Shift arrives as the usual bit mask: 1 for Shift, 2 for Ctrl, 4 for Alt.
  const bool shiftDown = (Shift & 1) != 0, ctrlDown = (Shift & 2) != 0, altDown = (Shift & 4) != 0;
  mainSide().overlayKey();
  // F12 toggles the decorations, then goes on through the default case to the common refresh.
  if (KeyCode == vb::vbKeyF12) toggleDecorations();
  switch (KeyCode) {
    case vb::vbKeyEscape: return escape();
    case vb::vbKeyReturn: return enter();
    case kF8:
      if (doubleHeight_) keyF8();
      return;
    case kF9:
      if (doubleHeight_) keyF9();
      return;
    case kF6:
    case kF7:
      // F6 and F7 act only when pressed alone (to cut) or with Shift (to undo); any other modifier
      // leaves the switch and just refreshes.
      if (Shift == 0 || shiftDown) {
        if (!doubleHeight_) return;
        if (KeyCode == kF6) seamF6(shiftDown);
        else seamF7(shiftDown);
        return;
      }
      break;
    case vb::vbKeySubtract: return keypadMinus();
    case vb::vbKeyAdd: return keypadPlus();
    case vb::vbKeyTab:
      // Tab sets Picture1's left edge to sideShift().
      Picture1.setLeft(sideShift());
      Timavert.setEnabled(false);
      break;
    case vb::vbKeyRight:
    case vb::vbKeyLeft:
    case vb::vbKeyDown:
    case vb::vbKeyUp: {
      const int dx = KeyCode == vb::vbKeyRight ? 1 : KeyCode == vb::vbKeyLeft ? -1 : 0;
      const int dy = KeyCode == vb::vbKeyDown ? 1 : KeyCode == vb::vbKeyUp ? -1 : 0;
      // The first matching modifier wins, so Alt comes before Shift: Shift+Alt+Right resizes by
      // 20, and Ctrl+Shift moves by 1.
      if (Shift == 0) geo_.keyResize(dx, dy);
      else if (altDown) geo_.keyResize(20 * dx, 20 * dy);
      else if (shiftDown) geo_.keyMove(dx, dy);
      else if (ctrlDown) geo_.keyMove(20 * dx, 20 * dy);
      break;
    }
    default: break;
  }
  // The common tail of every key not handled above.
  refreshSequence();
}

void FrmFull::refreshSequence() {
  // geo_ updates after the key, the idle warning stops, and the controls follow the model.
  geo_.refreshAfterKey();
  Timavert.setEnabled(false);
  syncControls();
}

void FrmFull::toggleDecorations() {
  // Each decoration flips on its own from its current state.
  geo_.setRectselVisible(!geo_.rectselVisible());
  for (vb::Control* c : std::initializer_list<vb::Control*>{&LabPrecis, &Labtaille, &PictValid, &LabGuide, &PictClaire})
    c->setVisible(!c->Visible());
  for (int i = 0; i < SelGeometry::kCoins; ++i) geo_.setCoinVisible(i, !geo_.coinVisible(i));
}

void FrmFull::escape() {
  // The frozen picture is kept for a cancel, as in ValidSel.
  PictSave = Picture1.Image();
  mainSide().setPictReserv(Picture1.Image());
  Timavert.setEnabled(false);
  gFinFull = true;  // before the main window can become active
  Hide();
  mainSide().escapeToMain();
  // The main window lays the previous capture out four pixels larger; the last
  // region itself keeps its size.
  gMargeEchapX = 4 * twppX();
  gMargeEchapY = 4 * twppY();
  // The next double-height view starts with no seams.
  nbCoupF6_ = nbCoupF7_ = 0;
}

void FrmFull::enter() {
  Timavert.setEnabled(false);
  // Return copies the selection into the band model first, then validates rectsel.
  geo_.copyToBand();
  nbCoupF6_ = nbCoupF7_ = 0;
  syncControls();
  ValidSel(rectsel);
}

void FrmFull::keyF8() {
  // Once coupF6_ has fallen below its limit, F8 does nothing.
  if (coupF6_ < minCoupF6_) return;
  // Scrolls up 100 twips at a time until the lower half fills the view (Top = -Height/2); each
  // step raises the F6 limit and lowers the F7 limit by the same amount.
  if (-Picture1.Height() / 2 < Picture1.Top()) {
    Picture1.setTop(Picture1.Top() - 100);
    minCoupF6_ += 100;
    minCoupF7_ -= 100;
    geo_.pictClaire().setLeft(0);
    Timavert.setEnabled(false);
  } else {
    // A last step that would pass the lower half snaps Top to exactly -Height/2.
    Picture1.setTop(-Picture1.Height() / 2);
  }
  refreshSequence();
}

void FrmFull::keyF9() {
  // Scrolls down while coupF7_ stays above its limit, which each step raises by 100.
  if (coupF7_ > minCoupF7_) {
    Picture1.setTop(Picture1.Top() + 100);
    minCoupF6_ -= 100;
    minCoupF7_ += 100;
    geo_.pictClaire().setLeft(0);
    Timavert.setEnabled(false);
  }
  refreshSequence();
}

void FrmFull::seamF6(bool undo) {
  // Each cut removes one more pixel row of the second grab, up to the limit that F8 scrolling
  // raises; Shift undoes cuts back to zero.
  if (!undo) {
    if (coupF6_ < minCoupF6_) return;
    ++nbCoupF6_;
    coupF6_ -= twppY();
    // On the first cut, the band's target row becomes half of Picture1's height in pixels less
    // two, passed through twips().
    if (nbCoupF6_ == 1) demiHautPix_ = twips(vb::twipsToPixels(Picture1.Height()) * 0.5 - 2);
  } else {
    if (nbCoupF6_ <= 0) return;
    --nbCoupF6_;
    coupF6_ += twppY();
  }
  copyF6Band();
}

// The second grab from its row NbCoupF6 at row DemiHautPix: the band stops at the
// grab's last row, the rows below it keep what they showed.
void FrmFull::copyF6Band() {
  largPix_ = vb::twipsToPixels(Picture1.Width());
  // One row fewer for each cut: with h = 1080 and 3 cuts, 1077 rows are copied, starting at source
  // row 3.
  const int rows = std::max(0, screenHPix_ - nbCoupF6_);
  // The dimmed view and the undimmed cut source get the same band, so a cut always matches what is
  // shown.
  blit(Picture1.canvas(), 0, demiHautPix_, PictBas, 0, nbCoupF6_, largPix_, rows);
  blit(PictPourSel, 0, demiHautPix_, PictBasSel, 0, nbCoupF6_, largPix_, rows);
  Picture1.Refresh();
  // The clear view is repainted from the updated PictPourSel.
  SelClaire(rectsel);
}

void FrmFull::seamF7(bool undo) {
  if (!undo) {
    // A cut needs coupF7_ strictly above its limit; Shift undoes cuts back to zero.
    if (coupF7_ <= minCoupF7_) return;
    ++nbCoupF7_;
    coupF7_ -= twppY();
  } else {
    if (nbCoupF7_ <= 0) return;
    --nbCoupF7_;
    coupF7_ += twppY();
  }
  copyF7Band();
}

void FrmFull::copyF7Band() {
  largPix_ = vb::twipsToPixels(Picture1.Width());
  const int rows = std::max(0, screenHPix_ - nbCoupF7_);
  // The first grab moves down by one row for each cut: with 2 cuts, its rows 0 to 1077 land at
  // rows 2 to 1079, and the rows above keep what they showed.
  blit(PictPourSel, 0, nbCoupF7_, PictHautSel, 0, 0, largPix_, rows);
  blit(Picture1.canvas(), 0, nbCoupF7_, PictHaut, 0, 0, largPix_, rows);
  Picture1.Refresh();
  SelClaire(rectsel);
}

void FrmFull::keypadMinus() {
  // Scrolls back 300 twips at a time until Picture1's left edge reaches 0.
  if (Picture1.Left() < 0) {
    Picture1.setLeft(Picture1.Left() + 300);
    geo_.pictClaire().setLeft(0);
    Timavert.setEnabled(false);
  }
  refreshSequence();
}

void FrmFull::keypadPlus() {
  // Scrolls left 300 twips at a time, as far as -sideShift().
  if (-sideShift() < Picture1.Left()) {
    Picture1.setLeft(Picture1.Left() - 300);
    geo_.pictClaire().setLeft(0);
    const int monitors = core::bureau().monitorCount ? core::bureau().monitorCount() : 1;
    // With one monitor, the second press (Left = -600) shows a message and moves the view back to
    // 0.
    if (monitors == 1 && Picture1.Left() == -600) {
      vb::MsgBox(gLng155, vb::vbExclamation | vb::vbOKOnly, gLng156);
      Picture1.setLeft(Picture1.Left() + 600);
    }
    Timavert.setEnabled(false);
  }
  refreshSequence();
}

void FrmFull::TimLabDbhV_Timer() {
  // A one-shot timer that hides the double-height help.
  PictHelpDbH.setVisible(false);
  TimLabDbhV.setEnabled(false);
}

void FrmFull::PictHelpDbH_MouseMove(int, int, float, float) { PictHelpDbH.setVisible(false); }

void FrmFull::PictClaire_MouseDown(int Button, int Shift, float X, float Y) {
  // Picture1 works in its own coordinates: add where the clear view lies on it.
  Picture1_MouseDown(Button, Shift, X + PictClaire.Left(), Y + PictClaire.Top());
}

void FrmFull::PictClaire_MouseMove(int, int, float X, float Y) {
  // Moving more than 10 units inside every edge of the clear view hides it; near its border it
  // stays.
  if (X > 10 && X < PictClaire.Width() - 10 && Y > 10 && Y < PictClaire.Height() - 10) PictClaire.setVisible(false);
}

// ================================================================ mouse

void FrmFull::Picture1_MouseDown(int Button, int Shift, float X, float Y) {
  Timavert.setEnabled(false);
  // Shift with the right button squares the selection and does nothing else.
  if (Button == vb::vbRightButton && Shift == 1) {
    geo_.makeSquare();
    syncControls();
    return;
  }
  auto validate = [this] {
    geo_.copyToBand();
    syncControls();
    ValidSel(rectsel);
  };
  // A right click validates the selection whenever no band is being drawn, wherever it lands.
  if (Button == vb::vbRightButton && !enTrace_) return validate();
  // Inside the press zone, the left button starts moving the selection and the right button
  // validates it.
  if (geo_.inPressZone(X, Y)) {
    if (Button == vb::vbLeftButton) {
      geo_.startMove(X, Y);
      Picture1.setMousePointer(vb::vbSizePointer);
      LabPos2.setVisible(false);
    } else if (Button == vb::vbRightButton) {
      validate();  // while a band is drawn: the selection, not the band
    }
    return;
  }
  // Outside the enlarged zone, a press starts a band. Inside the enlarged zone but outside the
  // press zone, it does nothing.
  if (!geo_.inEnlarged(X, Y)) {
    enTrace_ = true;
    geo_.startBand(X, Y);
    PictClaire.setVisible(true);
    Labtaille.setVisible(true);
    LabPosition.setVisible(false);
    syncControls();
  }
}

void FrmFull::Picture1_MouseMove(int Button, int Shift, float X, float Y) {
  // Kept for Timboug, whose ticks follow the last pointer position.
  xSouris_ = twips(X);
  ySouris_ = twips(Y);
  // There are three cases: adjust mode with no band (hovering or dragging the selection and its
  // handles), free mode with no band (coordinates shown next to the pointer), and a band being
  // drawn.
  if (gRectAjust != 0 && !enTrace_) {
    if (geo_.inInnerZone(X, Y)) {
      Picture1.setMousePointer(vb::vbSizePointer);
      LabPos2.setVisible(false);
      LabCarre.Move(int(X) + 200, int(Y));
      LabCarre.setVisible(true);
      FinClignEtRouge();
      if (Button == vb::vbLeftButton) {
        Timavert.setEnabled(false);
        geo_.moveTo(X, Y);
        syncControls();
      }
    } else {
      // Every handle under the pointer gets BougCoin; with none, the pointer has left the handles
      // and their state is reset.
      const std::vector<int> hits = geo_.coinsAt(X, Y);
      for (int i : hits) BougCoin(i, Button);
      if (hits.empty()) pointerElsewhere();
      LabCarre.setVisible(false);
    }
    placeLabPos2(X, Y);
  } else if (!enTrace_) {
    LabPos2.Move(int(X) - 500, int(Y) - 300);
    // Coordinates in pixels, shown next to the pointer.
    LabPos2.setCaption("< " + vb::Str(X / twppX()) + " ^ " + vb::Str(Y / twppY()));
    LabPos2.setVisible(true);
  } else {
    const bool left = Button == vb::vbLeftButton;
    // The first drag step with the left button hides the adjust decorations and shows the band.
    if (left) {
      Timavert.setEnabled(false);
      geo_.setRectselVisible(false);
      for (int i = 0; i < SelGeometry::kCoins; ++i) geo_.setCoinVisible(i, false);
      LabGuide.setVisible(false);
      PictValid.setVisible(false);
      LabPrecis.setVisible(false);
      rectlibre.setVisible(true);
    }
    geo_.sizeBand(X, Y, left);
    syncControls();
  }
}

void FrmFull::pointerElsewhere() {
  FinClignEtRouge();
  PictValid.setVisible(true);
  PictClaire.setVisible(true);
  Picture1.setMousePointer(vb::vbCustom);
  LabPos2.setVisible(true);
  geo_.stopHandleDrags();
  syncTimers();
}

void FrmFull::placeLabPos2(double X, double Y) {
  // Coordinates in pixels. The label sits above the pointer by its own height plus 80 twips, or at
  // 500 twips when the pointer is within 22 pixels of the top.
  LabPos2.setCaption("<- " + SelGeometry::N(X / twppX()) + "  ^ " + SelGeometry::N(Y / twppY()));
  const int w = LabPos2.Width(), h = LabPos2.Height();
  LabPos2.setTop(Y > 22 * twppY() ? twips(Y - h - 80) : 500);
  const auto& c3 = geo_.coinrect(3);
  const auto& c4 = geo_.coinrect(4);
  const auto& c5 = geo_.coinrect(5);
  const auto& c7 = geo_.coinrect(7);
  // Near handles 3 to 5, the label follows the pointer so that it does not cover them; elsewhere
  // it sits to the left, or at 500 twips within 65 pixels of the left edge.
  if (X > c4.Left() && X < c4.Left() + w && Y > c3.Top() && Y < c5.Top()) {
    LabPos2.setLeft(twips(X));
  } else if (X > c7.Left() && X < c5.Left() && Y > c5.Top() && Y < c5.Top() + h + 100) {
    LabPos2.setTop(twips(Y));
  } else {
    LabPos2.setLeft(X > 65 * twppX() ? twips(X - w - 80) : 500);
  }
}

void FrmFull::Picture1_MouseUp(int Button, int Shift, float X, float Y) {
  // A release under the size-all pointer only restores the arrow.
  if (Picture1.MousePointer() == vb::vbSizeAll) {
    Picture1.setMousePointer(vb::vbArrow);
    return;
  }
  FinClignEtRouge();
  if (enTrace_) {
    // ValidSel may hide the overlay; the pointer is moved only if the visibility is unchanged.
    const bool wasShown = Visible();
    ValidSel(rectlibre);
    enTrace_ = false;
    if (gRectAjust != 0) {
      geo_.setRectselVisible(true);
      for (int i = 0; i < SelGeometry::kCoins; ++i) geo_.setCoinVisible(i, true);
      LabGuide.setVisible(true);
      PictValid.setVisible(true);
      LabPrecis.setVisible(true);
      // After a band in adjust mode, the decorations come back around the band, which is now the
      // selection.
      geo_.placeLabels(false);
      geo_.updateCaptions();
      LabPosition.setVisible(true);
      syncControls();
      if (wasShown == Visible()) warp(X / twppX() + 50, Y / twppY() + 50);
    } else {
      Labtaille.setVisible(false);
      LabPosition.setVisible(false);
    }
    rectlibre.setVisible(false);
  } else {
    // The end of a handle drag or a move: the drag timers stop and the pointer is pushed clear of
    // the edge.
    geo_.stopHandleDrags();
    syncTimers();
    Picture1.setMousePointer(vb::vbArrow);
    LabPos2.setVisible(false);
    nudgePointer(X, Y);
  }
  Timavert.setEnabled(false);
  PictClaire.setVisible(false);
}

void FrmFull::nudgePointer(double X, double Y) {
  const double x = X / twppX(), y = Y / twppY();
  // Moves the pointer 40 pixels outward, past whichever edge of the selection it was released
  // near; the tests run in order, so right beats left, left beats top, and top beats bottom.
  if (X > geo_.coinrect(4).Left() - 200) warp(x + 40, y);
  else if (X < geo_.coinrect(7).Left() + 200) warp(x - 40, y);
  else if (Y < geo_.coinrect(2).Top() + 200) warp(x, y - 40);
  else if (Y > geo_.coinrect(7).Top() - 200) warp(x, y + 40);
}

// ================================================================ timers

void FrmFull::Timreinit_Timer() {
  // Each of these model timers advances geo_ one step, and the controls follow.
  geo_.onTimreinit();
  syncControls();
}

void FrmFull::Timtaille_Timer() {
  geo_.onTimtaille();
  syncControls();
}

void FrmFull::Timboug_Timer(int Index) {
  (void)geo_.onTimboug(Index, xSouris_, ySouris_);
  syncControls();
}

void FrmFull::Timsel_Timer() {
  // Alternates red and white at each tick; the valid button shows only on red ticks.
  const bool red = blinkState_;
  blinkState_ = !blinkState_;
  const vb::Color c = red ? kRouge : kBlanc;
  rectsel.setBorderColor(c);
  for (int i : coinrect.indexes()) coinrect[i].setBackColor(c);
  LabGuide.setForeColor(c);
  PictValid.setVisible(red);
}

void FrmFull::TimLabPos_Timer() {
  geo_.onTimLabPos();
  syncControls();
}

void FrmFull::TimLabPreAff_Timer() {
  LabPreAff.setVisible(false);
  TimLabPreAff.setEnabled(false);
}

void FrmFull::TimConsignes_Timer() { Labconsignes.setVisible(false); }

void FrmFull::Timdefil_Timer() { LabDblScreen.setVisible(false); }

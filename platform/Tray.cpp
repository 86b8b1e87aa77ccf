/*
 * Wraps a QSystemTrayIcon and turns each activation into a short sequence of mouse codes, passed
 * in order to the handler given to add. add returns null without a GUI application or a system
 * tray, and shows a plain square when the picture is null. Removing the icon only hides it, and a
 * hidden icon stops the rest of a sequence.
 */
#include "platform/Tray.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "platform/Hold.h"

namespace platform {

bool TrayIcon::available() {
  // qobject_cast gives null for an application that is not a QGuiApplication, and there a tray
  // icon cannot be shown.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  return QSystemTrayIcon::isSystemTrayAvailable();
}

std::vector<int> TrayIcon::codesFor(int activationReason) {
  switch (activationReason) {
    case QSystemTrayIcon::Trigger:
      return {kLeftDown, kLeftUp};
    case QSystemTrayIcon::DoubleClick:
      // A double click is reported as its own down code followed by a left button up, and an
      // unknown reason gives no codes.
      return {kLeftDoubleClick, kLeftUp};
    case QSystemTrayIcon::Context:
      return {kRightDown, kRightUp};
    case QSystemTrayIcon::MiddleClick:
      return {kMiddleDown, kMiddleUp};
    default:
      return {};
  }
}

std::unique_ptr<TrayIcon> TrayIcon::add(const QImage& icon, const QString& tip, Handler onMouse) {
  if (!available()) return nullptr;
  std::unique_ptr<TrayIcon> tray(new TrayIcon);
  tray->onMouse_ = std::move(onMouse);
  tray->icon_ = std::make_unique<QSystemTrayIcon>();
  QImage picture = icon;
  if (picture.isNull()) {  // a tray entry needs some picture to be shown at all
    picture = QImage(22, 22, QImage::Format_ARGB32);
    picture.fill(Qt::darkBlue);
  }
  tray->icon_->setIcon(QIcon(QPixmap::fromImage(picture)));
  tray->setToolTip(tip);
  TrayIcon* self = tray.get();
  // The lambda holds a raw pointer to the TrayIcon. Its context object is icon_, which the
  // TrayIcon owns, so the connection ends when the TrayIcon is destroyed.
  QObject::connect(tray->icon_.get(), &QSystemTrayIcon::activated, tray->icon_.get(),
                   [self](QSystemTrayIcon::ActivationReason reason) { self->simulate(int(reason)); });
  tray->icon_->show();
  return tray;
}

TrayIcon::~TrayIcon() { remove(); }

QString TrayIcon::toolTip() const { return icon_ ? icon_->toolTip() : QString(); }

void TrayIcon::setToolTip(const QString& tip) {
  if (icon_) icon_->setToolTip(tip.left(kMaxTip));
}

bool TrayIcon::visible() const { return icon_ && icon_->isVisible(); }

void TrayIcon::remove() {
  if (icon_) icon_->hide();
}

void TrayIcon::simulate(int activationReason) {
  // A click while the program holds still is dropped, as one on its windows.
  if (holding()) return;
  for (int code : codesFor(activationReason)) {
    // A handler may remove the icon (quitting from the tray menu): stop there.
    if (!onMouse_ || !visible()) return;
    onMouse_(code);
  }
}

}  // namespace platform

#include "platform/Hold.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>
#include <vector>

namespace platform {
namespace {

int g_holds = 0;
std::atomic<bool> g_endAsked{false};

std::vector<std::function<void()>>& waiting() {
  static std::vector<std::function<void()>> w;
  return w;
}

}  // namespace

bool holding() { return g_holds > 0; }

bool afterHold(std::function<void()> f) {
  if (g_holds == 0) return false;
  waiting().push_back(std::move(f));
  return true;
}

void askSessionEnd() { g_endAsked = true; }

const std::atomic<bool>& sessionEndAsked() { return g_endAsked; }

namespace testing {
void resetSessionEnd() { g_endAsked = false; }
}  // namespace testing

Hold::Hold() { ++g_holds; }

Hold::~Hold() {
  if (--g_holds > 0) return;
  std::vector<std::function<void()>> due;
  due.swap(waiting());
  QCoreApplication* app = QCoreApplication::instance();
  for (std::function<void()>& f : due) {
    // Queued, not called: the code that held still finishes first, as it would
    // have before any message came through.
    if (app) QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
    else f();
  }
}

}  // namespace platform

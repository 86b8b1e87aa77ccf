#include "platform/WebView.h"

#include "platform/Plugin.h"
#include "platform/WebViewPlugin.h"

#include <QCoreApplication>
#include <QOpenGLContext>

#include <unistd.h>

// Qt GUI's own, exported without a public header: the context that every
// later one shares with.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace platform {

namespace {

std::function<std::unique_ptr<WebPage>(QWidget*)>& maker() {
  static std::function<std::unique_ptr<WebPage>(QWidget*)> m;
  return m;
}

// The engine draws through GL contexts shared with Qt's. Set up only before
// the engine loads, not at start: Qt::AA_ShareOpenGLContexts set before the
// application exists makes every start load the GL driver, for two windows
// that most runs never open. This is what the engine does itself when it is
// linked into the program.
void shareGlContexts() {
  if (QOpenGLContext::globalShareContext()) return;
  static QOpenGLContext* shared = nullptr;
  shared = new QOpenGLContext;
  shared->create();
  qt_gl_set_global_share_context(shared);
  // Qt warns that the attribute belongs before the application; set now it
  // still makes the engine's GL widgets share, which is all it is for here.
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  qInstallMessageHandler(previous);
  qAddPostRoutine([] {
    qt_gl_set_global_share_context(nullptr);
    delete shared;
    shared = nullptr;
  });
}

// Loaded once and kept: the engine cannot be unloaded and loaded again.
LazyPlugin& webView() {
  static LazyPlugin plugin("VELISTROM_WEBVIEW_PLUGIN", "velistrom_webview.so");
  return plugin;
}

}  // namespace

QString webViewPluginPath() { return webView().path(); }

std::unique_ptr<WebPage> createWebPage(QWidget* parent, QString* why) {
  if (maker()) {
    std::unique_ptr<WebPage> page = maker()(parent);
    if (!page && why) *why = QStringLiteral("no web page");
    return page;
  }
  WebViewPlugin* p = webView().get<WebViewPlugin>(why, shareGlContexts);
  if (!p) return nullptr;
  std::unique_ptr<WebPage> page(p->createPage(parent));
  if (!page && why) *why = QStringLiteral("the web engine made no page");
  return page;
}

void prepareWebViewProcess() {
  if (geteuid() != 0) return;
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (flags.contains("--no-sandbox")) return;
  if (!flags.isEmpty()) flags += ' ';
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + "--no-sandbox");
}

void setWebPageMaker(std::function<std::unique_ptr<WebPage>(QWidget*)> m) { maker() = std::move(m); }

}  // namespace platform

// The yardstick of startup_bench: the least a Qt Widgets program does to show
// a window. Linked with Qt Widgets alone.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget w;
  w.setWindowTitle("bare Qt window");
  w.resize(400, 120);
  w.show();
  return app.exec();
}

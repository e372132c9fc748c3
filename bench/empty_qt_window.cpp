// The floor for the start-up benchmark: a Qt Widgets program that shows one empty
// window and does nothing else. bench/startup.sh measures it beside the calculator.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("empty"));
  window.resize(260, 320);
  window.show();
  return app.exec();
}

// The floor for what the calculator shows first: a Qt Widgets window with one label and
// one button, drawn text and all. bench/startup.sh measures it beside the calculator.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("label"));
  auto* layout = new QVBoxLayout(&window);
  // A text of the caller's (Japanese, say) instead of the figure.
  layout->addWidget(
      new QLabel(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("1,234,567.89")));
  layout->addWidget(new QPushButton(QStringLiteral("=")));
  window.resize(260, 320);
  window.show();
  return app.exec();
}

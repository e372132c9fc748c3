// The calculator buttons draw their panels from a cache stretched across widths; every
// size and state must look exactly as the style draws it for a plain push button.
#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include "KeyCodes.h"
#include "KobarinButtons.h"

using namespace kobarin;

class ButtonPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void sameAsTheStyle_data() {
    QTest::addColumn<QString>("style");
    // Fusion's panels are stretched; the Windows style's sunken frame is not the same
    // across the middle for every state, so it also shows the way back to the style.
    QTest::newRow("Fusion") << QStringLiteral("Fusion");
    QTest::newRow("Windows") << QStringLiteral("Windows");
  }
  void sameAsTheStyle() {
    QFETCH(QString, style);
    std::unique_ptr<QStyle> owned(QStyleFactory::create(style));
    QVERIFY(owned);
    QWidget host;
    host.setStyle(owned.get());
    struct State {
      const char* name;
      bool enabled, down, hover;
    };
    const State states[] = {{"normal", true, false, false},
                            {"disabled", false, false, false},
                            {"down", true, true, false},
                            {"hover", true, false, true}};
    // Widths below, at and above the first one drawn for a height; heights of the rows.
    const int widths[] = {60, 18, 17, 19, 113, 61, 250, 40};
    const int heights[] = {33, 34, 67, 20};
    for (const State& s : states) {
      for (int h : heights) {
        for (int w : widths) {
          TDKButton ours(QString(), dk::Digit1, &host);
          QPushButton theirs(QString(), &host);
          for (QAbstractButton* b :
               {static_cast<QAbstractButton*>(&ours), static_cast<QAbstractButton*>(&theirs)}) {
            b->setStyle(owned.get());
            b->setFocusPolicy(Qt::NoFocus);
            b->resize(w, h);
            b->setEnabled(s.enabled);
            b->setDown(s.down);
            b->setAttribute(Qt::WA_UnderMouse, s.hover);
          }
          const QImage a = ours.grab().toImage().convertToFormat(QImage::Format_ARGB32);
          const QImage b = theirs.grab().toImage().convertToFormat(QImage::Format_ARGB32);
          if (a != b)
            QFAIL(qPrintable(QStringLiteral("%1 %2x%3 differs").arg(s.name).arg(w).arg(h)));
        }
      }
    }
  }
};

QTEST_MAIN(ButtonPanelTest)
#include "ButtonPanelTest.moc"

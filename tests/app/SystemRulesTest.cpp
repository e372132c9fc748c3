// Window snapping and the keystrokes of the send-key hot key, without a display.
#include <QTest>

#include "FormSnap.h"
#include "SendKeys.h"

using namespace kobarin;

class SystemRulesTest : public QObject {
  Q_OBJECT

 private slots:
  void snapping() {
    const SnapRect main{100, 100, 200, 300};  // right edge 300, bottom edge 400
    struct Case {
      SnapRect src, expected;
    } cases[] = {
        // 7 px below and 4 px right of the left edge: touches and lines up.
        {{104, 407, 150, 100}, {100, 400, 150, 100}},
        // below, right edges 3 apart: right edges line up
        {{153, 395, 150, 100}, {150, 400, 150, 100}},
        // above: bottom edge 9 from the top edge
        {{40, -9, 100, 100}, {40, 0, 100, 100}},
        // to the right, top edges 5 apart
        {{305, 95, 80, 80}, {300, 100, 80, 80}},
        // to the left, bottom edges 2 apart
        {{15, 322, 80, 80}, {20, 320, 80, 80}},
        // exactly 10 away: the comparison is strict, nothing moves
        {{104, 410, 150, 100}, {104, 410, 150, 100}},
        // near in y but no horizontal overlap
        {{400, 405, 50, 50}, {400, 405, 50, 50}},
    };
    for (const Case& c : cases) QCOMPARE(SnapTo(c.src, main), c.expected);
  }

  void sendKeyStrokes() {
    using V = std::vector<KeyStroke>;
    // keypad minus, 1, comma, 2, 3, 4, keypad decimal, 5
    QCOMPARE(SendKeyStrokes("-1,234.5", false), (V{{0x6D, true},
                                                   {'1', false},
                                                   {0xBC, false},
                                                   {'2', false},
                                                   {'3', false},
                                                   {'4', false},
                                                   {0x6E, true},
                                                   {'5', false}}));
    QCOMPARE(SendKeyStrokes("+1E-5", false),
             (V{{0x6B, true}, {'1', false}, {'E', false}, {0x6D, true}, {'5', false}}));
    // 万 has no key: only the digits go out.
    QCOMPARE(SendKeyStrokes("12万", true), (V{{'1', false}, {'2', false}}));
  }
};

QTEST_GUILESS_MAIN(SystemRulesTest)
#include "SystemRulesTest.moc"

// The about box as a user meets it: what it says, where it sits, how it closes.
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "KobarinAbout.h"

using namespace kobarin;

// Stands in for the browser: records the pages the program asks to open.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls << url; }
};

class AboutBoxTest : public QObject {
  Q_OBJECT
 private slots:
  void texts();
  void takesTheOpenersFont();
  void sitsFixedInTheMiddleOfTheScreen();
  void linkOpensTheHomePage();
  void closes_data();
  void closes();
};

void AboutBoxTest::texts() {
  TAboutBox box;
  QCOMPARE(box.windowTitle(), QStringLiteral("バージョン情報"));
  QCOMPARE(box.ProductLabel()->text(),
           QStringLiteral("Kobarin電卓 Version ") + QStringLiteral(KOBARIN_PROJECT_VERSION));
  QVERIFY(box.CopyrightLabel()->text().contains(QStringLiteral("MIT License")));
  // The icon is compiled into the program, so it shows without any installed file.
  QVERIFY(!box.IconImage()->pixmap().isNull());
  QVERIFY(box.LinkLabel()->text().contains(QString::fromLatin1(kHomePageUrl)));
}

void AboutBoxTest::takesTheOpenersFont() {
  QWidget owner;
  QFont f(QStringLiteral("Sans Serif"), 17);
  f.setItalic(true);
  owner.setFont(f);
  TAboutBox box(&owner);
  QCOMPARE(box.font().pointSize(), 17);
  QVERIFY(box.font().italic());
  QCOMPARE(box.OKButton()->font().pointSize(), 17);
}

void AboutBoxTest::sitsFixedInTheMiddleOfTheScreen() {
  // The owner sits in a corner: the box still comes up in the middle of the screen.
  QWidget owner;
  owner.setGeometry(10, 10, 200, 100);
  owner.show();
  TAboutBox box(&owner);
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  QCOMPARE(box.minimumSize(), box.maximumSize());
  QPoint centre = owner.screen()->availableGeometry().center();
  QVERIFY2((box.geometry().center() - centre).manhattanLength() <= 4,
           qPrintable(QStringLiteral("box centre %1,%2, screen centre %3,%4")
                          .arg(box.geometry().center().x())
                          .arg(box.geometry().center().y())
                          .arg(centre.x())
                          .arg(centre.y())));
  // OK in the middle of the bottom row.
  QPushButton* ok = box.OKButton();
  int okCentre = ok->mapTo(&box, ok->rect().center()).x();
  QVERIFY(qAbs(okCentre - box.width() / 2) <= 2);
  QVERIFY(ok->mapTo(&box, QPoint(0, 0)).y() > box.LinkLabel()->mapTo(&box, QPoint(0, 0)).y());
}

void AboutBoxTest::linkOpensTheHomePage() {
  UrlRecorder browser;
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
  TAboutBox box;
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  QLabel* link = box.LinkLabel();
  QPoint onText(link->fontMetrics().horizontalAdvance(QStringLiteral("htt")), link->height() / 2);
  QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, onText);
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  QCOMPARE(browser.urls, QList<QUrl>{QUrl(QString::fromLatin1(kHomePageUrl))});
}

void AboutBoxTest::closes_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("result");
  QTest::newRow("OK clicked") << "click" << int(QDialog::Accepted);
  QTest::newRow("Enter") << "enter" << int(QDialog::Accepted);
  QTest::newRow("Esc") << "escape" << int(QDialog::Rejected);
}

void AboutBoxTest::closes() {
  QFETCH(QString, how);
  QFETCH(int, result);
  TAboutBox box;
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  box.activateWindow();
  QSignalSpy finished(&box, &QDialog::finished);
  if (how == "click")
    QTest::mouseClick(box.OKButton(), Qt::LeftButton);
  else
    QTest::keyClick(&box, how == "enter" ? Qt::Key_Return : Qt::Key_Escape);
  QCOMPARE(finished.count(), 1);
  QCOMPARE(box.result(), result);
  QVERIFY(!box.isVisible());
}

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"

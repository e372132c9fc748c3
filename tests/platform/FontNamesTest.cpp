// Stored font names against the desktop's font configuration. The expectations come from
// fc-match, the configuration's own command, not from the code under test.
#include <QFontDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "FontNames.h"
#include "StartupThread.h"

using namespace kobarin;

namespace {

// fc-match's families for `family` in `lang`, as the configuration substitutes them.
QStringList FcMatchFamilies(const QString& family, const char* lang) {
  QProcess p;
  p.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family}"),
                                       family + QStringLiteral(":lang=") + QLatin1String(lang)});
  if (!p.waitForFinished(10000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char(','));
}

}  // namespace

class FontNamesTest : public QObject {
  Q_OBJECT
 private slots:
  // The start looks the names up on a thread while the window asks for some of them:
  // either way every name gets what the configuration says, the installed ones themselves
  // (installed as fc-match or Qt's font list have it).
  void preloadedAndAskedAgree() {
    if (QStandardPaths::findExecutable(QStringLiteral("fc-match")).isEmpty())
      QSKIP("fc-match is not installed");
    struct Case {
      const char* name;
      const char* lang;
    };
    const Case cases[] = {{"Tahoma", "en"},       {"Arial", "en"},
                          {"DejaVu Sans", "en"},  {"NoSuchFontAnywhere", "en"},
                          {"MS UI Gothic", "ja"}, {"Meiryo UI", "ja"},
                          {"IPAPGothic", "ja"}};
    QStringList ui{QStringLiteral("MS UI Gothic"), QStringLiteral("Meiryo UI"),
                   QStringLiteral("IPAPGothic"), QStringLiteral("Tahoma")};
    QStringList stored{QStringLiteral("Arial"), QStringLiteral("NoSuchFontAnywhere"), QString(),
                       QStringLiteral("Tahoma")};
    StartupThread preload({[&](const std::atomic<bool>&) { PreloadFontConfig(ui, stored); }});
    // Asked while the thread may be answering the same names.
    QStringList early;
    for (const Case& c : cases) early << InstalledFaceNames(QLatin1String(c.name)).value(0);
    preload.Finish();
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
      const Case& c = cases[i];
      const QString name = QLatin1String(c.name);
      const QStringList fc = FcMatchFamilies(name, c.lang);
      QVERIFY2(!fc.isEmpty(), c.name);
      // Qt's own list may know the face under another of its names.
      const bool installed =
          fc.contains(name, Qt::CaseInsensitive) || QFontDatabase::hasFamily(name);
      const QString expected = installed ? name : fc.front();
      QCOMPARE(InstalledFaceNames(name).value(0), expected);
      QCOMPARE(early.at(i), expected);
      QCOMPARE(IsInstalledFamily(name), installed);
    }
    QVERIFY(InstalledFaceNames(QString()).isEmpty());
  }
};

QTEST_MAIN(FontNamesTest)
#include "FontNamesTest.moc"

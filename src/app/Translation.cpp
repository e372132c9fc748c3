#include "Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kobarin {
namespace {

constexpr char kOwnTranslator[] = "kobarinTranslator";

QTranslator* NewTranslator(QCoreApplication& app) {
  auto* t = new QTranslator(&app);
  t->setObjectName(QLatin1String(kOwnTranslator));
  return t;
}

}  // namespace

bool InstallTranslation(QCoreApplication& app, bool english) {
  // A second call switches languages instead of stacking a translator on top.
  for (QTranslator* old :
       app.findChildren<QTranslator*>(QLatin1String(kOwnTranslator), Qt::FindDirectChildrenOnly)) {
    QCoreApplication::removeTranslator(old);
    delete old;
  }
  if (english) {
    QTranslator* own = NewTranslator(app);
    if (!own->load(QStringLiteral(":/i18n/kobarin_en.qm"))) {
      delete own;
      return false;
    }
    QCoreApplication::installTranslator(own);
    return true;
  }
  // Without it the standard buttons of message boxes would read "OK", "Cancel" and
  // so on in an otherwise Japanese interface.
  QTranslator* qt = NewTranslator(app);
  if (qt->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
               QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  else
    delete qt;
  return true;
}

}  // namespace kobarin

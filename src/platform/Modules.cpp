#include "Modules.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include "Paths.h"

namespace kobarin {

namespace {

QStringList ModuleCandidates(const QString& name) {
  const std::string exe = ExecutablePath();
  QStringList paths;
  // As installed, wherever the prefix: <prefix>/bin beside <prefix>/lib/kobarin.
  paths << QDir::cleanPath(QString::fromStdString(ExecutableDir()) +
                           QStringLiteral("/../lib/kobarin/") + name);
#ifdef KOBARIN_BUILD_DIR
  const QString build = QFileInfo(QStringLiteral(KOBARIN_BUILD_DIR)).canonicalFilePath();
  if (!build.isEmpty() && QString::fromStdString(exe).startsWith(build + QLatin1Char('/')))
    paths << build + QStringLiteral("/lib/kobarin/") + name;
#endif
  return paths;
}

}  // namespace

QFunctionPointer ModuleFunction(const char* fileName, const char* symbol) {
  for (const QString& path : ModuleCandidates(QString::fromLatin1(fileName))) {
    if (!QFileInfo::exists(path)) continue;
    QLibrary module(path);
    if (QFunctionPointer fn = module.resolve(symbol)) return fn;
  }
  return nullptr;
}

}  // namespace kobarin

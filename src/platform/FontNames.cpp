#include "FontNames.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <algorithm>
#include <mutex>

#ifdef KOBARIN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace kobarin {

namespace {

// The Japanese user-interface fonts of the other desktop: their stand-in must have the
// Japanese glyphs, so they are matched for that language; other names for a Latin one.
bool IsJapaneseFamily(const QString& family) {
  static const char* const names[] = {"MS UI Gothic", "MS PGothic", "MS Gothic", "MS PMincho",
                                      "MS Mincho",    "Meiryo",     "Meiryo UI", "Yu Gothic",
                                      "Yu Gothic UI", "Yu Mincho"};
  for (const char* n : names)
    if (family.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  for (QChar c : family)  // MS Pゴシック, メイリオ, 游ゴシック
    if (c.unicode() >= 0x3000) return true;
  return false;
}

// What the font configuration makes of a family: the faces it substitutes, and the name
// Qt's font list is searched for (its first substitute without a language, the way
// QFontDatabase::hasFamily asks). Empty without the configuration. Asked by the start's
// preload thread and the window alike, so the answers are kept under a lock.
struct Substitution {
  QStringList names;
  QString alias;
};

#ifdef KOBARIN_HAVE_FONTCONFIG
// The pattern for `family` after the configuration's and the default substitutions.
FcPattern* SubstitutedPattern(const QByteArray& family, const char* lang) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
  if (lang) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}
#endif

Substitution ConfigLookup(const QString& family) {
#ifdef KOBARIN_HAVE_FONTCONFIG
  static std::mutex lock;
  static QHash<QString, Substitution> known;
  {
    const std::lock_guard<std::mutex> hold(lock);
    auto it = known.constFind(family);
    if (it != known.constEnd()) return *it;
  }
  Substitution out;
  const QByteArray name = family.toUtf8();
  // Named explicitly: left out, the session's language is taken, and a Japanese session
  // would draw Tahoma and Arial with the Japanese face.
  FcPattern* pattern = SubstitutedPattern(name, IsJapaneseFamily(family) ? "ja" : "en");
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* s = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &s) == FcResultMatch; ++i)
      out.names << QString::fromUtf8(reinterpret_cast<const char*>(s));
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  // Only a family its own faces do not name is looked for in Qt's list.
  if (!out.names.contains(family, Qt::CaseInsensitive)) {
    FcPattern* plain = SubstitutedPattern(name, nullptr);
    FcChar8* first = nullptr;
    if (FcPatternGetString(plain, FC_FAMILY, 0, &first) == FcResultMatch)
      out.alias = QString::fromUtf8(reinterpret_cast<const char*>(first));
    FcPatternDestroy(plain);
  }
  const std::lock_guard<std::mutex> hold(lock);
  known.insert(family, out);
  return out;
#else
  Q_UNUSED(family);
  return {};
#endif
}

// Whether Qt's font list has `family`, as QFontDatabase::hasFamily answers, with the
// configuration's part of the answer possibly found already.
bool ListedFamily(const QString& family, const Substitution& found) {
  if (found.alias.isEmpty() || family.contains(QLatin1Char('[')))
    return QFontDatabase::hasFamily(family);
  return QFontDatabase::families().contains(found.alias, Qt::CaseInsensitive);
}

QStringList Substitute(const Substitution& found, const QString& family) {
  if (!found.names.isEmpty()) return found.names;
  return {QFontInfo(QFont(family)).family()};
}

}  // namespace

QStringList InstalledFaceNames(const QString& family) {
  if (family.isEmpty()) return {};
  // Asked at every layout: a substitution costs a match over every installed font.
  static QHash<QString, QStringList> known;
  auto it = known.constFind(family);
  if (it != known.constEnd()) return *it;
  // Qt lists a face under one of its names (IPAPGothic as "IPA Pゴシック" in a Japanese
  // session): asked by another, it is installed all the same.
  const Substitution config = ConfigLookup(family);
  QStringList names = Substitute(config, family);
  // Compared here rather than by a pattern: the pattern library would be loaded for it.
  const auto found = std::find_if(names.cbegin(), names.cend(), [&](const QString& n) {
    return n.compare(family, Qt::CaseInsensitive) == 0;
  });
  const qsizetype same = found == names.cend() ? -1 : found - names.cbegin();
  if (same > 0) names.move(same, 0);
  if (same < 0 && ListedFamily(family, config)) names.prepend(family);
  known.insert(family, names);
  return names;
}

bool IsInstalledFamily(const QString& family) {
  const QStringList names = InstalledFaceNames(family);
  return !names.isEmpty() && names.front().compare(family, Qt::CaseInsensitive) == 0;
}

QFont FontOfStoredFamily(const QString& family) {
  const QStringList names = InstalledFaceNames(family);
  return QFont(names.isEmpty() ? family : names.front());
}

void PreloadFontConfig(const QStringList& uiCandidates, const QStringList& families) {
#ifdef KOBARIN_HAVE_FONTCONFIG
  // Qt's own start of fontconfig finds the configuration made and goes on from there.
  FcInit();
  // Each lookup is a match over every installed font: done here, they cost the window
  // nothing. The interface takes the first candidate installed, else the last; its face
  // is looked up next, since the buttons default to it.
  QString face;
  for (const QString& candidate : uiCandidates) {
    const QStringList names = ConfigLookup(candidate).names;
    const bool installed = names.contains(candidate, Qt::CaseInsensitive);
    face = installed || names.isEmpty() ? candidate : names.front();
    if (installed) break;
  }
  if (!face.isEmpty()) ConfigLookup(face);
  for (const QString& family : families)
    if (!family.isEmpty()) ConfigLookup(family);
#else
  Q_UNUSED(uiCandidates);
  Q_UNUSED(families);
#endif
}

}  // namespace kobarin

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

// What the font configuration substitutes for a family, empty without it. Asked by the
// start's preload thread and the window alike, so the answers are kept under a lock.
QStringList ConfigSubstitute(const QString& family) {
#ifdef KOBARIN_HAVE_FONTCONFIG
  static std::mutex lock;
  static QHash<QString, QStringList> known;
  {
    const std::lock_guard<std::mutex> hold(lock);
    auto it = known.constFind(family);
    if (it != known.constEnd()) return *it;
  }
  QStringList out;
  FcPattern* pattern = FcPatternCreate();
  const QByteArray name = family.toUtf8();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  // Named explicitly: left out, the session's language is taken, and a Japanese session
  // would draw Tahoma and Arial with the Japanese face.
  const char* lang = IsJapaneseFamily(family) ? "ja" : "en";
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* s = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &s) == FcResultMatch; ++i)
      out << QString::fromUtf8(reinterpret_cast<const char*>(s));
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  const std::lock_guard<std::mutex> hold(lock);
  known.insert(family, out);
  return out;
#else
  Q_UNUSED(family);
  return {};
#endif
}

QStringList Substitute(const QString& family) {
  QStringList out = ConfigSubstitute(family);
  if (!out.isEmpty()) return out;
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
  QStringList names = Substitute(family);
  // Compared here rather than by a pattern: the pattern library would be loaded for it.
  const auto found = std::find_if(names.cbegin(), names.cend(), [&](const QString& n) {
    return n.compare(family, Qt::CaseInsensitive) == 0;
  });
  const qsizetype same = found == names.cend() ? -1 : found - names.cbegin();
  if (same > 0) names.move(same, 0);
  if (same < 0 && QFontDatabase::hasFamily(family)) names.prepend(family);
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

FontConfigPreload::FontConfigPreload(QStringList uiCandidates, QStringList families) {
#ifdef KOBARIN_HAVE_FONTCONFIG
  // Qt's own start of fontconfig finds the configuration made and goes on from there.
  thread_ = std::thread([ui = std::move(uiCandidates), families = std::move(families)] {
    FcInit();
    // Each lookup is a match over every installed font: done here, they cost the window
    // nothing. The interface takes the first candidate installed, else the last; its face
    // is looked up next, since the buttons default to it.
    QString face;
    for (const QString& candidate : ui) {
      const QStringList names = ConfigSubstitute(candidate);
      const bool installed = names.contains(candidate, Qt::CaseInsensitive);
      face = installed || names.isEmpty() ? candidate : names.front();
      if (installed) break;
    }
    if (!face.isEmpty()) ConfigSubstitute(face);
    for (const QString& family : families)
      if (!family.isEmpty()) ConfigSubstitute(family);
  });
#else
  Q_UNUSED(uiCandidates);
  Q_UNUSED(families);
#endif
}

}  // namespace kobarin

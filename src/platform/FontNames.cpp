#include "FontNames.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QRegularExpression>

#ifdef KOBARIN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace kobarin {

namespace {

// The Japanese user-interface fonts of the other desktop: their stand-in must have the
// Japanese glyphs, so they are matched for that language. Other names are matched without
// one, as the desktop matches a name it is given.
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

QStringList Substitute(const QString& family) {
#ifdef KOBARIN_HAVE_FONTCONFIG
  QStringList out;
  FcPattern* pattern = FcPatternCreate();
  const QByteArray name = family.toUtf8();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  if (IsJapaneseFamily(family))
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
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
  if (!out.isEmpty()) return out;
#endif
  return {QFontInfo(QFont(family)).family()};
}

}  // namespace

QStringList InstalledFaceNames(const QString& family) {
  if (family.isEmpty()) return {};
  // Asked at every layout: a substitution costs a match over every installed font.
  static QHash<QString, QStringList> known;
  auto it = known.constFind(family);
  if (it != known.constEnd()) return *it;
  QStringList names;
  if (QFontDatabase::hasFamily(family)) {
    names = {family};
  } else {
    // Qt lists a face under one of its names (IPAPGothic as "IPA Pゴシック" in a Japanese
    // session): asked by another, it is installed all the same.
    names = Substitute(family);
    const qsizetype same = names.indexOf(QRegularExpression(
        QRegularExpression::escape(family), QRegularExpression::CaseInsensitiveOption));
    if (same > 0) names.move(same, 0);
  }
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

}  // namespace kobarin

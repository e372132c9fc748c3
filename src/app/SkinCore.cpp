#include "SkinCore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPalette>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>

#include "Colors.h"

namespace kobarin {
namespace {

// A skin.ini larger than this is no skin.ini; refusing it keeps a stray file from
// stalling the layout.
constexpr qint64 kMaxIniSize = 4 << 20;

QString DecodeIniText(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  if (bytes.startsWith("\xFF\xFE")) {
    QStringDecoder d(QStringConverter::Utf16LE);
    return d.decode(bytes.mid(2));
  }
  if (bytes.startsWith("\xFE\xFF")) {
    QStringDecoder d(QStringConverter::Utf16BE);
    return d.decode(bytes.mid(2));
  }
  {
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
  }
  // Skins written on Japanese desktops are mostly in the Windows Shift_JIS code page.
  QStringDecoder sjis("windows-31j");
  if (sjis.isValid()) {
    QString text = sjis.decode(bytes);
    if (!sjis.hasError()) return text;
  }
  return QString::fromLatin1(bytes);
}

QString Unquote(QString v) {
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
    return v.mid(1, v.size() - 2);
  return v;
}

// Decimal with an optional sign, or "$"/"0x" hexadecimal: what the profile readers take.
bool ParseIniInteger(const QString& text, int& out) {
  QString t = text.trimmed();
  bool negative = false;
  if (t.startsWith(u'-') || t.startsWith(u'+')) {
    negative = t.front() == u'-';
    t.remove(0, 1);
  }
  int base = 10;
  if (t.startsWith(u'$')) {
    base = 16;
    t.remove(0, 1);
  } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    t.remove(0, 2);
  }
  if (t.isEmpty() || t.front() == u'+' || t.front() == u'-') return false;
  bool ok = false;
  const qlonglong v = t.toLongLong(&ok, base);
  if (!ok) return false;
  const qlonglong signedValue = negative ? -v : v;
  if (signedValue < std::numeric_limits<int>::min() ||
      signedValue > std::numeric_limits<int>::max())
    return false;
  out = static_cast<int>(signedValue);
  return true;
}

const KeyNameList& DefaultKeyNames() {
  static const KeyNameList names;
  return names;
}

DKCode KeyFromEntryName(const QString& key, const KeyNameList& names) {
  if (!key.startsWith(QLatin1String("DK_"), Qt::CaseInsensitive)) return 0;
  const QString name = key.mid(3);
  if (name.isEmpty()) return 0;
  return names.Find(name.toUtf8().toStdString());
}

QString Tr(const char* text) {
  return QCoreApplication::translate("Skin", text);
}

bool PictureFits(QSize size) {
  return size.width() <= kMaxSkinSide && size.height() <= kMaxSkinSide &&
         qint64(size.width()) * size.height() <= kMaxSkinPixels;
}

// A BMP cut short still decodes, its missing rows left blank: the file must hold every row
// its header promises. Run-length BMPs and other formats are left to their decoders.
bool BmpComplete(QFile& file) {
  const QByteArray h = file.read(34);
  if (!h.startsWith("BM")) return true;
  if (h.size() < 26) return false;
  const auto* d = reinterpret_cast<const uchar*>(h.constData());
  const quint32 offset = qFromLittleEndian<quint32>(d + 10);
  const quint32 headerSize = qFromLittleEndian<quint32>(d + 14);
  qint64 width = 0, height = 0;
  int bits = 0;
  if (headerSize == 12) {
    width = qFromLittleEndian<quint16>(d + 18);
    height = qFromLittleEndian<quint16>(d + 20);
    bits = qFromLittleEndian<quint16>(d + 24);
  } else if (headerSize >= 40 && h.size() >= 34) {
    width = qFromLittleEndian<qint32>(d + 18);
    height = std::abs(qint64(qFromLittleEndian<qint32>(d + 22)));
    bits = qFromLittleEndian<quint16>(d + 28);
    const quint32 compression = qFromLittleEndian<quint32>(d + 30);
    if (compression != 0 && compression != 3 && compression != 6) return true;
  } else {
    return true;
  }
  if (width <= 0 || width > kMaxSkinSide || height > kMaxSkinSide || bits <= 0 || bits > 64)
    return true;
  return file.size() >= qint64(offset) + (width * bits + 31) / 32 * 4 * height;
}

enum class TPicture { Ok, Unreadable, TooLarge };

// Reads a picture the skin names. The size is checked before anything is decoded.
QImage ReadPicture(const QString& path, TPicture& result) {
  result = TPicture::Unreadable;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || !BmpComplete(file) || !file.seek(0)) return {};
  QImageReader reader(&file);
  reader.setDecideFormatFromContent(true);
  const QSize announced = reader.size();
  if (announced.isValid() && !PictureFits(announced)) {
    result = TPicture::TooLarge;
    return {};
  }
  QImage img = reader.read();
  if (img.isNull()) return {};
  if (!PictureFits(img.size())) {
    result = TPicture::TooLarge;
    return {};
  }
  result = TPicture::Ok;
  return img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                   : QImage::Format_RGB32);
}

TSkinFontInfo ReadFontInfo(const TSkinIni& ini, const QString& section) {
  TSkinFontInfo f;
  f.Name = ini.ReadString(section, QStringLiteral("Name"), f.Name);
  const QColor color =
      ColorFromText(ini.ReadString(section, QStringLiteral("Color"), QStringLiteral("clBlack"))
                        .trimmed()
                        .toStdString(),
                    QPalette());
  if (color.isValid()) f.Color = color;
  f.Size = ini.ReadInteger(section, QStringLiteral("Size"), f.Size);
  f.Height = ini.ReadInteger(section, QStringLiteral("Height"), f.Height);
  f.Italic = ini.ReadBool(section, QStringLiteral("Italic"), false);
  f.Underline = ini.ReadBool(section, QStringLiteral("Underline"), false);
  f.Bold = ini.ReadBool(section, QStringLiteral("Bold"), false);
  return f;
}

// QRect works out x + width (then - 1) and gives the width back as a difference; all must fit
// an int.
bool MakeRect(qint64 x, qint64 y, qint64 width, qint64 height, QRect& out) {
  const auto fits = [](qint64 v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
  };
  if (!fits(x + width) || !fits(y + height) || !fits(width - 1) || !fits(height - 1)) return false;
  out = QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
              static_cast<int>(height));
  return true;
}

QRect ReadRect(const TSkinIni& ini, const QString& section, const QRect& def) {
  QRect r = def;
  MakeRect(ini.ReadInteger(section, QStringLiteral("Left"), def.x()),
           ini.ReadInteger(section, QStringLiteral("Top"), def.y()),
           ini.ReadInteger(section, QStringLiteral("Width"), def.width()),
           ini.ReadInteger(section, QStringLiteral("Height"), def.height()), r);
  return r;
}

}  // namespace

// ---- TSkinIni

TSkinIni::TSkinIni(const QByteArray& bytes) {
  QString text = DecodeIniText(bytes);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(u'\r', u'\n');
  Sect* current = nullptr;
  for (QStringView raw : QStringView(text).split(u'\n')) {
    const QString line = raw.trimmed().toString();
    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.startsWith(u'[')) {
      const qsizetype close = line.indexOf(u']');
      const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
      // A section written twice continues the first one.
      auto it = std::find_if(sections_.begin(), sections_.end(), [&](const Sect& s) {
        return s.Name.compare(name, Qt::CaseInsensitive) == 0;
      });
      if (it == sections_.end()) {
        sections_.push_back({name, {}});
        current = &sections_.back();
      } else {
        current = &*it;
      }
      continue;
    }
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0 || !current) continue;
    current->Entries.push_back({line.left(eq).trimmed(), Unquote(line.mid(eq + 1).trimmed())});
  }
}

bool TSkinIni::Load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxIniSize) return false;
  *this = TSkinIni(file.readAll());
  return true;
}

const TSkinIni::Sect* TSkinIni::Find(const QString& section) const {
  for (const Sect& s : sections_)
    if (s.Name.compare(section, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

QString TSkinIni::ReadString(const QString& section, const QString& key, const QString& def) const {
  if (const Sect* s = Find(section))
    for (const Entry& e : s->Entries)
      if (e.Key.compare(key, Qt::CaseInsensitive) == 0) return e.Value;
  return def;
}

int TSkinIni::ReadInteger(const QString& section, const QString& key, int def) const {
  int v = 0;
  return ParseIniInteger(ReadString(section, key, QString()), v) ? v : def;
}

bool TSkinIni::ReadBool(const QString& section, const QString& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<TSkinIni::Entry> TSkinIni::Section(const QString& section) const {
  const Sect* s = Find(section);
  return s ? s->Entries : std::vector<Entry>{};
}

// ---- buttons

QStringList SplitCommaText(const QString& text) {
  QStringList items;
  const qsizetype n = text.size();
  auto blank = [&](qsizetype i) { return i < n && text[i].unicode() <= u' '; };
  qsizetype i = 0;
  while (blank(i)) ++i;
  while (i < n) {
    QString item;
    if (text[i] == u'"') {
      // A quoted item; "" inside stands for one quote.
      ++i;
      while (i < n) {
        if (text[i] == u'"') {
          if (i + 1 < n && text[i + 1] == u'"') {
            item += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
    } else {
      const qsizetype start = i;
      while (i < n && text[i].unicode() > u' ' && text[i] != u',') ++i;
      item = text.mid(start, i - start);
    }
    items << item;
    while (blank(i)) ++i;
    if (i < n && text[i] == u',') {
      if (i + 1 == n) items << QString();  // a trailing comma ends with an empty item
      ++i;
      while (blank(i)) ++i;
    }
  }
  return items;
}

TButtonLine ParseButtonLine(const QString& key, const QString& value, const KeyNameList& names,
                            TSkinButton& out) {
  out = {};
  const DKCode code = KeyFromEntryName(key, names);
  const QStringList items = SplitCommaText(value);
  if (code == 0 || items.size() != 4) return TButtonLine::NoButton;
  static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
  int v[4];
  for (int i = 0; i < 4; ++i) {
    if (!decimal.match(items[i]).hasMatch()) return TButtonLine::BadNumber;
    bool ok = false;
    v[i] = items[i].toInt(&ok);
    if (!ok) return TButtonLine::BadNumber;
  }
  // A rectangle reaching past the integer range is no rectangle.
  if (!MakeRect(v[0], v[1], v[2], v[3], out.Rect)) return TButtonLine::BadNumber;
  out.Key = code;
  return TButtonLine::Made;
}

bool SkinButtonContains(const TSkinButton& button, QPoint p) {
  if (button.Key == 0) return false;
  const qint64 x = button.Rect.x(), y = button.Rect.y();
  return p.x() >= x && p.x() < x + button.Rect.width() && p.y() >= y &&
         p.y() < y + button.Rect.height();
}

int HitSkinButton(const TSkinButtonList& buttons, QPoint p) {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (SkinButtonContains(buttons[i], p)) return static_cast<int>(i);
  return -1;
}

// ---- files

QString SkinFilePath(const QString& folder, const QString& name) {
  QString n = name.trimmed();
  n.replace(u'\\', u'/');
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
  if (n.isEmpty() || n.startsWith(u'/') || drive.match(n).hasMatch()) return {};
  const QStringList parts = n.split(u'/', Qt::SkipEmptyParts);
  if (parts.contains(QStringLiteral(".."))) return {};
  const QString base = QFileInfo(folder).canonicalFilePath();
  if (base.isEmpty()) return {};
  QString path = base;
  for (const QString& part : parts) {
    if (part == u'.') continue;
    QString next = path + u'/' + part;
    if (!QFileInfo(next).exists()) {
      // Skins are often made where file names ignore letter case.
      const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
      auto it = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
        return e.compare(part, Qt::CaseInsensitive) == 0;
      });
      if (it == entries.end()) return {};
      next = path + u'/' + *it;
    }
    path = next;
  }
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  if (canonical.isEmpty() || !canonical.startsWith(base + u'/') || !QFileInfo(canonical).isFile())
    return {};
  return canonical;
}

// ---- fonts

QFont SkinQFont(const TSkinFontInfo& info) {
  QFont f(info.Name);
  if (info.Size != 0) {
    f.setPointSize(std::abs(info.Size));
  } else if (info.Height < 0) {
    f.setPixelSize(-info.Height);
  } else if (info.Height > 0) {
    // A positive height is the whole character cell, leading included.
    f.setPixelSize(info.Height);
    const int cell = QFontMetrics(f).height();
    if (cell > info.Height)
      f.setPixelSize(std::max(
          1, static_cast<int>(std::lround(static_cast<double>(info.Height) * info.Height / cell))));
  }
  f.setItalic(info.Italic);
  f.setUnderline(info.Underline);
  f.setBold(info.Bold);
  return f;
}

// ---- loading

bool LoadSkin(const QString& folder, TSkinData& out, QString* error, const KeyNameList* names,
              const QString& soundFolder) {
  out = TSkinData();
  auto fail = [&](const QString& why) {
    out = TSkinData();
    if (error) *error = why;
    return false;
  };
  if (!names) names = &DefaultKeyNames();
  TSkinData s;
  s.Folder = QFileInfo(folder).canonicalFilePath();
  if (s.Folder.isEmpty() || !QFileInfo(s.Folder).isDir())
    return fail(Tr("スキンのフォルダ %1 がありません。").arg(folder));
  const QString iniPath = SkinFilePath(s.Folder, QStringLiteral("skin.ini"));
  TSkinIni ini;
  if (iniPath.isEmpty() || !ini.Load(iniPath))
    return fail(Tr("%1 に skin.ini がありません。").arg(folder));

  s.Copyright = ini.ReadString(QStringLiteral("General"), QStringLiteral("Copyright"), {});
  s.Precision = std::clamp(
      ini.ReadInteger(QStringLiteral("Display"), QStringLiteral("Precision"), 15), 2, 18);

  const QString graphics = QStringLiteral("Graphics");
  const QString normalName =
      ini.ReadString(graphics, QStringLiteral("default"), QStringLiteral("default.bmp"));
  const QString normalPath = SkinFilePath(s.Folder, normalName);
  if (normalPath.isEmpty()) return fail(Tr("スキンの画像 %1 がありません。").arg(normalName));
  auto pictureFailure = [&](TPicture result, const QString& name) {
    return fail(result == TPicture::TooLarge ? Tr("スキンの画像 %1 が大きすぎます。").arg(name)
                                             : Tr("スキンの画像 %1 を読み込めません。").arg(name));
  };
  TPicture read = TPicture::Ok;
  s.Normal = ReadPicture(normalPath, read);
  if (read != TPicture::Ok) return pictureFailure(read, normalName);
  struct {
    const char* key;
    const char* def;
    QImage* image;
  } optional[] = {{"Disable", "disable.bmp", &s.Inactive},
                  {"Hover", "hover.bmp", &s.Hover},
                  {"Select", "select.bmp", &s.Pressed}};
  for (auto& o : optional) {
    const QString name = ini.ReadString(graphics, QLatin1String(o.key), QLatin1String(o.def));
    const QString path = SkinFilePath(s.Folder, name);
    if (path.isEmpty()) {
      *o.image = s.Normal;
      continue;
    }
    *o.image = ReadPicture(path, read);
    if (read != TPicture::Ok) return pictureFailure(read, name);
  }

  // An icon that cannot be read leaves the program's own icons in place.
  const QString iconPath = SkinFilePath(
      s.Folder, ini.ReadString(graphics, QStringLiteral("Icon"), QStringLiteral("dummy")));
  if (!iconPath.isEmpty()) {
    QImageReader reader(iconPath);
    reader.setDecideFormatFromContent(true);
    if (reader.canRead()) s.Icon = QIcon(iconPath);
  }

  const QString colorText =
      ini.ReadString(graphics, QStringLiteral("TransparentColor"), QStringLiteral("clNone"))
          .trimmed();
  if (colorText.compare(QLatin1String("clNone"), Qt::CaseInsensitive) != 0)
    s.TransparentColor = ColorFromText(colorText.toStdString(), QPalette());
  if (!s.TransparentColor.isValid())
    s.TransparentColor = QColor::fromRgb(s.Normal.pixel(0, s.Normal.height() - 1));
  bool tooComplex = false;
  s.Mask = SkinMaskRegion(s, &tooComplex);
  if (tooComplex) return fail(Tr("スキンの画像 %1 の透明色の形が複雑すぎます。").arg(normalName));

  s.ValueRect = ReadRect(ini, QStringLiteral("Display"), s.ValueRect);
  s.MemoryRect = ReadRect(ini, QStringLiteral("Memory"), s.MemoryRect);
  s.ValueFont = ReadFontInfo(ini, QStringLiteral("DisplayFont"));
  s.MemoryFont = ReadFontInfo(ini, QStringLiteral("MemoryFont"));

  for (const TSkinIni::Entry& e : ini.Section(QStringLiteral("Buttons"))) {
    TSkinButton b;
    if (ParseButtonLine(e.Key, e.Value, *names, b) == TButtonLine::BadNumber)
      return fail(Tr("スキンのボタン %1 の値 \"%2\" が正しくありません。").arg(e.Key, e.Value));
    s.Buttons.push_back(b);
  }

  // Sounds: the identifier spelling of a key wins over its other names.
  std::map<DKCode, bool> byIdentifier;
  for (const TSkinIni::Entry& e : ini.Section(QStringLiteral("Sound"))) {
    const DKCode code = KeyFromEntryName(e.Key, *names);
    if (code == 0) continue;
    QString path = SkinFilePath(s.Folder, e.Value);
    if (path.isEmpty() && !soundFolder.isEmpty()) path = SkinFilePath(soundFolder, e.Value);
    if (path.isEmpty()) continue;
    const bool identifier = e.Key.mid(3).compare(QString::fromStdString(DKCodeToStr(code, 0)),
                                                 Qt::CaseInsensitive) == 0;
    auto it = s.Sounds.find(code);
    if (it == s.Sounds.end() || (identifier && !byIdentifier[code])) {
      s.Sounds[code] = path;
      byIdentifier[code] = identifier;
    }
  }

  out = std::move(s);
  if (error) error->clear();
  return true;
}

QRegion SkinMaskRegion(const TSkinData& skin, bool* tooComplex) {
  if (tooComplex) *tooComplex = false;
  if (skin.Normal.isNull()) return {};
  const QImage img = skin.Normal.convertToFormat(QImage::Format_RGB32);
  if (!skin.TransparentColor.isValid()) return QRegion(img.rect());
  const QRgb key = skin.TransparentColor.rgb() | 0xFF000000u;
  // Runs of shown pixels per row; equal consecutive rows share one band.
  std::vector<QRect> rects;
  std::vector<std::pair<int, int>> band, runs;
  int bandTop = 0;
  auto flush = [&](int bottom) {
    for (const auto& [x0, x1] : band) rects.emplace_back(x0, bandTop, x1 - x0, bottom - bandTop);
  };
  for (int y = 0; y < img.height(); ++y) {
    runs.clear();
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    int x = 0;
    while (x < img.width()) {
      while (x < img.width() && (line[x] | 0xFF000000u) == key) ++x;
      const int start = x;
      while (x < img.width() && (line[x] | 0xFF000000u) != key) ++x;
      if (x > start) runs.emplace_back(start, x);
    }
    if (y > 0 && runs == band) continue;
    flush(y);
    band = runs;
    bandTop = y;
    // Given up as soon as it is known: a noise picture would make millions.
    if (rects.size() + band.size() > static_cast<size_t>(kMaxSkinMaskRects)) {
      if (tooComplex) *tooComplex = true;
      return {};
    }
  }
  flush(img.height());
  QRegion region;
  if (!rects.empty()) region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

}  // namespace kobarin

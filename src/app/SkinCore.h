// SkinCore: a skin folder read into memory. "skin.ini" names the pictures, the label
// rectangles and fonts, the button rectangles and the sounds; nothing here draws.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "KeyCodes.h"
#include "Types.h"

namespace kobarin {

// One line of [Buttons]: the key it feeds and its rectangle of the picture. A line
// that makes no button keeps an empty record (Key 0) so indexes follow the file.
struct TSkinButton {
  DKCode Key = 0;
  QRect Rect;  // x, y, width, height as written; right and bottom edges excluded
};
using TSkinButtonList = std::vector<TSkinButton>;

// A label font as "skin.ini" describes it.
struct TSkinFontInfo {
  QString Name = QStringLiteral("Arial");
  QColor Color = Qt::black;
  int Size = 0;     // points; 0 means Height decides
  int Height = 18;  // pixels when Size is 0
  bool Italic = false;
  bool Underline = false;
  bool Bold = false;
};
QFont SkinQFont(const TSkinFontInfo& info);

struct TSkinData {
  QString Folder;  // canonical path of the skin folder
  QString Copyright;
  QImage Normal;    // the picture in its normal state
  QImage Inactive;  // while the program is inactive (the normal picture when absent)
  QImage Hover;     // faces under the pointer
  QImage Pressed;   // faces while pressed
  QIcon Icon;       // null when the skin brings none
  QColor TransparentColor;
  int Precision = 15;
  QRect ValueRect{0, 10, 140, 26};
  QRect MemoryRect{0, 0, 140, 26};
  TSkinFontInfo ValueFont;
  TSkinFontInfo MemoryFont;
  TSkinButtonList Buttons;
  std::map<DKCode, QString> Sounds;  // full paths of the sound files that exist
  QRegion Mask;                      // the part of the window that shows (SkinMaskRegion)

  bool IsLoaded() const { return !Normal.isNull(); }
};

// A small reader of "skin.ini": sections and keys without regard to case, lines of a
// section kept in file order, any of the usual encodings (UTF-8 or UTF-16 with a
// byte-order mark, UTF-8, Shift_JIS, else Latin-1).
class TSkinIni {
 public:
  struct Entry {
    QString Key;
    QString Value;
  };
  TSkinIni() = default;
  explicit TSkinIni(const QByteArray& bytes);
  // False when the file cannot be read.
  bool Load(const QString& path);

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  // A value that is not an integer gives `def`.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  // Every Key=Value line of the section, in file order (empty when there is none).
  std::vector<Entry> Section(const QString& section) const;

 private:
  struct Sect {
    QString Name;
    std::vector<Entry> Entries;
  };
  const Sect* Find(const QString& section) const;
  std::vector<Sect> sections_;
};

// The items of a comma-separated list in which blanks separate items too
// ("10 20, 30,40" gives four items); double quotes keep blanks and commas.
QStringList SplitCommaText(const QString& text);

// The outcome of one [Buttons] line.
enum class TButtonLine { Made, NoButton, BadNumber };
// Parses "DK_<key name>" = "x, y, width, height". `names` looks up key names.
TButtonLine ParseButtonLine(const QString& key, const QString& value, const KeyNameList& names,
                            TSkinButton& out);

// True when `p` lies in the rectangle, right and bottom edges excluded.
bool SkinButtonContains(const TSkinButton& button, QPoint p);
// The index of the first button containing `p`, or -1.
int HitSkinButton(const TSkinButtonList& buttons, QPoint p);

// The full path of a file that "skin.ini" names, or an empty string when the name is
// absolute or reaches outside the folder (through "..", or a link that leads out), or
// when no such file exists. "\" separates folders too, and a name that differs from
// the file only in letter case still finds it.
QString SkinFilePath(const QString& folder, const QString& name);

// The largest picture a skin may have: each side, and the pixels of one picture.
constexpr int kMaxSkinSide = 8192;
constexpr qint64 kMaxSkinPixels = qint64(4096) * 4096;
// The most rectangles a skin's shape may take. The shape goes to the X server in one
// request of 8 bytes a rectangle after a 16-byte header, within the 65535 words that every
// server takes; a picture that needs more (a noise of see-through pixels) is no shape a
// window can have, and sent anyway it stalls the display or breaks the connection.
constexpr int kMaxSkinMaskRects = (65535 * 4 - 16) / 8;

// Reads a skin folder. False, with a reason in `error`, when "skin.ini", the normal
// picture or a button's number cannot be had, when a picture is too large or cut short,
// or when the shape of the normal picture is too complex; `out` is then left empty. `names` looks
// up the key names of [Buttons] and [Sound] (the Japanese texts when null). A sound
// file missing from the skin folder is looked for in `soundFolder` as well, where
// older skins kept their sounds (the "Skins" folder beside the program).
bool LoadSkin(const QString& folder, TSkinData& out, QString* error = nullptr,
              const KeyNameList* names = nullptr, const QString& soundFolder = QString());

// The see-through part of the normal picture: every pixel of the transparent colour.
// The region returned is the rest, the part of the window that shows. A shape of more
// than kMaxSkinMaskRects rectangles gives an empty region and sets `tooComplex`.
QRegion SkinMaskRegion(const TSkinData& skin, bool* tooComplex = nullptr);

}  // namespace kobarin

// make_sample_skins: paints the skins that ship with the program.
//   make_sample_skins <folder>
// writes <folder>/Standard (all four pictures, an icon and sounds) and <folder>/Simple
// (the normal picture alone, see-through colour taken from its corner).
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QString>
#include <QTextStream>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

enum class Kind { Digit, Operator, Equal, Function, Memory, Tax, Clear };
enum class State { Normal, Hover, Pressed, Inactive };

struct Key {
  const char* name;  // the key name after "DK_"
  QString label;
  int col, row, colSpan, rowSpan;
  Kind kind;
};

struct Face {
  QColor top, bottom, text;
};

QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                          a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t);
}

// The colours of a picture in the given state: hover lightens, pressed darkens,
// inactive washes everything towards grey.
QColor Tone(const QColor& c, State state) {
  switch (state) {
    case State::Hover:
      return c.lighter(112);
    case State::Pressed:
      return c.darker(118);
    case State::Inactive: {
      const int g = qGray(c.rgb());
      return Mix(c, QColor(g, g, g), 0.7).lighter(104);
    }
    case State::Normal:
      break;
  }
  return c;
}

bool Save(const QString& path, const QByteArray& data) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(data);
  return f.commit();
}

bool SaveImage(const QString& path, const QImage& img, const char* format) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (!img.convertToFormat(QImage::Format_RGB888).save(&f, format)) return false;
  return f.commit();
}

bool SaveIcon(const QString& path, const QImage& img) {
  QSaveFile f(path);
  return f.open(QIODevice::WriteOnly) && img.save(&f, "PNG") && f.commit();
}

// A mono 16-bit wave file of the given tones (frequency, milliseconds) with soft edges.
QByteArray Wave(const std::vector<std::pair<double, int>>& tones, double volume) {
  constexpr int kRate = 22050;
  QByteArray pcm;
  for (const auto& [freq, ms] : tones) {
    const int n = kRate * ms / 1000;
    for (int i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double attack = std::min(1.0, i / (kRate * 0.004));
      const double decay = std::exp(-4.0 * i / n);
      const double v = std::sin(2 * M_PI * freq * t) * attack * decay * volume;
      const qint16 s = static_cast<qint16>(std::lround(v * 32767));
      char b[2];
      qToLittleEndian(s, b);
      pcm.append(b, 2);
    }
  }
  QByteArray wav;
  auto u32 = [&](quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    wav.append(b, 4);
  };
  auto u16 = [&](quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    wav.append(b, 2);
  };
  wav.append("RIFF");
  u32(36 + pcm.size());
  wav.append("WAVEfmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  wav.append("data");
  u32(pcm.size());
  wav.append(pcm);
  return wav;
}

QRect KeyRect(const Key& k, QPoint origin, QSize cell, int gap) {
  return QRect(origin.x() + k.col * (cell.width() + gap),
               origin.y() + k.row * (cell.height() + gap),
               k.colSpan * cell.width() + (k.colSpan - 1) * gap,
               k.rowSpan * cell.height() + (k.rowSpan - 1) * gap);
}

void DrawKey(QPainter& p, const QRect& r, const Face& face, const QString& label, State state,
             const QFont& font, qreal radius, bool raised) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const bool pressed = state == State::Pressed;
  if (raised && !pressed) {
    // A soft shadow under a raised key.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(QRectF(r).translated(0, 2), radius, radius);
  }
  const QRectF body = QRectF(r).adjusted(0.5, pressed ? 1.5 : 0.5, -0.5, pressed ? 0.5 : -0.5);
  QLinearGradient g(body.topLeft(), body.bottomLeft());
  g.setColorAt(0, Tone(face.top, state));
  g.setColorAt(1, Tone(face.bottom, state));
  p.setBrush(g);
  p.setPen(QPen(Tone(face.bottom.darker(135), state), 1));
  p.drawRoundedRect(body, radius, radius);
  // A highlight along the upper edge.
  p.setPen(QPen(QColor(255, 255, 255, pressed ? 30 : 90), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(body.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5, radius - 1.5);
  p.setFont(font);
  p.setPen(Tone(face.text, state));
  p.drawText(body, Qt::AlignCenter, label);
  p.restore();
}

// The body: a rounded shape on the see-through colour. Its edge is drawn without
// smoothing, so that no blend of the two colours is left around the window.
void DrawBody(QPainter& p, QSize size, int radius, const QColor& key, const QColor& top,
              const QColor& bottom) {
  p.fillRect(QRect(QPoint(0, 0), size), key);
  p.setRenderHint(QPainter::Antialiasing, false);
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, size.width(), size.height()), radius, radius);
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillPath(path, g);
}

void DrawDisplay(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom,
                 const QColor& frame) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(frame, 2));
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.setBrush(g);
  p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 6, 6);
  // An inner shadow along the top makes the glass look set in.
  p.setPen(QPen(QColor(0, 0, 0, 40), 2));
  p.drawLine(QPointF(r.left() + 6, r.top() + 3.5), QPointF(r.right() - 6, r.top() + 3.5));
  p.restore();
}

QFont KeyFont(int pixels, bool bold = true) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

QString ColorText(const QColor& c) {
  // Colours are stored as $00BBGGRR.
  const uint v = (uint(c.blue()) << 16) | (uint(c.green()) << 8) | uint(c.red());
  return QStringLiteral("$00%1").arg(v, 6, 16, QLatin1Char('0')).toUpper();
}

// ---- Standard: the full skin

struct Standard {
  static constexpr int W = 300, H = 414;
  const QColor key{255, 0, 255};
  const QRect display{12, 36, 276, 70};
  const QRect memoryLabel{22, 40, 256, 18};
  const QRect valueLabel{22, 58, 256, 44};
  const QPoint origin{12, 120};
  const QSize cell{48, 40};
  const int gap = 9;
  const QRect minimize{W - 58, 9, 20, 20};
  const QRect close{W - 32, 9, 20, 20};

  std::vector<Key> keys() const {
    return {
        {"GT", QStringLiteral("GT"), 0, 0, 1, 1, Kind::Memory},
        {"TaxDed", QStringLiteral("税抜"), 1, 0, 1, 1, Kind::Tax},
        {"TaxInc", QStringLiteral("税込"), 2, 0, 1, 1, Kind::Tax},
        {"MRC", QStringLiteral("MRC"), 3, 0, 1, 1, Kind::Memory},
        {"CEC", QStringLiteral("CE/C"), 4, 0, 1, 1, Kind::Clear},
        {"Back", QStringLiteral("BS"), 0, 1, 1, 1, Kind::Function},
        {"MemMinus", QStringLiteral("M−"), 1, 1, 1, 1, Kind::Memory},
        {"MemPlus", QStringLiteral("M+"), 2, 1, 1, 1, Kind::Memory},
        {"Percent", QStringLiteral("%"), 3, 1, 1, 1, Kind::Function},
        {"Sqrt", QStringLiteral("√"), 4, 1, 1, 1, Kind::Function},
        {"7", QStringLiteral("7"), 0, 2, 1, 1, Kind::Digit},
        {"8", QStringLiteral("8"), 1, 2, 1, 1, Kind::Digit},
        {"9", QStringLiteral("9"), 2, 2, 1, 1, Kind::Digit},
        {"PlusMinus", QStringLiteral("+/−"), 3, 2, 1, 1, Kind::Function},
        {"Divide", QStringLiteral("÷"), 4, 2, 1, 1, Kind::Operator},
        {"4", QStringLiteral("4"), 0, 3, 1, 1, Kind::Digit},
        {"5", QStringLiteral("5"), 1, 3, 1, 1, Kind::Digit},
        {"6", QStringLiteral("6"), 2, 3, 1, 1, Kind::Digit},
        {"Multiply", QStringLiteral("×"), 3, 3, 1, 1, Kind::Operator},
        {"Subtract", QStringLiteral("−"), 4, 3, 1, 1, Kind::Operator},
        {"1", QStringLiteral("1"), 0, 4, 1, 1, Kind::Digit},
        {"2", QStringLiteral("2"), 1, 4, 1, 1, Kind::Digit},
        {"3", QStringLiteral("3"), 2, 4, 1, 1, Kind::Digit},
        {"Add", QStringLiteral("+"), 3, 4, 1, 2, Kind::Operator},
        {"Equal", QStringLiteral("="), 4, 4, 1, 2, Kind::Equal},
        {"0", QStringLiteral("0"), 0, 5, 1, 1, Kind::Digit},
        {"00", QStringLiteral("00"), 1, 5, 1, 1, Kind::Digit},
        {"Decimal", QStringLiteral("."), 2, 5, 1, 1, Kind::Digit},
    };
  }

  static Face FaceOf(Kind kind) {
    switch (kind) {
      case Kind::Digit:
        return {QColor(0xF4, 0xF6, 0xF9), QColor(0xD8, 0xDE, 0xE6), QColor(0x2B, 0x31, 0x3B)};
      case Kind::Operator:
        return {QColor(0xF6, 0xB2, 0x5E), QColor(0xE0, 0x8A, 0x2E), QColor(0xFF, 0xFF, 0xFF)};
      case Kind::Equal:
        return {QColor(0xF2, 0x8C, 0x4A), QColor(0xD4, 0x62, 0x22), QColor(0xFF, 0xFF, 0xFF)};
      case Kind::Function:
        return {QColor(0x9A, 0xA9, 0xBB), QColor(0x76, 0x86, 0x99), QColor(0xFF, 0xFF, 0xFF)};
      case Kind::Memory:
        return {QColor(0x6F, 0x92, 0xBD), QColor(0x4C, 0x6E, 0x99), QColor(0xFF, 0xFF, 0xFF)};
      case Kind::Tax:
        return {QColor(0x72, 0xB0, 0x8C), QColor(0x4E, 0x8D, 0x69), QColor(0xFF, 0xFF, 0xFF)};
      case Kind::Clear:
        return {QColor(0xE4, 0x6F, 0x6F), QColor(0xC2, 0x48, 0x48), QColor(0xFF, 0xFF, 0xFF)};
    }
    return {};
  }

  // `buttons` is the state of the keys, `base` the state of everything else.
  QImage paint(State base, State buttons) const {
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    DrawBody(p, img.size(), 20, key, Tone(QColor(0x45, 0x4C, 0x5A), base),
             Tone(QColor(0x2A, 0x2F, 0x38), base));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The name plate.
    QFont brand = KeyFont(13);
    p.setFont(brand);
    p.setPen(Tone(QColor(0xD8, 0xDE, 0xE9), base));
    p.drawText(QRect(18, 8, 180, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Kobarin電卓"));
    DrawDisplay(p, display, Tone(QColor(0xD5, 0xE6, 0xC6), base),
                Tone(QColor(0xB4, 0xCB, 0xA1), base), Tone(QColor(0x1C, 0x20, 0x27), base));
    // The window's own two buttons.
    const Face minFace{QColor(0x8F, 0x9B, 0xAE), QColor(0x6C, 0x78, 0x8B),
                       QColor(0xFF, 0xFF, 0xFF)};
    const Face closeFace{QColor(0xEE, 0x70, 0x6A), QColor(0xC9, 0x45, 0x40),
                         QColor(0xFF, 0xFF, 0xFF)};
    DrawKey(p, minimize, minFace, QString(), buttons, KeyFont(12), 10, false);
    DrawKey(p, close, closeFace, QString(), buttons, KeyFont(12), 10, false);
    p.save();
    p.setPen(QPen(Tone(Qt::white, buttons), 2, Qt::SolidLine, Qt::RoundCap));
    const QPointF m = QRectF(minimize).center();
    p.drawLine(m + QPointF(-4.5, 0.5), m + QPointF(4.5, 0.5));
    const QPointF c = QRectF(close).center();
    p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
    p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
    p.restore();
    for (const Key& k : keys()) {
      const bool small = k.label.size() > 2 || k.kind == Kind::Tax;
      DrawKey(p, KeyRect(k, origin, cell, gap), FaceOf(k.kind), k.label, buttons,
              KeyFont(small ? 14 : 19), 8, true);
    }
    return img;
  }

  QString ini() const {
    QString s;
    QTextStream t(&s);
    t << "[General]\n"
      << "Copyright=Kobarin電卓 standard skin. Free to use, change and pass on.\n\n"
      << "[Graphics]\n"
      << "default=default.bmp\nDisable=disable.bmp\nHover=hover.bmp\nSelect=select.bmp\n"
      << "Icon=icon.png\nTransparentColor=clFuchsia\n\n"
      << "[Display]\nPrecision=12\n"
      << "Left=" << valueLabel.x() << "\nTop=" << valueLabel.y() << "\nWidth=" << valueLabel.width()
      << "\nHeight=" << valueLabel.height() << "\n\n"
      << "[Memory]\n"
      << "Left=" << memoryLabel.x() << "\nTop=" << memoryLabel.y()
      << "\nWidth=" << memoryLabel.width() << "\nHeight=" << memoryLabel.height() << "\n\n"
      << "[DisplayFont]\nName=DejaVu Sans Mono\nColor=" << ColorText(QColor(0x1E, 0x2A, 0x1C))
      << "\nSize=0\nHeight=-30\nBold=1\n\n"
      << "[MemoryFont]\nName=DejaVu Sans\nColor=" << ColorText(QColor(0x3C, 0x4E, 0x38))
      << "\nHeight=-12\nBold=1\n\n"
      << "[Buttons]\n";
    auto line = [&](const char* name, const QRect& r) {
      t << "DK_" << name << "=" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height()
        << "\n";
    };
    line("Minimize", minimize);
    line("Close", close);
    for (const Key& k : keys()) line(k.name, KeyRect(k, origin, cell, gap));
    t << "\n[Sound]\nDK_Start=start.wav\n";
    for (const Key& k : keys()) t << "DK_" << k.name << "=click.wav\n";
    return s;
  }

  QImage icon() const {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3A, 0x40, 0x4C));
    p.drawRoundedRect(QRectF(3, 1, 26, 30), 5, 5);
    p.setBrush(QColor(0xC9, 0xDE, 0xB8));
    p.drawRoundedRect(QRectF(6, 4, 20, 8), 2, 2);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        p.setBrush(c == 2 ? QColor(0xEE, 0x9A, 0x40) : QColor(0xE9, 0xEC, 0xF1));
        p.drawRoundedRect(QRectF(6 + c * 7, 15 + r * 5.3, 5.5, 4), 1, 1);
      }
    return img;
  }
};

// ---- Simple: one picture, the see-through colour taken from its corner

struct Simple {
  static constexpr int W = 236, H = 318;
  const QColor key{0, 255, 0};
  const QRect display{12, 34, 212, 52};
  // The memory line spans the display: it shows the title, "GT" and the memory value.
  const QRect valueLabel{20, 46, 196, 38};
  const QRect memoryLabel{20, 36, 196, 13};
  const QPoint origin{12, 98};
  const QSize cell{47, 34};
  const int gap = 8;
  const QRect close{W - 30, 8, 18, 18};

  std::vector<Key> keys() const {
    return {
        {"CEC", QStringLiteral("C"), 0, 0, 2, 1, Kind::Clear},
        {"Percent", QStringLiteral("%"), 2, 0, 1, 1, Kind::Function},
        {"Divide", QStringLiteral("÷"), 3, 0, 1, 1, Kind::Operator},
        {"7", QStringLiteral("7"), 0, 1, 1, 1, Kind::Digit},
        {"8", QStringLiteral("8"), 1, 1, 1, 1, Kind::Digit},
        {"9", QStringLiteral("9"), 2, 1, 1, 1, Kind::Digit},
        {"Multiply", QStringLiteral("×"), 3, 1, 1, 1, Kind::Operator},
        {"4", QStringLiteral("4"), 0, 2, 1, 1, Kind::Digit},
        {"5", QStringLiteral("5"), 1, 2, 1, 1, Kind::Digit},
        {"6", QStringLiteral("6"), 2, 2, 1, 1, Kind::Digit},
        {"Subtract", QStringLiteral("−"), 3, 2, 1, 1, Kind::Operator},
        {"1", QStringLiteral("1"), 0, 3, 1, 1, Kind::Digit},
        {"2", QStringLiteral("2"), 1, 3, 1, 1, Kind::Digit},
        {"3", QStringLiteral("3"), 2, 3, 1, 1, Kind::Digit},
        {"Add", QStringLiteral("+"), 3, 3, 1, 1, Kind::Operator},
        {"0", QStringLiteral("0"), 0, 4, 2, 1, Kind::Digit},
        {"Decimal", QStringLiteral("."), 2, 4, 1, 1, Kind::Digit},
        {"Equal", QStringLiteral("="), 3, 4, 1, 1, Kind::Equal},
    };
  }

  static Face FaceOf(Kind kind) {
    switch (kind) {
      case Kind::Operator:
      case Kind::Equal:
        return {QColor(0x5B, 0x8D, 0xC9), QColor(0x4A, 0x7A, 0xB5), Qt::white};
      case Kind::Clear:
        return {QColor(0xE8, 0x84, 0x6C), QColor(0xD6, 0x6E, 0x55), Qt::white};
      case Kind::Function:
        return {QColor(0xDD, 0xDA, 0xD2), QColor(0xCC, 0xC8, 0xBE), QColor(0x3A, 0x3A, 0x3A)};
      default:
        return {QColor(0xFF, 0xFF, 0xFF), QColor(0xF1, 0xEF, 0xEA), QColor(0x33, 0x33, 0x33)};
    }
  }

  QImage paint() const {
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    DrawBody(p, img.size(), 16, key, QColor(0xEC, 0xE8, 0xDF), QColor(0xDD, 0xD8, 0xCC));
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(KeyFont(12));
    p.setPen(QColor(0x6B, 0x66, 0x5C));
    p.drawText(QRect(16, 8, 150, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Kobarin電卓"));
    DrawDisplay(p, display, QColor(0xFB, 0xFB, 0xF7), QColor(0xF0, 0xEF, 0xE8),
                QColor(0xA8, 0xA2, 0x95));
    DrawKey(p, close, FaceOf(Kind::Clear), QString(), State::Normal, KeyFont(11), 9, false);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = QRectF(close).center();
    p.drawLine(c + QPointF(-3.5, -3.5), c + QPointF(3.5, 3.5));
    p.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
    for (const Key& k : keys())
      DrawKey(p, KeyRect(k, origin, cell, gap), FaceOf(k.kind), k.label, State::Normal, KeyFont(18),
              6, true);
    return img;
  }

  QString ini() const {
    QString s;
    QTextStream t(&s);
    t << "[General]\nCopyright=Kobarin電卓 simple skin: one picture, no sounds.\n\n"
      << "[Graphics]\ndefault=default.bmp\n\n"
      << "[Display]\nPrecision=10\nLeft=" << valueLabel.x() << "\nTop=" << valueLabel.y()
      << "\nWidth=" << valueLabel.width() << "\nHeight=" << valueLabel.height() << "\n\n"
      << "[Memory]\nLeft=" << memoryLabel.x() << "\nTop=" << memoryLabel.y()
      << "\nWidth=" << memoryLabel.width() << "\nHeight=" << memoryLabel.height() << "\n\n"
      << "[DisplayFont]\nName=DejaVu Sans\nColor=clBlack\nHeight=-28\n\n"
      << "[MemoryFont]\nName=DejaVu Sans\nColor=clGray\nHeight=-10\n\n"
      << "[Buttons]\n";
    auto line = [&](const char* name, const QRect& r) {
      t << "DK_" << name << "=" << r.x() << "," << r.y() << "," << r.width() << "," << r.height()
        << "\n";
    };
    line("Close", close);
    for (const Key& k : keys()) line(k.name, KeyRect(k, origin, cell, gap));
    return s;
  }
};

bool WriteStandard(const QString& dir) {
  const Standard s;
  return QDir().mkpath(dir) &&
         SaveImage(dir + "/default.bmp", s.paint(State::Normal, State::Normal), "BMP") &&
         SaveImage(dir + "/hover.bmp", s.paint(State::Normal, State::Hover), "BMP") &&
         SaveImage(dir + "/select.bmp", s.paint(State::Normal, State::Pressed), "BMP") &&
         SaveImage(dir + "/disable.bmp", s.paint(State::Inactive, State::Inactive), "BMP") &&
         SaveIcon(dir + "/icon.png", s.icon()) && Save(dir + "/skin.ini", s.ini().toUtf8()) &&
         Save(dir + "/click.wav", Wave({{1800, 18}}, 0.25)) &&
         Save(dir + "/start.wav", Wave({{880, 90}, {1320, 160}}, 0.3));
}

bool WriteSimple(const QString& dir) {
  const Simple s;
  return QDir().mkpath(dir) && SaveImage(dir + "/default.bmp", s.paint(), "BMP") &&
         Save(dir + "/skin.ini", s.ini().toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_skins <folder>\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  if (!WriteStandard(out + "/Standard") || !WriteSimple(out + "/Simple")) {
    std::fprintf(stderr, "make_sample_skins: cannot write under %s\n", argv[1]);
    return 1;
  }
  return 0;
}

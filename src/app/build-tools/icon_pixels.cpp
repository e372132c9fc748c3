// Build step: the program icon's PNG files as premultiplied ARGB pixels in C++ arrays, so
// that the icon is made at start without the PNG decoder and its libraries being read in.
//   icon_pixels OUTPUT.cpp ICON.png...
#include <QImage>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: icon_pixels OUTPUT.cpp ICON.png...\n");
    return 2;
  }
  QByteArray out =
      "// Written by icon_pixels from the icon's PNG files at build time.\n"
      "#include \"IconPixels.h\"\n\nnamespace kobarin {\nnamespace {\n";
  QByteArray table;
  for (int i = 2; i < argc; ++i) {
    QImage image(QString::fromLocal8Bit(argv[i]));
    if (image.isNull() || image.width() != image.height()) {
      std::fprintf(stderr, "icon_pixels: %s: not a square image\n", argv[i]);
      return 1;
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QByteArray name = "kIcon" + QByteArray::number(image.width());
    out += "const unsigned int " + name + "[] = {";
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const unsigned int*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        if ((y * image.width() + x) % 8 == 0) out += "\n   ";
        out += " 0x" + QByteArray::number(line[x], 16).rightJustified(8, '0') + "u,";
      }
    }
    out += "\n};\n";
    table += "    {" + QByteArray::number(image.width()) + ", " + name + "},\n";
  }
  out += "}  // namespace\n\nconst IconPixels kIconPixels[] = {\n" + table +
         "};\nconst int kIconPixelsCount = " + QByteArray::number(argc - 2) +
         ";\n\n}  // namespace kobarin\n";
  QSaveFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
    std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

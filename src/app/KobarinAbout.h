// TAboutBox: the program's name, version, licence and home page.
#pragma once

#include <QDialog>
#include <QIcon>

class QLabel;
class QPushButton;

namespace kobarin {

// The project's home page, opened from the about box.
inline constexpr char kHomePageUrl[] = "https://github.com/kobarin-calc/kobarin";

// The program icon in every size it ships in (16 to 256 pixels).
QIcon ProgramIcon();

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  // Takes the font of `parent`, the window that opens it.
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* IconImage() const { return iconImage_; }
  QLabel* ProductLabel() const { return productLabel_; }
  QLabel* CopyrightLabel() const { return copyrightLabel_; }
  QLabel* LinkLabel() const { return linkLabel_; }
  QPushButton* OKButton() const { return okButton_; }

 private:
  QLabel* iconImage_ = nullptr;
  QLabel* productLabel_ = nullptr;
  QLabel* copyrightLabel_ = nullptr;
  QLabel* linkLabel_ = nullptr;
  QPushButton* okButton_ = nullptr;
};

}  // namespace kobarin

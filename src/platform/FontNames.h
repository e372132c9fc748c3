// Font names as stored (often those of another desktop: Tahoma, Arial, MS UI Gothic) and the
// installed faces that stand in for them.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <thread>

namespace kobarin {

// Every name of the installed face that draws `family`: the family itself when installed,
// else the face the desktop's font configuration substitutes (Tahoma and Arial the Latin
// sans face, the Japanese Gothic fonts of that desktop the Japanese Gothic face). The first
// name is the one to ask for; the others are its names in other languages, as a font list
// may show them. Empty for an empty name.
QStringList InstalledFaceNames(const QString& family);

// Whether `family` is installed, under whichever of its names.
bool IsInstalledFamily(const QString& family);

// A font of the stored family, drawn by the face that stands in for it.
QFont FontOfStoredFamily(const QString& family);

// Reads the desktop's font configuration on a thread of its own while the start goes on
// (its files take longer to read than anything else of the start), then finds the faces
// the window will ask for: the first of `uiCandidates` installed (else the last) and the
// face standing in for it, and those of `families`. Wait() before the first font is looked
// up; the destructor waits too. What it found is only known sooner: a name it missed is
// looked up when asked, as without it.
class FontConfigPreload {
 public:
  explicit FontConfigPreload(QStringList uiCandidates = {}, QStringList families = {});
  ~FontConfigPreload() { Wait(); }
  FontConfigPreload(const FontConfigPreload&) = delete;
  FontConfigPreload& operator=(const FontConfigPreload&) = delete;
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace kobarin

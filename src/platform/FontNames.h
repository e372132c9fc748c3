// Font names as stored (often those of another desktop: Tahoma, Arial, MS UI Gothic) and the
// installed faces that stand in for them.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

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

// Reads the desktop's font configuration (its files take longer to read than anything else
// of the start), then finds the faces the window will ask for: the first of `uiCandidates`
// installed (else the last) and the face standing in for it, and those of `families`. Run
// on a thread of its own while the start goes on: what it finds is only known sooner, and a
// name it missed is looked up when asked, as without it.
void PreloadFontConfig(const QStringList& uiCandidates, const QStringList& families);

}  // namespace kobarin

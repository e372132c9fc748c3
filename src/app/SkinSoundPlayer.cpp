// The half of skin sounds that needs Qt Multimedia. It is built as a module of its own
// and loaded by SkinSound.cpp when a skin first plays a sound, so that the calculator
// starts without the sound system and the libraries it pulls in.
#include <QAudioDevice>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QtEndian>
#include <algorithm>
#include <map>
#include <type_traits>

#include "SkinSoundModule.h"

namespace {

// The effects of the skin whose sounds played last, made ready together so that the
// first press of a key is not late.
struct SoundBank {
  QString folder;
  std::map<QString, QPointer<QSoundEffect>> effects;
};

SoundBank& Bank() {
  static SoundBank bank;
  return bank;
}

QSoundEffect* EffectFor(const QString& folder, const QStringList& files, const QString& path) {
  SoundBank& bank = Bank();
  if (bank.folder != folder) {
    for (auto& [file, effect] : bank.effects) delete effect.data();
    bank.effects.clear();
    bank.folder = folder;
  }
  for (const QString& file : files) {
    QPointer<QSoundEffect>& effect = bank.effects[file];
    if (effect) continue;
    effect = new QSoundEffect(QCoreApplication::instance());
    effect->setSource(QUrl::fromLocalFile(file));
  }
  auto it = bank.effects.find(path);
  return it == bank.effects.end() ? nullptr : it->second.data();
}

// How long the wave file plays, from its header; a guess when the header says nothing.
int WaveMilliseconds(const QString& path) {
  constexpr int kUnknown = 3000;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return kUnknown;
  const QByteArray head = f.read(12);
  if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return kUnknown;
  quint32 byteRate = 0;
  while (!f.atEnd()) {
    const QByteArray chunk = f.read(8);
    if (chunk.size() < 8) break;
    const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
    if (chunk.startsWith("fmt ")) {
      const QByteArray fmt = f.read(std::min<quint32>(size, 64));
      if (fmt.size() >= 12) byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
      f.seek(f.pos() - fmt.size());
    } else if (chunk.startsWith("data")) {
      if (byteRate == 0) return kUnknown;
      return static_cast<int>(std::min<quint64>(quint64(size) * 1000 / byteRate, 60000));
    }
    if (!f.seek(f.pos() + size + (size & 1))) break;
  }
  return kUnknown;
}

}  // namespace

extern "C" Q_DECL_EXPORT void kobarin_play_skin_sound(const QString& folder,
                                                      const QStringList& files, const QString& path,
                                                      bool async) {
  // Without an audio output there is nothing to wait for.
  if (QMediaDevices::defaultAudioOutput().isNull()) return;
  QSoundEffect* effect = EffectFor(folder, files, path);
  if (!effect) return;
  if (async) {
    effect->play();
    return;
  }
  // Waits for the sound, but never much longer than it lasts: with no audio device
  // the effect may never report that it has finished.
  QEventLoop loop;
  bool started = false;
  auto start = [&] {
    if (started) return;
    if (effect->status() == QSoundEffect::Error) {
      loop.quit();
    } else if (effect->status() == QSoundEffect::Ready) {
      started = true;
      effect->play();
    }
  };
  QObject::connect(effect, &QSoundEffect::statusChanged, &loop, start);
  QObject::connect(effect, &QSoundEffect::playingChanged, &loop, [&] {
    if (started && !effect->isPlaying()) loop.quit();
  });
  start();
  if (effect->status() == QSoundEffect::Error) return;
  QTimer::singleShot(WaveMilliseconds(path) + 500, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

static_assert(std::is_same_v<decltype(&kobarin_play_skin_sound), kobarin::PlaySkinSoundFn>);

#include "SkinGuard.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "SingleInstance.h"

namespace kobarin {
namespace {

// A mark is written under a name of the first kind and renamed to the second once it is
// locked, so that no one sees it unlocked while its process lives.
constexpr char kNewPrefix[] = "skin-new-";
constexpr char kMarkPrefix[] = "skin-loading-";

QByteArray MarkText(const QString& folder) {
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  return (canonical.isEmpty() ? folder : canonical).toUtf8();
}

// The text of a mark whose process is gone, removing the mark; nothing when its process
// lives (it holds the lock, or the mark was removed while we looked).
bool TakeDeadMark(const std::string& path, QByteArray& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st;
  bool dead = flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &st) == 0 && st.st_nlink > 0 &&
              S_ISREG(st.st_mode);
  if (dead) {
    text.resize(static_cast<qsizetype>(std::min<off_t>(st.st_size, 1 << 16)));
    const ssize_t n = read(fd, text.data(), static_cast<size_t>(text.size()));
    text.resize(n > 0 ? static_cast<qsizetype>(n) : 0);
    unlink(path.c_str());
  }
  close(fd);
  return dead;
}

}  // namespace

TSkinLoadGuard::TSkinLoadGuard(std::string dir) : dir_(std::move(dir)) {}

TSkinLoadGuard::~TSkinLoadGuard() {
  End();
}

std::string TSkinLoadGuard::Dir() {
  if (dir_.empty()) dir_ = PrivateRuntimeDir();
  return dir_;
}

bool TSkinLoadGuard::Begin(const QString& folder) {
  End();
  const std::string dir = Dir();
  if (dir.empty()) return true;
  const QByteArray text = MarkText(folder);

  bool crashed = false;
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.rfind(kMarkPrefix, 0) == 0 || name.rfind(kNewPrefix, 0) == 0) names.push_back(name);
    }
    closedir(d);
  }
  for (const std::string& name : names) {
    QByteArray found;
    if (TakeDeadMark(dir + '/' + name, found) && name.rfind(kMarkPrefix, 0) == 0 && found == text)
      crashed = true;
  }
  if (crashed) return false;

  const std::string pid = std::to_string(getpid());
  const std::string fresh = dir + '/' + kNewPrefix + pid;
  const std::string mark = dir + '/' + kMarkPrefix + pid;
  unlink(fresh.c_str());
  const int fd = open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX) != 0 ||
      write(fd, text.constData(), static_cast<size_t>(text.size())) != text.size() ||
      rename(fresh.c_str(), mark.c_str()) != 0) {
    unlink(fresh.c_str());
    close(fd);
    return true;
  }
  fd_ = fd;
  mark_ = mark;
  return true;
}

void TSkinLoadGuard::End() {
  if (fd_ < 0) return;
  // Unlinked while still locked: whoever opened it meanwhile sees it gone, not dead.
  unlink(mark_.c_str());
  close(fd_);
  fd_ = -1;
  mark_.clear();
}

}  // namespace kobarin

// TSkinLoadGuard: remembers, across a crash, that a skin was being put up. A skin whose
// picture brings the program down as it loads (or as its shape reaches the display) would
// otherwise do so at every start, since the skin style stays stored.
#pragma once

#include <QString>
#include <string>

namespace kobarin {

class TSkinLoadGuard {
 public:
  // `dir` holds the marks: a private folder of this user (PrivateRuntimeDir() when empty).
  explicit TSkinLoadGuard(std::string dir = {});
  ~TSkinLoadGuard();
  TSkinLoadGuard(const TSkinLoadGuard&) = delete;
  TSkinLoadGuard& operator=(const TSkinLoadGuard&) = delete;

  // Marks `folder` as being put up by this process. False, and no mark, when a process
  // died while putting up the same folder: the caller should not try it again. That
  // process's mark goes, so one failure is reported once. True without a mark when there
  // is no private folder.
  bool Begin(const QString& folder);
  // The skin is up, or given up: the mark goes.
  void End();
  bool Active() const { return fd_ >= 0; }

 private:
  std::string Dir();

  std::string dir_;
  std::string mark_;
  int fd_ = -1;
};

}  // namespace kobarin

// One instance per user: the first instance holds a lock and listens on a Unix socket in a
// folder only its user can enter, and checks that every peer runs as the same user.
#pragma once

#include <QObject>
#include <string>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace kobarin {

// $XDG_RUNTIME_DIR/kobarin, or /tmp/kobarin-UID, created with mode 0700; "" when no private
// folder can be had.
std::string PrivateRuntimeDir();

// The socket in PrivateRuntimeDir(); "" when there is no such folder (then no instance is
// found).
std::string InstanceSocketPath();

// Asks the instance that holds the socket to come to the front and waits until it answers,
// so that its window is up before this start ends. False when no instance answers.
bool RaiseRunningInstance(const std::string& socketPath);

// The requests the running instance takes: "raise" (a second start), "toggle" (what the
// activation hot key does), "type-value" (what the send hot key does) and "show NAME"
// with NAME one of kShowWindows.
inline constexpr const char* kShowWindows[] = {"history", "loan",       "datetime",
                                               "hex",     "conversion", "triangle"};
bool IsInstanceRequest(const std::string& line);
// Sends one request to the instance at `socketPath` and waits for its answer: true when it
// took the request, false when no instance answers (an unknown request goes unanswered).
bool SendInstanceRequest(const std::string& socketPath, const std::string& request);

// The running instance's side: the claim on the socket and the answers to later starts.
class TInstanceServer : public QObject {
  Q_OBJECT
 public:
  explicit TInstanceServer(QObject* parent = nullptr);
  ~TInstanceServer() override;

  // Takes the instance's place at `socketPath`. False when a live instance holds it (or the
  // socket cannot be made). Needs no event loop: a start calls it before any window exists,
  // and later starts wait in the queue until Serve().
  bool Claim(const std::string& socketPath);
  bool Claimed() const { return listenFd_ >= 0; }
  // Starts answering; requests are read as they come, none holds up the event loop.
  void Serve();
  // Lets the socket go (at exit, or before a restarted instance takes over).
  void Release();

  // Clients that have not sent a whole line yet.
  int PendingClients() const { return static_cast<int>(clients_.size()); }

 signals:
  void raiseRequested();
  // Any other request of IsInstanceRequest.
  void requestReceived(const QString& request);

 private:
  struct Client {
    int fd = -1;
    QSocketNotifier* notifier = nullptr;
    QTimer* deadline = nullptr;
    std::string line;
  };
  void AcceptAll();
  void ReadFrom(int fd);
  void Drop(int fd);

  std::string path_;
  int lockFd_ = -1;
  int listenFd_ = -1;
  QSocketNotifier* listenNotifier_ = nullptr;
  std::vector<Client> clients_;
};

}  // namespace kobarin

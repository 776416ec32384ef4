#pragma once
// The Tomcat console without its window. Only the studio instance that
// launched java receives the server's output; it serves its console lines to
// the other instances over a small line protocol on 127.0.0.1 at the base's
// console port, and every other instance follows those lines, so that all of
// them show the same console.
//
// The line store (the lines the window shows and the lines still pending while
// serving) is shared by the reader of the java output, the sharing server's
// thread and the window, under one lock. The window shows the store, installs
// the notification hooks and leaves the three timers to this object.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class QTcpSocket;
class QThread;

namespace qx {

class TWizTomcat;
class TConsoleShareServer;

// Replies of the sharing protocol; requests are decimal line indexes, 0 asks for the line count.
inline constexpr std::string_view kLineCountReply = "~L I N E C O U N T~~";
inline constexpr std::string_view kNotNullReply = "~NOT N U L L~~";
inline constexpr std::string_view kNullReply = "~N U L L~~";

// "*** Tomcat shut down ***": the end notice of the java process.
extern const char* const kTomcatShutDownText;

// The reply line (without its line end) to one request line over the given lines.
std::string ConsoleReply(std::string_view request, const std::vector<std::string>& lines);

// What the window shows at each status tick.
struct TConsoleStatus {
  std::string caption;
  bool startVisible = false;
  bool stopVisible = false;
};

class TConsoleCore : public QObject {
public:
  // Server: the local server whose ports and state the console follows; the
  // program's one when none is given, and then this is the console the
  // program's server writes to (ProgramConsole) while it exists. Starts the timers.
  explicit TConsoleCore(TWizTomcat* server = nullptr, QObject* parent = nullptr);
  ~TConsoleCore() override;
  TConsoleCore(const TConsoleCore&) = delete;
  TConsoleCore& operator=(const TConsoleCore&) = delete;

  // Adds one line; callable from any thread.
  void AddLine(const std::string& text);
  // Empties the console and serves its lines at the server's console port.
  void StartSharing();
  // Clear Console: the lines and the pending lines go.
  void Clear();
  bool IsServing() const { return serving_; }

  std::vector<std::string> Lines() const;
  int LineCount() const;

  // The handlers of the three timers; the timers call them, tests may too.
  void RefreshTick();           // 30 ms: pending lines into the console while serving
  TConsoleStatus StatusTick();  // 300 ms: the sharing countdown, caption and buttons
  void FollowTick();            // 300 ms: one pass following the serving instance

  // The Start and Stop buttons.
  void StartClicked();
  void StopClicked();
  // Stops the line timers (the window's destruction); the status timer too.
  void StopTimers();

  // The window's hooks, called on this object's thread after the lines changed.
  std::function<void(int firstIndex, const std::vector<std::string>& lines)> OnLinesAdded;
  std::function<void()> OnCleared;
  // The local server launched java and wants the console shown.
  std::function<void()> OnShowRequest;
  // Each status tick's result.
  std::function<void(const TConsoleStatus&)> OnStatus;

  // The follower's state: the next line index asked for, and the failed passes in a row.
  int NextLineIndex() const { return nextLine_; }
  int FailureCount() const { return failures_; }
  bool FollowPassActive() const { return client_ != nullptr; }

private:
  void AppendToConsole(const std::string& text);
  void ClearLines();
  void StopSharing();
  TWizTomcat* Server() const;
  // The follower's pass.
  void SendRequest(int index);
  void HandleReply(const std::string& reply);
  void EndPass(bool failed);

  QPointer<TWizTomcat> server_;
  bool useProgramServer_ = false;

  // Guards lines_ and pending_.
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
  std::vector<std::string> pending_;

  std::atomic<bool> serving_{false};
  std::atomic<int> countdown_{0};
  std::unique_ptr<QThread> serverThread_;
  TConsoleShareServer* shareServer_ = nullptr;  // lives in serverThread_

  QTcpSocket* client_ = nullptr;
  QTimer replyTimer_;
  bool syncing_ = false;  // the pass's first request checks the server's line count
  int nextLine_ = 0;
  int failures_ = 0;

  QTimer statusTimer_;
  QTimer clientTimer_;
  QTimer refreshTimer_;
};

// The console of the program's own local server: the latest made for it that
// still exists; none otherwise.
TConsoleCore* ProgramConsole();

}  // namespace qx

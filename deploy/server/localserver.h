#pragma once
// The private local Tomcat on which the studio runs the open project's web
// application. Its base folder (the path organizer's Tomcat base) holds the
// configuration that is written here, and has four TCP ports of its own on
// 127.0.0.1: HTTP service, Tomcat's shutdown port, the Java debug port and the
// console-sharing port. The server object chooses the ports, writes the files,
// starts java as a captured child process whose lines go to the console, stops
// it through the shutdown port, and polls the server every five seconds so that
// the server's own idle shutdown does not fire while a project is open.

#include <QObject>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QProcess;

namespace qx {

class TConsoleCore;
class TDepConfig;

// --- what the main window gives the local server --------------------------------------------------

// main.ini [HelperTomcat] IdleTime (minutes, default 20) as the main window read it at start-up.
int HelperTomcatIdleTime();
void SetHelperTomcatIdleTime(int minutes);
// main.ini [HelperTomcat] ShutdownWord: the word Tomcat's shutdown port
// accepts, "SHUTDOWN" unless the user set another (empty counts as unset).
std::string HelperTomcatShutdownWord();
void SetHelperTomcatShutdownWord(const std::string& word);
// The main window's start-up read of the [HelperTomcat] settings.
void ReadHelperTomcatSettings();

// The main window's built-host check followed by its "Deploy the Application"
// action; the console runs it after it started the server. Nothing until the
// main window installs it.
void SetDeployHostAfterServerStart(std::function<void()> hook);
void DeployHostAfterServerStart();

// --- the files of a private base ------------------------------------------------------------------

struct TServerPorts {
  int service = 0;
  int shutdown = 0;
  int debug = 0;
  int console = 0;
  bool operator==(const TServerPorts&) const = default;
};

// conf\server.xml of the base: ten lines, CR LF. The shutdown port and the
// connector listen on 127.0.0.1 only.
std::string LocalServerXml(int servicePort, int shutdownPort, const std::string& shutdownWord);
// ports.txt: "service=", "shutdown=", "debug=", "console=" lines, CR LF.
std::string PortsFileText(const TServerPorts& ports);
// WEB-INF\QX-INF\config\ShutdownWhenIdle.xml of the ROOT application, with its declaration.
std::string ShutdownWhenIdleXml(int idleTime, int shutdownPort);
// WaitForDeploy.htm of the ROOT application: the page the wizards show while they deploy.
std::string WaitForDeployHtml();
// conf\Standalone\localhost\_derby.xml: the context of the sample database's
// web application under the projects folder (studio notation, with "\").
std::string DerbyContextXml(const std::string& projectsDir);
// The sample database's folder; its context is written only while it exists.
std::string DerbyWebAppDir(const std::string& projectsDir);

// The ports a ports.txt names; -1 for each one missing or not a number. All -1
// when the file cannot be read.
TServerPorts ReadPortsFile(const std::string& fileName);
// The text between the first <Server port=" of a server.xml and the next double
// quote; empty when the file cannot be read or has none.
std::string ServerXmlPortText(const std::string& fileName);

// --- the java command line ---------------------------------------------------------------------------

struct TJavaLaunch {
  int debugPort = 0;       // JDWP port; 0 for no debugging
  std::string heapSize;    // megabytes; empty or "0" for the JVM's default
  std::string tomcatDir;   // studio notation, with "\"
  std::string libraryDir;  // the same
  std::string baseDir;     // the same
};

// The arguments of java, one item each (no shell sees them); paths native.
std::vector<std::string> JavaArguments(const TJavaLaunch& launch);
// The java program of a Java SDK folder (studio notation).
std::string JavaExecutableOf(const std::string& jdkDir);
// The message for a Tomcat or Java that is not there: each missing file (native
// paths, empty for one that is there) and where the folders are set. Empty
// when nothing is missing.
std::string MissingInstallationMessage(const std::string& bootstrapJar, const std::string& javaProgram);
// Tomcat's default web.xml: conf\web.xml of the installation, or the copy that
// Debian's user package keeps under skel\conf\; the first when neither exists.
std::string TomcatWebXmlOf(const std::string& tomcatDir);

// --- the helper web application --------------------------------------------------------------------

// Mirrors the library's run-time application and the studio's run-time folder
// into the ROOT application of the base; files that are no longer part of
// them are deleted. Errors of the list are shown, never raised.
void PrepareHelperWebApp();
// False when a file or a sub-folder failed; the walk of that folder then ends.
bool MirrorHelperFolder(const std::string& sourceDir, const std::string& targetDir);
void MirrorHelperFile(const std::string& source, const std::string& target);
// Relative to the run-time application, else to the studio's run-time folder; empty otherwise.
std::string HelperRelativeName(const std::string& path);
// Deletes, in the ROOT application, every file that the helper list still marks removed.
void DeleteRemovedHelperFiles();
class TBuildList;
// The helper list while a mirror or a wizard deployment runs; none otherwise.
TBuildList* HelperBuildList();
void SetHelperBuildList(TBuildList* list);

// --- the server -----------------------------------------------------------------------------------------

class TWizTomcat : public QObject {
public:
  // Starts the poll thread at once; it stays idle until a service port is set.
  TWizTomcat();
  // Ends the poll thread first, then lets a java process that still runs go.
  ~TWizTomcat() override;
  TWizTomcat(const TWizTomcat&) = delete;
  TWizTomcat& operator=(const TWizTomcat&) = delete;

  // Prepares the base of the open project and, when no server serves it yet,
  // starts java. True when the server runs, was launched or nothing had to be
  // done; false when a required file is missing or anything failed. Never raises.
  // A missing Tomcat or Java is shown in a message box when TellMissing holds
  // (the user asked for the server), else only logged (the start that follows
  // opening a project).
  bool StartServer(bool tellMissing = true);
  // Asks Tomcat to shut down through its shutdown port and lets the process go.
  // While Quiet holds, process output and the end notice do not reach the console.
  void StopServer(bool quiet);
  // A server of this base runs: the service port listens and the server there
  // is the studio's own (IsOwnServer). Another program's server on the port is none.
  bool IsServerRunning() const;
  // This instance's java runs, or the server on the service port answers with
  // the mark that the base's helper application holds (the one the studio configured).
  bool IsOwnServer() const;
  // The mark's file in the base's helper application; written with the base files.
  static std::string BaseMarkFile(const std::string& baseDir);
  // The project closed: the poll idles. Ports and process stay.
  void ResetServicePort() { service_ = 0; }
  // Takes the ports of a base as they are (a base another instance serves).
  void SetPorts(const TServerPorts& ports);

  int ServicePort() const { return service_; }
  int ShutdownPort() const { return shutdown_; }
  int DebugPort() const { return debug_; }
  int ConsolePort() const { return console_; }
  TServerPorts Ports() const { return {service_, shutdown_, debug_, console_}; }
  // This instance launched java and it has not ended (a quiet stop leaves it set).
  bool Running() const { return running_; }
  bool Quiet() const { return quiet_; }

  // The first free set of four ports from the [Ports] bases of main.ini, away
  // from the ports the other bases beside BaseDir have taken.
  static TServerPorts ChooseFreePorts(const std::string& baseDir);
  // The java arguments for the ports and the active deployment configuration
  // (none: no debugging, no heap size), with the folders of the path organizer.
  static std::vector<std::string> JavaArgumentsFor(const TDepConfig* config, const TServerPorts& ports);
  // The same before it becomes arguments; its base is the private base.
  static TJavaLaunch JavaLaunchFor(const TDepConfig* config, const TServerPorts& ports);

  // The console's core while the console window exists; none otherwise. The
  // program's server uses the program's console (ProgramConsole) unless one is set.
  void SetConsole(TConsoleCore* console);
  TConsoleCore* Console() const;

  // The java process this instance started and has not let go yet; none otherwise.
  QProcess* Process() const { return process_; }
  // How long a stopped java process may take to end before it is terminated.
  void SetStopGrace(std::chrono::milliseconds grace) { stopGrace_ = grace; }
  // The pause between two polls; 5000 ms.
  void SetPollInterval(std::chrono::milliseconds interval);

private:
  void TakePorts(const std::string& baseDir);
  bool WriteBaseFiles(const std::string& baseDir, const std::string& rootDir);
  bool Launch(const std::string& baseDir, const std::string& program, const std::vector<std::string>& arguments);
  void ProcessLine(const std::string& line);
  void ProcessEnded(QProcess* process);
  void ReadProcessOutput(QProcess* process, bool flush);
  void PollLoop();
  void PollOnce(int port);

  // The last answer of the server on a port to the mark, and when it came.
  struct TOwnership {
    int port = 0;
    bool own = false;
    std::int64_t at = 0;
  };
  mutable TOwnership ownership_;
  int launchedPort_ = 0;  // the service port of this instance's java
  std::string markFile_;

  std::atomic<int> service_{0};
  std::atomic<int> shutdown_{0};
  std::atomic<int> debug_{0};
  std::atomic<int> console_{0};
  bool running_ = false;
  bool quiet_ = false;
  QProcess* process_ = nullptr;
  // Stopped processes that have not ended yet.
  std::vector<QPointer<QProcess>> ending_;
  std::chrono::milliseconds stopGrace_{5000};
  QPointer<TConsoleCore> consoleCore_;

  // The poll thread; the mutex guards stop_ and interval_ for the wait.
  std::mutex pollMutex_;
  std::condition_variable pollWake_;
  bool stop_ = false;
  std::chrono::milliseconds interval_{5000};
  std::thread poll_;
};

// The program's one local server: made by the start-up, freed before the
// application object goes. None until then.
TWizTomcat* LocalServer();
// Installs the program's server and answers the previous one.
std::unique_ptr<TWizTomcat> SetLocalServer(std::unique_ptr<TWizTomcat> server);

}  // namespace qx

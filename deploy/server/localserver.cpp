/*
 * Prepares a private Tomcat base for the current project, runs java on it as a child process and
 * tells whether the server on its port is its own. StartServer mirrors the helper application,
 * settles the four ports, writes the base's files from them and launches java; that order matters,
 * since the files and the command line carry the ports. The output goes line by line to the
 * console, while a separate thread keeps requesting a page from the service port. StopServer sends
 * the shutdown word and hands the process to timers that end it if it lingers.
 */
#include "deploy/server/localserver.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>

#include <csignal>
#endif

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <exception>

#include "compiler/emit/links.h"
#include "deploy/buildlist.h"
#include "deploy/filedates.h"
#include "deploy/server/console.h"
#include "deploy/sysinfo.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/uiservices.h"
#include "foundation/xmltext.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

constexpr const char* kDefaultShutdownWord = "SHUTDOWN";
constexpr const char* kIdlePollPath = "/com.vessar.qxstudio.ShutdownWhenIdle.doms";
constexpr int kShutdownConnectLimitMs = 100;
constexpr int kPollLimitMs = 3000;
// Entries of the helper list are system files of the ROOT application.
constexpr int kHelperEntryKind = 1;

int idleTime = 20;
// LocalServerXml gets this word when the base is written and StopServer sends it later, so both
// must see the same word for the server to obey.
std::string shutdownWord = kDefaultShutdownWord;
std::function<void()> deployHostHook;
std::unique_ptr<TWizTomcat> programServer;
// Not owned. PrepareHelperWebApp points it at its local list while it mirrors and clears it before
// that list dies; the mirror functions work without a list too.
TBuildList* helperList = nullptr;

std::string Native(const std::string& path) {
  return ToNativePath(path);
}

bool FileExists(const std::string& path) {
  return QFileInfo(ToQString(Native(path))).isFile();
}

// A file's bytes; false when it cannot be read.
bool ReadBytes(const std::string& path, std::string& bytes) {
  QFile f(ToQString(Native(path)));
  if (!f.open(QIODevice::ReadOnly)) return false;
  bytes = f.readAll().toStdString();
  return true;
}

// Each line gets a CR LF, the last one as well.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Single quotes stay as they are, so the result belongs in attributes written with double quotes.
std::string XmlAttr(const std::string& value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Copies a file over its target; the target's folder must exist.
bool CopyFileOver(const std::string& source, const std::string& target) {
  const QString to = ToQString(Native(target));
  if (QFileInfo::exists(to)) {
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
    // QFile::copy does not overwrite an existing file, so the target has to go first.
    if (!QFile::remove(to)) return false;
  }
  return QFile::copy(ToQString(Native(source)), to);
}

bool MakeFolders(const std::string& path) {
  return QDir().mkpath(ToQString(Native(path)));
}

// The "name=" lines of a ports.txt; -1 for a value that is missing or no number.
int PortValue(const std::vector<std::pair<std::string, std::string>>& values, const char* name) {
  // The first line with the name decides; a later duplicate is not looked at, even when the first
  // has no number.
  for (const auto& [key, value] : values) {
    if (!SameText(key, name)) continue;
    std::int32_t port = 0;
    return TryReadInteger(Trim(value), port) ? port : -1;
  }
  return -1;
}

// Splits at the first "=", so "a=b=c" gives the name "a" and the value "b=c". Lines without "="
// are skipped, and a last line without a line end still counts. An unreadable file sets ok to
// false and gives an empty list.
std::vector<std::pair<std::string, std::string>> ReadNameValues(const std::string& fileName, bool& ok) {
  std::vector<std::pair<std::string, std::string>> values;
  std::string bytes;
  ok = ReadBytes(fileName, bytes);
  if (!ok) return values;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq != std::string::npos) values.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    start = end + 1;
  }
  return values;
}

// One HTTP GET on 127.0.0.1: the reply, of which at most Keep bytes are kept
// (the rest is read and dropped), until the server closes or keeps silent for
// LimitMs. Plain sockets: the poll thread has no event loop.
std::string GetReply(int port, const std::string& path, int limitMs, size_t keep) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  std::string reply;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    // HTTP/1.0 with "Connection: close" lets the server mark the end of its reply by closing,
    // which ends the receive loop without reading a content length.
    const std::string request =
        "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a connection closed by the other side into an error return; otherwise
    // SIGPIPE could end the whole studio.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      pollfd p{fd, POLLIN, 0};
      ssize_t n = 0;
      // The limit applies to each wait, not to the whole reply. With keep 0 the loop reads until
      // the server closes and appends nothing, because the minimum below is then 0; with a
      // positive keep it ends as soon as that many bytes are there.
      while ((keep == 0 || reply.size() < keep) && ::poll(&p, 1, limitMs) > 0 &&
             (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        reply.append(buffer, std::min(static_cast<size_t>(n), keep - reply.size()));
    }
  }
  ::close(fd);
  return reply;
}

void GetAndDrop(int port, const std::string& path) {
  (void)GetReply(port, path, kPollLimitMs, 0);
}

// The body of a GET that answered 200; empty when the server does not answer
// within the limit (a program that is no web server keeps silent).
std::string GetBody(int port, const std::string& path, int limitMs) {
  const std::string reply = GetReply(port, path, limitMs, 65536);
  if (reply.compare(0, 5, "HTTP/") != 0 || reply.find(" 200 ") == std::string::npos) return {};
  const size_t body = reply.find("\r\n\r\n");
  // The body starts behind the four characters of the empty line that ends the headers.
  return body == std::string::npos ? std::string() : reply.substr(body + 4);
}

constexpr const char* kPortTakenText =
    "Port %s of the local server is used by another program. Choose other start values under Tools | Options, "
    "Port Scan Start Values, or end that program, and start the server again.";
constexpr const char* kBaseMarkPath = "/qx-base-id.txt";
constexpr int kMarkLimitMs = 500;
// How long an answer to the mark holds before the server is asked again.
constexpr std::int64_t kOwnershipKeptMs = 3000;

// May be null, without a project as well; JavaLaunchFor accepts that and leaves out the
// configuration's settings.
TDepConfig* ActiveConfig() {
  TProject* project = CurrentProject();
  return project ? project->GetActiveDepConfig() : nullptr;
}

}  // namespace

// --- settings --------------------------------------------------------------------------------------

int HelperTomcatIdleTime() {
  return idleTime;
}

void SetHelperTomcatIdleTime(int minutes) {
  idleTime = minutes;
}

std::string HelperTomcatShutdownWord() {
  return shutdownWord;
}

void SetHelperTomcatShutdownWord(const std::string& word) {
  // An empty word falls back to the default, so a blank entry in the settings never yields an
  // empty shutdown attribute.
  shutdownWord = word.empty() ? kDefaultShutdownWord : word;
}

void ReadHelperTomcatSettings() {
  SetHelperTomcatIdleTime(ReadIniInteger("HelperTomcat", "IdleTime", 20));
  SetHelperTomcatShutdownWord(Trim(ReadIniString("HelperTomcat", "ShutdownWord", kDefaultShutdownWord)));
}

void SetDeployHostAfterServerStart(std::function<void()> hook) {
  deployHostHook = std::move(hook);
}

void DeployHostAfterServerStart() {
  // Does nothing until a hook has been set.
  if (deployHostHook) deployHostHook();
}

// --- the files of a private base --------------------------------------------------------------------

std::string LocalServerXml(int servicePort, int shutdownPort, const std::string& shutdownWord) {
  // Both ports listen on the loopback address, out of reach of other machines. The port must stay
  // the first attribute of Server, because ServerXmlPortText finds it by the literal text up to
  // its opening quote.
  return Lines({"<Server port=\"" + std::to_string(shutdownPort) + "\" address=\"127.0.0.1\" shutdown=\"" +
                    XmlAttr(shutdownWord) + "\">",
                "  <Service name=\"Catalina\">",
                "    <Connector port=\"" + std::to_string(servicePort) + "\" address=\"127.0.0.1\" />",
                "    <Engine name=\"Standalone\" defaultHost=\"localhost\" >",
                "      <Host name=\"localhost\" appBase=\"webapps\">",
                "        <Context path=\"\" docBase=\"ROOT\" reloadable=\"true\"/>", "      </Host>", "    </Engine>",
                "  </Service>", "</Server>"});
}

std::string PortsFileText(const TServerPorts& ports) {
  // ReadPortsFile and ChooseFreePorts look these four names up again, so a name changed here must
  // change there.
  return Lines({"service=" + std::to_string(ports.service), "shutdown=" + std::to_string(ports.shutdown),
                "debug=" + std::to_string(ports.debug), "console=" + std::to_string(ports.console)});
}

std::string ShutdownWhenIdleXml(int idleTime, int shutdownPort) {
  return Lines({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<root>", "  <startable name=\"ShutdownWhenIdle\">",
                "    <class>com.vessar.qxstudio.ShutdownWhenIdle</class>",
                "    <idleTime>" + std::to_string(idleTime) + "</idleTime>",
                "    <shutdownPort>" + std::to_string(shutdownPort) + "</shutdownPort>", "  </startable>", "</root>"});
}

std::string WaitForDeployHtml() {
  const std::string charset = "iso-8859-1";
  const std::string language = "en";
  const std::string text = "Wizard is being deployed. <br/><br/>Please wait...";
  return Lines({"<html>", "<head>", "<meta http-equiv=\"content-type\" content=\"text/html; charset=" + charset + "\">",
                "<meta http-equiv=\"content-language\" content=\"" + language + "\">", "</head>",
                "<body style=\"background-color: #ececef\">",
                "<table border=\"0\" width=\"100%\" height=\"100%\"><tr valign=\"middle\"><td width=\"100%\" "
                "height=\"100%\" align=\"center\" style=\"color:navy;font-family:Arial;font-size:15pt\">" +
                    text + "</td></tr></table>",
                "</body>", "</html>"});
}

std::string DerbyWebAppDir(const std::string& projectsDir) {
  return PathAppendBackslash(projectsDir) + "samples\\.derby\\.webapp";
}

std::string DerbyContextXml(const std::string& projectsDir) {
  // Tomcat reads a native folder; the studio's own notation would mean nothing to it.
  const std::string webapp = Native(DerbyWebAppDir(projectsDir));
  // WriteBaseFiles compares an existing context file with this text to recognize one it wrote
  // itself. A change to the text makes files written earlier look like the user's own, and they
  // then stay when the folder has gone.
  return "<Context path=\"/_derby\" docBase=\"" + XmlAttr(webapp) + "\" reloadable=\"false\"/>";
}

TServerPorts ReadPortsFile(const std::string& fileName) {
  bool ok = false;
  const auto values = ReadNameValues(fileName, ok);
  // Without a readable file all four ports are -1, which IsServerRunning, the poll and StopServer
  // treat as no port.
  if (!ok) return {-1, -1, -1, -1};
  return {PortValue(values, "service"), PortValue(values, "shutdown"), PortValue(values, "debug"),
          PortValue(values, "console")};
}

// Returns the text between the quotes, unchecked; callers convert or compare it. It is empty when
// the file or the marker is missing.
std::string ServerXmlPortText(const std::string& fileName) {
  std::string bytes;
  if (!ReadBytes(fileName, bytes)) return "";
  const std::string marker = "<Server port=\"";
  const size_t at = bytes.find(marker);
  if (at == std::string::npos) return "";
  const size_t start = at + marker.size();
  const size_t end = bytes.find('"', start);
  return end == std::string::npos ? bytes.substr(start) : bytes.substr(start, end - start);
}

// --- the java command line ------------------------------------------------------------------------------

std::vector<std::string> JavaArguments(const TJavaLaunch& launch) {
  std::vector<std::string> args;
  if (launch.debugPort > 0) {
    // The debugger's port is bound to the loopback address like every other port of the base.
    args.push_back("-Xdebug");
    args.push_back("-Xrunjdwp:transport=dt_socket,server=y,address=127.0.0.1:" + std::to_string(launch.debugPort) +
                   ",suspend=n");
  }
  const std::string heap = Trim(launch.heapSize);
  // A heap size of "512" becomes "-Xmx512M"; empty or "0" leaves the choice to java.
  if (!heap.empty() && heap != "0") args.push_back("-Xmx" + heap + "M");
  args.push_back("-Denable.xmldata.writing=true");
  args.push_back("-Drunning.for.qxstudio=true");
  const std::string tomcat = PathAppendBackslash(launch.tomcatDir);
  const std::string library = PathAppendBackslash(launch.libraryDir);
  const std::string base = PathAppendBackslash(launch.baseDir);
  args.push_back("-classpath");
  // The "*" is java's own class path wildcard for the jars of a folder. It reaches java
  // unexpanded, because QProcess starts the program without a shell.
  args.push_back(Native(tomcat + "bin\\bootstrap.jar") + ":" + Native(tomcat + "bin\\tomcat-juli.jar") + ":" +
                 Native(library + "cpn\\vessar\\RelDB\\drivers\\") + "*");
  // The dot is the base folder because Launch makes that the working directory; a launch from
  // elsewhere would give Tomcat another base.
  args.push_back("-Dcatalina.base=.");
  args.push_back("-Dcatalina.home=" + Native(PathStripBackslash(tomcat)));
  args.push_back("-Djava.io.tmpdir=" + Native(base + "temp"));
  // The order counts from here: java takes what stands before the class name as its own options
  // and passes what follows, "start", to the class.
  args.push_back("org.apache.catalina.startup.Bootstrap");
  args.push_back("start");
  return args;
}

std::string JavaExecutableOf(const std::string& jdkDir) {
  return PathAppendBackslash(jdkDir) + "bin\\java";
}

std::string MissingInstallationMessage(const std::string& bootstrapJar, const std::string& javaProgram) {
  // An empty argument stands for a file that was found, so two empty ones mean that nothing is
  // missing.
  if (bootstrapJar.empty() && javaProgram.empty()) return "";
  std::string text;
  for (const std::string& file : {bootstrapJar, javaProgram})
    if (!file.empty()) text += file + " is missing...\n";
  const std::string mainIni = ToDisplayPath(GetMainIniPath());
  if (!bootstrapJar.empty())
    text +=
        "\nSet the Tomcat folder as \"Tomcat Home:\" in Project > Deployment Configuration... or as Tomcat= in "
        "section [Paths] of " +
        mainIni +
        ". Where neither names one, CATALINA_HOME or Debian's /usr/share/tomcat10 is used (packages "
        "tomcat10-common, libtomcat10-java and tomcat10-user).\n";
  if (!javaProgram.empty())
    text +=
        "\nSet the Java folder as \"JDK Home:\" in Project > Deployment Configuration... or as J2SDK= in section "
        "[Paths] of " +
        mainIni +
        ". Where neither names one, JAVA_HOME, /usr/lib/jvm/default-java or the newest "
        "/usr/lib/jvm/java-*-openjdk-* is used (package openjdk-17-jre-headless).\n";
  // Each paragraph above ends in a line end and at least one was added, so there is always one to
  // take off.
  text.pop_back();
  return text;
}

std::string TomcatWebXmlOf(const std::string& tomcatDir) {
  const std::string tomcat = PathAppendBackslash(tomcatDir);
  const std::string own = tomcat + "conf\\web.xml";
  const std::string skel = tomcat + "skel\\conf\\web.xml";
  // The skel copy is used just when it exists and the conf one does not. With neither present the
  // conf path is returned, so the failed copy is reported under the usual name.
  return !FileExists(own) && FileExists(skel) ? skel : own;
}

// --- the helper web application -------------------------------------------------------------------------

TBuildList* HelperBuildList() {
  return helperList;
}

void SetHelperBuildList(TBuildList* list) {
  helperList = list;
}

namespace {

void DropRemovedEntries(TBuildList& list) {
  // Runs backwards, since deleting an entry moves the later ones down and a forward loop would
  // skip the next.
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list.Items(i)->Obsolete) list.DeleteAt(i);
}

}  // namespace

// Gives the name under which a helper file is listed, relative to whichever of the two source
// folders it lies in. Files from outside both get an empty name and are mirrored without being
// listed.
std::string HelperRelativeName(const std::string& path) {
  const TPathOrganizer& po = PathOrganizer();
  for (const std::string& root : {po.GetSysRootDir(), po.GetSysStudioDir()})
    if (StartsWithText(path, root)) return path.substr(root.size());
  return "";
}

void MirrorHelperFile(const std::string& source, const std::string& target) {
  const std::string name = HelperRelativeName(source);
  const std::int64_t targetDate = FileDateOf(target);
  // A target at least as new as its source is left alone. The test for 0 keeps a missing target
  // from passing as current when the source has no date either.
  if (targetDate >= 0 && targetDate >= FileDateOf(source)) {
    // The name is reported to the list although nothing was copied; otherwise the file would still
    // count as obsolete and be deleted after the mirroring.
    if (helperList && !name.empty()) helperList->Keep(name, kHelperEntryKind);
    return;
  }
  MakeFolders(ExtractFilePath(target));
  if (!CopyFileOver(source, target))
    throw EFileCreateError("Cannot copy \"" + ToDisplayPath(source) + "\" to \"" + ToDisplayPath(target) + "\".");
  if (helperList && !name.empty()) helperList->Add(name, kHelperEntryKind);
}

bool MirrorHelperFolder(const std::string& sourceDir, const std::string& targetDir) {
  const std::string source = PathAppendBackslash(sourceDir);
  const std::string target = PathAppendBackslash(targetDir);
  QDir dir(ToQString(Native(source)));
  // A missing source folder counts as done, not as a failure.
  if (!dir.exists()) return true;
  const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  for (const QFileInfo& entry : entries) {
    const std::string name = FromQString(entry.fileName());
    if (name == ".svn") continue;
    try {
      if (entry.isDir()) {
        // A deeper level has logged its own failure already, so false is just passed up and the
        // event appears once. The first failure ends the whole mirroring of this tree.
        if (!MirrorHelperFolder(source + name, target + name)) return false;
      } else {
        MirrorHelperFile(source + name, target + name);
      }
    } catch (const std::exception& e) {
      GetEventHandler()->AddEvent(e.what(), 2);
      return false;
    }
  }
  return true;
}

// Deletes the files whose entries are still marked obsolete after the mirroring, that is, files an
// earlier run listed and this one did not meet. The entries themselves stay until
// DropRemovedEntries, so this has to run before it.
void DeleteRemovedHelperFiles() {
  if (!helperList) return;
  const std::string root = PathOrganizer().GetTomcatRootAppDir();
  for (int i = 0; i < helperList->Count(); ++i) {
    const TBuildItem* item = helperList->Items(i);
    // A name read from the list never reaches outside the ROOT application.
    if (!item->Obsolete || item->Name.empty() || !IsPathInside(root + item->Name, root)) continue;
    QFile::remove(ToQString(Native(root + item->Name)));
  }
}

void PrepareHelperWebApp() {
  TPathOrganizer& po = PathOrganizer();
  const std::string root = po.GetTomcatRootAppDir();
  std::unique_ptr<TBuildList> list;
  try {
    list = std::make_unique<TBuildList>(blkServerSystem);
    // Entries still obsolete from an earlier run go before everything is marked, because
    // afterwards they could not be told from the others.
    DropRemovedEntries(*list);
    list->MarkAllObsolete();
  } catch (const std::exception& e) {
    GetEventHandler()->AddEvent(e.what(), 3);
    ShowMessage("Cannot Create Helper Tomcat Build List");
    return;
  }
  helperList = list.get();
  const std::string sysRoot = po.GetSysRootDir();
  MirrorHelperFolder(sysRoot + "WEB-INF", root + "WEB-INF");
  // The loose folder is mirrored just when the packed file is not there.
  if (!FileExists(sysRoot + "WEB-INF\\QX-INF\\qxzips\\quillon.qxzip"))
    MirrorHelperFolder(sysRoot + "quillon", root + "quillon");
  // The studio's files go straight into the root of the application, not into a subfolder.
  MirrorHelperFolder(po.GetSysStudioDir(), root);
  try {
    DeleteRemovedHelperFiles();
    DropRemovedEntries(*list);
    // Saved last, so the stored list names what is left after the deletions.
    if (!list->Save()) throw EFileCreateError("Cannot create file \"" + ToDisplayPath(list->FileName()) + "\".");
  } catch (const std::exception& e) {
    GetEventHandler()->AddEvent(e.what(), 3);
    ShowMessage("Cannot Create Helper Tomcat Build List");
  }
  // The list is destroyed when this function returns, so the shared pointer must not outlive it.
  helperList = nullptr;
}

// --- the server -------------------------------------------------------------------------------------------

TWizTomcat::TWizTomcat() {
  // The thread runs from construction on, but sends nothing until a service port above 0 is set.
  poll_ = std::thread([this] { PollLoop(); });
}

TWizTomcat::~TWizTomcat() {
  {
    std::lock_guard<std::mutex> guard(pollMutex_);
    stop_ = true;
  }
  pollWake_.notify_all();
  // The thread uses this object's members, so it must have ended before anything is torn down. A
  // poll under way is waited for, which can take as long as the server's reply does.
  if (poll_.joinable()) poll_.join();
  std::vector<QProcess*> processes;
  if (process_) processes.push_back(process_);
  // A pointer here is null when its process has deleted itself in the meantime.
  for (const QPointer<QProcess>& p : ending_)
    if (p) processes.push_back(p.data());
  for (QProcess* p : processes) {
    // Disconnected before the kill, so that the finished signal does not call back into an object
    // that is being destroyed.
    p->disconnect(this);
    if (p->state() != QProcess::NotRunning) {
      p->kill();
      p->waitForFinished(5000);
    }
    delete p;
  }
}

void TWizTomcat::SetPollInterval(std::chrono::milliseconds interval) {
  {
    std::lock_guard<std::mutex> guard(pollMutex_);
    interval_ = interval;
  }
  // Wakes the thread from its sleep; it polls at once and sleeps for the new interval after that.
  pollWake_.notify_all();
}

void TWizTomcat::PollLoop() {
  std::unique_lock<std::mutex> lock(pollMutex_);
  while (!stop_) {
    const int port = service_;
    if (port > 0) {
      // The lock is free during the request, so a slow server does not hold up SetPollInterval or
      // the destructor's stop flag.
      lock.unlock();
      PollOnce(port);
      lock.lock();
      // The stop flag may have been set while the lock was free, and that wake-up is lost to a
      // thread that was not waiting. Without this test it would sleep a whole interval before
      // ending.
      if (stop_) break;
    }
    pollWake_.wait_for(lock, interval_);
  }
}

void TWizTomcat::PollOnce(int port) {
  try {
    GetAndDrop(port, kIdlePollPath);
  } catch (...) {
    // The poll goes on after the next sleep.
  }
}

void TWizTomcat::SetPorts(const TServerPorts& ports) {
  service_ = ports.service;
  shutdown_ = ports.shutdown;
  debug_ = ports.debug;
  console_ = ports.console;
}

bool TWizTomcat::IsServerRunning() const {
  if (service_ <= 0) return false;
  if (!PortChecker().IsPortListening(service_)) {
    // Whoever comes to the port next is asked afresh.
    ownership_ = {};
    return false;
  }
  return IsOwnServer();
}

std::string TWizTomcat::BaseMarkFile(const std::string& baseDir) {
  // The web path doubles as the file name once its slash is turned: a base "X\" gives
  // "X\webapps\ROOT\qx-base-id.txt". The base must end in a backslash.
  return baseDir + "webapps\\ROOT" + std::string(kBaseMarkPath).replace(0, 1, "\\");
}

// Decides whether the server on the port belongs to this base, from the cheapest evidence to the
// dearest: the own child process, a recent answer, then a request for the mark file, which is
// compared with the one on disk. It thereby also recognizes a server of this base that another
// studio instance launched.
bool TWizTomcat::IsOwnServer() const {
  const int port = service_;
  if (port <= 0) return false;
  // The port is compared as well, since a process launched on an earlier port says nothing about
  // who holds the present one.
  if (running_ && port == launchedPort_ && process_ && process_->state() != QProcess::NotRunning) return true;
  const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
  // An answer obtained at 10000 ms is reused up to 12999 ms, a negative one too, so that frequent
  // status queries do not each wait for the server.
  if (ownership_.port == port && now - ownership_.at < kOwnershipKeptMs) return ownership_.own;
  std::string file = markFile_;
  // Before any start in this instance there is no mark file set, and the current project's base
  // stands in.
  if (file.empty() && CurrentProject()) file = BaseMarkFile(PathOrganizer().GetTomcatBaseDir());
  std::string mark;
  // An empty mark must not count: GetBody also returns an empty text on failure, and the two would
  // compare as equal.
  const bool known = !file.empty() && ReadBytes(file, mark) && !Trim(mark).empty();
  const bool own = known && Trim(GetBody(port, kBaseMarkPath, kMarkLimitMs)) == Trim(mark);
  ownership_ = {port, own, now};
  return own;
}

void TWizTomcat::SetConsole(TConsoleCore* console) {
  consoleCore_ = console;
}

TConsoleCore* TWizTomcat::Console() const {
  if (consoleCore_) return consoleCore_.data();
  // Without a console of its own, just the program's server writes to the program's console; any
  // other server has none.
  return LocalServer() == this ? ProgramConsole() : nullptr;
}

// Looks for four ports that no base beside this one claims in its files and that nobody listens
// on. The given base is among the folders read, so a base that has to move does not get its own
// recorded ports again.
TServerPorts TWizTomcat::ChooseFreePorts(const std::string& baseDir) {
  std::vector<std::string> taken;
  const std::string parent = ExtractFilePath(PathStripBackslash(baseDir));
  QDir dir(ToQString(Native(parent)));
  for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
    if (entry == ".svn") continue;
    const std::string other = parent + FromQString(entry) + "\\";
    if (FileExists(other + "ports.txt")) {
      bool ok = false;
      const auto values = ReadNameValues(other + "ports.txt", ok);
      for (const char* name : {"service", "shutdown", "debug", "console"})
        for (const auto& [key, value] : values)
          if (SameText(key, name)) {
            taken.push_back(value);
            break;
          }
    } else if (FileExists(other + "conf\\server.xml")) {
      // A base without ports.txt contributes its shutdown port alone.
      taken.push_back(ServerXmlPortText(other + "conf\\server.xml"));
    }
  }
  const TServerPorts bases{ReadIniInteger("Ports", "Service", 18080), ReadIniInteger("Ports", "Shutdown", 19080),
                           ReadIniInteger("Ports", "Debug", 17080), ReadIniInteger("Ports", "Console", 16080)};
  auto isTaken = [&taken](int port) {
    const std::string text = std::to_string(port);
    for (const std::string& t : taken)
      if (t == text) return true;
    return false;
  };
  // The four ports move together: offset 1 with the default start values tries 18081, 19081, 17081
  // and 16081. One port in use rejects the whole set, and up to 51 sets are tried.
  for (int offset = 0; offset <= 50; ++offset) {
    const TServerPorts c{bases.service + offset, bases.shutdown + offset, bases.debug + offset, bases.console + offset};
    if (isTaken(c.service) || isTaken(c.shutdown) || isTaken(c.debug) || isTaken(c.console)) continue;
    TPortChecker& checker = PortChecker();
    if (checker.IsPortListening(c.shutdown) || checker.IsPortListening(c.service) || checker.IsPortListening(c.debug) ||
        checker.IsPortListening(c.console))
      continue;
    return c;
  }
  // When no set is free the start values come back although they may be in use, so the caller has
  // to test them again, as StartServer does.
  return bases;
}

// Recorded ports win over a new choice, so a base keeps its ports from one start to the next and
// other instances find its server there.
void TWizTomcat::TakePorts(const std::string& baseDir) {
  if (FileExists(baseDir + "ports.txt")) {
    SetPorts(ReadPortsFile(baseDir + "ports.txt"));
  } else if (FileExists(baseDir + "conf\\server.xml")) {
    std::int32_t shutdown = 0;
    if (!TryReadInteger(Trim(ServerXmlPortText(baseDir + "conf\\server.xml")), shutdown)) shutdown = 19080;
    // The other three follow from the shutdown port by the distances of the default start values:
    // 19085 gives service 18085, debug 17085 and console 16085.
    SetPorts({shutdown - 1000, shutdown, shutdown - 2000, shutdown - 3000});
  } else {
    SetPorts(ChooseFreePorts(baseDir));
  }
}

std::vector<std::string> TWizTomcat::JavaArgumentsFor(const TDepConfig* config, const TServerPorts& ports) {
  return JavaArguments(JavaLaunchFor(config, ports));
}

TJavaLaunch TWizTomcat::JavaLaunchFor(const TDepConfig* config, const TServerPorts& ports) {
  const TPathOrganizer& po = PathOrganizer();
  TJavaLaunch launch;
  // Debugging needs both the setting and a usable port; -1 from an incomplete ports.txt leaves it
  // off.
  if (config && config->GetSetting("enable-java-debug") == "true" && ports.debug > 0) launch.debugPort = ports.debug;
  if (config) {
    std::string heap = Trim(config->GetSetting("java-heap-size"));
    if (heap == "0") heap.clear();
    // "0" was cleared above and counts as not set. The built application's own value is then asked
    // for, but just for a configuration with a sub-application.
    if (heap.empty() && !config->GetSubApplication().empty()) {
      heap = Trim(ReadBuiltSysinfoParam(po.GetWebAppDir(&config->PathView()), "java-heap-size"));
      if (heap == "0") heap.clear();
    }
    launch.heapSize = heap;
  }
  launch.tomcatDir = po.GetTomcatDir();
  launch.libraryDir = po.GetLibraryDir();
  launch.baseDir = po.GetTomcatBaseDir();
  return launch;
}

bool TWizTomcat::WriteBaseFiles(const std::string& baseDir, const std::string& rootDir) {
  TPathOrganizer& po = PathOrganizer();
  // Rewritten at each start from the ports and the word now in force, so changes made by hand in
  // this file do not last.
  SaveTextAsUtf8File(LocalServerXml(service_, shutdown_, HelperTomcatShutdownWord()), baseDir + "conf\\server.xml",
                     false);
  SaveTextAsUtf8File(PortsFileText(Ports()), baseDir + "ports.txt", false);
  MakeFolders(rootDir + "WEB-INF\\QX-INF\\config");
  SaveTextAsUtf8File(ShutdownWhenIdleXml(HelperTomcatIdleTime(), shutdown_),
                     rootDir + "WEB-INF\\QX-INF\\config\\ShutdownWhenIdle.xml", false);

  const std::string templateFile = po.GetCatalinaBaseDir() + "conf\\catalina.properties";
  std::string properties;
  if (!ReadBytes(templateFile, properties)) {
    GetEventHandler()->AddEvent("Unable to read file \"" + ToDisplayPath(templateFile) + "\"", 3);
    // Without its catalina.properties the base is not started: StartServer gives up on false.
    return false;
  }
  // The variable has to be set before ExpandText runs over the template below.
  po.SetVar("derby-jars", SlashesForBackslashes(Native(po.GetLibraryDir())) + "sys/apache-derby/lib/*.jar");
  SaveTextAsUtf8File(po.ExpandText(properties), baseDir + "conf\\catalina.properties", false);

  // Tomcat fails loudly on a context whose folder is missing: the sample
  // database's context goes in only while its folder is there, and one we
  // wrote ourselves goes again when the folder has gone.
  const std::string derby = baseDir + "conf\\Standalone\\localhost\\_derby.xml";
  const std::string derbyContext = DerbyContextXml(po.GetProjectsDir());
  if (PathFolderExists(DerbyWebAppDir(po.GetProjectsDir()))) {
    // An existing context file is left untouched, whatever it contains.
    if (!FileExists(derby)) {
      MakeFolders(ExtractFilePath(derby));
      SaveTextAsUtf8File(derbyContext, derby, false);
    }
  } else if (std::string existing; FileExists(derby) && ReadBytes(derby, existing) && existing == derbyContext) {
    QFile::remove(ToQString(Native(derby)));
  }
  SaveTextAsUtf8File(WaitForDeployHtml(), rootDir + "WaitForDeploy.htm", false);
  // The mark by which a server on the port is known as this base's own; kept once made.
  markFile_ = BaseMarkFile(baseDir);
  if (std::string mark; !ReadBytes(markFile_, mark) || Trim(mark).empty())
    SaveTextAsUtf8File(FromQString(QUuid::createUuid().toString(QUuid::WithoutBraces)), markFile_, false);
  const std::string webXml = TomcatWebXmlOf(po.GetTomcatDir());
  // A Tomcat folder without it is told by the start's own check of the installation.
  if (!CopyFileOver(webXml, baseDir + "conf\\web.xml"))
    GetEventHandler()->AddEvent("Cannot copy \"" + webXml + "\"", 2);
  return true;
}

// Returns true when a server of this base is already listening or java has been started, which
// does not yet mean that Tomcat answers. With tellMissing the user sees a message about a missing
// installation or ports in use; without it the same text goes to the event log.
bool TWizTomcat::StartServer(bool tellMissing) {
  try {
    TProject* project = CurrentProject();
    if (!project) return false;
    TPathOrganizer& po = PathOrganizer();
    po.SetProject(&project->PathView());
    const std::string base = po.GetTomcatBaseDir();
    const std::string root = base + "webapps\\ROOT\\";
    // Each folder is made when missing, also in a base whose conf folder exists already.
    for (const char* sub : {"conf", "temp", "work", "webapps", "webapps\\ROOT"}) MakeFolders(base + sub);
    SetServiceExtension("doms");
    PrepareHelperWebApp();
    TakePorts(base);
    // Set before the first ownership test, so that it reads this base's mark. The remembered
    // answer is dropped because it may concern another base on the same port.
    markFile_ = BaseMarkFile(base);
    ownership_ = {};
    TPortChecker& checker = PortChecker();
    if (checker.IsPortListening(service_) || checker.IsPortListening(shutdown_)) {
      // The base's own server is running already, perhaps launched by another instance, so there
      // is nothing to launch.
      if (checker.IsPortListening(service_) && IsOwnServer()) return true;
      // Another program holds the base's ports: the base moves to a free set, or the user is told.
      const TServerPorts held = Ports();
      const TServerPorts free = ChooseFreePorts(base);
      // ChooseFreePorts returns the start values when it finds nothing free, so its result is
      // tested again before it is used.
      if (checker.IsPortListening(free.service) || checker.IsPortListening(free.shutdown)) {
        const std::string text = Format(
            kPortTakenText, std::to_string(checker.IsPortListening(held.service) ? held.service : held.shutdown));
        if (tellMissing)
          ShowMessage(text, TMsgDlgType::mtWarning);
        else
          GetEventHandler()->AddEvent(text, 2);
        return false;
      }
      SetPorts(free);
      ownership_ = {};
    }
    // Comes after the ports are settled, because server.xml and ports.txt record them; a later
    // change would leave the files and java's arguments at odds.
    if (!WriteBaseFiles(base, root)) return false;
    const std::vector<std::string> arguments = JavaArgumentsFor(ActiveConfig(), Ports());

    const std::string bootstrap = po.GetTomcatDir() + "bin\\bootstrap.jar";
    const std::string java = JavaExecutableOf(po.GetJdkDir());
    // Both are told in one message.
    const std::string missing = MissingInstallationMessage(FileExists(bootstrap) ? "" : ToDisplayPath(bootstrap),
                                                           FileExists(java) ? "" : ToDisplayPath(java));
    if (!missing.empty()) {
      if (tellMissing)
        ShowMessage(missing);
      else
        GetEventHandler()->AddEvent(missing, 2);
      return false;
    }
    if (TConsoleCore* console = Console()) {
      if (console->OnShowRequest) console->OnShowRequest();
      // Before the launch, because StartSharing empties the console: called afterwards it could
      // wipe the server's first lines.
      console->StartSharing();
    }
    return Launch(base, java, arguments);
  } catch (const std::exception& e) {
    GetEventHandler()->AddEvent(e.what(), 3);
    return false;
  } catch (...) {
    return false;
  }
}

bool TWizTomcat::Launch(const std::string& baseDir, const std::string& program,
                        const std::vector<std::string>& arguments) {
  // The process object and its connections serve repeated launches until StopServer gives the
  // object up; then the next launch makes a new one.
  if (!process_) {
    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // The handlers hold on to this process, not to the member, which may name another process or
    // none by the time they run.
    QProcess* p = process_;
    connect(p, &QProcess::readyReadStandardOutput, this, [this, p] { ReadProcessOutput(p, false); });
    connect(p, &QProcess::finished, this, [this, p] {
      // Flushes first, so that a last line without a line end appears before the shutdown notice.
      ReadProcessOutput(p, true);
      ProcessEnded(p);
    });
  }
  QStringList args;
  for (const std::string& a : arguments) args << ToQString(a);
  process_->setProgram(ToQString(Native(program)));
  process_->setArguments(args);
  process_->setWorkingDirectory(ToQString(Native(baseDir)));
#ifdef __linux__
  // The server ends with the studio, however the studio ends: a studio that
  // crashed or was killed leaves no server behind on its ports. The signal
  // comes when the thread that started the server ends: the GUI thread, which
  // lives as long as the studio. Runs in the child between fork and exec, so
  // only calls that are safe there.
  const pid_t studio = getpid();
  process_->setChildProcessModifier([studio] {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the studio ended between the fork and the prctl call, the death signal would never come.
    // The child then has another parent and leaves at once.
    if (getppid() != studio) _exit(127);
  });
#endif
  // A new start shows its output again, whatever an earlier quiet stop said.
  quiet_ = false;
  process_->start(QIODevice::ReadOnly);
  // Blocks the calling thread for up to ten seconds.
  if (!process_->waitForStarted(10000)) {
    GetEventHandler()->AddEvent("Cannot start " + program + ": " + FromQString(process_->errorString()), 3);
    return false;
  }
  running_ = true;
  // IsOwnServer compares this with the current service port.
  launchedPort_ = service_;
  return true;
}

// Cuts the output into lines and keeps the unfinished rest for the next call: "ab\ncd" delivers
// "ab", and a following "e\n" delivers "cde". The rest is stored on the process itself, so a
// process still ending and its successor do not mix their text.
void TWizTomcat::ReadProcessOutput(QProcess* process, bool flush) {
  QByteArray buffer = process->property("qxPartialLine").toByteArray() + process->readAll();
  qsizetype start = 0;
  for (qsizetype nl = buffer.indexOf('\n', start); nl >= 0; nl = buffer.indexOf('\n', start)) {
    QByteArray line = buffer.mid(start, nl - start);
    if (line.endsWith('\r')) line.chop(1);
    ProcessLine(line.toStdString());
    start = nl + 1;
  }
  buffer = buffer.mid(start);
  // At the end of the process no more text will complete the rest, so it is delivered as a line of
  // its own.
  if (flush && !buffer.isEmpty()) {
    ProcessLine(buffer.toStdString());
    buffer.clear();
  }
  process->setProperty("qxPartialLine", buffer);
}

void TWizTomcat::ProcessLine(const std::string& line) {
  if (quiet_) return;
  try {
    if (TConsoleCore* console = Console()) console->AddLine(line);
  } catch (...) {
  }
}

void TWizTomcat::ProcessEnded(QProcess* process) {
  // StopServer clears or replaces the member before a stopped process ends, so a difference marks
  // a process that was given up.
  if (process != process_) {
    // A stopped process that ended: it is no longer waited for.
    process->deleteLater();
  }
  if (quiet_) return;
  // Only the newest launch tells whether this instance still runs a server.
  if (process != process_ && process_ && process_->state() != QProcess::NotRunning) return;
  running_ = false;
  if (TConsoleCore* console = Console()) console->AddLine(kTomcatShutDownText);
}

// Works in two parts: the shutdown word goes to the port even if this instance launched nothing,
// which reaches a server started by another one; a process of our own is then watched until it has
// ended. The call does not wait for that end. A quiet stop also suppresses the remaining output
// and the end notice.
void TWizTomcat::StopServer(bool quiet) {
  quiet_ = quiet;
  if (shutdown_ > 0) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(shutdown_));
    if (socket.waitForConnected(kShutdownConnectLimitMs)) {
      const std::string word = HelperTomcatShutdownWord();
      socket.write(word.data(), static_cast<qint64>(word.size()));
      // The socket works without an event loop here, so the word has to be pushed out before the
      // connection is closed.
      socket.waitForBytesWritten(kShutdownConnectLimitMs);
      socket.disconnectFromHost();
    }
    socket.abort();
  }
  if (!process_) return;
  // The process gets the grace time to shut down by itself; then it is ended.
  QProcess* p = process_;
  // Given up before it has ended, so a new start gets a fresh process while the old one is still
  // closing.
  process_ = nullptr;
  ending_.erase(std::remove_if(ending_.begin(), ending_.end(), [](const QPointer<QProcess>& q) { return !q; }),
                ending_.end());
  // Remembered so that the destructor can end a process whose grace time is still running.
  ending_.push_back(p);
  if (p->state() == QProcess::NotRunning) {
    // A process that is not running sends no further finished signal, so ProcessEnded would not
    // delete it.
    p->deleteLater();
    return;
  }
  const std::chrono::milliseconds grace = stopGrace_;
  // The process is the timer's context object: if it is deleted earlier the timer does not fire,
  // and the captured pointer is not used after that. There are two steps, a polite terminate after
  // one grace time and a kill after a second.
  QTimer::singleShot(grace, p, [p, grace] {
    if (p->state() == QProcess::NotRunning) return;
    p->terminate();
    QTimer::singleShot(grace, p, [p] {
      if (p->state() != QProcess::NotRunning) p->kill();
    });
  });
}

TWizTomcat* LocalServer() {
  return programServer.get();
}

std::unique_ptr<TWizTomcat> SetLocalServer(std::unique_ptr<TWizTomcat> server) {
  // The former server is handed back to the caller, who decides when it is destroyed. LocalServer
  // names the new one by then, so nothing finds the old one through it during its destruction.
  std::swap(programServer, server);
  return server;
}

}  // namespace qx

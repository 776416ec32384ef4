#pragma once
// The Tomcat configuration of a build target: the build folder is a Tomcat
// base of its own with conf\server.xml made from a template, a copy of
// Tomcat's conf\web.xml, and start and stop scripts. Written before every
// build (for the local test server's ports) and before a publish to a package
// (ports from the configuration). The templates are the library's
// sys\catalina-base\ files (a project may keep its own server.xml), expanded
// in the path organizer's pool.

#include <optional>
#include <string>
#include <vector>

namespace qx {

class TDepConfig;
class TPathOrganizer;

// Package: the package's ports and scripts for both platforms in
// "~package_publish\"; else the local server's ports and its startup.sh and
// shutdown.sh. False on any failure.
bool PrepareServerConfiguration(TDepConfig* config, bool package);
// java-home, catalina-home, catalina-base, the heap size, the debug switch and
// the build parameters (those of type "pwd" never) as path variables.
void SetServerScriptVariables(TDepConfig* config, TPathOrganizer& organizer, bool slashes, bool package);
// The library's script template TemplateName, expanded, written to the
// publish folder as TargetName: one line ended by CR LF, or Unix line ends.
bool WriteServerScript(TPathOrganizer& organizer, const std::string& templateName, const std::string& targetName,
                       bool package, bool unix);

// A start (Start) or stop script of the local server for its build folder:
// sets JAVA_HOME, CATALINA_HOME and CATALINA_BASE (the script's own folder) and
// runs java with the arguments, as the studio runs it; native folders, every
// value quoted for the shell.
std::string LocalServerScript(const std::string& javaHome, const std::string& catalinaHome,
                              const std::vector<std::string>& javaArguments, bool start);
// Single quotes around the text, each quote inside written as '\''.
std::string ShellQuoted(const std::string& text);

// A text file as lines; none (after the message) when it cannot be read.
std::optional<std::vector<std::string>> LoadTextList(const std::string& fileName);
// The lines, each ended by CR LF; false (after the message) when it cannot be written.
bool SaveTextList(const std::vector<std::string>& lines, const std::string& fileName);

// Lets the build run prepare its target through PrepareServerConfiguration.
void InstallServerConfiguration();

}  // namespace qx

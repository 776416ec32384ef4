#pragma once
// What the JDBC driver download window asks of the maker's download server:
// the information page of a driver and the address of its download page. The
// server is main.ini [JarDownload] Server. Nothing that is fetched is run:
// the download page is shown in a browser, where the user saves the jar.

#include <string>

namespace qx {

// main.ini [JarDownload] Server, without a trailing "/".
std::string JarDownloadServer();

// A driver identifier names one document on the server: letters, digits, ".", "_" and "-" only.
bool IsValidJarIdentifier(const std::string& identifier);

// Server + "/downloads/downloadinfo_" + identifier + ".html"; empty for an invalid identifier.
std::string JarInfoUrl(const std::string& identifier);
// Server + "/downloads/downloadurl_" + identifier + ".txt"; empty for an invalid identifier.
std::string JarDownloadUrlDocument(const std::string& identifier);

// The download page's address that the server's plain-text document names.
// Raises EqxException when the server does not answer with status 200 within
// the limit, or when the reply is not one http or https address of at most
// 2048 characters.
std::string FetchJarDownloadUrl(const std::string& identifier, int limitMs = 15000);

// The reply checked as FetchJarDownloadUrl checks it; empty when it fails.
std::string CheckedDownloadAddress(const std::string& reply);

// A "shellopen" argument of the information page as a folder of this machine:
// "/" to "\", "$prjs" the projects folder, "$lib" the library folder, "$qx"
// the install folder. Empty unless it names an existing folder inside one of
// those three: the page comes from the network and may open nothing else.
std::string JarShellOpenFolder(const std::string& argument);

}  // namespace qx

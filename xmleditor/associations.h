#pragma once
// File-type associations of the editor, kept the freedesktop way: a desktop
// entry per program key in the user's data folder ("applications"), a MIME
// package for an extension the MIME database does not know ("mime/packages"),
// and the choices in the user's mimeapps.list of the configuration folder,
// which outranks the lists of the system.
//
// What the registry's keys were:
//   extension key     -> the MIME type of the extension
//   ProgID            -> desktop entry "<ProgID in lower case, blanks as '-'>.desktop",
//                        made the default application of the type
//   open-with entry   -> desktop entry "<application key>.desktop", added to the type
//
// Writes raise EqxSafeException naming the file they could not write.
// Program paths may be native or in studio notation.

#include <string>

namespace qx {

struct TFileAssociation {
  std::string Description;  // the name of the application that opens the type
  std::string OpenCommand;  // its command line as the desktop entry holds it
};

// The command the editor's entries run: the program in double quotes and the file.
std::string EditorOpenCommand(const std::string& programPath);

// The MIME type that stands for an extension (with or without its dot): the
// editor's own package's, else the MIME database's, else the editor's own name
// for it; empty for an invalid extension.
std::string ExtensionMimeType(const std::string& extension);

// Empty texts when no installed application opens the extension.
TFileAssociation GetFileAssociation(const std::string& extension);

// Makes the ProgID's entry open the extension's files with the program. The
// icon index has no meaning for desktop entries. With Notify the desktop's
// caches are brought up to date.
void RegisterFileAssociation(const std::string& progId, const std::string& extensionKey, const std::string& programPath,
                             bool notify, int iconIndex);
// Removes the user's default application for the extension's type.
void ClearOpenCommand(const std::string& extension, bool notify);
// Offers the running program, under the application key, for an extension
// whose type is known; removes that offer again.
void AddOpenWithEntry(const std::string& extension, const std::string& applicationKey);
void RemoveOpenWithEntry(const std::string& extension, const std::string& applicationKey);

// Runs the desktop's cache tools on the user's data folder when they are installed.
void NotifyAssociationsChanged();

}  // namespace qx

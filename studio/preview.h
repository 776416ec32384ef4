#pragma once
// How a failed page preview is reported in the event log: the transformation
// error with its property, element and code, or the lines the XSLT processor
// left in its error file. And how the internal browser gets the previews
// that a preview's links lead to.

#include <functional>
#include <string>

namespace qx {

class EOMXSLError;
class TProjectHandler;
class TVantorEventHandler;
struct TInternalBrowserHost;

// The error's detail, the processor's message, "Property: ", "Element: " and
// "Code: 0x.." as indented detail lines, then the message at level 3.
void LogXslPreviewError(const EOMXSLError& e, TVantorEventHandler& log);

// The processor's error file (studio notation): its first non-blank line is
// the message (level 4), the others (leading blanks removed) go before it
// as detail lines, last to first. False when the file held no such line
// (or is missing). The file is deleted in any case.
bool LogProcessorErrorFile(const std::string& errorFile, TVantorEventHandler& log);

// A link followed in the internal browser to the preview of a page of the
// open project writes that preview first, through the controller.
void InstallPreviewLinks(TInternalBrowserHost& host, std::function<TProjectHandler*()> controller);

}  // namespace qx

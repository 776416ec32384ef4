#pragma once
// One call at start-up wires the object model's layers together: the model
// pages, the element writer and reader, the project layer, the page
// utilities, the clipboard and the wizard runner install what the lower
// layers call of them.
//
// StartCoreServices is the whole core start-up of the studio and of the batch
// build; it includes InstallObjectModelServices.

namespace qx {

class TPathOrganizer;

void InstallObjectModelServices();

// What the model gives every path organizer: its private variable pool and,
// as its reload hook, the rebuilding of the definition documents (they depend
// on the library folder). What the organizer already has stays.
void InstallPathOrganizerServices(TPathOrganizer& organizer);

// The core start-up, in the order of the program's unit initialisation: the
// library maintainer (empty until a library is chosen), the dictionary pool
// (only when "qxgen" exists beside the program), the page utilities and the
// other object-model services, the built-in definition documents and the
// definition cache of the element types, the two variable pools and the
// messenger, and the path organizer with what InstallPathOrganizerServices
// gives it, also every organizer that replaces it later. A missing element
// type or any failure of the definitions shows its message and halts through
// the UI services, so the caller installs those first.
void StartCoreServices();

}  // namespace qx

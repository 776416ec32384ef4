#pragma once
// The five definition documents that the studio carries as text (what may
// appear in a page and its elements, in a project file and in a site file),
// and the start-up steps built on them: loading the five definition models
// and seeding the definition cache with the base definition of each element
// type.
//
// At start-up BuildBaseDefinitions runs first, then LoadElementTypeDefinitions.
// BuildBaseDefinitions runs again whenever the path organizer re-reads its
// settings: the core start-up (StartCoreServices of the page model) makes it
// the reload hook of every organizer.

#include <span>
#include <string>

#include "model/objectmodel.h"

namespace qx {

// The text of a built-in document: the declaration line and the document's
// lines, each ended by CR LF. Every call gives the same text.
std::string BuiltinDefinitionText(TDefinitionDocument doc);

// Reads the JDBC driver list and loads the five definition models from the
// built-in texts. Any failure shows its message and halts the program.
void BuildBaseDefinitions();

// The element types that get a pinned base definition "\cpn\<type>.qxel", in
// the order they are made.
std::span<const char* const> BaseElementTypes();

// Creates the definition cache and adds the base definition of every type of
// BaseElementTypes, built from the element document. A type without a
// definition, or any failure while one is built, shows its message and halts.
void LoadElementTypeDefinitions();

}  // namespace qx

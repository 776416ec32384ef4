#pragma once
// The commands a page accepts, from the compact notation of the page property
// "cmddef" to the command elements of the page configuration:
//
//   save: CLEARSVARS, id(MAN NB), mode(PVAR 'edit'); reset: clearpvars
//
// A command is NAME ":" items; an item is CLEARSVARS or CLEARPVARS (any case),
// CLEARSVARS(list) or CLEARPVARS(list), or a parameter NAME(flags) whose
// blank-separated flags are MAN, PVAR, SVAR, NB, NA, ENC, ENC/value or an
// initial value in quotes. A text that already holds command elements is
// taken as XML and only its layout is normalised.

#include <string>

namespace qx {

// `<param name="..." ... />`; empty when Definition has no "(".
std::string BuildParamXml(const std::string& definition);
// One command element; empty without ":" or without a name.
std::string BuildCommandXml(const std::string& definition);
// Every command of a "cmddef" text, as the configuration writes it after two blanks.
std::string BuildCommandsXml(const std::string& text);

}  // namespace qx

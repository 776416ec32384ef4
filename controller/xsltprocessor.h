#pragma once
// The XSLT processor the build commands make sure of before a build.

namespace qx {

// Whether the processor is there to run. The pages are transformed in
// process here, so there is no tool file to write out and it always is.
bool ExtractXsltProcessor();

}  // namespace qx

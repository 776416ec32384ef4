/*
 * Reports the XSLT processor as present without doing any work.
 */
#include "controller/xsltprocessor.h"

namespace qx {

bool ExtractXsltProcessor() {
  return true;
}

}  // namespace qx

package com.vessar.quillon.runtime;

import java.util.Locale;

/**
 * The files of the application folder that belong to the build or to the
 * server and are never sent: the build's lists and dependency file ("@.*"),
 * its working files ("~*"), the stylesheets the server applies to render the
 * pages ("*.xsl", a failed one "*~inerror"). The studio's broken-link check
 * counts them as missing by the same rule. The page configurations lie below
 * WEB-INF, which the container never serves.
 */
final class InternalFiles {
  private InternalFiles() {}

  /** Whether the decoded path inside the application names an internal file. */
  static boolean refused(String path) {
    if (path == null) return false;
    int slash = path.lastIndexOf('/');
    String name = (slash >= 0 ? path.substring(slash + 1) : path).toLowerCase(Locale.ROOT);
    return name.startsWith("@.") || name.startsWith("~") || name.endsWith("~inerror") || name.endsWith(".xsl");
  }
}

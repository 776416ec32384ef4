package com.vessar.quillon.runtime;

import jakarta.servlet.ServletContext;
import java.io.File;
import org.w3c.dom.Element;
import org.w3c.dom.NodeList;

/** The system parameters the build writes into sysinfo.xml. */
final class SystemInfo {
  private SystemInfo() {}

  /** The extension of the display service; "doms" unless the build names another. */
  static String serviceExtension(File sysinfo, ServletContext context) {
    if (!sysinfo.isFile()) return "doms";
    try {
      NodeList params = Xml.read(sysinfo, false).getElementsByTagName("param");
      for (int i = 0; i < params.getLength(); ++i) {
        Element p = (Element) params.item(i);
        if (!"actionServiceExtension".equals(p.getAttribute("name"))) continue;
        String value = p.getTextContent().trim();
        // Only a plain extension, never a path.
        if (value.matches("[A-Za-z0-9_]+")) return value;
        context.log("Ignored the service extension \"" + value + "\" of " + sysinfo);
      }
    } catch (Exception e) {
      context.log("Cannot read " + sysinfo + ": " + e.getMessage());
    }
    return "doms";
  }
}

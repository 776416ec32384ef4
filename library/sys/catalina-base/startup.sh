#!/bin/sh
# Starts the Tomcat of this web application from its own folder.
cd "`dirname "$0"`"
JAVA_HOME="%vof(java-home)"
CATALINA_HOME="%vof(catalina-home)"
CATALINA_BASE="%vof(catalina-base)"
export JAVA_HOME CATALINA_HOME CATALINA_BASE
exec "$CATALINA_HOME/bin/catalina.sh" start

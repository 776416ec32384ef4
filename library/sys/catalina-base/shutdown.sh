#!/bin/sh
# Stops the Tomcat of this web application.
cd "`dirname "$0"`"
JAVA_HOME="%vof(java-home)"
CATALINA_HOME="%vof(catalina-home)"
CATALINA_BASE="%vof(catalina-base)"
export JAVA_HOME CATALINA_HOME CATALINA_BASE
exec "$CATALINA_HOME/bin/catalina.sh" stop

@set "JAVA_HOME=%vof(java-home)" &
   set "CATALINA_HOME=%vof(catalina-home)" &
   set "CATALINA_BASE=%vof(catalina-base)" &
   call "%vof(catalina-home)\bin\catalina.bat" start

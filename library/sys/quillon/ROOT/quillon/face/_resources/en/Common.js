/* English texts of the client library. */

var VIzo = window.VIzo || {};

VIzo.language = "en";

/* Client helpers of the framework's pages. */
/* @compact */
/* Copyright notice of the runtime, kept in compacted copies. */

// Opens a page of the application through the display service.
function qxOpenPage(page) {
  window.location.href = "display.doms?pg=" + page; // the service follows the build
}

/* Form helpers */
function qxSubmit(form, action) {
  form.action = action;   // set before submit
  form.submit();
}

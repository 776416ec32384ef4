/* Client library of the pages: the form and link helpers that compiled
   pages call as VIzo.name(...). */

var VIzo = window.VIzo || {};

// The form a call names: a form element, an element inside a form, or the
// name or id of a form of the document.
VIzo.findForm = function (form) {
  if (!form) return null;
  if (typeof form === "string") {
    return document.forms[form] || document.getElementById(form) || null;
  }
  if (form.tagName && form.tagName.toLowerCase() === "form") return form;
  if (form.form) return form.form;
  return form.closest ? form.closest("form") : null;
};

// The time stamp that keeps caches from answering a request again.
VIzo.stamp = function () {
  return (new Date()).getTime();
};

VIzo.initialize = function () {
  return true;
};

VIzo.submitForm = function (formName, actionStr) {
  var form = VIzo.findForm(formName);
  if (!form) return;
  if (actionStr !== undefined && actionStr !== null && actionStr !== "") form.action = actionStr;
  if (form._rand) form._rand.value = VIzo.stamp();
  form.submit();
};

VIzo.resetForm = function (formName) {
  var form = VIzo.findForm(formName);
  if (form) form.reset();
};

VIzo.refreshHref = function (obj) {
  if (obj && obj.href) obj.href = VIzo.refreshLink(obj.href);
};

VIzo.refreshLink = function (href) {
  if (!href) return "#";
  var ri = href.indexOf("_rand=");
  if (ri === -1) return href;
  // Only the old stamp is replaced; what follows it (more parameters, a bookmark) stays.
  var end = ri + 6;
  while (end < href.length && href.charAt(end) !== "&" && href.charAt(end) !== "#") end++;
  return href.substring(0, ri + 6) + VIzo.stamp() + href.substring(end);
};

// A form about to be sent: its time stamp field and an action that carries
// one are renewed; the submission goes on.
VIzo.refreshAction = function (form) {
  form = VIzo.findForm(form);
  if (!form) return true;
  if (form._rand) form._rand.value = VIzo.stamp();
  var action = form.getAttribute("action");
  if (action && action.indexOf("_rand=") > -1) form.setAttribute("action", VIzo.refreshLink(action));
  return true;
};

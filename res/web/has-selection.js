// Whether text is selected in the page: in the document, or in the focused
// text field (not a password field). Run in a script world of our own.
(function () {
  var s = window.getSelection();
  if (s && s.toString().length > 0) return true;
  var e = document.activeElement;
  try {
    return !!e && typeof e.selectionStart === 'number' &&
           e.selectionEnd > e.selectionStart && e.type !== 'password';
  } catch (x) {
    return false;
  }
})()

// Clears the page's selection, so that a search starts at the top.
window.getSelection().removeAllRanges()

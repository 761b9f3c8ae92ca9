// The document's own title, read once its load has finished.
document.title

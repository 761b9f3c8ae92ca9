#pragma once

// Makes AfxMessageBox show GTK message dialogs.
void AfxInstallGtkMessageBoxes();

#pragma once

class QCoreApplication;

// Qt's own texts (dialog buttons, file dialog labels) in French, like the rest
// of the program. Does nothing when the translation is not installed.
void installQtTranslation(QCoreApplication &application);

#pragma once

class QCoreApplication;

// Qt's own texts (file dialog, message-box buttons, text fields' context menus) in the
// programmer's language, which is Russian whatever the system's locale.
class QtTranslationLoader {
public:
    // Installs Qt's Russian catalogue from Qt's translations folder on `app`; false when the
    // catalogue is not there (the texts then stay English).
    static bool install(QCoreApplication& app);
};

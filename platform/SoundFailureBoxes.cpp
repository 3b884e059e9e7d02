// Handing the sound player's failures over to the user-interface thread.
#include "SoundFailureBoxes.h"

#include "Logging.h"
#include "MessageBox.h"

#include <QCoreApplication>
#include <QMetaObject>

SoundFailureHandler SoundFailureBoxes()
{
    return [](const std::string& text) {
        logit_text(LogErrorAndEngine, false, SeverityError, 0, __FILE__, __LINE__, "XCSoundDS", text);
        QCoreApplication* const application = QCoreApplication::instance();
        if (!application)
            return;
        // Queued to the application object, whose thread is the user-interface thread:
        // the reporting thread never waits for the box.
        QMetaObject::invokeMethod(
            application,
            [text] {
                const std::string caption = QCoreApplication::applicationName().toStdString();
                MessageBoxX(text.c_str(), caption.c_str(), BoxOk | BoxIconStop);
            },
            Qt::QueuedConnection);
    };
}

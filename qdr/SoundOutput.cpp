// The choice of the sound player's output.
#include "SoundOutput.h"

#include "Logging.h"
#include "QtSoundBackend.h"

namespace {

SoundOutputFactory& Factory()
{
    static SoundOutputFactory factory;
    return factory;
}

// The silence of the output in use has been logged.
bool silenceLogged = false;

} // namespace

void SetSoundOutputFactory(SoundOutputFactory factory)
{
    Factory() = std::move(factory);
    silenceLogged = false;
}

std::unique_ptr<SoundBackend> MakeSoundOutput()
{
    std::unique_ptr<SoundBackend> output = Factory() ? Factory()() : QtSoundBackend::Create();
    if (!output && !silenceLogged) {
        silenceLogged = true;
        logit(LogEngine, false, SeverityNotice, 1032, __FILE__, __LINE__, __func__,
              "no sound output found: the game plays without sound");
    }
    return output;
}

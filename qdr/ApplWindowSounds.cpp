// The main window's sounds: the effects of fire, melee and movement through the
// sound player, the chained music and background sounds, and the introduction.
#include "ApplWindow.h"

#include "Auxiliary.h"
#include "PostedMessage.h"
#include "QtSoundNotify.h"
#include "RandomMTW.h"
#include "SoundOutput.h"
#include "StartValues.h"
#include "XCCurtain.h"
#include "XCSplashDS.h"
#include "XCVideo.h"

#include <QDir>
#include <QTimer>

#include <filesystem>

// Off until InitInstance turns it on, just before it makes the window.
bool _introductionEnabled = false;

namespace {

// These are the values a SoundMessage carries in its WParam; OnMciNotify picks from them which
// chain to start, so they must stay distinct.
constexpr qintptr BackgroundAudioChain = 1;
constexpr qintptr MusicChain = 32769;
constexpr qintptr BackgroundChain = 32770;

// A path below the game's home, found whatever the case of its names; an absolute
// one as it is.
std::string HomePath(const std::string& path)
{
    // An empty path stays empty, and with no home directory set a relative path is returned
    // unchanged.
    if (path.empty() || std::filesystem::path(path).is_absolute() || _GameHomeDirectory.empty()) {
        return path;
    }
    return FindGameFile(_GameHomeDirectory, path);
}

} // namespace

void ApplWindow::CreateSoundPlayer()
{
    // The table comes first because GameSounds is built from it.
    _soundTable = std::make_unique<SoundTable>(_DataDirectory, "sounds.dat");
    _gameSounds = std::make_unique<GameSounds>(*_soundTable);
    _sound = std::make_unique<XCSoundDS>(4, 1);
    _movementTimer = new QTimer(this);
    // The timer fires once per start; each movement sound that plays starts it anew.
    _movementTimer->setSingleShot(true);
    connect(_movementTimer, &QTimer::timeout, this, [this] { OnTimer(MovementTimer); });
}

std::string ApplWindow::MediaFolder(const std::string& folder) const { return HomePath(folder); }

// Zoom levels 3 and 4 are the 3D views; the fire and melee animations run only there.
bool ApplWindow::IsIn3D() const { return _view->ZoomLevel() == 3 || _view->ZoomLevel() == 4; }

int ApplWindow::PlaySoundFile(const char* name)
{
    // With sound off or no file name the result is 0 and no signal is emitted. Callers can
    // therefore pass on an empty name from GameSounds without checking it.
    if (!GameOptions::Sound.Get() || name == nullptr || *name == 0) {
        return 0;
    }
    const std::string path = HomePath(JoinFolder(_soundsFolder, name));
    emit SoundAsked(QString::fromStdString(path));
    return _sound->Play(path.c_str(), nullptr, false);
}

void ApplWindow::PlayFireSound(const UnitState& unit, bool weapon)
{
    PlaySoundFile(_gameSounds->FireSoundFile(unit, weapon).c_str());
}

// The order makes the sequence seen and heard: the weapon's sound, the firing unit, the second
// sound, then the hit at the target. A flat view is redrawn first, and with sound off it skips the
// wait as well.
void ApplWindow::ShowFire(const UnitState& unit, int x1, int y1, int x2, int y2)
{
    const bool in3D = IsIn3D();
    if (!in3D) {
        _view->Redraw2D();
    }
    PlayFireSound(unit, true);
    if (GameOptions::Sound.Get() || in3D) {
        // In the flat views this only waits, giving the sound its time.
        _view->ShowFiringUnit(unit, x1, y1);
    }
    PlayFireSound(unit, false);
    if (in3D) {
        _view->AnimateFireHit(unit, x2, y2);
    }
}

void ApplWindow::ShowFireFromHex(int x, int y, int position, int x2, int y2)
{
    if (_continuous) {
        return;
    }
    const XCList<UnitState>* units = HexUnitsAt(x, y);
    const auto* node = units ? units->Item(position) : nullptr;
    // Positions in a hex count from 1, so 0 or less shows nothing, as does a hex without units or
    // a position without a node.
    if (node != nullptr && position >= 1) {
        ShowFire(node->_item, x, y, x2, y2);
    }
}

void ApplWindow::ShowMelee(int x, int y)
{
    PlayMeleeSound(x, y);
    if (IsIn3D()) {
        _view->AnimateMeleeHit(x, y);
    }
}

void ApplWindow::PlayMeleeSound(int x, int y) { PlaySoundFile(_gameSounds->MeleeSoundFile(HexUnitsAt(x, y)).c_str()); }

void ApplWindow::PlayHexMoveSound(int x, int y)
{
    if (const UnitState* unit = _engine->TopUnitOfHex(x, y)) {
        PlayUnitMoveSound(x, y, *unit);
    }
}

void ApplWindow::PlaySelectionMoveSound(int x, int y, const int positions[], int count)
{
    if (const UnitState* unit = _engine->TopUnitOfSelection(x, y, positions, count)) {
        PlayUnitMoveSound(x, y, *unit);
    }
}

void ApplWindow::PlayUnitMoveSound(int x, int y, const UnitState& unit)
{
    // The map check comes first so that Terrain is asked only about a hex on the map; elsewhere
    // the unit counts as being on land.
    const bool onWater = _engine->IsOnMap(x, y) && _engine->Terrain(x, y) == TerrainType::Water;
    const char letter = GameSounds::MovementLetter(unit, onWater);
    // A repeat of the last letter is silent until the timer has run out, so a unit crossing
    // several hexes quickly sounds once. A different letter plays at once and starts the pause
    // again.
    if (letter == _lastMovementLetter) {
        return;
    }
    _lastMovementLetter = letter;
    _movementTimer->start(MovementPauseMs);
    _movementSound = PlayMovementSound(letter);
}

int ApplWindow::PlayMovementSound(char letter) { return PlaySoundFile(_gameSounds->MovementSoundFile(letter).c_str()); }

void ApplWindow::OnTimer(int id)
{
    if (id == MovementTimer) {
        _movementTimer->stop();
        // The blank stands for no recent movement, so the next move sounds even if its letter is
        // the same as before.
        _lastMovementLetter = ' ';
    }
}

// The chain refers to the window's own fields: what StartChain, PlayInChain and StopChain assign
// to last and sound stays in _lastMusic and _musicSound after this temporary is gone.
ApplWindow::AudioChain ApplWindow::MusicAudio()
{
    return {_musicFolder, _lastMusic, _musicSound, GameOptions::Music, MusicChain};
}

ApplWindow::AudioChain ApplWindow::BackgroundAudio()
{
    return {_backgroundFolder, _lastBackground, _backgroundSound, GameOptions::Back, BackgroundChain};
}

void ApplWindow::StartChain(const AudioChain& chain)
{
    QDir dir(QString::fromStdString(MediaFolder(chain.folder)));
    std::vector<std::string> files;
    for (const QString& name : dir.entryList({"*.wav"}, QDir::Files, QDir::Name)) {
        files.push_back(name.toStdString());
    }
    RandomMTW random;
    // The previous track goes into the choice and the new one replaces it. An empty result, with
    // nothing to choose, leaves the chain silent.
    chain.last = ChooseTrack(files, chain.last, random);
    if (!chain.last.empty()) {
        PlayInChain(chain, chain.last);
    }
}

void ApplWindow::PlayInChain(const AudioChain& chain, const std::string& name)
{
    // The option is checked again for each track, so a chain whose option has been turned off ends
    // at its next link.
    if (!chain.option.Get()) {
        return;
    }
    // The old sound is stopped before its handle is overwritten, as afterwards the chain could no
    // longer reach it.
    _sound->Stop(chain.sound);
    const std::string path = HomePath(JoinFolder(chain.folder, name));
    emit SoundAsked(QString::fromStdString(path));
    // The notifier carries the chain's own message. For music that is 32769, which comes back
    // through event() to OnMciNotify and StartMusic, and so to the next track.
    chain.sound =
        _sound->Play(path.c_str(), std::make_unique<QtSoundNotify>(this, SoundMessage, chain.message, 0), false);
}

void ApplWindow::StopChain(const AudioChain& chain)
{
    _sound->Stop(chain.sound);
    chain.sound = 0;
    // Forgetting the track means the next start chooses without a previous one.
    chain.last.clear();
}

void ApplWindow::StartMusic() { StartChain(MusicAudio()); }
void ApplWindow::PlayMusic(const std::string& name) { PlayInChain(MusicAudio(), name); }
void ApplWindow::StopMusic() { StopChain(MusicAudio()); }
void ApplWindow::StartBackgroundSounds() { StartChain(BackgroundAudio()); }
void ApplWindow::PlayBackgroundSound(const std::string& name) { PlayInChain(BackgroundAudio(), name); }
void ApplWindow::StopBackgroundSounds() { StopChain(BackgroundAudio()); }

void ApplWindow::StartBackgroundAudio()
{
    if (GameOptions::Music.Get()) {
        StartMusic();
    }
    if (GameOptions::Back.Get()) {
        StartBackgroundSounds();
    }
}

void ApplWindow::OnMciNotify(qintptr wParam)
{
    switch (wParam) {
    case BackgroundAudioChain: StartBackgroundAudio(); break;
    case MusicChain: StartMusic(); break;
    case BackgroundChain: StartBackgroundSounds(); break;
    default: break;
    }
}

bool ApplWindow::event(QEvent* event)
{
    // The type is checked before the cast, since only a PostedMessage has a Message to read.
    // Posted messages other than SoundMessage go on to the base class, like ordinary events.
    if (event->type() == PostedMessage::EventType()) {
        const auto* message = static_cast<PostedMessage*>(event);
        if (message->Message() == SoundMessage) {
            OnMciNotify(message->WParam());
            return true;
        }
    }
    return XCWindow::event(event);
}

void ApplWindow::PlayIntroduction()
{
    _curtain = new XCCurtain(nullptr);
    _curtain->setObjectName("Curtain");
    _curtain->show();
    std::string video = HomePath(JoinFolder(_videosFolder, "intro.wmv"));
    // The wmv file is preferred and the avi is the fallback; with neither, the introduction goes
    // straight to the cover.
    if (!FileExists(video)) {
        video = HomePath(JoinFolder(_videosFolder, "intro.avi"));
    }
    if (FileExists(video)) {
        XCVideo player("VideoDialog", _curtain, video.c_str(), nullptr, 0);
        player.exec();
    }
    const std::string cover = HomePath(_ScreensDirectory + "/cover.bmp");
    const std::string sound = HomePath("Media/cover.wav");
    // A null sound name keeps the cover silent when sound is off. The two path strings are
    // declared before the splash and so outlive it.
    XCSplashDS splash("BlankDialog", _curtain, GameOptions::Sound.Get() ? sound.c_str() : nullptr, cover.c_str(),
                      _sound.get(), 2000);
    splash.setObjectName("Cover");
    splash.exec();
    // The main window is raised while the curtain still covers the screen, so it is in front when
    // the curtain closes.
    raise();
    _curtain->close();
}

#include "display/sound.h"

#include <QCoreApplication>
#include <array>

#include "display/cue_player.h"
#include "display/data_files.h"
#include "display/sequencer.h"

namespace zelbo {

namespace {

void shutdownAtExit();

// The program's player over the cue player. It is never deleted: it lives
// until the process ends, and its sound device is closed when the
// application object goes.
class CueSink : public SoundSink {
public:
    void play(const std::string& fullName, bool loop) override {
        if (QCoreApplication::instance() == nullptr) {
            return;
        }
        if (!m_closeAtExit) {
            m_closeAtExit = true;
            qAddPostRoutine(shutdownAtExit);
        }
        m_player.play(fullName, loop);
    }
    void stop() override { m_player.stop(); }
    void load(const std::vector<std::string>& fullNames) override { m_player.load(fullNames); }
    CueDeviceState state() const { return m_player.state(); }
    void hold(int ms) { m_player.holdDevice(ms); }
    void shutdown() {
        m_player.shutdown();
        m_closeAtExit = false;
    }

private:
    CuePlayer m_player;
    bool m_closeAtExit = false;
};

CueSink& cueSink() {
    static CueSink* sink = new CueSink;  // lives until the process ends
    return *sink;
}

void shutdownAtExit() {
    cueSink().shutdown();
}

}  // namespace

SoundSink& programSoundSink() {
    return cueSink();
}

std::string soundFileName(std::string_view appPath, std::string_view file) {
    std::string name(appPath);
    if (name.empty() || name.back() != '/') {
        name += '/';
    }
    name += file;
    return name;
}

SoundPlayer::SoundPlayer() : m_sink(&programSoundSink()) {}

SoundPlayer::SoundPlayer(SoundSink& sink) : m_sink(&sink) {}

void SoundPlayer::setSink(SoundSink* sink) {
    SoundSink* next = sink != nullptr ? sink : &programSoundSink();
    if (next != m_sink) {
        m_sink->stop();
    }
    m_sink = next;
}

void SoundPlayer::setDirectory(std::string_view appPath) {
    m_directory = std::string(appPath);
    const std::array cues = {kCueReels,   kCueStop,      kCueReach, kCueReachSlow,
                             kCueRevival, kCueCroonOpen, kCueCroon, kCueFanfare};
    std::vector<std::string> names;
    for (std::string_view file : cues) {
        names.push_back(cuePath(file));
    }
    m_sink->load(names);
}

std::string SoundPlayer::cuePath(std::string_view file) const {
    std::string dir = m_directory;
    if (dir.empty() && QCoreApplication::instance() != nullptr) {
        dir = QCoreApplication::applicationDirPath().toStdString();
    }
    return dataFilePath(dir, file);
}

void SoundPlayer::Sound_Play(std::string_view file, int mode) {
    if (m_soundOff == 1) {
        return;
    }
    if (mode != 0 && mode != 1) {
        return;
    }
    m_sink->play(cuePath(file), mode == 1);
}

void SoundPlayer::Sound_Stop() {
    m_sink->stop();
}

void SoundPlayer::Sound_On() {
    m_soundOff = 0;
}

void SoundPlayer::Sound_Off() {
    Sound_Stop();
    m_soundOff = 1;
}

CueDeviceState programCueDeviceState() {
    return cueSink().state();
}

void holdProgramCueDevice(int ms) {
    cueSink().hold(ms);
}

void Sound_Shutdown() {
    cueSink().shutdown();
}

}  // namespace zelbo
